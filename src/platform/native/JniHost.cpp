/*
 * Calls methods of an Android activity through JNI and passes messages from Java into the host's
 * inbox. Each outgoing call takes the same path: the JNIEnv of the current thread, a Frame for its
 * local references, the activity object read afresh, then lookups and the call itself, with ok()
 * clearing and logging exceptions on the way. Incoming messages enter at sendMessage, which finds
 * the host through a pointer shared under a lock.
 */
#include "platform/native/JniHost.h"

#include <mutex>
#include <vector>

#include "platform/log/Log.h"
#include "platform/ui/TextLayout.h"

namespace mecha {
namespace {

// Used both to register the native method and to look up the three-text methods, so the two
// directions share one signature.
constexpr const char* kThreeTexts = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// The host that receives nativeSendMessage. Java threads read it while the main
// thread makes and destroys hosts, so it is only touched under the lock, and
// the lock is held while a message is posted: a host never goes away under a
// callback that is still posting to it.
std::mutex receiverMutex;
JniHost* receiver = nullptr;  // guarded by receiverMutex

void JNICALL sendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring text) {
    // The texts are converted before the lock is taken, so the lock covers just the test and the
    // post. post() takes the host's own mutex inside this one; code holding that mutex must not go
    // on to take receiverMutex.
    CallbackMessage m{JniHost::fromJava(env, object), JniHost::fromJava(env, method), JniHost::fromJava(env, text)};
    std::lock_guard lock(receiverMutex);
    if (receiver) receiver->post(std::move(m));
}

// One code point from UTF-8 at s[i], advancing i; malformed, overlong or
// surrogate sequences give U+FFFD and consume one byte.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // n is the number of continuation bytes the lead byte announces: 0xC3 gives 1, 0xE2 gives 2,
    // 0xF0 gives 3. A stray continuation byte such as 0x80 gives -1.
    int n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n < 0 || i + size_t(n) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for n of 1, 2 or 3. E2
    // 82 AC starts with 2, becomes 0x82 after the second byte and 0x20AC after the third.
    char32_t cp = c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        if ((b(i + size_t(k)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + size_t(k)) & 0x3F);
    }
    // The smallest code point that needs n continuation bytes; anything lower is overlong. C0 80
    // decodes to 0, below 0x80, so it is rejected, and its two bytes give two U+FFFD.
    static const char32_t least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += size_t(n) + 1;
    return cp;
}

}  // namespace

// The call's local references, released together when it returns.
class JniHost::Frame {
public:
    // Accepts a null env and is then false, so callers test the frame alone after env(). A failed
    // push leaves an exception pending, which is cleared here. 16 is the capacity requested:
    // tryShare makes 14 local references once the class is cached, so a longer sequence should
    // raise it.
    explicit Frame(JNIEnv* env) : env_(env), pushed_(env && env->PushLocalFrame(16) == 0) {
        if (env && !pushed_) env->ExceptionClear();
    }
    ~Frame() {
        // Popping without a successful push would release a frame that belongs to the caller.
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    explicit operator bool() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// A failure here leaves the host usable for outgoing calls, which look the class up again; only
// the callbacks are lost, and an earlier receiver stays in place.
JniHost::JniHost(JavaVM* vm, JniHostOptions options) : vm_(vm), options_(std::move(options)) {
    JNIEnv* e = env();
    Frame frame(e);
    if (!frame) return;
    jclass cls = activityClass(e);
    if (!cls) return;
    JNINativeMethod natives[] = {{const_cast<char*>("nativeSendMessage"), const_cast<char*>(kThreeTexts),
                                  reinterpret_cast<void*>(&sendMessage)}};
    e->RegisterNatives(cls, natives, 1);
    registered_ = ok(e, "registering " + options_.activityClass + ".nativeSendMessage");
    if (!registered_) return;
    std::lock_guard lock(receiverMutex);
    // Set last, when the host is fully built: another thread may post to it as soon as the lock is
    // released. Messages that come before setInbox() wait in the base class.
    receiver = this;
}

JniHost::~JniHost() {
    {
        std::lock_guard lock(receiverMutex);
        // A newer host may already have taken over: setNativeHost() destroys the old one after the
        // new one was made, and the new one must keep receiving.
        if (receiver == this) receiver = nullptr;
    }
    if (class_)
        if (JNIEnv* e = env()) e->DeleteGlobalRef(class_);
}

// A JNIEnv is valid on one thread only, so it is asked for at each call and never stored.
JNIEnv* JniHost::env() {
    if (!vm_) return nullptr;
    JNIEnv* e = nullptr;
    jint got = vm_->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (got == JNI_EDETACHED) {
        // The game's thread stays attached for the rest of its life, as Java
        // threads are; attaching is not free and the game calls again soon.
#ifdef __ANDROID__
        got = vm_->AttachCurrentThread(&e, nullptr);
#else
        got = vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);
#endif
    }
    if (got != JNI_OK || !e) {
        failOnce("this thread cannot reach the Java VM");
        return nullptr;
    }
    return e;
}

void JniHost::failOnce(const std::string& what) {
    if (logged_.insert(what).second) logError("native host: " + what);
}

// Call it straight after a JNI call, since most JNI functions must not run with an exception
// pending. For that reason the exception is cleared before toString() is looked up. True means
// only that nothing was thrown, so callers test for null results as well. Logging goes by `what`:
// a different exception from the same step later on is not logged again.
bool JniHost::ok(JNIEnv* e, const std::string& what) {
    if (!e->ExceptionCheck()) return true;
    jthrowable thrown = e->ExceptionOccurred();
    e->ExceptionClear();
    std::string text = "an exception";
    if (jclass throwable = e->FindClass("java/lang/Throwable")) {
        jmethodID toString = e->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto s = static_cast<jstring>(e->CallObjectMethod(thrown, toString));
            if (!e->ExceptionCheck() && s) text = fromJava(e, s);
        }
    }
    e->ExceptionClear();  // whatever describing the exception threw in turn
    if (logged_.insert(what).second) logError("native host: " + what + " failed: " + text);
    return false;
}

// The local reference dies with the caller's Frame, so a global one is cached and freed in the
// destructor. A failed lookup is not remembered: the next call tries again.
jclass JniHost::activityClass(JNIEnv* e) {
    if (class_) return class_;
    jclass local = e->FindClass(options_.activityClass.c_str());
    if (!ok(e, "finding the class " + options_.activityClass) || !local) return nullptr;
    class_ = static_cast<jclass>(e->NewGlobalRef(local));
    return class_;
}

jobject JniHost::activity(JNIEnv* e) {
    jclass cls = activityClass(e);
    if (!cls) return nullptr;
    // The field's declared type must be exactly this class: for a class a/B the signature is La/B;
    // and a field declared as a base type is not found.
    const std::string sig = "L" + options_.activityClass + ";";
    const std::string where = options_.activityClass + "." + options_.activityField;
    jfieldID field = e->GetStaticFieldID(cls, options_.activityField.c_str(), sig.c_str());
    if (!ok(e, "finding the field " + where) || !field) return nullptr;
    jobject a = e->GetStaticObjectField(cls, field);
    if (!ok(e, "reading " + where)) return nullptr;
    if (!a) failOnce("no activity: " + where + " is null");
    return a;
}

// The method is looked up on the object's actual class, so one added by a subclass is found too.
// It must take nothing and return void, as the return type is part of the signature.
bool JniHost::tryCall(std::string_view method) {
    JNIEnv* e = env();
    Frame frame(e);
    if (!frame) return false;
    jobject a = activity(e);
    if (!a) return false;
    const std::string name(method);
    jmethodID m = e->GetMethodID(e->GetObjectClass(a), name.c_str(), "()V");
    if (!ok(e, "finding the method " + name + "()") || !m) return false;
    e->CallVoidMethod(a, m);
    return ok(e, name + "()");
}

bool JniHost::tryCall(std::string_view method, std::string_view x, std::string_view y, std::string_view z) {
    JNIEnv* e = env();
    Frame frame(e);
    if (!frame) return false;
    jobject a = activity(e);
    if (!a) return false;
    const std::string name(method);
    jmethodID m = e->GetMethodID(e->GetObjectClass(a), name.c_str(), kThreeTexts);
    if (!ok(e, "finding the method " + name + "(String, String, String)") || !m) return false;
    jstring jx = toJava(e, x), jy = toJava(e, y), jz = toJava(e, z);
    // An empty text still makes a non-null Java string, so null here means the string could not be
    // made.
    if (!ok(e, "passing texts to " + name) || !jx || !jy || !jz) return false;
    e->CallVoidMethod(a, m, jx, jy, jz);
    return ok(e, name + "(String, String, String)");
}

bool JniHost::tryShare(std::string_view subject, std::string_view text) {
    JNIEnv* e = env();
    Frame frame(e);
    if (!frame) return false;
    jobject a = activity(e);
    if (!a) return false;
    // Each step names itself, so the one log line says which one went wrong.
    jclass intentClass = e->FindClass("android/content/Intent");
    if (!ok(e, "share: finding android.content.Intent") || !intentClass) return false;
    const auto constant = [&](const char* name) -> jobject {
        jfieldID f = e->GetStaticFieldID(intentClass, name, "Ljava/lang/String;");
        if (!ok(e, std::string("share: finding Intent.") + name) || !f) return nullptr;
        jobject v = e->GetStaticObjectField(intentClass, f);
        return ok(e, std::string("share: reading Intent.") + name) ? v : nullptr;
    };
    const auto method = [&](jclass c, const char* name, const char* sig) -> jmethodID {
        jmethodID m = e->GetMethodID(c, name, sig);
        return ok(e, std::string("share: finding the method ") + name + sig) ? m : nullptr;
    };
    // All five lookups run before the test below: ok() clears a failure, so the next lookup is
    // allowed and each missing method gets its own log line.
    jmethodID init = method(intentClass, "<init>", "()V");
    jmethodID setAction = method(intentClass, "setAction", "(Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID setType = method(intentClass, "setType", "(Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID putExtra = method(intentClass, "putExtra", "(Ljava/lang/String;Ljava/lang/String;)Landroid/content/Intent;");
    jmethodID start = method(e->GetObjectClass(a), "startActivity", "(Landroid/content/Intent;)V");
    if (!init || !setAction || !setType || !putExtra || !start) return false;
    jobject action = constant("ACTION_SEND"), extraSubject = constant("EXTRA_SUBJECT"), extraText = constant("EXTRA_TEXT");
    if (!action || !extraSubject || !extraText) return false;

    jobject intent = e->NewObject(intentClass, init);
    if (!ok(e, "share: new Intent()") || !intent) return false;
    jstring jsubject = toJava(e, subject), jtext = toJava(e, text), type = toJava(e, "text/plain");
    if (!ok(e, "share: passing texts") || !jsubject || !jtext || !type) return false;
    // The builder methods return the intent itself; the returned reference is dropped with the frame.
    e->CallObjectMethod(intent, setAction, action);
    if (!ok(e, "share: Intent.setAction")) return false;
    e->CallObjectMethod(intent, setType, type);
    if (!ok(e, "share: Intent.setType")) return false;
    e->CallObjectMethod(intent, putExtra, extraSubject, jsubject);
    if (!ok(e, "share: Intent.putExtra(EXTRA_SUBJECT)")) return false;
    e->CallObjectMethod(intent, putExtra, extraText, jtext);
    if (!ok(e, "share: Intent.putExtra(EXTRA_TEXT)")) return false;
    e->CallVoidMethod(a, start, intent);
    return ok(e, "share: startActivity");
}

// True means startActivity returned without an exception, not that a page was shown.
bool JniHost::tryOpenUrl(std::string_view url) {
    JNIEnv* e = env();
    Frame frame(e);
    if (!frame) return false;
    jobject a = activity(e);
    if (!a) return false;
    jclass intentClass = e->FindClass("android/content/Intent");
    if (!ok(e, "open link: finding android.content.Intent") || !intentClass) return false;
    jclass uriClass = e->FindClass("android/net/Uri");
    if (!ok(e, "open link: finding android.net.Uri") || !uriClass) return false;
    jmethodID parse = e->GetStaticMethodID(uriClass, "parse", "(Ljava/lang/String;)Landroid/net/Uri;");
    if (!ok(e, "open link: finding Uri.parse") || !parse) return false;
    jmethodID init = e->GetMethodID(intentClass, "<init>", "(Ljava/lang/String;Landroid/net/Uri;)V");
    if (!ok(e, "open link: finding Intent(String, Uri)") || !init) return false;
    jmethodID start = e->GetMethodID(e->GetObjectClass(a), "startActivity", "(Landroid/content/Intent;)V");
    if (!ok(e, "open link: finding the method startActivity") || !start) return false;
    jfieldID viewField = e->GetStaticFieldID(intentClass, "ACTION_VIEW", "Ljava/lang/String;");
    if (!ok(e, "open link: finding Intent.ACTION_VIEW") || !viewField) return false;
    jobject view = e->GetStaticObjectField(intentClass, viewField);
    if (!ok(e, "open link: reading Intent.ACTION_VIEW") || !view) return false;
    jstring jurl = toJava(e, url);
    if (!ok(e, "open link: passing the address") || !jurl) return false;
    jobject uri = e->CallStaticObjectMethod(uriClass, parse, jurl);
    if (!ok(e, "open link: Uri.parse") || !uri) return false;
    jobject intent = e->NewObject(intentClass, init, view, uri);
    if (!ok(e, "open link: new Intent(ACTION_VIEW, uri)") || !intent) return false;
    // No app for the address throws ActivityNotFoundException: ok() logs it and clears it.
    e->CallVoidMethod(a, start, intent);
    return ok(e, "open link: startActivity");
}

jstring JniHost::toJava(JNIEnv* e, std::string_view utf8) {
    std::vector<jchar> units;
    // Enough for any input: a code point never needs more units than it had bytes (four bytes
    // become two units).
    units.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = nextCodePoint(utf8, i);
        if (c >= 0x10000) {
            // Splits a code point into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits
            // 0x3D give D83D and lower ten bits 0x200 give DE00.
            c -= 0x10000;
            units.push_back(jchar(0xD800 + (c >> 10)));
            units.push_back(jchar(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(jchar(c));
        }
    }
    // An empty vector may have a null data(), so NewString gets a real pointer with length 0.
    static const jchar none = 0;
    return e->NewString(units.empty() ? &none : units.data(), jsize(units.size()));
}

std::string JniHost::fromJava(JNIEnv* e, jstring s) {
    if (!s) return {};
    const jsize n = e->GetStringLength(s);
    std::vector<jchar> units(static_cast<size_t>(n));
    e->GetStringRegion(s, 0, n, units.data());
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // Joins a high surrogate with the low one after it: D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = 0x1F600. A high surrogate at the very end has no partner and falls to the next
        // branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        ui::appendUtf8(out, c);
    }
    return out;
}

}  // namespace mecha
