// Any bytes through the UTF-8 decoder: only characters come out, never more
// than one per byte, and text that was valid UTF-8 comes back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/TextLayout.h"

namespace {
void encode(uint32_t c, std::string& s) {
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | c >> 6);
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | c >> 12);
        s += char(0x80 | (c >> 6 & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | c >> 18);
        s += char(0x80 | (c >> 12 & 0x3F));
        s += char(0x80 | (c >> 6 & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const auto cps = mecha::ui::decodeUtf8(in);
    if (cps.size() > size) __builtin_trap();
    bool replaced = false;
    std::string back;
    for (uint32_t c : cps) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) __builtin_trap();
        replaced = replaced || c == 0xFFFD;
        encode(c, back);
    }
    // Without a replacement the decode was exact; with one, re-decoding what
    // came out must give the same characters (U+FFFD is itself valid).
    if (!replaced && back != in) __builtin_trap();
    if (mecha::ui::decodeUtf8(back) != cps) __builtin_trap();
    return 0;
}
