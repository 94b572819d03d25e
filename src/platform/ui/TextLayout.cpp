#include "platform/ui/TextLayout.h"

namespace mecha::ui {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::vector<uint32_t> decodeUtf8(std::string_view s) {
    // Unicode's table of well-formed sequences (3-7): the lead byte fixes the
    // length and the range of the second byte, which is what rules out long
    // forms of short characters (they would smuggle line breaks and NULs past
    // the checks on the plain ones), halves of UTF-16 pairs and values past
    // U+10FFFF; later bytes are 80..BF. A sequence that goes wrong replaces
    // the bytes read so far (its maximal subpart) with one U+FFFD and decoding
    // resumes at the byte that broke it, as Unicode recommends.
    std::vector<uint32_t> out;
    out.reserve(s.size());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int more;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) { more = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            out.push_back(0xFFFD);  // a continuation byte or a lead byte no sequence starts with
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (int k = 0; k < more; ++k, ++j) {
            if (j >= n) break;
            const unsigned char cc = static_cast<unsigned char>(s[j]);
            if (cc < lo || cc > hi) break;
            cp = (cp << 6) | (cc & 0x3F);
            lo = 0x80;
            hi = 0xBF;
        }
        if (j - i == size_t(more) + 1) out.push_back(cp);
        else out.push_back(0xFFFD);
        i = j;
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
