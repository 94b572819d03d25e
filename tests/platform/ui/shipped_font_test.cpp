#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

namespace mecha::ui {
namespace {

std::u32string codepointsOf(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out += cp;
        i += n;
    }
    return out;
}

// Every character tools/font_subset.py found in the scenes' and the code's
// texts (ShippedFontCoversEveryText keeps that list whole) is drawn from the
// shipped font, which is the one the game opens: no system font takes part.
TEST(ShippedFont, HasAGlyphForEveryCharacterTheGameShowsAndIsTheOneInUse) {
    const std::string dir = MECHA_ASSET_DIR "/fonts";
    ASSERT_EQ(Font::locate(), dir + "/ui.ttf");
    std::ifstream in(dir + "/ui-chars.txt", std::ios::binary);
    ASSERT_TRUE(in) << dir << "/ui-chars.txt";
    std::string all, line;
    while (std::getline(in, line))
        if (!line.starts_with("#")) all += line;
    const std::u32string chars = codepointsOf(all);
    ASSERT_GT(chars.size(), 500u);
    Font font(dir + "/ui.ttf");
    std::string missing;
    for (char32_t c : chars)
        if (c != U' ' && !font.hasGlyph(c)) missing += std::to_string(uint32_t(c)) + " ";
    EXPECT_EQ(missing, "") << "code points without a glyph";
    // And a character no text shows is not carried (the bundle stays small).
    EXPECT_FALSE(font.hasGlyph(0x9F98));  // 龘
}

}  // namespace
}  // namespace mecha::ui
