#pragma once
// An RGBA8 picture in memory, rows top to bottom, and the codecs that fill or
// save one. Decoding checks the dimensions from the header before any pixels are
// unpacked, so a hostile or broken download cannot make us allocate gigabytes.
// Any thread (no shared state).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mecha {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
    uint8_t* at(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    bool empty() const { return width == 0 || height == 0; }
};

struct DecodeLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
};

// PNG or JPEG (told apart by their signatures) from bytes in memory, as 8-bit
// RGBA: every PNG colour type and depth (16-bit scaled to 8, gamma chunks not
// applied); 8-bit JPEGs in grey, YCbCr, RGB, CMYK or YCCK, baseline,
// progressive or arithmetic-coded. On failure returns false and says why in
// `error`: "not a PNG or JPEG image", "damaged PNG: ...", "damaged JPEG: ...",
// "unsupported JPEG: ..." (12-bit samples, lossless or hierarchical coding: well
// formed, just not decoded here), or that the image is larger than `limits`.
bool decodeImage(const uint8_t* data, size_t size, Bitmap& out, std::string& error, DecodeLimits limits = {});
bool loadImageFile(const std::string& path, Bitmap& out, std::string& error, DecodeLimits limits = {});
bool writePng(const std::string& path, const Bitmap& bitmap, std::string& error);

}  // namespace mecha
