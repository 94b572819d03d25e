#pragma once
// The typewriter of the mission statement and the story panels: a text typed
// into a label one 16-bit text unit at a time, a wait of `pause` game seconds
// after each. The label is not cleared first; the units are appended to what
// it shows. A character outside the basic plane is two units, two waits and
// two ticks: the label gets the whole character with its second unit (UTF-8
// cannot hold half of one), and a half left over shows as U+FFFD.
#include <functional>
#include <string>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Widgets.h"

namespace mecha {

// UTF-8 (as scene data holds texts) into 16-bit units; a broken byte reads as U+FFFD.
std::u16string toTextUnits(std::string_view utf8);

// Appends units to a label's UTF-8 text, holding a first surrogate half until
// its second arrives.
class UnitAppender {
public:
    void append(std::string& out, char16_t unit);
    void finish(std::string& out);  // a half still held becomes U+FFFD

private:
    char16_t high_ = 0;
};

// Types `text` into `label`. `tick` plays with every unit while `ticking()`
// holds (always, when empty). Both references may go away meanwhile: the
// typing goes on without them. Ends after the wait of the last unit, or
// before the next unit once `going()` no longer holds (never, when empty):
// the label is then left as it is.
Sequence typewrite(Ref<ui::Text> label, std::u16string text, float pause, Ref<AudioSource> tick,
                   std::function<bool()> ticking = {}, std::function<bool()> going = {});

}  // namespace mecha
