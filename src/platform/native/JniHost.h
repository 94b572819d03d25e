#pragma once
// The native host on Android: the app's activity, reached through JNI.
//
// Calls (main thread, synchronous: the Java method runs to its end before the
// call returns):
//   - call(method)              activity.method()                         ()V
//   - call(method, a, b, c)     activity.method(String, String, String)   (String x3)V
//   - share(subject, text)      an android.content.Intent with ACTION_SEND,
//                               type "text/plain", EXTRA_SUBJECT and EXTRA_TEXT,
//                               handed to activity.startActivity(Intent)
//   - keepScreenOn()            activity.keepScreenOn()                   ()V
// where `activity` is the static field `activityField` of `activityClass`,
// read again at every call (the activity is recreated on rotation and the like).
// Each call opens its local references in a JNI frame of its own and pops it
// before returning, so none outlives the call, whichever thread makes it. The
// class is looked up once and then kept (a global reference): FindClass on a
// thread that Java did not start sees only the system classes on Android.
//
// Failures never crash and never pass for success: a missing class, field or
// method, a null activity, or an exception thrown by the Java side is cleared
// and the call is dropped. Each distinct failure is logged once per host
// ("native host: ..."), so a missing method called every frame does not flood
// the log. tryCall() reports whether the Java method ran to its end.
//
// Callbacks: the activity's static native method
//     static native void nativeSendMessage(String object, String method, String text)
// is registered on the activity class when the host is made. Java calls it on
// any thread (the publisher's callbacks come on the UI thread or its own); it
// posts the message into the runtime's inbox (NativeHost::post) and returns at
// once. Texts cross in UTF-16 both ways (NewString, GetStringRegion), never as
// JNI's modified UTF-8, so texts with characters beyond the BMP and with NULs
// arrive intact; invalid UTF-8 from the game becomes U+FFFD.
//
// Lifetime: one JniHost at a time receives the callbacks (the latest made); a
// callback that arrives while none exists is dropped. Destroying the host waits
// for callbacks that are running on other threads to finish posting.
#include <jni.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/native/NativeHost.h"

namespace mecha {

struct JniHostOptions {
    // JNI form, slashes between the package parts.
    std::string activityClass = "com/mechacity/game/MechaActivity";
    std::string activityField = "currentActivity";
};

class JniHost final : public NativeHost {
public:
    // vm: the process's Java VM (on Android, from SDL or JNI_OnLoad). The thread
    // that makes the host must be able to see the activity class (a Java thread,
    // or the thread that created the VM).
    explicit JniHost(JavaVM* vm, JniHostOptions options = {});
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    void call(std::string_view method) override { tryCall(method); }
    void call(std::string_view method, std::string_view a, std::string_view b, std::string_view c) override {
        tryCall(method, a, b, c);
    }
    void share(std::string_view subject, std::string_view text) override { tryShare(subject, text); }
    void keepScreenOn() override { tryCall("keepScreenOn"); }
    bool openUrl(std::string_view url) override { return tryOpenUrl(url); }

    // As above; true when the Java method ran and returned without an exception.
    bool tryCall(std::string_view method);
    bool tryCall(std::string_view method, std::string_view a, std::string_view b, std::string_view c);
    bool tryShare(std::string_view subject, std::string_view text);
    bool tryOpenUrl(std::string_view url);

    // The native method is registered on the activity class (false: the class
    // was not found when the host was made, so no callback can arrive).
    bool receivesCallbacks() const { return registered_; }

    // UTF-8 to and from Java strings (public for tests).
    static jstring toJava(JNIEnv* env, std::string_view utf8);
    static std::string fromJava(JNIEnv* env, jstring s);

private:
    class Frame;
    JNIEnv* env();
    jclass activityClass(JNIEnv* env);
    jobject activity(JNIEnv* env);
    // After a JNI call: a pending exception is cleared, logged once under `what`,
    // and reported as false.
    bool ok(JNIEnv* env, const std::string& what);
    void failOnce(const std::string& what);

    JavaVM* vm_;
    JniHostOptions options_;
    jclass class_ = nullptr;  // global reference, once found
    bool registered_ = false;
    std::set<std::string, std::less<>> logged_;
};

}  // namespace mecha
