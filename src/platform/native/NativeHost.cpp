/*
 * Carries callback messages from any thread to the engine and holds the process-wide host. post()
 * wraps a message in a closure for the inbox, or keeps it until setInbox() supplies one.
 */
#include "platform/native/NativeHost.h"

#include "platform/log/Log.h"

namespace mecha {
namespace {
std::unique_ptr<NativeHost>& current() {
    static std::unique_ptr<NativeHost> host = std::make_unique<DesktopHost>();
    return host;
}
}  // namespace

namespace {
NativeHost::DeliveryTap g_tap;

std::function<void()> deliveryOf(CallbackMessage m, bool outside) {
    return [m = std::move(m), outside] {
        // Tap and engine are looked up when the closure runs; without an engine the message is
        // dropped.
        if (outside && g_tap) g_tap(m);
        if (Engine::exists()) Engine::current().sendMessage(m.object, m.method, m.text);
    };
}
}  // namespace

void NativeHost::setDeliveryTap(DeliveryTap tap) { g_tap = std::move(tap); }

void NativeHost::post(CallbackMessage m) {
    const bool outside = answersFromOutside();
    // Held across the post, so once setInbox(nullptr) returns no thread is still using the old
    // inbox.
    std::lock_guard lock(mutex_);
    if (inbox_) inbox_->post(deliveryOf(std::move(m), outside));
    else early_.push_back(std::move(m));
}

void NativeHost::setInbox(Inbox* inbox) {
    std::lock_guard lock(mutex_);
    inbox_ = inbox;
    if (!inbox_) return;
    // Moved under the lock, so newer messages cannot overtake the waiting ones.
    for (auto& m : early_) inbox_->post(deliveryOf(std::move(m), answersFromOutside()));
    early_.clear();
}

Inbox* NativeHost::inbox() const {
    std::lock_guard lock(mutex_);
    return inbox_;
}

bool NativeHost::postsTo(const Inbox* inbox) const {
    std::lock_guard lock(mutex_);
    return inbox_ == inbox;
}

void DesktopHost::share(std::string_view subject, std::string_view text) {
    logLine("share (not sent on this machine): " + oneLine(subject) + " | " + oneLine(text));
}

std::string oneLine(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // Byte 0x1b becomes \x1b; bytes from 0x80 up pass unchanged, keeping UTF-8 intact.
        if (c == '\n') out += "\\n";
        else if (c < ' ' || c == 0x7f) out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        else out += char(c);
    }
    return out;
}

NativeHost& nativeHost() { return *current(); }

// Must not be null: nativeHost() dereferences it.
void setNativeHost(std::unique_ptr<NativeHost> host) { current() = std::move(host); }

void detachNativeHost(Inbox& inbox) {
    if (current()->postsTo(&inbox)) current()->setInbox(nullptr);
}

}  // namespace mecha
