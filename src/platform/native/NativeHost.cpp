#include "platform/native/NativeHost.h"

#include "platform/log/Log.h"

namespace mecha {
namespace {
std::unique_ptr<NativeHost>& current() {
    static std::unique_ptr<NativeHost> host = std::make_unique<DesktopHost>();
    return host;
}
}  // namespace

void NativeHost::deliver() {
    // Messages posted while delivering wait for the next frame.
    std::deque<CallbackMessage> now;
    now.swap(inbox_);
    for (auto& m : now) Engine::current().sendMessage(m.object, m.method, m.text);
}

void DesktopHost::share(std::string_view subject, std::string_view text) {
    logLine("share (not sent on this machine): " + oneLine(subject) + " | " + oneLine(text));
}

std::string oneLine(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c == '\n') out += "\\n";
        else if (c < ' ' || c == 0x7f) out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        else out += char(c);
    }
    return out;
}

NativeHost& nativeHost() { return *current(); }

void setNativeHost(std::unique_ptr<NativeHost> host) {
    if (Engine::exists()) Engine::current().removeSubsystem(current().get());
    current() = std::move(host);
}

void attachNativeHost(Engine& engine) {
    engine.removeSubsystem(current().get());  // once, however often it is attached
    engine.addSubsystem(current().get());
}

}  // namespace mecha
