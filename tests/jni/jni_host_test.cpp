// The Android native host against a real Java VM: OpenJDK started in-process
// with -Xcheck:jni, and a Java stand-in for the game's activity
// (tests/jni/java) compiled at build time. Every call the advert bridge and the
// widgets make goes through JNI to Java and back; the publisher's answers come
// from Java threads while frames run, as on a phone.
#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <cstdarg>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>

#include "app/Harness.h"
#include "platform/log/Log.h"
#include "platform/native/JniHost.h"
#include "platform/scene/Registry.h"
#include "publisher/ADSS.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

// ---- the VM, one per process (a JVM cannot be made twice)

JavaVM* g_vm = nullptr;
std::mutex g_jvmOutMutex;
std::string g_jvmOut;  // what the VM printed (-Xcheck:jni warnings among it)

// Takes the place of the VM's vfprintf: the text goes to g_jvmOut and not to the stream it was
// meant for. A message of 4096 bytes or more is kept cut short, while the return value is still
// its full length, as vfprintf would give it. The lock is needed because the VM may print from any
// of its threads.
jint JNICALL captureJvmOutput(FILE*, const char* format, va_list args) {
    char buf[4096];
    int n = vsnprintf(buf, sizeof buf, format, args);
    std::lock_guard lock(g_jvmOutMutex);
    g_jvmOut += buf;
    return n;
}

std::string jvmOutput() {
    std::lock_guard lock(g_jvmOutMutex);
    return g_jvmOut;
}

// Starts the VM once, before the first test. Creating it attaches the calling thread, which is
// what lets env() work later on the thread that runs the tests.
class JavaVmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The options keep only a pointer to this text, so the string has to live until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + MECHA_JNI_STANDIN_JAR;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureJvmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        // An option the VM does not know makes its creation fail; were it skipped instead, the run
        // could go on without the -Xcheck:jni output that TearDown relies on.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    }
    // The VM stays up until the process ends: destroying it waits for every
    // Java thread, and nothing would be gained.
};

// Registered during static initialization, before the tests run; GoogleTest owns the object and
// deletes it.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

// Gives the JNIEnv of the calling thread. The result is null on a thread that is not attached to
// the VM, so the helpers below belong on the test thread.
JNIEnv* env() {
    JNIEnv* e = nullptr;
    g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    return e;
}

// ---- driving the stand-in activity from the test

jclass activityClass() {
    // FindClass returns a local reference, and only a global one may be kept in a static; it is
    // made at the first call and then reused.
    static jclass cls = static_cast<jclass>(env()->NewGlobalRef(env()->FindClass("com/mechacity/game/MechaActivity")));
    return cls;
}

// The signature tells the VM how to read the variable arguments, so each one passed has to match
// it in type and order. The assertions return from this helper only: the calling test carries on,
// though marked as failed.
void callStatic(const char* name, const char* sig, ...) {
    JNIEnv* e = env();
    jmethodID m = e->GetStaticMethodID(activityClass(), name, sig);
    ASSERT_NE(m, nullptr) << name;
    va_list args;
    va_start(args, sig);
    e->CallStaticVoidMethodV(activityClass(), m, args);
    va_end(args);
    ASSERT_FALSE(e->ExceptionCheck()) << name;
}

std::vector<std::string> takeCalls() {
    JNIEnv* e = env();
    jmethodID m = e->GetStaticMethodID(activityClass(), "takeCalls", "()Ljava/lang/String;");
    auto s = static_cast<jstring>(e->CallStaticObjectMethod(activityClass(), m));
    EXPECT_FALSE(e->ExceptionCheck());
    std::string all = JniHost::fromJava(e, s);
    e->DeleteLocalRef(s);
    std::vector<std::string> out;
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Puts a new activity into the static field, or null for none. Once stored, the field keeps the
// object alive and the local reference can go.
void setActivity(bool present) {
    JNIEnv* e = env();
    jfieldID f = e->GetStaticFieldID(activityClass(), "currentActivity", "Lcom/mechacity/game/MechaActivity;");
    jobject a = nullptr;
    if (present) a = e->NewObject(activityClass(), e->GetMethodID(activityClass(), "<init>", "()V"));
    EXPECT_FALSE(e->ExceptionCheck());
    e->SetStaticObjectField(activityClass(), f, a);
    if (a) e->DeleteLocalRef(a);
}

void answer(const std::string& method, const std::string& text) {
    JNIEnv* e = env();
    jstring m = JniHost::toJava(e, method), t = JniHost::toJava(e, text);
    callStatic("answer", "(Ljava/lang/String;Ljava/lang/String;)V", m, t);
    e->DeleteLocalRef(m);
    e->DeleteLocalRef(t);
}

// Makes calls to the named method throw in Java; such a call is still recorded and shows up in
// takeCalls.
void throwIn(const std::string& method) {
    jstring m = JniHost::toJava(env(), method);
    callStatic("throwIn", "(Ljava/lang/String;)V", m);
    env()->DeleteLocalRef(m);
}

void joinSenders() { callStatic("joinSenders", "()V"); }

int logLinesWith(const std::string& fragment) {
    int n = 0;
    for (auto& l : logcapture::lines()) n += l.text.find(fragment) != std::string::npos;
    return n;
}

// ---- a receiver of callback messages in the game

class Mailbox final : public Component {
public:
    std::vector<std::string> got;  // "method:text"
    void Receive(const std::string& t) { got.push_back("Receive:" + t); }
    void setEmail(const std::string& t) { got.push_back("setEmail:" + t); }
    void setPolicy(const std::string& t) { got.push_back("setPolicy:" + t); }
    void setMoreGame(const std::string& t) { got.push_back("setMoreGame:" + t); }
    void setZhuXiao(const std::string& t) { got.push_back("setZhuXiao:" + t); }
    // The names registered here are the ones Java sends as the method of a message, so they must
    // match those texts exactly.
    static void describe(Fields<Mailbox>& f) {
        f.action("Receive", &Mailbox::Receive)
            .action("setEmail", &Mailbox::setEmail)
            .action("setPolicy", &Mailbox::setPolicy)
            .action("setMoreGame", &Mailbox::setMoreGame)
            .action("setZhuXiao", &Mailbox::setZhuXiao);
    }
};

// Each test gets a harness with a one-object scene and a JniHost installed as the native host.
// Requests go out through that host or ADSS and are read back with takeCalls; answers come in from
// Java threads and reach the game's components when a frame runs, which deliver does after joining
// the senders.
struct JniHostTest : ::testing::Test {
    test::TempAssets assets;
    std::unique_ptr<Harness> h;
    // Borrowed: the host is owned through setNativeHost, so this pointer is to be used only until
    // another host is installed.
    JniHost* host = nullptr;
    size_t jvmOutputBefore = 0;

    void SetUp() override {
        ASSERT_NE(g_vm, nullptr);
        static const bool registered = (registry().add<Mailbox>("Mailbox"), true);
        (void)registered;
        assets.scene("A", R"({"objects":[{"name":"Screen"}]})");
        h = std::make_unique<Harness>(assets.dir());
        ASSERT_TRUE(h->load("A"));
        // The VM and its static Java state outlive a test, so the activity, throwing and reward
        // settings are set again here, and takeCalls then discards what was recorded so far.
        setActivity(true);
        throwIn("");
        callStatic("rewardVideos", "(Z)V", jboolean(JNI_TRUE));
        takeCalls();
        auto made = std::make_unique<JniHost>(g_vm);
        host = made.get();
        setNativeHost(std::move(made));
        // Log lines and VM output from the setup do not count for the test: the log is cleared and
        // the output's length noted last.
        logcapture::clear();
        jvmOutputBefore = jvmOutput().size();
    }

    // The senders are joined first, so no Java thread is still sending while the host is swapped
    // and the harness goes away. The output is compared last so that faults found during this
    // cleanup count too; any text the VM printed fails the test, not only a warning.
    void TearDown() override {
        joinSenders();
        setNativeHost(std::make_unique<DesktopHost>());
        h.reset();
        EXPECT_EQ(jvmOutput().substr(jvmOutputBefore), "") << "-Xcheck:jni found a fault";
    }

    Mailbox& mailbox(const std::string& name) { return *h->engine().create(name)->add<Mailbox>(); }

    // What the Java threads sent so far, delivered by the next frame.
    void deliver() {
        joinSenders();
        h->frames(1);
    }
};

// ShowCustomAd arrives in Java as ShowAD_YS, and both ShowRewardVideoAd and ShowAD_JL arrive as
// ShowAD_JL. That makes two videos and so two runs of the reward, counted only after deliver since
// the callbacks wait for a frame.
TEST_F(JniHostTest, EveryAdvertBridgeRequestReachesTheActivity) {
    ASSERT_TRUE(host->receivesCallbacks());
    ADSS& a = ADSS::Ins();
    a.ShowCustomAd();
    a.ShowAD_Panel();
    a.ShowAD_Test();
    a.CleanPackageData();
    a.StartGame();
    a.GameExit();
    int rewards = 0;
    ADSS::Ins().rewardCallback = [&] { ++rewards; };
    ADSS::Ins().ShowRewardVideoAd();
    ADSS::Ins().ShowAD_JL();
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"ShowAD_YS()", "ShowAD_Panel()", "ShowAD_Test()", "CleanPackageData()",
                                                     "StartGame()", "GameExit()", "ShowAD_JL()", "ShowAD_JL()"}));
    deliver();
    EXPECT_EQ(rewards, 2) << "each video's RVCallBack, sent from a Java thread, runs the stored reward";
    EXPECT_EQ(logcapture::lines().size(), 0u) << "calls that work log nothing";
}

TEST_F(JniHostTest, CanShowSpFromJavaAllowsAdverts) {
    ADSS::Ins();
    EXPECT_FALSE(ADSS::Ins().canShowAd());
    JNIEnv* e = env();
    jstring o = JniHost::toJava(e, "ADSS"), m = JniHost::toJava(e, "CanShowSp"), t = JniHost::toJava(e, "");
    callStatic("nativeSendMessage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", o, m, t);
    for (jobject r : {o, m, t}) e->DeleteLocalRef(r);
    h->frames(1);
    EXPECT_TRUE(ADSS::Ins().canShowAd());
}

// Each widget's query goes out with its three texts, and the publisher's
// answer comes back to the widget's object under the widget's callback name.
TEST_F(JniHostTest, WidgetQueriesAreAnsweredByName) {
    struct Case {
        const char* method;
        const char* object;
        const char* callback;
        const char* reply;
    };
    // GameName and Email use the same callback name, setEmail, so only the object name keeps their
    // answers apart. For the second row the recorded call reads SetEmail(Email,setEmail,-1) and
    // the Email mailbox must hold just setEmail:kefu_2024.
    const Case cases[] = {
        {"SetGameName", "GameName", "setEmail", "机甲城市 🤖"},  // beyond the BMP: not JNI's modified UTF-8
        {"SetEmail", "Email", "setEmail", "kefu_2024"},
        {"SetPolicy", "Policy", "setPolicy", "-1"},
        {"SetMoreGame", "MoreGame", "setMoreGame", "1"},
        {"SetZhuXiao", "ZhuXiao", "setZhuXiao", "-1"},
    };
    std::vector<std::string> expectCalls;
    for (const Case& c : cases) {
        mailbox(c.object);
        answer(c.method, c.reply);
        ADSS::Ins().QueryNative(c.method, c.object, c.callback, "-1");
        expectCalls.push_back(std::string(c.method) + "(" + c.object + "," + c.callback + ",-1)");
    }
    EXPECT_EQ(takeCalls(), expectCalls);
    deliver();
    for (const Case& c : cases) {
        auto* box = h->engine().find(c.object)->get<Mailbox>();
        EXPECT_EQ(box->got, (std::vector<std::string>{std::string(c.callback) + ":" + c.reply})) << c.method;
    }
    // The link widgets' clicks are plain calls.
    nativeHost().call("Policy");
    nativeHost().call("MoreGame");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Policy()", "MoreGame()"}));
}

TEST_F(JniHostTest, ShareBuildsTheSendIntentAndKeepScreenOnIsCalled) {
    EXPECT_TRUE(host->tryShare("Checkout This 机甲!", "Time to Beat Villen As Transformer!! https://example.com/app?id=1"));
    nativeHost().keepScreenOn();
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{
                               "startActivity(android.intent.action.SEND text/plain {android.intent.extra.SUBJECT=Checkout "
                               "This 机甲!, android.intent.extra.TEXT=Time to Beat Villen As Transformer!! "
                               "https://example.com/app?id=1})",
                               "keepScreenOn()"}));
}

// A phone has no xdg-open: an accepted address becomes the activity's ACTION_VIEW intent.
TEST_F(JniHostTest, LinksOpenAsTheViewIntent) {
    EXPECT_TRUE(host->tryOpenUrl("https://example.com/机甲?id=1"));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"startActivity(android.intent.action.VIEW https://example.com/机甲?id=1)"}));
}

TEST_F(JniHostTest, CallbacksFromManyJavaThreadsArriveWhileFramesRun) {
    Mailbox& box = mailbox("Mailbox");
    constexpr int kThreads = 8, kEach = 400;
    JNIEnv* e = env();
    jstring o = JniHost::toJava(e, "Mailbox"), m = JniHost::toJava(e, "Receive");
    callStatic("sendFromThreads", "(Ljava/lang/String;Ljava/lang/String;II)V", o, m, jint(kThreads), jint(kEach));
    e->DeleteLocalRef(o);
    e->DeleteLocalRef(m);
    // Frames run while the Java threads send; each frame delivers what came.
    int frames = 0;
    // If messages were lost, the loop would wait for all 3200 (8 threads with 400 each) without
    // end; the deadline lets the size check report it instead.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (box.got.size() < size_t(kThreads * kEach) && std::chrono::steady_clock::now() < deadline) {
        h->frames(1);
        ++frames;
    }
    ASSERT_EQ(box.got.size(), size_t(kThreads * kEach));
    // Each thread's messages in the order it sent them.
    std::map<int, int> next;
    // Threads may interleave freely, but within one thread the numbers must run 0, 1, 2 and so on:
    // Receive:t3:17 is accepted only when next[3] is 17, and next[3] then becomes 18. A new
    // thread's entry starts at 0.
    for (const std::string& g : box.got) {
        int t = -1, i = -1;
        ASSERT_EQ(sscanf(g.c_str(), "Receive:t%d:%d", &t, &i), 2) << g;
        EXPECT_EQ(i, next[t]++) << "thread " << t;
    }
    EXPECT_EQ(next.size(), size_t(kThreads));
    EXPECT_GE(frames, 1);
}

// A failing call is still attempted each time: Java records all three ShowAD_YS calls, two through
// tryCall and one through ADSS, while the log gets a single line.
TEST_F(JniHostTest, AJavaExceptionIsClearedLoggedOnceAndNotASuccess) {
    throwIn("ShowAD_YS");
    EXPECT_FALSE(host->tryCall("ShowAD_YS"));
    EXPECT_FALSE(host->tryCall("ShowAD_YS"));
    ADSS::Ins().ShowCustomAd();  // the game's own path: returns, nothing else happens
    EXPECT_EQ(logLinesWith("ShowAD_YS() failed: java.lang.IllegalStateException: the publisher refused ShowAD_YS"), 1);
    // The VM is left without a pending exception: the next call works.
    EXPECT_TRUE(host->tryCall("StartGame"));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"ShowAD_YS()", "ShowAD_YS()", "ShowAD_YS()", "StartGame()"}));
}

// A method is looked up by name and parameters together, so ShowAD_YS with three texts counts as a
// different, missing method with a log line of its own.
TEST_F(JniHostTest, AMissingMethodIsDroppedAndLoggedOnce) {
    EXPECT_FALSE(host->tryCall("ShowAD_Banner"));
    EXPECT_FALSE(host->tryCall("ShowAD_Banner"));
    EXPECT_FALSE(host->tryCall("ShowAD_YS", "a", "b", "c")) << "the method exists, but not with three texts";
    EXPECT_EQ(logLinesWith("finding the method ShowAD_Banner()"), 1);
    EXPECT_EQ(logLinesWith("finding the method ShowAD_YS(String, String, String)"), 1);
    EXPECT_TRUE(host->tryCall("ShowAD_YS"));
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"ShowAD_YS()"});
}

// Three calls of different kinds share one log line here, as the reason is the absent activity and
// not the method.
TEST_F(JniHostTest, NoActivityMeansEveryCallIsDropped) {
    setActivity(false);
    EXPECT_FALSE(host->tryCall("ShowAD_YS"));
    EXPECT_FALSE(host->tryCall("SetPolicy", "Policy", "setPolicy", "-1"));
    EXPECT_FALSE(host->tryShare("s", "t"));
    EXPECT_EQ(logLinesWith("no activity: com/mechacity/game/MechaActivity.currentActivity is null"), 1);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{});
    setActivity(true);
    EXPECT_TRUE(host->tryCall("ShowAD_YS")) << "the field is read again at every call";
}

TEST_F(JniHostTest, AMissingClassOrFieldIsDroppedAndLoggedOnce) {
    JniHost noClass(g_vm, {.activityClass = "com/mechacity/game/NoSuchActivity"});
    EXPECT_FALSE(noClass.receivesCallbacks());
    EXPECT_FALSE(noClass.tryCall("ShowAD_YS"));
    EXPECT_FALSE(noClass.tryCall("ShowAD_YS"));
    EXPECT_EQ(logLinesWith("finding the class com/mechacity/game/NoSuchActivity"), 1)
        << "once, though the host looked when it was made and again at each call";
    JniHost noField(g_vm, {.activityField = "mSingleton"});
    EXPECT_FALSE(noField.tryCall("ShowAD_YS"));
    EXPECT_FALSE(noField.tryCall("ShowAD_YS"));
    EXPECT_EQ(logLinesWith("finding the field com/mechacity/game/MechaActivity.mSingleton"), 1);
    EXPECT_EQ(takeCalls(), std::vector<std::string>{});
}

TEST_F(JniHostTest, CallbacksWithNoHostAreDropped) {
    Mailbox& box = mailbox("Mailbox");
    // The mailbox exists and could take the messages, so finding it empty shows that the 100 sent
    // (2 threads with 50 each) were dropped for want of a receiving host.
    setNativeHost(std::make_unique<DesktopHost>());
    host = nullptr;
    JNIEnv* e = env();
    jstring o = JniHost::toJava(e, "Mailbox"), m = JniHost::toJava(e, "Receive");
    callStatic("sendFromThreads", "(Ljava/lang/String;Ljava/lang/String;II)V", o, m, jint(2), jint(50));
    e->DeleteLocalRef(o);
    e->DeleteLocalRef(m);
    deliver();
    EXPECT_TRUE(box.got.empty());
}

TEST(JniText, Utf8RoundTripsThroughJavaStrings) {
    JNIEnv* e = env();
    struct Case {
        std::string in, out;
    };
    // Bytes that are not valid UTF-8 come back as U+FFFD, one for each byte: the cut-off E6 9C
    // gives two and the surrogate ED A0 80 three. The text with a zero inside is built with its
    // length, 10, because a plain literal would end at the zero.
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"客服邮箱：kefu", "客服邮箱：kefu"},
        {"🤖 robot", "🤖 robot"},
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
        {"bad \xff byte", "bad \xEF\xBF\xBD byte"},
        {"cut \xE6\x9C", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate \xED\xA0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        jstring s = JniHost::toJava(e, c.in);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(JniHost::fromJava(e, s), c.out) << c.in;
        e->DeleteLocalRef(s);
    }
}

// The stand-in answers for the real activity: every method the host calls is
// declared in the app's activity with the same name and parameter shape.
TEST(JniContract, TheAppsActivityDeclaresEveryMethodTheHostCalls) {
    std::ifstream in(std::string(MECHA_SOURCE_DIR) + "/android/app/src/main/java/com/mechacity/game/MechaActivity.java");
    ASSERT_TRUE(in) << "android/app/src/main/java/com/mechacity/game/MechaActivity.java";
    std::stringstream text;
    text << in.rdbuf();
    const std::string java = text.str();
    // Matches exactly three String parameters with free names and spacing, such as (String object,
    // String method, String text); a modifier before a type, or a fourth parameter, does not
    // match.
    const std::string three = R"(\(\s*String\s+\w+\s*,\s*String\s+\w+\s*,\s*String\s+\w+\s*\))";
    const std::vector<std::pair<std::string, std::string>> declarations = {
        {"static\\s+MechaActivity\\s+currentActivity", "the static activity field"},
        {"static\\s+native\\s+void\\s+nativeSendMessage\\s*" + three, "the callback native"},
        {"public\\s+void\\s+startActivity|extends\\s+SDLActivity", "startActivity (an Activity's own)"},
    };
    for (auto& [re, what] : declarations) EXPECT_TRUE(std::regex_search(java, std::regex(re))) << what;
    for (const char* m : {"ShowAD_YS", "ShowAD_JL", "ShowAD_Panel", "ShowAD_Test", "CleanPackageData", "StartGame",
                          "GameExit", "Policy", "MoreGame", "keepScreenOn"})
        EXPECT_TRUE(std::regex_search(java, std::regex(std::string("public\\s+void\\s+") + m + "\\s*\\(\\s*\\)"))) << m;
    for (const char* m : {"SetGameName", "SetEmail", "SetPolicy", "SetMoreGame", "SetZhuXiao"})
        EXPECT_TRUE(std::regex_search(java, std::regex(std::string("public\\s+void\\s+") + m + "\\s*" + three))) << m;
}

}  // namespace
