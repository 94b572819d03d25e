// The inbox under load from other threads while frames run: eight threads post
// tasks and native callback messages as fast as they can; every one of them
// runs once, on the main thread, in the deliver step, in each thread's order.
// Built on its own and run under ThreadSanitizer by the CI (preset "tsan").
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/host/Runtime.h"
#include "platform/log/Log.h"
#include "platform/native/NativeHost.h"
#include "platform/scene/Registry.h"

namespace mecha {
namespace {

constexpr int kThreads = 8;
constexpr int kTasksPerThread = 2000;
constexpr int kMessagesPerThread = 200;

// Plain integers, written only on the main thread: the sanitizer reports a race
// if a task ever ran anywhere else, or without the inbox's lock ordering it
// after the post.
int g_messages = 0;
bool g_inDeliver = false;

class Receiver final : public Component {
public:
    void Ping(const std::string&) { ++g_messages; }
    static void describe(Fields<Receiver>& f) { f.action("Ping", &Receiver::Ping); }
};

TEST(InboxThreads, EightThreadsPostWhileFramesRun) {
    static const bool registered = (registry().add<Receiver>("InboxReceiver"), true);
    (void)registered;
    logcapture::setEcho(false);
    std::string error;
    RuntimeOptions options;
    options.assetDir = "/nonexistent";
    auto rt = Runtime::create(std::move(options), error);
    ASSERT_TRUE(rt) << error;
    rt->engine().create("Receiver")->add<Receiver>();
    // Tasks must run in the inbox's turn of the deliver step, nowhere else.
    rt->setTrace([](std::string_view facility) { g_inDeliver = facility == "inbox"; });
    rt->frame(1.0f / 60);

    std::vector<int> next(kThreads, 0);  // per thread: the sequence number expected next
    int ran = 0;
    bool outOfOrder = false, outsideDeliver = false;
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ++started;
            for (int i = 0; i < kTasksPerThread; ++i) {
                rt->inbox().post([&, t, i] {
                    outOfOrder |= next[t] != i;
                    next[t] = i + 1;
                    outsideDeliver |= !g_inDeliver;
                    ++ran;
                });
                if (i % (kTasksPerThread / kMessagesPerThread) == 0) nativeHost().post({"Receiver", "Ping", "x"});
            }
        });
    // Frames run the whole time the threads post.
    int frames = 0;
    const int total = kThreads * kTasksPerThread;
    while ((ran < total || g_messages < kThreads * kMessagesPerThread) && frames < 100000) {
        rt->frame(1.0f / 60);
        ++frames;
        if (started < kThreads) std::this_thread::yield();
    }
    for (auto& th : threads) th.join();
    rt->frame(1.0f / 60);
    EXPECT_EQ(ran, total);
    EXPECT_EQ(g_messages, kThreads * kMessagesPerThread);
    EXPECT_FALSE(outOfOrder);
    EXPECT_FALSE(outsideDeliver);
    EXPECT_EQ(rt->inbox().pending(), 0u);
    EXPECT_GT(frames, 1);
}

}  // namespace
}  // namespace mecha
