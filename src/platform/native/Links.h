#pragma once
// Opening addresses in the system's browser or store app.
#include <functional>
#include <string>
#include <string_view>

namespace mecha {

// Longer links are refused on their own: no store page needs more, and a
// browser or an intent may fail on them in ways that say nothing.
inline constexpr size_t kMaxLinkBytes = 2048;

// Opens http:// and https:// addresses of at most kMaxLinkBytes only, without
// a shell; anything else is refused with a log line. False when refused.
bool openLink(std::string_view url);
// Replaces how an accepted address is opened (tests record instead of
// spawning); an empty function puts back the platform's own (xdg-open, or
// on Android the native host's ACTION_VIEW intent).
void setLinkOpener(std::function<void(const std::string&)> opener);

}  // namespace mecha
