// The automatic quality: frames that keep 60 a second hold it, frames that
// miss step it down once per window of frames, never up, and a new scene is
// watched again from its own first frames.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Quality.h"

namespace mecha {
namespace {

using C = QualityChooser;

// Feeds `n` frames of `ms` each; returns how often the quality stepped down.
int feed(C& c, int n, double ms) {
    int steps = 0;
    for (int i = 0; i < n; ++i) steps += c.frame(ms);
    return steps;
}

TEST(QualityChooser, StepsDownOnlyWhileFramesMissTheBudget) {
    struct Case {
        const char* what;
        double ms;
        int frames;
        Quality want;
        bool settled;
    };
    const int oneWindow = C::kSettleFrames + C::kWindowFrames;
    const Case cases[] = {
        {"60 a second holds high", 16.7, oneWindow * 4, Quality::High, true},
        {"a vsync'd 30 a second steps down", 33.3, oneWindow, Quality::Medium, false},
        {"a slow device goes down to low and stays", 50, oneWindow * 4, Quality::Low, true},
        {"the first frames are not judged", 200, C::kSettleFrames + C::kWindowFrames - 1, Quality::High, false},
    };
    for (const Case& c : cases) {
        C chooser;
        feed(chooser, c.frames, c.ms);
        EXPECT_EQ(chooser.quality(), c.want) << c.what;
        EXPECT_EQ(chooser.settled(), c.settled) << c.what;
    }
}

TEST(QualityChooser, AMedianNotAFewSlowFramesDecidesAndANewSceneIsWatchedAgain) {
    C chooser;
    feed(chooser, C::kSettleFrames, 16);
    // A third of the window hitches (a load, a garbage burst): the median holds.
    for (int i = 0; i < C::kWindowFrames; ++i) EXPECT_FALSE(chooser.frame(i % 3 == 0 ? 80 : 15));
    EXPECT_EQ(chooser.quality(), Quality::High);
    feed(chooser, 2 * C::kWindowFrames, 15);
    ASSERT_TRUE(chooser.settled());
    EXPECT_EQ(feed(chooser, 200, 40), 0) << "a settled scene is no longer watched";
    chooser.sceneChanged();
    EXPECT_EQ(feed(chooser, C::kSettleFrames + C::kWindowFrames, 40), 1) << "the heavier scene steps it down";
    EXPECT_EQ(chooser.quality(), Quality::Medium);
    feed(chooser, 400, 5);
    EXPECT_EQ(chooser.quality(), Quality::Medium) << "never back up in the same run";
}

TEST(Quality, NamesAndStoredValuesRoundTrip) {
    for (Quality q : {Quality::Low, Quality::Medium, Quality::High}) {
        EXPECT_EQ(qualityFromName(qualityName(q)), q);
        EXPECT_EQ(qualityFromStored(int(q)), q);
    }
    EXPECT_FALSE(qualityFromName("ultra"));
    EXPECT_FALSE(qualityFromStored(-1));
    EXPECT_FALSE(qualityFromStored(3));
    EXPECT_LT(renderScale(Quality::Low), renderScale(Quality::Medium));
    EXPECT_EQ(renderScale(Quality::High), 1.0f);
}

}  // namespace
}  // namespace mecha
