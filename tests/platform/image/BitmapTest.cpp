/*
 * Turns a generated picture into PNG and JPEG bytes and checks that decodeImage gives back its
 * size and colours, or else a reason and an empty bitmap. The PNG goes through writePng and a
 * temporary file that is read back and removed; the JPEG is compressed in memory by libjpeg. The
 * refusal test cuts those same bytes short or lowers the size limit, so each bad input starts from
 * a good one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

#include "platform/image/Bitmap.h"

namespace mecha {
namespace {

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Red rises along x and green along y, so a shifted or flipped picture shows up in the samples.
// Both sides must be at least 2, as the divisors are w - 1 and h - 1. At width 64, x = 20 gives 20
// * 255 / 63 = 80.
Bitmap gradient(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.at(x, y);
            p[0] = uint8_t(x * 255 / (w - 1)); p[1] = uint8_t(y * 255 / (h - 1)); p[2] = 40; p[3] = 255;
        }
    return b;
}

std::vector<uint8_t> encodeJpeg(const Bitmap& b) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // Set before the compressor is created, so that errors in creation have a handler. The
    // standard one ends the process on a fatal error, hence no error path here.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // A null buffer of size 0 makes libjpeg allocate its own, which is freed below once copied.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(b.width);
    c.image_height = JDIMENSION(b.height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(b.width) * 3);
    while (c.next_scanline < c.image_height) {
        const uint8_t* src = b.at(0, int(c.next_scanline));
        for (int x = 0; x < b.width; ++x) for (int k = 0; k < 3; ++k) row[x * 3 + k] = src[x * 4 + k];
        JSAMPROW r[1] = {row.data()};
        jpeg_write_scanlines(&c, r, 1);
    }
    // Flushes the last bytes and settles `mem` and `size`, so the copy has to come after it.
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&c);
    free(mem);
    return out;
}

TEST(Bitmap, PngAndJpegDecodeFromMemory) {
    Bitmap src = gradient(64, 32);
    std::string path = (std::filesystem::temp_directory_path() / "mecha_bitmap_test.png").string(), error;
    ASSERT_TRUE(writePng(path, src, error)) << error;
    std::vector<uint8_t> png = readAll(path), jpeg = encodeJpeg(src);
    std::filesystem::remove(path);

    for (auto* bytes : {&png, &jpeg}) {
        Bitmap out;
        ASSERT_TRUE(decodeImage(bytes->data(), bytes->size(), out, error)) << error;
        ASSERT_EQ(out.width, 64);
        ASSERT_EQ(out.height, 32);
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {63, 31}, {20, 10}}) {
            const uint8_t *a = out.at(x, y), *b = src.at(x, y);
            // The tolerance of 6 is for JPEG's loss; alpha is not stored in the JPEG and must come
            // back as 255.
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
    std::vector<uint8_t> cutPng(png.begin(), png.begin() + 60), cutJpeg(jpeg.begin(), jpeg.begin() + 100);
    // Cut in the pixel data, past the headers: the lower rows are missing.
    std::vector<uint8_t> halfPng(png.begin(), png.begin() + png.size() / 2),
        halfJpeg(jpeg.begin(), jpeg.begin() + jpeg.size() / 2);
    struct Case {
        const std::vector<uint8_t>* bytes;
        int limit;
        const char* reason;
    };
    const Case cases[] = {{&garbage, 4096, "not a PNG or JPEG"}, {&cutPng, 4096, "damaged PNG"},
                          {&cutJpeg, 4096, "damaged JPEG"}, {&halfPng, 4096, "damaged PNG"},
                          {&halfJpeg, 4096, "damaged JPEG"}, {&png, 32, "larger than the 32 x 32"},
                          {&jpeg, 32, "larger than the 32 x 32"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        Bitmap out;
        error.clear();
        // The error is cleared before each call, so a reason left by the previous case cannot pass
        // for this one.
        EXPECT_FALSE(decodeImage(c.bytes->data(), c.bytes->size(), out, error, {c.limit, c.limit}));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace mecha
