#pragma once
// The Android side: the app's activity and the publisher's library behind it.
// The game reaches it only through the advert bridge (ADSS), by method name with
// no arguments or with three texts; the host answers, if ever, with callback
// messages (object name, method, one text) that arrive in the deliver step of a
// frame and go through Engine::sendMessage, so they reach only operations a
// component describes as bindable.
//
// Implementations: DesktopHost (every call a silent no-op, as on any machine
// without the activity), RecordingHost (tests), and the simulated publisher for
// desktop play (--publisher-sim). Main thread only.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Engine.h"

namespace mecha {

struct NativeCall {
    std::string method;
    std::vector<std::string> args;  // empty, or the three texts
};

struct CallbackMessage {
    std::string object, method, text;
};

class NativeHost : public Subsystem {
public:
    // Calls return nothing and never fail visibly: a host that cannot make the
    // call drops it.
    virtual void call(std::string_view method) = 0;
    virtual void call(std::string_view method, std::string_view a, std::string_view b, std::string_view c) = 0;
    // The Android share intent (subject and text), and keeping the screen awake.
    virtual void share(std::string_view subject, std::string_view text) = 0;
    virtual void keepScreenOn() {}

    // Queues a callback message; it is delivered at the start of the next frame.
    void post(CallbackMessage m) { inbox_.push_back(std::move(m)); }
    void deliver() override;

private:
    std::deque<CallbackMessage> inbox_;
};

// No activity on this machine: every call is dropped without a trace.
class DesktopHost final : public NativeHost {
public:
    void call(std::string_view) override {}
    void call(std::string_view, std::string_view, std::string_view, std::string_view) override {}
    // There is no share sheet here: the text is logged, not sent anywhere.
    void share(std::string_view subject, std::string_view text) override;
};

// Records every call, for tests and scenario scripts.
class RecordingHost final : public NativeHost {
public:
    void call(std::string_view method) override { calls.push_back({std::string(method), {}}); }
    void call(std::string_view method, std::string_view a, std::string_view b, std::string_view c) override {
        calls.push_back({std::string(method), {std::string(a), std::string(b), std::string(c)}});
    }
    void share(std::string_view subject, std::string_view text) override {
        calls.push_back({"share", {std::string(subject), std::string(text), ""}});
    }
    std::vector<NativeCall> calls;
};

// The process-wide host. Replacing it takes the old one out of the current
// engine's frame; attachNativeHost() joins the current one to an engine's frame
// so that its messages are delivered.
NativeHost& nativeHost();

// Text from outside (share texts, addresses) for a log line: control characters
// become escapes, so one call stays one line.
std::string oneLine(std::string_view text);
void setNativeHost(std::unique_ptr<NativeHost> host);
void attachNativeHost(Engine& engine);

}  // namespace mecha
