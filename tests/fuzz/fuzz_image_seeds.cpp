// Writes small PNG and JPEG seeds for fuzz_image into the folder given: every
// PNG colour type and depth, interlaced or not, with and without transparency,
// and JPEGs baseline, progressive, grey and CMYK. Tiny on purpose: the fuzzer
// mutates small inputs much faster.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {

// Writes one w by h PNG filled with a computed pattern. Returns false if the file cannot be opened
// or libpng reports an error.
bool writePng(const std::string& path, int w, int h, int colour, int depth, int interlace, bool trns) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so it has to be set before the
    // writing calls below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, colour, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {png_byte(i * 16), png_byte(255 - i * 16), png_byte(i * 7)};
    // The palette gets 4 entries at depth 2 and 16 at depth 8, never more than the array holds.
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 1 << std::min(depth, 4));
    // A palette image takes a list of alphas, one for each of its first four entries; grey and RGB
    // take a single colour that counts as transparent.
    if (trns) {
        png_byte alpha[4] = {0, 128, 255, 64};
        png_color_16 key{};
        key.gray = 1;
        key.red = key.green = key.blue = 1;
        png_set_tRNS(png, info, colour == PNG_COLOR_TYPE_PALETTE ? alpha : nullptr,
                     colour == PNG_COLOR_TYPE_PALETTE ? 4 : 0, colour == PNG_COLOR_TYPE_PALETTE ? nullptr : &key);
    }
    png_write_info(png, info);
    // Rows below hold one sample per byte even at depths 1, 2 and 4; with packing on, libpng
    // squeezes them to the real depth.
    png_set_packing(png);
    const int channels = colour == PNG_COLOR_TYPE_RGB ? 3 : colour == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                       : colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    const int bytes = depth == 16 ? 2 : 1;
    std::vector<png_byte> row(size_t(w) * channels * bytes);
    // Gives 7 passes for Adam7 and 1 otherwise. Every pass is handed all the rows and libpng picks
    // the pixels it needs, so the pattern may depend on column and row but not on the pass.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < h; ++y) {
            // Keeps samples within the depth and palette indices within the entries written: a
            // depth 8 palette image still uses only 0 to 15. At depth 16 each half of a sample is
            // filled as a byte of its own.
            const size_t levels = size_t(1) << (colour == PNG_COLOR_TYPE_PALETTE ? std::min(depth, 4) : std::min(depth, 8));
            for (size_t i = 0; i < row.size(); ++i) row[i] = png_byte((i * 37 + size_t(y) * 11) % levels);
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

// Writes one JPEG at quality 80. False means the file could not be opened; a fatal libjpeg error
// ends the process through the standard handler instead.
bool writeJpeg(const std::string& path, int w, int h, J_COLOR_SPACE space, int components, bool progressive) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error handler must be in place before the compressor is created, because creation can
    // already report errors.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, f);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = components;
    c.in_color_space = space;
    // The defaults are derived from the input colour space, so that is set first; quality and
    // progression come after, or the defaults would overwrite them.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 80, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(w) * components);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (c.next_scanline < c.image_height) {
        for (size_t i = 0; i < row.size(); ++i) row[i] = JSAMPLE((i * 13 + c.next_scanline * 29) & 0xFF);
        JSAMPROW r[1] = {row.data()};
        jpeg_write_scanlines(&c, r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(f);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    struct Png { int colour, depth; bool trns; } pngs[] = {
        {PNG_COLOR_TYPE_GRAY, 1, false}, {PNG_COLOR_TYPE_GRAY, 4, true}, {PNG_COLOR_TYPE_GRAY, 8, false},
        {PNG_COLOR_TYPE_GRAY, 16, true}, {PNG_COLOR_TYPE_RGB, 8, true}, {PNG_COLOR_TYPE_RGB, 16, false},
        {PNG_COLOR_TYPE_PALETTE, 2, true}, {PNG_COLOR_TYPE_PALETTE, 8, false}, {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        {PNG_COLOR_TYPE_GRAY_ALPHA, 16, false}, {PNG_COLOR_TYPE_RGB_ALPHA, 8, false}, {PNG_COLOR_TYPE_RGB_ALPHA, 16, false},
    };
    // n runs on across both loops: the 12 entries give seed0.png to seed23.png, even numbers plain
    // and odd ones interlaced. A failure is counted and the remaining seeds are still written.
    int n = 0, failed = 0;
    for (const Png& p : pngs)
        for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
            const std::string name = dir + "/seed" + std::to_string(n++) + ".png";
            failed += !writePng(name, 9, 7, p.colour, p.depth, interlace, p.trns);
        }
    // Neither 17 nor 9 is a multiple of 8, so the last blocks of a row and column are only partly
    // covered by the picture.
    failed += !writeJpeg(dir + "/rgb.jpg", 17, 9, JCS_RGB, 3, false);
    failed += !writeJpeg(dir + "/progressive.jpg", 17, 9, JCS_RGB, 3, true);
    failed += !writeJpeg(dir + "/grey.jpg", 9, 9, JCS_GRAYSCALE, 1, false);
    failed += !writeJpeg(dir + "/cmyk.jpg", 9, 9, JCS_CMYK, 4, false);
    return failed ? 1 : 0;
}
