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
// desktop play (--publisher-sim). Main thread only, except post(), which the
// Java side calls on its own threads.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/inbox/Inbox.h"
#include "platform/scene/Engine.h"

namespace mecha {

struct NativeCall {
    std::string method;
    std::vector<std::string> args;  // empty, or the three texts
};

struct CallbackMessage {
    std::string object, method, text;
};

// A subsystem in shape only: the runtime calls its hooks in the native host's
// turn; it is never added to an engine on its own.
class NativeHost : public Subsystem {
public:
    // Calls return nothing and never fail visibly: a host that cannot make the
    // call drops it.
    virtual void call(std::string_view method) = 0;
    virtual void call(std::string_view method, std::string_view a, std::string_view b, std::string_view c) = 0;
    // The Android share intent (subject and text), and keeping the screen awake.
    virtual void share(std::string_view subject, std::string_view text) = 0;
    virtual void keepScreenOn() {}
    // An address for the phone's browser or store app (an ACTION_VIEW intent).
    // False when this host has no way to open it.
    virtual bool openUrl(std::string_view) { return false; }

    // Any thread. Queues a callback message in the runtime's inbox; it is
    // delivered in the deliver step of the next frame (or of this one, when
    // posted from the host's own deliver()). Messages posted before the host is
    // joined to a runtime wait and go into its inbox when it is.
    void post(CallbackMessage m);
    // Joins this host to a runtime's inbox, or leaves it with nullptr.
    virtual void setInbox(Inbox* inbox);
    // Whether its messages come from outside the game (the phone's activity,
    // on threads of its own): a recording keeps those. A host that answers in
    // step with the frames (the simulated publisher) is run again by a replay.
    virtual bool answersFromOutside() const { return true; }
    // Recording: sees each message from outside as it is delivered; nullptr: none.
    using DeliveryTap = std::function<void(const CallbackMessage&)>;
    static void setDeliveryTap(DeliveryTap tap);
    bool postsTo(const Inbox* inbox) const;

protected:
    Inbox* inbox() const;

private:
    mutable std::mutex mutex_;
    Inbox* inbox_ = nullptr;               // guarded by mutex_
    std::vector<CallbackMessage> early_;  // guarded by mutex_: posted before an inbox
};

// No activity on this machine: every call is dropped without a trace.
class DesktopHost final : public NativeHost {
public:
    void call(std::string_view) override {}
    void call(std::string_view, std::string_view, std::string_view, std::string_view) override {}
    // There is no share sheet here: the text is logged, not sent anywhere.
    void share(std::string_view subject, std::string_view text) override;
    bool answersFromOutside() const override { return false; }
};

// Records every call, for tests and scenario scripts. With a host behind it
// (a scenario run with --publisher-sim), every call is recorded and then made
// on that host, which answers as it would in desktop play.
class RecordingHost final : public NativeHost {
public:
    void call(std::string_view method) override {
        calls.push_back({std::string(method), {}});
        if (behind_) behind_->call(method);
    }
    void call(std::string_view method, std::string_view a, std::string_view b, std::string_view c) override {
        calls.push_back({std::string(method), {std::string(a), std::string(b), std::string(c)}});
        if (behind_) behind_->call(method, a, b, c);
    }
    void share(std::string_view subject, std::string_view text) override {
        calls.push_back({"share", {std::string(subject), std::string(text), ""}});
        if (behind_) behind_->share(subject, text);
    }
    bool openUrl(std::string_view url) override {
        calls.push_back({"openUrl", {std::string(url), "", ""}});
        return true;
    }
    void keepScreenOn() override {
        if (behind_) behind_->keepScreenOn();
    }
    // The host behind answers into the same inbox and takes every turn this one gets.
    void setInbox(Inbox* inbox) override {
        NativeHost::setInbox(inbox);
        if (behind_) behind_->setInbox(inbox);
    }
    void deliver() override {
        if (behind_) behind_->deliver();
    }
    void physicsStep(float dt) override {
        if (behind_) behind_->physicsStep(dt);
    }
    void render() override {
        if (behind_) behind_->render();
    }
    void sceneLoaded() override {
        if (behind_) behind_->sceneLoaded();
    }
    void sceneUnloading() override {
        if (behind_) behind_->sceneUnloading();
    }
    // From the next frame on, calls also go to `host`.
    void passTo(std::unique_ptr<NativeHost> host) {
        behind_ = std::move(host);
        if (behind_) behind_->setInbox(inbox());
    }
    NativeHost* behind() const { return behind_.get(); }
    bool answersFromOutside() const override { return behind_ && behind_->answersFromOutside(); }

    std::vector<NativeCall> calls;

private:
    std::unique_ptr<NativeHost> behind_;
};

// The process-wide host. The runtime gives the current one its turn in each
// frame and joins it to the runtime's inbox (Runtime.h), so a host set at any
// time takes part from the next frame on.
NativeHost& nativeHost();

// Text from outside (share texts, addresses) for a log line: control characters
// become escapes, so one call stays one line.
std::string oneLine(std::string_view text);
void setNativeHost(std::unique_ptr<NativeHost> host);
// Takes the current host out of that inbox (the runtime that owns it is going).
void detachNativeHost(Inbox& inbox);

}  // namespace mecha
