#pragma once
// The interface's one texture: sprites and text glyphs packed together, so a
// whole screen draws in a handful of calls. It starts small and doubles (up to
// 1024 x 4096: it only grows taller) as new glyphs and sprites arrive; places already handed out keep
// their pixel coordinates, so callers turn them into texture coordinates at
// draw time with uvScale(). Pixel (0..1, 0..1) is always opaque white, for
// solid rectangles. Main thread only; the renderer uploads rows marked dirty.
#include <cstdint>

#include "platform/image/Bitmap.h"

namespace mecha::ui {

struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class Atlas {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kMaxSize = 4096;  // height
    // Empty pixels right of and below every place: the renderer's mipmaps
    // (kMipLevels below full size) average 4 x 4 texels at most, so a sprite
    // drawn small does not pick up its neighbour's edge.
    static constexpr int kGutter = 4;
    static constexpr int kMipLevels = 2;
    Atlas();

    // Room for w x h pixels (plus the gutter); false when the atlas is full.
    bool allocate(int w, int h, AtlasRect& out);
    // Copies RGBA pixels into a place returned by allocate().
    void write(const AtlasRect& r, const uint8_t* rgba, int strideBytes);
    // Alpha-only coverage (glyphs): white with that alpha.
    void writeCoverage(const AtlasRect& r, const uint8_t* alpha, int strideBytes);

    const Bitmap& pixels() const { return pixels_; }
    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    float uScale() const { return 1.0f / float(pixels_.width); }
    float vScale() const { return 1.0f / float(pixels_.height); }
    // Grows when the texture must be re-created; dirty rows when only updated.
    uint32_t sizeVersion() const { return sizeVersion_; }
    bool dirty(int& y0, int& y1) const { y0 = dirtyY0_; y1 = dirtyY1_; return dirtyY1_ > dirtyY0_; }
    void clearDirty() { dirtyY0_ = dirtyY1_ = 0; }
    AtlasRect white() const { return {0, 0, 2, 2}; }

private:
    void markDirty(int y0, int y1);
    bool grow();
    Bitmap pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int dirtyY0_ = 0, dirtyY1_ = 0;
    uint32_t sizeVersion_ = 1;
};

Atlas& atlas();

}  // namespace mecha::ui
