#pragma once
// The interface font: the game's own, shipped with the assets
// (assets/fonts/ui.ttf, WenQuanYi Micro Hei cut down to the characters the
// game shows by tools/font_subset.py), with glyphs rasterised by FreeType on
// first use into the shared interface atlas. Nothing is baked in advance: a
// screen pays only for the characters it shows.
// Pixel sizes are whole screen pixels. Main thread only.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Atlas.h"

namespace mecha::ui {

struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Glyph {
    AtlasRect rect;         // empty for blanks (space) or when the atlas is full
    int left = 0, top = 0;  // bitmap offset from the pen, y up
    float advance = 0;      // pixels
};

struct LineMetrics {
    float ascender = 0;  // above the baseline, pixels
    float descender = 0;  // below (positive)
    float lineHeight = 0;
};

class Font {
public:
    // The font file: $MECHA_FONT when set, else fonts/ui.ttf of the asset
    // folder set below, else of the build's own assets. Throws FontError
    // naming what was tried when there is none.
    static std::string locate();
    // The running game's asset folder (the runtime sets it; on a phone the
    // assets copied out of the APK).
    static void setAssetDir(const std::string& dir);
    // The process's interface font, opened on first use. Throws FontError.
    static Font& shared();

    explicit Font(const std::string& path);  // throws FontError
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const Glyph& glyph(uint32_t codepoint, int pixelSize);
    LineMetrics metrics(int pixelSize);
    bool hasGlyph(uint32_t codepoint) const;
    const std::string& path() const { return path_; }
    size_t cachedGlyphs() const { return glyphs_.size(); }

private:
    void setSize(int pixelSize);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<int, LineMetrics> metrics_;
    int currentSize_ = 0;
};

}  // namespace mecha::ui
