// The runtime's frame: the facilities' turns inside each step and when a new
// component starts, pinned in one trace (the order Runtime.h writes down).
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/host/Runtime.h"
#include "platform/scene/Registry.h"
#include "support/TempAssets.h"

namespace mecha {
namespace {

std::vector<std::string> g_trace;

class Traced final : public Component {
public:
    std::string label;
    bool spawn = false;  // makes "b" in its first physics step
    void start() override { g_trace.push_back(label + ".start"); }
    void fixedUpdate() override {
        g_trace.push_back(label + ".fixedUpdate");
        if (spawn) {
            spawn = false;
            engine().create("B")->add<Traced>()->label = "b";
        }
    }
    void update() override {
        g_trace.push_back(label + ".update");
        if (label == "a" && !posted) {
            posted = true;
            engine().create("C")->add<Traced>()->label = "c";  // made in update: starts next frame
        }
    }
    void lateUpdate() override { g_trace.push_back(label + ".lateUpdate"); }
    bool posted = false;
};

TEST(RuntimeFrame, FacilitiesTakeTheirTurnsInTheWrittenOrder) {
    static const bool registered = (registry().add<Traced>("Traced"), true);
    (void)registered;
    test::TempAssets assets;
    Harness h(assets.dir());
    Runtime& rt = h.runtime();
    g_trace.clear();
    rt.setTrace([](std::string_view facility) { g_trace.push_back("[" + std::string(facility) + "]"); });
    auto* a = rt.engine().create("A")->add<Traced>();
    a->label = "a";
    a->spawn = true;
    rt.inbox().post([] { g_trace.push_back("task"); });

    rt.frame(0.05f);  // two physics steps (0.04 s), 0.01 s carried over
    const std::vector<std::string> first = {
        // 1. deliver
        "[input]", "[native host]", "[inbox]", "task", "[downloads]", "[navigation]", "[physics]", "[audio]",
        // 2. physics, step 1: a was made before the frame and starts before the step
        "a.start", "a.fixedUpdate", "[navigation]", "[physics]",
        // step 2: b, made in step 1, starts before it
        "b.start", "a.fixedUpdate", "b.fixedUpdate", "[navigation]", "[physics]",
        // 3-5. update (a makes c), lateUpdate
        "a.update", "b.update", "a.lateUpdate", "b.lateUpdate",
        // 6. render
        "[navigation]", "[physics]", "[presentation]"};
    EXPECT_EQ(g_trace, first);

    g_trace.clear();
    rt.frame(0.01f);  // 0.02 s in the accumulator: one step, and c, made in update, starts before it
    const std::vector<std::string> second = {
        "[input]", "[native host]", "[inbox]", "[downloads]", "[navigation]", "[physics]", "[audio]",
        "c.start", "a.fixedUpdate", "b.fixedUpdate", "c.fixedUpdate", "[navigation]", "[physics]",
        "a.update", "b.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate",
        "[navigation]", "[physics]", "[presentation]"};
    EXPECT_EQ(g_trace, second);
    rt.setTrace(nullptr);
}

// A task that posts again does not keep the deliver step going: what is posted
// while the inbox drains runs in the next frame.
TEST(RuntimeInbox, ATaskPostedWhileDrainingWaitsForTheNextFrame) {
    test::TempAssets assets;
    Harness h(assets.dir());
    Inbox& inbox = h.runtime().inbox();
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        inbox.post(again);
    };
    inbox.post(again);
    inbox.post({});  // an empty task is ignored
    EXPECT_EQ(inbox.pending(), 1u);
    h.frames(1);
    EXPECT_EQ(runs, 1);
    h.frames(3);
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(inbox.pending(), 1u);  // the last one waits; dropped unrun with the runtime
}

}  // namespace
}  // namespace mecha
