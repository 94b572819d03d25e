/*
 * Finds a font file that can show Chinese, opens it through FreeType and turns characters into
 * bitmaps in the shared atlas when they are first asked for. shared() calls locate() on first use
 * and keeps the resulting Font; glyph() and metrics() then answer from their caches where they
 * can. Both work on one FreeType face that holds a single current size, so they call setSize()
 * before they read from it.
 */
#include "platform/ui/Font.h"

#include <cstdlib>
#include <filesystem>

#ifndef __ANDROID__
#include <fontconfig/fontconfig.h>
#endif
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

// Android has no fontconfig; its system CJK face is among the known paths.
std::string fontconfigMatch() {
    std::string found;
#ifndef __ANDROID__
    if (!FcInit()) return found;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcCharSet* cs = FcCharSetCreate();
    FcCharSetAddChar(cs, kProbe);
    FcPatternAddCharSet(pat, FC_CHARSET, cs);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    // Fontconfig returns its closest font even when that lacks the requested character, so the
    // match counts only if its own character set holds the probe.
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
        FcChar8* file = nullptr;
        FcCharSet* have = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &have) == FcResultMatch && FcCharSetHasChar(have, kProbe))
            found = reinterpret_cast<const char*>(file);
        // file points into match, so found must have its copy before this.
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(cs);
    FcPatternDestroy(pat);
#endif
    return found;
}

}  // namespace

std::string Font::locate() {
    // An empty variable counts as unset; a path that does not exist throws rather than falling
    // through to another font.
    if (const char* env = std::getenv("MECHA_FONT"); env && *env) {
        std::error_code ec;
        if (std::filesystem::exists(env, ec)) return env;
        throw FontError(std::string("MECHA_FONT names ") + env + ", which does not exist");
    }
    if (std::string f = fontconfigMatch(); !f.empty()) return f;
    for (const char* p : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
                          "/system/fonts/NotoSansCJK-Regular.ttc"})
        if (std::error_code ec; std::filesystem::exists(p, ec)) return p;
    throw FontError(
        "no font covering Chinese was found: fontconfig offered none for zh-cn and "
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc is missing (install fonts-wqy-microhei, or set MECHA_FONT)");
}

Font& Font::shared() {
    static std::unique_ptr<Font> font;
    if (!font) font = std::make_unique<Font>(locate());
    return *font;
}

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()), path_(path) {
    if (FT_Init_FreeType(&impl_->lib)) throw FontError("FreeType would not start");
    if (FT_New_Face(impl_->lib, path.c_str(), 0, &impl_->face)) {
        // The destructor does not run when a constructor throws, so the library has to be released
        // here.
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
    // FreeType gives these in 1/64 pixel, with the descender negative below the baseline: -192
    // becomes a descender of 3.
    LineMetrics lm{float(m.ascender) / 64, float(-m.descender) / 64, float(m.height) / 64};
    return metrics_[pixelSize] = lm;
}

const Glyph& Font::glyph(uint32_t codepoint, int pixelSize) {
    // Size in the high 32 bits, codepoint in the low, so one character at two sizes gets two
    // entries.
    uint64_t key = (uint64_t(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    setSize(pixelSize);
    FT_Face face = impl_->face;
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (!index) index = FT_Get_Char_Index(face, '?');
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        // Set before the bitmap is checked, so a space still moves the pen although its rect stays
        // empty.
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
    // Stored even when loading failed or the atlas was full, so the same character is not tried
    // again at this size. Later insertions leave the returned reference valid.
    return glyphs_[key] = g;
}

}  // namespace mecha::ui
