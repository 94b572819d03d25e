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

// Closing and middle punctuation never starts a line: a reader takes "，" at a
// line's head for a stray mark (the Chinese rule of 行首禁则).
bool noLineStart(uint32_t cp) {
    switch (cp) {
        case 0xFF0C: case 0x3002: case 0x3001: case 0xFF1B: case 0xFF1A: case 0xFF1F: case 0xFF01:  // ，。、；：？！
        case 0xFF09: case 0x300B: case 0x300D: case 0x300F: case 0x3011: case 0x3009: case 0x3015:  // ）》」』】〉〕
        case 0x3017: case 0xFF3D: case 0xFF5D: case 0x201D: case 0x2019: case 0x2026: case 0x2014:  // 〗］｝”’…—
        case 0x00B7: case 0x30FB: case 0xFF0E: case 0x301C: case 0xFF5E: case 0xFF05:             // ·・．〜～％
        case ',': case '.': case ';': case ':': case '?': case '!': case ')': case ']': case '}': case '%':
            return true;
        default: return false;
    }
}

// Opening punctuation never ends a line: it belongs to what follows.
bool noLineEnd(uint32_t cp) {
    switch (cp) {
        case 0xFF08: case 0x300A: case 0x300C: case 0x300E: case 0x3010: case 0x3008: case 0x3014:  // （《「『【〈〔
        case 0x3016: case 0xFF3B: case 0xFF5B: case 0x201C: case 0x2018:                           // 〖［｛“‘
        case '(': case '[': case '{':
            return true;
        default: return false;
    }
}
}  // namespace

TextBlock layoutText(Font& font, std::string_view utf8, int pixelSize, float maxWidth, float boxWidth,
                     float boxHeight, HAlign h, VAlign v, float lineSpacing) {
    TextBlock block;
    const std::vector<uint32_t> cps = decodeUtf8(utf8);
    const LineMetrics lm = font.metrics(pixelSize);
    const float lineStep = lm.lineHeight * lineSpacing;
    auto advance = [&](size_t i) { return font.glyph(cps[i], pixelSize).advance; };

    // A book or document title 《…》 that fits on one line is kept whole: a
    // break inside it is allowed only when the title alone is wider than a line.
    std::vector<bool> inTitle(cps.size(), false);  // no break before this index
    if (maxWidth > 0) {
        for (size_t j = 0; j < cps.size(); ++j) {
            if (cps[j] != 0x300A) continue;
            size_t k = j + 1;
            float w = advance(j);
            while (k < cps.size() && cps[k] != 0x300B && cps[k] != '\n') w += advance(k++);
            if (k >= cps.size() || cps[k] != 0x300B) continue;
            w += advance(k);
            if (w <= maxWidth)
                for (size_t m = j + 1; m <= k; ++m) inTitle[m] = true;
            j = k;
        }
    }
    // May a line end before index i (i > 0) and the next one begin at i?
    auto breakBefore = [&](size_t i) {
        const uint32_t a = cps[i - 1], b = cps[i];
        if (b == ' ' || a == '\n') return false;  // spaces are handled where they stand
        if (a == ' ') return true;
        if (!breaksAnywhere(a) && !breaksAnywhere(b)) return false;  // inside a Latin word or number
        return !noLineStart(b) && !noLineEnd(a) && !inTitle[i];
    };

    // First pass: split into lines of [begin, end) codepoint ranges with widths.
    // Greedy: a line takes characters until the next one overflows, then ends
    // at the last place a break is allowed (a forced break mid-run only when
    // the line has none, and never before closing punctuation).
    struct Line { size_t begin, end; float width; };
    std::vector<Line> lines;
    size_t begin = 0;
    size_t breakEnd = SIZE_MAX, breakStart = 0;  // the last allowed break in this line
    float width = 0, widthAtBreak = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        uint32_t cp = cps[i];
        if (cp == '\n') {
            lines.push_back({begin, i, width});
            begin = i + 1;
            width = 0;
            breakEnd = SIZE_MAX;
            continue;
        }
        float adv = advance(i);
        if (i > begin && breakBefore(i)) {
            breakEnd = cps[i - 1] == ' ' ? i - 1 : i;
            breakStart = i;
            widthAtBreak = cps[i - 1] == ' ' ? width - advance(i - 1) : width;
        }
        if (maxWidth > 0 && width + adv > maxWidth && i > begin) {
            if (cp == ' ') {  // a space at the edge simply ends the line
                lines.push_back({begin, i, width});
                begin = i + 1;
                width = 0;
                breakEnd = SIZE_MAX;
                continue;
            }
            if (breakEnd != SIZE_MAX && breakStart > begin) {
                lines.push_back({begin, breakEnd, widthAtBreak});
                begin = breakStart;
                width = 0;
                for (size_t k = begin; k < i; ++k) width += advance(k);
                breakEnd = SIZE_MAX;
            } else if (!noLineStart(cp)) {
                lines.push_back({begin, i, width});
                begin = i;
                width = 0;
                breakEnd = SIZE_MAX;
            }
            // else: closing punctuation with nowhere to break hangs past the
            // edge rather than start the next line.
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
