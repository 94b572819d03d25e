// Timed sequences: waits in game time, conditions, frames, children, and their
// end with the owning object.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

// Adds no behaviour of its own. startSequence() is called on a component, and the object carrying
// that component decides how long the sequence lives.
class Host final : public Component {};

struct SequenceTest : ::testing::Test {
    test::TempAssets assets;
    // Members initialise in declaration order: the harness needs the asset directory, and the host
    // needs the engine.
    Harness h{assets.dir()};
    Host* host = h.engine().create("Host")->add<Host>();
};

// The flag is held by reference for as long as the coroutine waits, so the caller's bool must
// outlive the sequence. The duration is copied.
Sequence waitThenSet(double s, bool& flag) {
    co_await seconds(s);
    flag = true;
}

TEST_F(SequenceTest, SecondsFollowTheTimeScale) {
    bool done = false;
    host->startSequence(waitThenSet(3, done));
    h.seconds(2.9);
    EXPECT_FALSE(done);
    h.seconds(0.2);
    EXPECT_TRUE(done);

    done = false;
    h.engine().setTimeScale(0.00001f);
    host->startSequence(waitThenSet(3, done));
    h.realSeconds(60);  // a paused minute is a tiny fraction of a game second
    EXPECT_FALSE(done);
    h.engine().setTimeScale(1);
    // The slowed minute contributed only 60 x 0.00001 = 0.0006 game seconds, so nearly the whole
    // wait is still ahead and 3.05 more seconds carry it just past 3.
    h.seconds(3.05);
    EXPECT_TRUE(done);
}

TEST_F(SequenceTest, UntilIsTestedAtOnceThenOncePerFrame) {
    int checks = 0;
    bool ready = true, after = false;
    // The state goes in as parameters, not captures: parameters are copied into the coroutine's
    // frame, while captures would stay in the temporary lambda, which is gone once this statement
    // ends.
    host->startSequence([](int& checks, bool& ready, bool& after) -> Sequence {
        co_await until([&] { ++checks; return ready; });
        after = true;
    }(checks, ready, after));
    EXPECT_TRUE(after) << "a condition that already holds does not wait";
    EXPECT_EQ(checks, 1);

    checks = 0;
    ready = false;
    after = false;
    host->startSequence([](int& checks, bool& ready, bool& after) -> Sequence {
        co_await until([&] { ++checks; return ready; });
        after = true;
    }(checks, ready, after));
    h.frames(3);
    EXPECT_EQ(checks, 4);  // once at the await, then one per frame
    ready = true;
    h.frames(1);
    EXPECT_TRUE(after);
}

TEST_F(SequenceTest, NextFrameAndPendingResultsResumeInALaterFrame) {
    std::vector<uint64_t> frames;
    Pending<std::string> reply;
    std::string got;
    // The reply is passed by value, yet completing the test's own copy below wakes this one, so
    // copies must share one result.
    host->startSequence([](std::vector<uint64_t>& frames, Pending<std::string> reply, std::string& got) -> Sequence {
        frames.push_back(engine().frameCount());
        co_await nextFrame();
        frames.push_back(engine().frameCount());
        got = co_await reply;
    }(frames, reply, got));
    h.frames(1);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1], frames[0] + 1);
    h.frames(2);
    EXPECT_EQ(got, "");
    reply.complete("feed");
    h.frames(1);
    EXPECT_EQ(got, "feed");
}

TEST_F(SequenceTest, AChildSequenceRunsToItsEndBeforeTheParentGoesOn) {
    std::vector<std::string> order;
    host->startSequence([](std::vector<std::string>& order) -> Sequence {
        order.push_back("parent");
        co_await [](std::vector<std::string>& order) -> Sequence {
            order.push_back("child");
            co_await seconds(1);
            order.push_back("child done");
        }(order);
        order.push_back("parent done");
    }(order));
    // Half of the child's second has passed here. The next 0.6 brings the total to 1.1, and the
    // parent must finish along with the child.
    h.seconds(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child"}));
    h.seconds(0.6);
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child", "child done", "parent done"}));
}

TEST_F(SequenceTest, SequencesEndWhenTheirObjectIsDeactivatedOrDestroyed) {
    struct Case { const char* name; bool destroy; };
    for (Case c : {Case{"deactivated", false}, Case{"destroyed", true}}) {
        SceneObject* o = h.engine().create(c.name);
        auto* owner = o->add<Host>();
        bool done = false;
        owner->startSequence(waitThenSet(0.5, done));
        if (c.destroy) h.engine().destroy(o);
        else o->setActive(false);
        h.seconds(1);
        // Switching the object back on shows that the sequence was ended, not paused. A destroyed
        // object must not be touched again, hence the condition.
        if (!c.destroy) o->setActive(true);
        h.seconds(1);
        EXPECT_FALSE(done) << c.name;
    }
}

TEST_F(SequenceTest, ASequenceMayDeactivateItsOwnObject) {
    bool after = false;
    host->startSequence([](Host* host, bool& after) -> Sequence {
        co_await nextFrame();
        // This call comes from inside the running coroutine, so its frame has to stay valid until
        // the next co_await gives up control.
        host->object().setActive(false);
        co_await nextFrame();
        after = true;
    }(host, after));
    h.frames(3);
    host->object().setActive(true);
    h.frames(3);
    EXPECT_FALSE(after);
}

TEST_F(SequenceTest, AChildDoesNotRunOnAnObjectItsParentSwitchedOff) {
    int ticks = 0;
    host->startSequence([](Host* host, int& ticks) -> Sequence {
        // The parent runs up to its first wait inside startSequence(). The child counts before it
        // waits, so zero ticks means that its body was never entered.
        host->object().setActive(false);
        co_await [](int& ticks) -> Sequence {
            for (;;) {
                ++ticks;
                co_await nextFrame();
            }
        }(ticks);
    }(host, ticks));
    h.frames(3);
    EXPECT_EQ(ticks, 0);
}

}  // namespace
