#pragma once
// Opening addresses in the system's browser or store app.
#include <functional>
#include <string>
#include <string_view>

namespace mecha {

// Opens http:// and https:// addresses only, without a shell; anything else is
// refused with a log line. False when refused.
bool openLink(std::string_view url);
// Replaces how an accepted address is opened (tests record instead of
// spawning); an empty function puts back the platform's own (xdg-open, or
// on Android the native host's ACTION_VIEW intent).
void setLinkOpener(std::function<void(const std::string&)> opener);

}  // namespace mecha
