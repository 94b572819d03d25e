#pragma once
// Lines and glyph positions for a UTF-8 string at one pixel size: explicit line
// breaks, wrapping at spaces for Latin text and between any two characters for
// Chinese, and alignment inside a box. Units are pixels; y up, the box's top
// edge at y = 0. Main thread only (rasterises through Font).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Font.h"

namespace mecha::ui {

// Decodes UTF-8; malformed bytes become U+FFFD.
std::vector<uint32_t> decodeUtf8(std::string_view text);
// Appends one code point as UTF-8 (the caller passes a valid scalar value).
void appendUtf8(std::string& out, char32_t c);

enum class HAlign { Left, Center, Right };
enum class VAlign { Upper, Middle, Lower };
// "upperLeft" ... "lowerRight"; anything else is middleCenter.
void parseAlignment(std::string_view name, HAlign& h, VAlign& v);

struct PlacedGlyph {
    uint32_t codepoint;
    float x, y;  // pen position on the baseline
    const Glyph* glyph;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    float height = 0;  // all lines
};

// maxWidth <= 0: no wrapping. boxWidth/boxHeight place the lines for alignment.
TextBlock layoutText(Font& font, std::string_view utf8, int pixelSize, float maxWidth, float boxWidth,
                     float boxHeight, HAlign h, VAlign v, float lineSpacing = 1);

}  // namespace mecha::ui
