#include "platform/ui/TextLayout.h"

namespace mecha::ui {

std::vector<uint32_t> decodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = n == 0 ? c : c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A long form of a short character would smuggle in line breaks and
        // NULs past the checks on the plain ones; halves of UTF-16 pairs and
        // values past U+10FFFF are no characters at all.
        static constexpr uint32_t kShortest[4] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kShortest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

void parseAlignment(std::string_view name, HAlign& h, VAlign& v) {
    h = HAlign::Center;
    v = VAlign::Middle;
    if (name.starts_with("upper")) v = VAlign::Upper;
    else if (name.starts_with("lower")) v = VAlign::Lower;
    if (name.ends_with("Left")) h = HAlign::Left;
    else if (name.ends_with("Right")) h = HAlign::Right;
}

namespace {
// Chinese, Japanese and full-width punctuation: a line may break before or after any of them.
bool breaksAnywhere(uint32_t cp) { return cp >= 0x2E80 && cp <= 0xFFEF; }
}  // namespace

TextBlock layoutText(Font& font, std::string_view utf8, int pixelSize, float maxWidth, float boxWidth,
                     float boxHeight, HAlign h, VAlign v, float lineSpacing) {
    TextBlock block;
    const std::vector<uint32_t> cps = decodeUtf8(utf8);
    const LineMetrics lm = font.metrics(pixelSize);
    const float lineStep = lm.lineHeight * lineSpacing;

    // First pass: split into lines of [begin, end) codepoint ranges with widths.
    struct Line { size_t begin, end; float width; };
    std::vector<Line> lines;
    size_t begin = 0, lastBreak = SIZE_MAX;
    float width = 0, widthAtBreak = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        uint32_t cp = cps[i];
        if (cp == '\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            lastBreak = SIZE_MAX;
            continue;
        }
        float adv = font.glyph(cp, pixelSize).advance;
        if (maxWidth > 0 && width + adv > maxWidth && i > begin) {
            if (cp == ' ') {  // a space at the edge simply ends the line
                lines.push_back({begin, i, width});
                begin = i + 1;
                width = 0;
                lastBreak = SIZE_MAX;
                continue;
            }
            if (breaksAnywhere(cp) || lastBreak == SIZE_MAX) {
                lines.push_back({begin, i, width});
                begin = i;
                width = 0;
            } else {
                lines.push_back({begin, lastBreak, widthAtBreak});
                begin = cps[lastBreak] == ' ' ? lastBreak + 1 : lastBreak;
                width = 0;
                for (size_t k = begin; k < i; ++k) width += font.glyph(cps[k], pixelSize).advance;
            }
            lastBreak = SIZE_MAX;
        }
        if (cp == ' ') {
            lastBreak = i;
            widthAtBreak = width;
        } else if (breaksAnywhere(cp)) {
            lastBreak = i;  // break before this character
            widthAtBreak = width;
        }
        width += adv;
    }
    lines.push_back({begin, cps.size(), width});

    block.height = lineStep * float(lines.size() - 1) + lm.ascender + lm.descender;
    float top = v == VAlign::Upper ? 0 : v == VAlign::Lower ? -(boxHeight - block.height) : -(boxHeight - block.height) / 2;
    float baseline = top - lm.ascender;
    for (const Line& l : lines) {
        float x = h == HAlign::Left ? 0 : h == HAlign::Right ? boxWidth - l.width : (boxWidth - l.width) / 2;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Glyph& g = font.glyph(cps[i], pixelSize);
            block.glyphs.push_back({cps[i], x, baseline, &g});
            x += g.advance;
        }
        block.lineWidths.push_back(l.width);
        baseline -= lineStep;
    }
    return block;
}

}  // namespace mecha::ui
