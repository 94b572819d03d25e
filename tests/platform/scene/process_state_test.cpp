// Process-wide flags, counters and events: app-start values restored by the
// harness reset, found by name, and listeners that die with their component.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/Harness.h"
#include "platform/audio/Mixer.h"
#include "platform/scene/Event.h"
#include "platform/scene/ProcessState.h"
#include "publisher/ADSS.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

// Checks values and events that live as long as the process: they register under a name, read as
// text, and return to their starting state on a reset. Tally holds one value of each of four
// kinds; being static, they are shared by the tests, so those that rely on starting values call
// resetAll first. The event tests follow the token that add returns, since ending, cancelling or
// moving it decides whether a listener still runs. The last one ties such a token to a component's
// life.
struct Tally {
    static inline ProcessValue<int> kill{"Tally.kill", 0};
    static inline ProcessValue<bool> armed{"Tally.armed", true};
    static inline ProcessValue<float> time{"Tally.time", 90.5f};
    static inline ProcessValue<std::string> word{"Tally.word", "start"};
};

TEST(ProcessState, ValuesReadLikePlainOnesAndResetToTheirAppStartValues) {
    processstate::resetAll();
    ++Tally::kill;
    Tally::kill += 2;
    Tally::armed = false;
    Tally::time -= 0.5f;
    Tally::word = "changed";
    EXPECT_EQ(Tally::kill, 3);
    EXPECT_FALSE(Tally::armed);
    EXPECT_FLOAT_EQ(Tally::time, 90.0f);
    EXPECT_EQ(Tally::word, "changed");
    EXPECT_EQ(processstate::find("Tally.kill")->text(), "3");
    EXPECT_EQ(processstate::find("Tally.time")->text(), "90");
    // 0.1f widened to a double is about 0.10000000149, so the text has to be made at float
    // precision to read "0.1".
    Tally::time = 0.1f;
    EXPECT_EQ(processstate::find("Tally.time")->text(), "0.1") << "a float reads as the float it is";

    processstate::resetAll();
    EXPECT_EQ(Tally::kill, 0);
    EXPECT_TRUE(Tally::armed);
    EXPECT_FLOAT_EQ(Tally::time, 90.5f);
    EXPECT_EQ(Tally::word.get(), "start");
}

// A list that is absent until it is first made, as a cache is.
TEST(ProcessState, AClassValueIsReachedThroughArrowAndResetToo) {
    static ProcessValue<std::optional<std::vector<int>>> list{"Tally.list", std::nullopt};
    processstate::resetAll();
    // Tests whether the optional is filled, not whether the vector has elements: a reset gives
    // back the absent list, not an empty one.
    EXPECT_FALSE(list);
    list = std::vector<int>{1, 2};
    list->push_back(3);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 3u);
    processstate::resetAll();
    EXPECT_FALSE(list);
}

TEST(ProcessState, NamedValuesAreFoundWithTheirKind) {
    struct Case { const char* name; processstate::Kind kind; const char* text; };
    using K = processstate::Kind;
    processstate::resetAll();
    // The last two names belong to holders defined outside this test, which shows that find covers
    // the whole process and not just Tally.
    for (Case c : {Case{"Tally.kill", K::Int, "0"}, Case{"Tally.armed", K::Bool, "true"},
                   Case{"Tally.time", K::Float, "90.5"}, Case{"Tally.word", K::Text, "start"},
                   Case{"ADSS.iscanshow", K::Bool, "false"}, Case{"Handling.need_bar", K::Bool, "true"}}) {
        const processstate::Entry* e = processstate::find(c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->kind(), c.kind) << c.name;
        EXPECT_EQ(e->text(), c.text) << c.name;
    }
    EXPECT_EQ(processstate::find("Tally.nothing"), nullptr);
    EXPECT_EQ(processstate::find(""), nullptr);
}

TEST(ProcessState, AHolderThatDiesEarlyLeavesTheRegistry) {
    {
        ProcessValue<int> local{"Local.count", 4};
        // The registry lists the holder itself and not a copy, which is why the holder must take
        // itself off the list when it dies.
        EXPECT_EQ(processstate::find("Local.count"), &local);
    }
    EXPECT_EQ(processstate::find("Local.count"), nullptr);
    processstate::resetAll();  // would touch the dead holder if it were still listed
}

TEST(ProcessState, TheHarnessStartsEveryRunFromAppStartValues) {
    test::TempAssets assets;
    {
        Harness h{assets.dir()};
        ADSS::iscanshow = true;
        audio::setListenerVolume(0);
    }
    Harness h{assets.dir()};
    // The first harness left the flag true and the volume at 0; both must be back by the time the
    // second one is made.
    EXPECT_FALSE(ADSS::iscanshow);
    EXPECT_EQ(audio::listenerVolume(), 1.0f);
}

TEST(Events, ASubscriptionEndsWithItsToken) {
    Event<int> e;
    int sum = 0;
    {
        Subscription s = e.add([&](int v) { sum += v; });
        e.emit(2);
        // Moving hands the one registration over: s no longer holds it, and emit(3) still reaches
        // the listener exactly once. The sum is 2 + 3 = 5 when the block ends, and the moved token
        // takes the listener with it, so the 100 is not heard.
        Subscription moved = std::move(s);
        e.emit(3);
    }
    e.emit(100);
    EXPECT_EQ(sum, 5);
    EXPECT_EQ(e.size(), 0u);

    Subscription cancelled = e.add([&](int v) { sum += v; });
    cancelled.cancel();
    e.emit(100);
    EXPECT_EQ(sum, 5);
}

TEST(Events, ATokenThatOutlivesItsEventDoesNothing) {
    // Declared outside the block so that it outlives the event, which is destroyed at the closing
    // brace.
    Subscription s;
    {
        auto e = std::make_unique<Event<>>();
        s = e->add([] {});
    }
    s.cancel();  // the event is gone: no access to it (ASan would see one)
}

TEST(Events, ListenersMayCancelAddAndEmitWhileTheEventRuns) {
    Event<int> e;
    std::vector<std::string> heard;
    // Declared ahead of the listeners, which capture the tokens by reference and cancel or fill
    // them while the event runs.
    Subscription first, second, late;
    first = e.add([&](int v) {
        heard.push_back("first " + std::to_string(v));
        second.cancel();  // a later listener, removed before its turn
        // Only the outer call adds and emits; without the condition each nested emit would start
        // another without end.
        if (v == 1) {
            late = e.add([&](int w) { heard.push_back("late " + std::to_string(w)); });
            e.emit(2);  // nested: runs the listeners that are left
        }
    });
    second = e.add([&](int v) { heard.push_back("second " + std::to_string(v)); });
    Subscription third = e.add([&](int v) {
        heard.push_back("third " + std::to_string(v));
        third.cancel();  // itself, mid-emit
    });
    e.emit(1);
    // emit(1) runs first, which cancels second, adds late and emits 2. The nested run reaches
    // first, third and late, and third cancels itself there. Back in the outer run second and
    // third are gone, and late is not called with 1 because it was added after that run began.
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "first 2", "third 2", "late 2"}));
    heard.clear();
    e.emit(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"first 3", "late 3"}));
}

TEST(Events, AProcessEventLosesItsListenersOnReset) {
    ProcessEvent<> e("Test.event");
    int calls = 0;
    Subscription s = e.add([&] { ++calls; });
    // s is still held at this point, so it is the reset and not the end of the token that silences
    // the listener.
    processstate::resetAll();
    e.emit();
    EXPECT_EQ(calls, 0);
    s.cancel();  // after the reset the token is stale and harmless
    Subscription again = e.add([&] { ++calls; });
    e.emit();
    EXPECT_EQ(calls, 1);
}

// A component that listens holds its token, so its callback cannot run once it is freed.
struct Listener final : Component {
    Event<>* source = nullptr;
    int* calls = nullptr;
    Subscription sub;
    // source and calls must be set before the first frame, when start runs; the callback captures
    // this and so relies on sub ending with the component.
    void start() override {
        sub = source->add([this] { ++*calls; });
    }
};

TEST(Events, AListenerDiesWithItsComponent) {
    test::TempAssets assets;
    Harness h{assets.dir()};
    Event<> e;
    int calls = 0;
    SceneObject* o = h.engine().create("Listener");
    auto* l = o->add<Listener>();
    l->source = &e;
    l->calls = &calls;
    h.frames(1);
    e.emit();
    EXPECT_EQ(calls, 1);
    h.engine().destroy(o);
    // destroy only marks the object. The frame frees it together with the component and its token,
    // which takes the listener off the event.
    h.frames(1);
    e.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.size(), 0u);
}

}  // namespace
