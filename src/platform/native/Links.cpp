#include "platform/native/Links.h"

#include <spawn.h>

#include "platform/log/Log.h"

extern char** environ;

namespace mecha {
namespace {

std::function<void(const std::string&)>& opener() {
    static std::function<void(const std::string&)> o = [](const std::string& url) {
        // The address is one argv entry of xdg-open: no shell ever reads it.
        pid_t pid;
        std::string prog = "xdg-open";
        char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
            logError("cannot open " + url + ": xdg-open is not available");
    };
    return o;
}

bool acceptable(std::string_view url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    size_t rest;
    if (lower.rfind("https://", 0) == 0) rest = 8;
    else if (lower.rfind("http://", 0) == 0) rest = 7;
    else return false;
    if (url.size() <= rest || url[rest] == '/') return false;  // a host must follow
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

}  // namespace

bool openLink(std::string_view url) {
    if (!acceptable(url)) {
        logError("refused to open \"" + std::string(url) + "\": only http and https addresses open");
        return false;
    }
    opener()(std::string(url));
    return true;
}

void setLinkOpener(std::function<void(const std::string&)> o) { opener() = std::move(o); }

}  // namespace mecha
