// The wall clock: parsing what the command line and scripts give, calendar
// arithmetic, and a set clock running on with the engine's frames.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/clock/WallClock.h"
#include "support/TempAssets.h"

using namespace mecha;

// Each row pairs a text with its UTC second and its offset. The instant is local time minus
// offset: 09:30 at +08:00 is 01:30Z, so the first three rows share 1727746200, while 04:30 at
// -03:00 is 07:30Z.
TEST(WallClock, ParsesTimesWithAndWithoutZones) {
    struct Case {
        const char* text;
        int64_t unixSeconds;
        std::optional<int> zone;
    } cases[] = {
        {"2024-10-01T09:30:00+08:00", 1727746200, 8 * 3600},
        {"2024-10-01T01:30:00Z", 1727746200, 0},
        {"2024-10-01T01:30Z", 1727746200, 0},
        {"2024-10-01 04:30:00-03:00", 1727767800, -3 * 3600},
        {"2024-10-01T09:30:00+0530", 1727755200, 5 * 3600 + 1800},
        {"1970-01-01T08:00:00+08:00", 0, 8 * 3600},
    };
    for (const Case& c : cases) {
        std::string why;
        auto t = wallclock::parseTime(c.text, why);
        ASSERT_TRUE(t) << c.text << ": " << why;
        EXPECT_EQ(t->unixMs, c.unixSeconds * 1000) << c.text;
        EXPECT_EQ(t->zoneOffset, c.zone) << c.text;
    }
    std::string why;
    auto ms = wallclock::parseTime("2024-10-01T09:30:00.250+08:00", why);
    ASSERT_TRUE(ms);
    // The fraction is kept as milliseconds: 250 on top of the whole second.
    EXPECT_EQ(ms->unixMs, 1727746200250);
}

TEST(WallClock, RefusesMalformedTimesAndZones) {
    for (const char* bad : {"", "2024-13-01T00:00:00Z", "2024-02-30", "2024-10-01T24:00:00Z", "2024-10-01T09:30+8:0",
                            "2024-10-01T09:30:00+19:00", "24-10-01", "2024-10-01T09:30:00 junk", "yesterday"}) {
        std::string why;
        EXPECT_FALSE(wallclock::parseTime(bad, why)) << bad;
        // A refusal must also show the user a well-formed example, whichever part of the text was
        // wrong.
        EXPECT_NE(why.find("as 2024-10-01T09:30:00+08:00"), std::string::npos) << why;
    }
    std::string why;
    EXPECT_EQ(wallclock::parseZone("UTC+8", why), 8 * 3600);
    EXPECT_EQ(wallclock::parseZone("+08:00", why), 8 * 3600);
    // The sign covers the minutes too, giving -19800 seconds rather than -16200.
    EXPECT_EQ(wallclock::parseZone("-0530", why), -(5 * 3600 + 1800));
    // Zero here is a real offset, distinct from the empty result that marks a refusal.
    EXPECT_EQ(wallclock::parseZone("Z", why), 0);
    EXPECT_FALSE(wallclock::parseZone("Asia/Shanghai", why));
    EXPECT_FALSE(wallclock::parseZone("+8:0", why));
}

TEST(WallClock, CivilArithmeticRoundTrips) {
    // 2024-02-29 was a Thursday; 1969-12-31 23:59:59.999 lies before the epoch.
    wallclock::Civil leap = wallclock::civil(wallclock::fromCivil({2024, 2, 29, 13, 5, 9, 7}));
    EXPECT_EQ(leap.year, 2024);
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
    EXPECT_EQ(leap.weekday, 4);
    EXPECT_EQ(leap.hour, 13);
    EXPECT_EQ(leap.millisecond, 7);
    // One millisecond before the epoch needs division that rounds down: day -1 with 86399999 ms
    // left. Rounding toward zero would give day 0 and a negative time of day.
    wallclock::Civil before = wallclock::civil(-1);
    EXPECT_EQ(before.year, 1969);
    EXPECT_EQ(before.day, 31);
    EXPECT_EQ(before.hour, 23);
    EXPECT_EQ(before.millisecond, 999);
    EXPECT_EQ(before.weekday, 3);
}

TEST(WallClock, ASetClockRunsOnWithTheFramesAndResetsWithTheRun) {
    test::TempAssets assets;
    assets.scene("A", R"({"objects":[{"name":"Screen"}]})");
    {
        Harness h(assets.dir());
        ASSERT_TRUE(h.load("A"));
        std::string why;
        wallclock::setZone(8 * 3600);
        // Only the instant is passed on, not the parsed offset, so the zone has to be set
        // separately for the text to read +08:00.
        wallclock::set(wallclock::parseTime("2024-03-06T19:59:00+08:00", why)->unixMs);
        EXPECT_EQ(wallclock::formatNow(), "2024-03-06T19:59:00+08:00");
        h.realSeconds(60);
        EXPECT_EQ(wallclock::formatNow(), "2024-03-06T20:00:00+08:00");
        // Changing the zone moves the displayed time but not the instant: 20:00 at +08:00 becomes
        // 12:00 at +00:00.
        wallclock::setZone(0);
        EXPECT_EQ(wallclock::formatNow(), "2024-03-06T12:00:00+00:00");
        EXPECT_EQ(wallclock::nowWallMs() - wallclock::nowUnixMs(), 0);
    }
    // The clock is set through free functions, so its state could outlast the first harness; the
    // inner scope ends that run before this one begins.
    Harness fresh(assets.dir());
    EXPECT_FALSE(wallclock::isSet());
}
