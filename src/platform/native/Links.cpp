#include "platform/native/Links.h"

#ifndef __ANDROID__
#include <spawn.h>
#include <sys/wait.h>

#include <thread>
#endif

#include "platform/log/Log.h"
#include "platform/native/NativeHost.h"

#ifndef __ANDROID__
extern char** environ;
#endif

namespace mecha {
namespace {

#ifdef __ANDROID__
// A phone has no xdg-open: the activity opens the address with an ACTION_VIEW
// intent, as it sends the share intent.
void spawnBrowser(const std::string& url) {
    if (!nativeHost().openUrl(url)) logError("cannot open " + url + ": no app on this phone takes the address");
}
#else
void spawnBrowser(const std::string& url) {
    // The address is one argv entry of xdg-open: no shell ever reads it.
    std::string prog = "xdg-open";
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid;
    if (int err = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); err != 0) {
        logError("cannot open " + url + ": xdg-open is not available");
        return;
    }
    // xdg-open hands the address to the browser and exits; reap it so that a
    // long session does not collect zombies.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}
#endif

std::function<void(const std::string&)>& opener() {
    static std::function<void(const std::string&)> o = spawnBrowser;
    return o;
}

bool acceptable(std::string_view url) {
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;  // spaces and control characters: never a real address
    std::string lower;
    for (char c : url.substr(0, 8)) lower += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    size_t rest;
    if (lower.rfind("https://", 0) == 0) rest = 8;
    else if (lower.rfind("http://", 0) == 0) rest = 7;
    else return false;
    // A host must follow: the authority runs to the path, query or fragment; its
    // host part sits after any user info and before an all-digit port.
    std::string_view authority = url.substr(rest, url.find_first_of("/?#\\", rest) - rest);
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (size_t colon = authority.rfind(':'); colon != std::string_view::npos && authority.find(']') == authority.npos) {
        for (char c : authority.substr(colon + 1))
            if (c < '0' || c > '9') return false;
        authority = authority.substr(0, colon);
    }
    return !authority.empty();
}

}  // namespace

bool openLink(std::string_view url) {
    if (!acceptable(url)) {
        logError("refused to open \"" + oneLine(url) + "\": only http and https addresses with a host open");
        return false;
    }
    opener()(std::string(url));
    return true;
}

void setLinkOpener(std::function<void(const std::string&)> o) { opener() = o ? std::move(o) : spawnBrowser; }

}  // namespace mecha
