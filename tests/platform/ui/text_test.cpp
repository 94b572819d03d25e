#include <gtest/gtest.h>

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

namespace mecha::ui {
namespace {

TEST(Text, ChineseLaysOutWithAnAdvancePerGlyphAndGrowsTheAtlasOnDemand) {
    Font& font = Font::shared();
    size_t before = font.cachedGlyphs();
    TextBlock b = layoutText(font, "机甲已启动", 32, 0, 400, 100, HAlign::Left, VAlign::Upper);
    ASSERT_EQ(b.glyphs.size(), 5u);
    for (size_t i = 0; i < b.glyphs.size(); ++i) {
        EXPECT_GT(b.glyphs[i].glyph->advance, 10) << "glyph " << i;
        EXPECT_GT(b.glyphs[i].glyph->rect.w, 0) << "glyph " << i << " has no pixels";
        if (i) {
            EXPECT_GT(b.glyphs[i].x, b.glyphs[i - 1].x);
        }
    }
    EXPECT_EQ(font.cachedGlyphs(), before + 5);  // only what was asked for
    layoutText(font, "机甲已启动", 32, 0, 400, 100, HAlign::Left, VAlign::Upper);
    EXPECT_EQ(font.cachedGlyphs(), before + 5);
}

TEST(Text, WrapsChineseAnywhereAndLatinAtSpacesAndAligns) {
    Font& font = Font::shared();
    struct Case {
        const char* text;
        float width;
        size_t lines;
    };
    const Case cases[] = {
        {"机甲已启动机甲已启动", 32 * 4.5f, 3},  // 4 + 4 + 2
        {"robot car plane", 32 * 4.0f, 3},
        {"one\ntwo", 0, 2},
        {"机甲 mecha", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextBlock b = layoutText(font, c.text, 32, c.width, 500, 300, HAlign::Right, VAlign::Middle);
        EXPECT_EQ(b.lineWidths.size(), c.lines);
        for (float w : b.lineWidths) {
            if (c.width > 0) {
                EXPECT_LE(w, c.width);
            }
        }
        // Right-aligned: every line ends at the box's right edge.
        float lineEnd = 0;
        for (const auto& g : b.glyphs) lineEnd = std::max(lineEnd, g.x + g.glyph->advance);
        EXPECT_NEAR(lineEnd, 500, 0.5);
    }
}

// The text of each line, in order (glyphs grouped by baseline).
std::vector<std::string> linesOf(const TextBlock& b) {
    std::vector<std::string> out;
    float y = 1e9f;
    for (const auto& g : b.glyphs) {
        if (g.y != y) {
            out.emplace_back();
            y = g.y;
        }
        appendUtf8(out.back(), char32_t(g.codepoint));
    }
    return out;
}

TEST(Text, ChineseLinesNeverStartWithClosingPunctuationNorSplitATitleThatFits) {
    Font& font = Font::shared();
    const float em = font.glyph(0x4E00, 32).advance;  // every character below is one em wide
    struct Case {
        const char* text;
        int ems;  // line width in characters
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"一二三四，五六", 4, {"一二三", "四，五六"}},            // a comma goes with the word before it
        {"一二三四。", 4, {"一二三", "四。"}},
        {"一二三《四五》六", 4, {"一二三", "《四五》", "六"}},     // the title moves whole
        {"一二《四五》，六", 4, {"一二", "《四五》，", "六"}},     // and takes its comma along
        {"《一二三四五六》", 4, {"《一二三", "四五六》"}},         // too long for any line: it breaks
        {"一二三“四五”", 4, {"一二三", "“四五”"}},              // an opening quote never ends a line
        {"一二三四五六七八", 4, {"一二三四", "五六七八"}},         // plain text breaks anywhere
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextBlock b = layoutText(font, c.text, 32, em * float(c.ems) + 0.5f, 500, 300, HAlign::Left, VAlign::Upper);
        EXPECT_EQ(linesOf(b), c.lines);
    }
}

TEST(Text, Utf8DecodingReplacesBrokenBytes) {
    EXPECT_EQ(decodeUtf8("a机"), (std::vector<uint32_t>{'a', 0x673A}));
    // A sequence cut short after valid bytes is one maximal subpart: one U+FFFD.
    EXPECT_EQ(decodeUtf8("\xE6\x9C"), (std::vector<uint32_t>{0xFFFD}));
    // Long forms of short characters (a hidden line break, a NUL), UTF-16
    // halves and values past U+10FFFF are not characters either.
    struct Case {
        const char* bytes;
        std::vector<uint32_t> cps;
    } cases[] = {
        {"\xC0\x8A", {0xFFFD, 0xFFFD}},
        {"\xE0\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xF0\x80\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"\xE2\x82\x41", {0xFFFD, 'A'}},
        {"\xEF\xBF", {0xFFFD}},
        {"\xF0\x9F\x98", {0xFFFD}},
        {"\xF0\x9F\x98\xC3\xA9", {0xFFFD, 0xE9}},
        {"\xFF\xFE\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        // Unicode's own example of maximal subparts (table 3-8).
        {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         {0x61, 0xFFFD, 0xFFFD, 0xFFFD, 0x62, 0xFFFD, 0x63, 0xFFFD, 0xFFFD, 0x64}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.cps) << c.bytes;
}

}  // namespace
}  // namespace mecha::ui
