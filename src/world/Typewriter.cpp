/*
 * Turns UTF-8 text into 16-bit units and types such units into a label, rebuilding UTF-8 on the
 * way. typewrite passes each unit to a UnitAppender, whose one field remembers a first surrogate
 * half between calls. For this reason one appender must serve a whole text, and finish must follow
 * its last unit.
 */
#include "world/Typewriter.h"

#include "platform/ui/TextLayout.h"

namespace mecha {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

std::u16string toTextUnits(std::string_view s) {
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = uint8_t(s[i]);
        // The lead byte's top bits give the number of bytes to follow; -1 marks a byte that cannot
        // start a character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + size_t(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cont = uint8_t(s[i + size_t(k)]);
            if ((cont & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (ok && ((extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000) ||
                   (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF))
            ok = false;
        // Only one byte is skipped, so reading resumes at the next: E2 41 gives U+FFFD, then "A".
        if (!ok) {
            out += char16_t(kReplacement);
            ++i;
            continue;
        }
        // U+1F600 leaves 0xF600 here, which splits into D83D and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
        i += size_t(extra) + 1;
    }
    return out;
}

void UnitAppender::append(std::string& out, char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (high_) ui::appendUtf8(out, kReplacement);
        high_ = unit;
        return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (high_) ui::appendUtf8(out, 0x10000 + ((char32_t(high_) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
        else ui::appendUtf8(out, kReplacement);
        high_ = 0;
        return;
    }
    if (high_) ui::appendUtf8(out, kReplacement);
    high_ = 0;
    ui::appendUtf8(out, unit);
}

void UnitAppender::finish(std::string& out) {
    if (high_) ui::appendUtf8(out, kReplacement);
    high_ = 0;
}

Sequence typewrite(Ref<ui::Text> label, std::u16string text, float pause, Ref<AudioSource> tick,
                   std::function<bool()> ticking, std::function<bool()> going) {
    UnitAppender appender;
    std::string held;  // what is typed while the label is gone (nothing to show it in)
    for (char16_t unit : text) {
        if (going && !going()) co_return;
        // The label is looked up again for each unit, since it may have gone during the wait.
        if (auto* l = label.get()) appender.append(l->text, unit);
        else appender.append(held, unit);
        if (!ticking || ticking())
            if (auto* t = tick.get()) t->play();
        co_await seconds(pause);
    }
    if (auto* l = label.get()) appender.finish(l->text);
}

}  // namespace mecha
