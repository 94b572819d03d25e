#include "platform/ui/Atlas.h"

#include <algorithm>
#include <cstring>

namespace mecha::ui {

Atlas::Atlas() : pixels_(kWidth, 512) {
    // Room for the tallest atlas up front (address space only until rows are
    // used): growing then only clears the new rows, with no copy of the old
    // ones, which matters when downloaded pictures arrive during play.
    pixels_.rgba.reserve(size_t(kWidth) * kMaxSize * 4);
    AtlasRect w;
    allocate(2, 2, w);
    uint8_t white[16];
    std::memset(white, 255, sizeof white);
    write(w, white, 8);
}

bool Atlas::grow() {
    int h = pixels_.height;
    if (h >= kMaxSize) return false;
    // Rows run top to bottom, so a taller atlas is the same bytes and more rows.
    pixels_.rgba.resize(size_t(pixels_.width) * size_t(h) * 2 * 4, 0);
    pixels_.height = h * 2;
    ++sizeVersion_;
    markDirty(0, pixels_.height);
    return true;
}

bool Atlas::allocate(int w, int h, AtlasRect& out) {
    const int gw = w + kGutter, gh = h + kGutter;
    if (w <= 0 || h <= 0 || gw > pixels_.width || gh > kMaxSize) return false;
    if (shelfX_ + gw > pixels_.width) {  // next shelf
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    while (shelfY_ + gh > pixels_.height)
        if (!grow()) return false;
    out = {shelfX_, shelfY_, w, h};
    shelfX_ += gw;
    shelfH_ = std::max(shelfH_, gh);
    return true;
}

void Atlas::write(const AtlasRect& r, const uint8_t* rgba, int strideBytes) {
    for (int y = 0; y < r.h; ++y) std::memcpy(pixels_.at(r.x, r.y + y), rgba + size_t(y) * strideBytes, size_t(r.w) * 4);
    markDirty(r.y, r.y + r.h);
}

void Atlas::writeCoverage(const AtlasRect& r, const uint8_t* alpha, int strideBytes) {
    for (int y = 0; y < r.h; ++y) {
        uint8_t* dst = pixels_.at(r.x, r.y + y);
        const uint8_t* src = alpha + size_t(y) * strideBytes;
        for (int x = 0; x < r.w; ++x) {
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = src[x];
        }
    }
    markDirty(r.y, r.y + r.h);
}

void Atlas::markDirty(int y0, int y1) {
    if (dirtyY1_ <= dirtyY0_) {
        dirtyY0_ = y0;
        dirtyY1_ = y1;
    } else {
        dirtyY0_ = std::min(dirtyY0_, y0);
        dirtyY1_ = std::max(dirtyY1_, y1);
    }
}

Atlas& atlas() {
    static Atlas a;
    return a;
}

}  // namespace mecha::ui
