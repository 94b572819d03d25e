/*
 * Builds PNG and JPEG bytes, many of them of kinds that ordinary pictures seldom use, and checks
 * what decodeImage makes of them: the right pixels, or an error text and an empty bitmap.
 * compressJpeg is the common path for the RGB, CMYK and many-scan pictures, which differ in their
 * setup and row callbacks. patchSof then edits a finished JPEG to claim another coding. The PNGs
 * come either from libpng directly, for 16-bit interlaced data, or from writePng by way of a
 * temporary file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <jpeglib.h>
#include <png.h>

#include "platform/image/Bitmap.h"

namespace mecha {
namespace {

// Reads in binary mode so no byte is translated; a file that cannot be opened gives an empty
// vector.
std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Needs w and h of at least 2 because of the divisors. In a picture 32 high, y = 10 gives a green
// of 10 * 255 / 31 = 82.
Bitmap gradient(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.at(x, y);
            p[0] = uint8_t(x * 255 / (w - 1)); p[1] = uint8_t(y * 255 / (h - 1)); p[2] = 40; p[3] = 255;
        }
    return b;
}

// A JPEG compressed in memory by libjpeg: `setUp` picks the coding once the
// defaults for `components` and `space` are set; `fillRow` writes row y.
std::vector<uint8_t> compressJpeg(int w, int h, int components, J_COLOR_SPACE space,
                                  const std::function<void(jpeg_compress_struct&)>& setUp,
                                  const std::function<void(int y, uint8_t* row)>& fillRow) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = components;
    c.in_color_space = space;
    // Reads the colour space set above, so it comes after that, and it resets quality and scan
    // script, so `setUp` comes after it.
    jpeg_set_defaults(&c);
    setUp(c);
    jpeg_start_compress(&c, TRUE);
    // One byte per sample with no padding. The buffer is reused for each row, so `fillRow` must
    // write all of it or the previous row shows through.
    std::vector<uint8_t> row(size_t(w) * size_t(components));
    while (c.next_scanline < c.image_height) {
        fillRow(int(c.next_scanline), row.data());
        JSAMPROW r[1] = {row.data()};
        // Advances next_scanline, which is what ends the loop.
        jpeg_write_scanlines(&c, r, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&c);
    // libjpeg allocated this buffer, as it was given a null pointer; destroying the compressor
    // does not release it.
    free(mem);
    return out;
}

// TRUE keeps the quantisation tables within baseline limits, in line with patchSof, which looks
// for the baseline marker.
void quality95(jpeg_compress_struct& c) { jpeg_set_quality(&c, 95, TRUE); }

std::vector<uint8_t> encodeJpeg(const Bitmap& b) {
    return compressJpeg(b.width, b.height, 3, JCS_RGB, quality95, [&](int y, uint8_t* row) {
        const uint8_t* src = b.at(0, y);
        for (int x = 0; x < b.width; ++x) for (int k = 0; k < 3; ++k) row[x * 3 + k] = src[x * 4 + k];
    });
}

// A 16-bit RGBA PNG, Adam7-interlaced, written with libpng's low-level writer.
std::vector<uint8_t> encodePng16Interlaced(int w, int h, uint16_t (*value)(int x, int y, int channel)) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands over its output in pieces; each is appended to `out`, reached through the io
    // pointer because a plain function pointer cannot capture.
    png_set_write_fn(png, &out, [](png_structp p, png_bytep d, size_t n) {
        auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        o->insert(o->end(), d, d + n);
    }, nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 16, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Eight bytes a pixel: four channels of two bytes. The rows are all allocated here and never
    // resized, so the pointers collected below stay valid.
    std::vector<std::vector<uint8_t>> rows(size_t(h), std::vector<uint8_t>(size_t(w) * 8));
    std::vector<png_bytep> ptrs;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                uint16_t v = value(x, y, c);
                // For x = 2 and channel 1 the offset is 18: a value of 0x1234 puts 0x12 at 18 and
                // 0x34 at 19.
                rows[size_t(y)][size_t(x * 8 + c * 2)] = uint8_t(v >> 8);  // PNG is big-endian
                rows[size_t(y)][size_t(x * 8 + c * 2 + 1)] = uint8_t(v);
            }
        ptrs.push_back(rows[size_t(y)].data());
    }
    // Takes the whole picture at once, since Adam7 goes over the rows in seven passes.
    png_write_image(png, ptrs.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Rewrites the start-of-frame marker of a baseline JPEG (0xC0, precision byte
// after its length) into another coding process or precision.
std::vector<uint8_t> patchSof(std::vector<uint8_t> jpeg, uint8_t marker, uint8_t precision) {
    // Starts past the two-byte start-of-image marker and changes the first match only; without a
    // match the bytes come back as they were. With marker 0xC1 and precision 12, FF C0 00 11 08
    // becomes FF C1 00 11 0C.
    for (size_t i = 2; i + 4 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 1] = marker;
            jpeg[i + 4] = precision;
            break;
        }
    return jpeg;
}

// CMYK with Adobe's marker (no YCCK transform), as Photoshop writes it.
std::vector<uint8_t> encodeCmykJpeg(int w, int h, const uint8_t stored[4]) {
    // Every pixel is the same, so compression loss hardly touches the colour.
    return compressJpeg(w, h, 4, JCS_CMYK, quality95, [&](int, uint8_t* row) {
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k) row[size_t(x * 4 + k)] = stored[k];
    });
}

// This libpng's simplified reader gave wrong pixels for about half of a 16-bit
// interlaced image (the rows of the later passes).
TEST(Bitmap, SixteenBitInterlacedPngDecodesEveryPixel) {
    // Colours wrap at 65536 and change with x, y and channel, so a misplaced row or swapped
    // channel gives wrong values. Alpha falls by 1000 a column and reaches 29535 at x = 36,
    // without wrapping. It captures nothing, so it converts to the function pointer the encoder
    // takes.
    auto value = [](int x, int y, int c) -> uint16_t {
        return uint16_t(c == 3 ? 0xFFFF - x * 1000 : (x * 2311 + y * 977 + c * 15401) * 7 % 65536);
    };
    // Neither side is a multiple of 8, so Adam7's 8 x 8 pattern is cut off at the right and bottom
    // edges.
    std::vector<uint8_t> png = encodePng16Interlaced(37, 23, value);
    Bitmap out;
    std::string error;
    ASSERT_TRUE(decodeImage(png.data(), png.size(), out, error)) << error;
    ASSERT_EQ(out.width, 37);
    ASSERT_EQ(out.height, 23);
    int wrong = 0;
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            for (int c = 0; c < 4; ++c) {
                // Scales 16 bits to 8 with rounding: x = 1, y = 0, channel 0 is 16177, which gives
                // 63. A difference of 1 is let through for a decoder that rounds another way.
                int expected = (value(x, y, c) * 255 + 32767) / 65535;
                if (std::abs(out.at(x, y)[c] - expected) > 1) ++wrong;
            }
    EXPECT_EQ(wrong, 0);
}

TEST(Bitmap, UnsupportedJpegsSayWhatIsUnsupported) {
    const std::vector<uint8_t> jpeg = encodeJpeg(gradient(16, 16));
    struct Case {
        uint8_t marker, precision;
        const char* says;
    };
    const Case cases[] = {
        {0xC1, 12, "unsupported JPEG: 12-bit samples"},
        {0xC3, 8, "unsupported JPEG: lossless coding"},
        {0xC5, 8, "unsupported JPEG: hierarchical coding"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = patchSof(jpeg, c.marker, c.precision);
        Bitmap out;
        std::string error;
        EXPECT_FALSE(decodeImage(bytes.data(), bytes.size(), out, error));
        // True only if the message begins with the text; more may follow it.
        EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
        EXPECT_TRUE(out.empty());
    }
}

// A grey progressive JPEG of 128 scans: DC and every AC band alone, each in
// two passes of successive approximation. A few kilobytes that would cost a
// full pass over the picture per scan.
std::vector<uint8_t> encodeManyScans(int w, int h) {
    // compressJpeg's struct keeps a pointer into this vector, so it must live, unchanged, until
    // the compression ends.
    std::vector<jpeg_scan_info> scans;
    auto scan = [&](int ss, int se, int ah, int al) {
        jpeg_scan_info s{};
        s.comps_in_scan = 1;
        s.Ss = ss, s.Se = se, s.Ah = ah, s.Al = al;
        scans.push_back(s);
    };
    // The order matters to libjpeg: DC before any AC band, and the first pass of a band (low bit
    // left out, al = 1) before the pass that adds that bit. That makes 1 + 63 + 1 + 63 = 128
    // scans.
    scan(0, 0, 0, 1);
    for (int k = 1; k < 64; ++k) scan(k, k, 0, 1);
    scan(0, 0, 1, 0);
    for (int k = 1; k < 64; ++k) scan(k, k, 1, 0);
    auto setUp = [&](jpeg_compress_struct& c) {
        c.scan_info = scans.data();
        c.num_scans = int(scans.size());
    };
    return compressJpeg(w, h, 1, JCS_GRAYSCALE, setUp, [&](int y, uint8_t* row) {
        for (int x = 0; x < w; ++x) row[size_t(x)] = uint8_t(x * 7 + y * 3);
    });
}

TEST(Bitmap, AJpegOfHundredsOfScansIsRefused) {
    std::vector<uint8_t> jpeg = encodeManyScans(64, 64);
    Bitmap out;
    std::string error;
    EXPECT_FALSE(decodeImage(jpeg.data(), jpeg.size(), out, error));
    // The picture itself is valid, so the scan count alone, 128 against 100, is the reason for
    // refusal.
    EXPECT_EQ(error, "damaged JPEG: more than 100 scans");
    EXPECT_TRUE(out.empty());
}

TEST(Bitmap, CmykJpegDecodesToRgb) {
    // Adobe's inverted inks: 255 is no ink. Cyan-free, half magenta, full
    // yellow, 20% black: an orange.
    const uint8_t stored[4] = {255, 128, 0, 204};
    std::vector<uint8_t> jpeg = encodeCmykJpeg(16, 8, stored);
    Bitmap out;
    std::string error;
    ASSERT_TRUE(decodeImage(jpeg.data(), jpeg.size(), out, error)) << error;
    ASSERT_EQ(out.width, 16);
    const uint8_t* p = out.at(5, 5);
    // Each channel is its ink times black over 255: red 255 * 204 / 255 = 204, green 128 * 204 /
    // 255 = 102, blue 0.
    EXPECT_NEAR(p[0], 204, 3);
    EXPECT_NEAR(p[1], 102, 3);
    EXPECT_NEAR(p[2], 0, 3);
    EXPECT_EQ(p[3], 255);
}

TEST(Bitmap, PngAndJpegDecodeFromMemory) {
    Bitmap src = gradient(64, 32);
    std::string path = (std::filesystem::temp_directory_path() / "mecha_bitmap_test.png").string(), error;
    ASSERT_TRUE(writePng(path, src, error)) << error;
    std::vector<uint8_t> png = readAll(path), jpeg = encodeJpeg(src);
    std::filesystem::remove(path);

    // One set of checks serves both formats; the tolerance below is for the JPEG, as PNG is
    // lossless.
    for (auto* bytes : {&png, &jpeg}) {
        Bitmap out;
        ASSERT_TRUE(decodeImage(bytes->data(), bytes->size(), out, error)) << error;
        ASSERT_EQ(out.width, 64);
        ASSERT_EQ(out.height, 32);
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {63, 31}, {20, 10}}) {
            const uint8_t *a = out.at(x, y), *b = src.at(x, y);
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(a[k], b[k], 6) << x << "," << y;
        }
    }
}

TEST(Bitmap, RejectsGarbageDamageAndHugeImagesWithAReason) {
    Bitmap src = gradient(64, 64);
    std::string path = (std::filesystem::temp_directory_path() / "mecha_bitmap_big.png").string(), error;
    ASSERT_TRUE(writePng(path, src, error));
    std::vector<uint8_t> png = readAll(path), jpeg = encodeJpeg(src);
    std::filesystem::remove(path);
    std::vector<uint8_t> garbage{'G', 'I', 'F', '8', '9', 'a'};
    // 60 bytes take in the PNG signature and header chunk, 33 bytes together; 100 bytes of the
    // JPEG end among the tables, ahead of the frame header.
    std::vector<uint8_t> cutPng(png.begin(), png.begin() + 60), cutJpeg(jpeg.begin(), jpeg.begin() + 100);
    // Cut in the pixel data, past the headers: the lower rows are missing.
    std::vector<uint8_t> halfPng(png.begin(), png.begin() + png.size() / 2),
        halfJpeg(jpeg.begin(), jpeg.begin() + jpeg.size() / 2);
    struct Case {
        const std::vector<uint8_t>* bytes;
        int limit;
        const char* reason;
    };
    // The last two rows are the undamaged files: 64 x 64 passes a limit of 4096 but not one of 32.
    const Case cases[] = {{&garbage, 4096, "not a PNG or JPEG"}, {&cutPng, 4096, "damaged PNG"},
                          {&cutJpeg, 4096, "damaged JPEG"}, {&halfPng, 4096, "damaged PNG"},
                          {&halfJpeg, 4096, "damaged JPEG"}, {&png, 32, "larger than the 32 x 32"},
                          {&jpeg, 32, "larger than the 32 x 32"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Bitmap out;
        error.clear();
        EXPECT_FALSE(decodeImage(c.bytes->data(), c.bytes->size(), out, error, {c.limit, c.limit}));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Holds for the half files too: rows decoded before the damage must not be left in the
        // result.
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace mecha
