/*
 * Finds the interface's font file, opens it with FreeType and hands out line metrics and glyphs,
 * both remembered per pixel size. glyph() has FreeType render a character, puts the picture in the
 * shared atlas and keeps its place. The face holds one current size, so code that reads sized data
 * calls setSize() first. setAssetDir() has to come before the first successful shared(), which
 * locates and opens the font once.
 */
#include "platform/ui/Font.h"

#include <cstdlib>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/log/Log.h"

namespace mecha::ui {

struct Font::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

namespace {

constexpr uint32_t kProbe = 0x673A;  // 机
constexpr char kShippedFont[] = "fonts/ui.ttf";

std::string& assetDir() {
    static std::string dir;
    return dir;
}

}  // namespace

void Font::setAssetDir(const std::string& dir) { assetDir() = dir; }

std::string Font::locate() {
    namespace fs = std::filesystem;
    // A path that is set but does not exist throws instead of falling through to the shipped font;
    // an empty value counts as unset.
    if (const char* env = std::getenv("MECHA_FONT"); env && *env) {
        std::error_code ec;
        if (fs::exists(env, ec)) return env;
        throw FontError(std::string("MECHA_FONT names ") + env + ", which does not exist");
    }
    // The game's own font, shipped with the assets: the same face and glyphs on
    // every platform, and no system font to find (a phone's may lack Chinese,
    // or hold it in another face of a collection). A test tree of assets
    // without one uses the build's own.
    std::vector<std::string> tried;
    for (const std::string& dir : {assetDir(), std::string(MECHA_ASSET_DIR)}) {
        if (dir.empty()) continue;
        const std::string path = (fs::path(dir) / kShippedFont).string();
        if (std::error_code ec; fs::exists(path, ec)) return path;
        tried.push_back(path);
    }
    std::string names;
    for (auto& t : tried) names += (names.empty() ? "" : " and ") + t;
    throw FontError("the game's font is missing: no " + names + " (tools/font_subset.py writes it)");
}

Font& Font::shared() {
    static std::unique_ptr<Font> font;
    // If locate() or the constructor throws, font stays null and the next call tries again.
    if (!font) font = std::make_unique<Font>(locate());
    return *font;
}

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()), path_(path) {
    if (FT_Init_FreeType(&impl_->lib)) throw FontError("FreeType would not start");
    if (FT_New_Face(impl_->lib, path.c_str(), 0, &impl_->face)) {
        // The destructor does not run when the constructor throws, so the library is closed here.
        FT_Done_FreeType(impl_->lib);
        throw FontError(path + ": FreeType cannot open this font");
    }
    if (!FT_Get_Char_Index(impl_->face, kProbe)) logError(path + ": this font has no Chinese glyphs");
    logLine("font: " + path);
}

Font::~Font() {
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->lib) FT_Done_FreeType(impl_->lib);
}

bool Font::hasGlyph(uint32_t codepoint) const { return FT_Get_Char_Index(impl_->face, codepoint) != 0; }

void Font::setSize(int pixelSize) {
    if (pixelSize == currentSize_) return;
    FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(pixelSize));
    currentSize_ = pixelSize;
}

LineMetrics Font::metrics(int pixelSize) {
    if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
    setSize(pixelSize);
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    // FreeType gives these in 64ths of a pixel, with the descender negative: -256 becomes 4 pixels
    // below the baseline.
    LineMetrics lm{float(m.ascender) / 64, float(-m.descender) / 64, float(m.height) / 64};
    return metrics_[pixelSize] = lm;
}

const Glyph& Font::glyph(uint32_t codepoint, int pixelSize) {
    // Size in the high half, codepoint in the low: 'A' (0x41) at 16 pixels is 0x1000000041.
    uint64_t key = (uint64_t(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    setSize(pixelSize);
    FT_Face face = impl_->face;
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (!index) index = FT_Get_Char_Index(face, '?');
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        g.advance = float(face->glyph->advance.x) / 64;
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        if (bm.width > 0 && bm.rows > 0) {
            if (atlas().allocate(int(bm.width), int(bm.rows), g.rect))
                atlas().writeCoverage(g.rect, bm.buffer, bm.pitch);
            else
                logError("interface atlas is full: glyphs are no longer drawn");
        }
    }
    // Failures are cached too: when the atlas is full the glyph keeps its advance with an empty
    // rect, so text keeps its spacing and the glyph is not tried again. References handed out stay
    // valid as the map grows.
    return glyphs_[key] = g;
}

}  // namespace mecha::ui
