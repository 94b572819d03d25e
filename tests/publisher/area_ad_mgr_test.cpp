// The gating service: Beijing-time rules on a fixed wall clock for devices in
// UTC+8 and UTC+0, the embedded calendar, time stamps, and the city reply.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "platform/log/Log.h"
#include "publisher/AreaAdMgr.h"
#include "support/TempAssets.h"

using namespace mecha;

namespace {

// Gives each test a fresh Harness with one small scene loaded. The assets are declared before the
// Harness, so they are destroyed after it and the scene directory outlives the engine that reads
// it. A failed ASSERT in SetUp keeps the test body from running.
struct GatingTest : ::testing::Test {
    test::TempAssets assets;
    std::unique_ptr<Harness> h;
    void SetUp() override {
        assets.scene("A", R"({"objects":[{"name":"Screen"}]})");
        h = std::make_unique<Harness>(assets.dir());
        ASSERT_TRUE(h->load("A"));
    }
    // The device's clock shows `local` in its zone `zone`.
    void at(const char* local, const char* zone) {
        // An ASSERT in here leaves only this helper, not the test that called it: a malformed time
        // or zone is reported, and the caller then goes on with whatever clock was set before.
        std::string why;
        auto z = wallclock::parseZone(zone, why);
        ASSERT_TRUE(z) << why;
        // The zone has to be in place before the text is parsed. The text carries no offset, so
        // its instant depends on the zone: 09:30 on 2024-10-01 is 1727746200 in UTC+8 but
        // 1727775000 in UTC+0.
        wallclock::setZone(*z);
        auto t = wallclock::parseTime(local, why);
        ASSERT_TRUE(t) << why;
        wallclock::set(t->unixMs);
    }
    // Builds a DateTime straight from its civil fields without consulting the device's zone, so an
    // expected value means the same under every `at`. Left-out time fields make it midnight.
    static DateTime wall(int y, int mo, int d, int hh = 0, int mm = 0, int ss = 0, int ms = 0) {
        return DateTime{wallclock::fromCivil({y, mo, d, hh, mm, ss, ms})};
    }
};

// The three answers are independent columns, not opposites of one another. A holiday is neither
// work day nor free time, while a make-up Sunday at 10:00 is work day, free time and weekend at
// once. On ordinary weekdays the working hours run from 07:00 to 19:59, and the rows sit on both
// sides of each edge.
TEST_F(GatingTest, BeijingTimeRulesOnDevicesInUtc8AndUtc0) {
    struct Case {
        const char* local;  // the device's clock face
        const char* zone;
        bool workDay, freeTime, weekend;
        const char* why;
    } cases[] = {
        {"2024-02-04T10:00", "+08:00", true, true, true, "a Sunday make-up work day"},
        {"2024-10-01T10:00", "+08:00", false, false, false, "a Tuesday holiday"},
        {"2024-05-01T10:00", "+08:00", false, false, false, "a Wednesday holiday"},
        {"2024-10-12T10:00", "+08:00", true, true, true, "a Saturday make-up work day"},
        {"2024-03-06T19:59", "+08:00", true, false, false, "an ordinary Wednesday, last working minute"},
        {"2024-03-06T20:00", "+08:00", false, true, false, "an ordinary Wednesday, evening"},
        {"2024-03-06T06:59", "+08:00", false, true, false, "an ordinary Wednesday, early"},
        {"2024-03-06T07:00", "+08:00", true, false, false, "an ordinary Wednesday, first working minute"},
        {"2024-03-09T10:00", "+08:00", false, true, true, "an ordinary Saturday"},
        // A device in UTC+0: the rules see its clock shifted by eight hours back.
        {"2024-03-06T12:00", "+00:00", false, true, false, "noon in UTC+0 reads as 04:00"},
        {"2024-03-06T20:00", "+00:00", true, false, false, "20:00 in UTC+0 reads as 12:00"},
        {"2024-02-04T17:00", "+00:00", true, true, true, "the make-up Sunday at 09:00 as read"},
        {"2024-02-04T02:00", "+00:00", false, true, true, "read as Saturday 18:00, the day before"},
        // Across midnight.
        {"2024-02-03T23:59", "+08:00", false, true, true, "Saturday night before the make-up Sunday"},
        {"2024-02-04T00:00", "+08:00", false, true, true, "the make-up Sunday at midnight is free time"},
        {"2024-10-08T01:00", "+00:00", false, false, false, "read as 17:00 on the last national-day holiday"},
        {"2024-10-08T09:00", "+08:00", true, false, false, "the first working day after the holiday"},
        // A year the calendar does not hold: only the weekday and hour rule.
        {"2024-12-31T10:00", "+08:00", true, false, false, "New Year's Eve, a Tuesday"},
        {"2025-01-01T10:00", "+08:00", true, false, false, "New Year's Day 2025 is not in the calendar"},
        {"2025-01-01T05:00", "+00:00", false, true, false, "read as 21:00 on 2024-12-31"},
        {"2025-01-04T10:00", "+08:00", false, true, true, "a Saturday in 2025"},
    };
    AreaAdMgr& mgr = AreaAdMgr::Ins();
    // Reads the calendar up front. Without its entries the weekday rule alone would decide, and
    // 2024-10-01 at 10:00, a Tuesday, would come out as a work day.
    mgr.RequestSpecialDay();
    for (const Case& c : cases) {
        at(c.local, c.zone);
        // All three questions are asked of the same fixed instant, so the order of the checks does
        // not matter. The message names the clock face, zone and reason, because a failure inside
        // the loop would otherwise not tell which row it came from.
        EXPECT_EQ(mgr.IsWorkDay(), c.workDay) << c.local << " " << c.zone << ": " << c.why;
        EXPECT_EQ(AreaAdMgr::InFreeTime(), c.freeTime) << c.local << " " << c.zone << ": " << c.why;
        EXPECT_EQ(AreaAdMgr::IsWeekend(), c.weekend) << c.local << " " << c.zone << ": " << c.why;
    }
}

TEST_F(GatingTest, TimeStampsAreUnixTimeInUtc8AndShiftedElsewhere) {
    // 09:30 in UTC+8 is 01:30 UTC, which is 1727746200. Here the stamp is the true Unix time, and
    // turning it back gives the same clock face.
    at("2024-10-01T09:30:00", "+08:00");
    EXPECT_EQ(AreaAdMgr::bjNow(), 1727746200);
    EXPECT_EQ(AreaAdMgr::GetDateTime(AreaAdMgr::bjNow()), wall(2024, 10, 1, 9, 30));
    at("2024-10-01T09:30:00", "+00:00");
    // 09:30 in UTC+0 is really 1727775000, but the stamp takes the clock face as if it were UTC+8
    // and so lies 28800 seconds lower. The result is 1727746200, the same number as for the UTC+8
    // device showing 09:30.
    EXPECT_EQ(AreaAdMgr::bjNow(), 1727775000 - 8 * 3600);
    // Going back uses the device's own zone, so the eight hours are not added again: the stamp
    // reads as 01:30. This is the shift that the gating rules see on such a device.
    EXPECT_EQ(AreaAdMgr::GetDateTime(AreaAdMgr::bjNow()), wall(2024, 10, 1, 1, 30));

    // Nearest second, a half to the even neighbour.
    EXPECT_EQ(AreaAdMgr::GetTimeStamp(wall(1970, 1, 1, 8, 0, 0, 500)), 0);
    // 1.5 seconds goes up to 2, where cutting off the fraction would give 1. Together with 0.5
    // going down to 0, this pins the tie rule to the even neighbour. Stamp 0 is 08:00 on
    // 1970-01-01 whatever the device's zone, which is still UTC+0 here.
    EXPECT_EQ(AreaAdMgr::GetTimeStamp(wall(1970, 1, 1, 8, 0, 1, 500)), 2);
    // One millisecond past the half is no longer a tie, so it goes up to 1.
    EXPECT_EQ(AreaAdMgr::GetTimeStamp(wall(1970, 1, 1, 8, 0, 0, 501)), 1);
    // Half a second before the origin is -0.5, whose even neighbour is 0. Rounding halves away
    // from zero would give -1.
    EXPECT_EQ(AreaAdMgr::GetTimeStamp(wall(1970, 1, 1, 7, 59, 59, 500)), 0);

    // The text form counts seconds; anything but a number gives none.
    EXPECT_EQ(AreaAdMgr::GetDateTime("1727746200"), AreaAdMgr::GetDateTime(int64_t(1727746200)));
    // Empty text must not turn into stamp 0, which would be a valid date in 1970.
    EXPECT_FALSE(AreaAdMgr::GetDateTime(""));
    // Leading digits are not enough: the whole text has to be a number, or "12ab" would pass as
    // 12.
    EXPECT_FALSE(AreaAdMgr::GetDateTime("12ab"));
    // This text is all digits and still gives none. It stands for about three million years of
    // seconds, so the size of the number counts as well as its form.
    EXPECT_FALSE(AreaAdMgr::GetDateTime("99999999999999"));
}

TEST_F(GatingTest, PastThe32BitStampTheRulesReadNoClock) {
    // INT32_MAX is 2147483647, or 03:14:07 UTC on 2038-01-19, which is 11:14:07 as read in UTC+8.
    // It is the last second that still has a stamp.
    EXPECT_EQ(AreaAdMgr::GetTimeStamp(wall(2038, 1, 19, 11, 14, 7)), INT32_MAX);
    logcapture::clear();
    // One second later the stamp would be 2147483648. It must not wrap to a negative number and
    // land in 1901; it becomes 0 and the log says why.
    at("2038-01-19T11:14:08", "+08:00");
    EXPECT_EQ(AreaAdMgr::bjNow(), 0);
    EXPECT_TRUE(logcapture::contains("does not fit 32 bits"));
    // Stamp 0 in UTC+8 is 08:00 on 1970-01-01, a Thursday within working hours and outside the
    // calendar. That gives work day, no free time and no weekend, the three answers expected here.
    EXPECT_TRUE(AreaAdMgr::Ins().IsWorkDay());
    EXPECT_FALSE(AreaAdMgr::InFreeTime());
    EXPECT_FALSE(AreaAdMgr::IsWeekend());
}

TEST_F(GatingTest, TheEmbeddedCalendarHoldsThe2024Year) {
    std::string why;
    auto list = AreaAdMgr::ReadCalendar(AreaAdMgr::holidayMsg, why);
    ASSERT_TRUE(list) << why;
    // The 38 entries are the 30 holidays counted below plus 8 make-up days.
    ASSERT_EQ(list->specialDays.size(), 38u);
    int holidays = 0;
    // The empty string sorts before any date, so the first comparison holds. Dates written as
    // year-month-day with leading zeros sort as text in calendar order, and the strict comparison
    // also catches a date that appears twice.
    std::string last;
    for (const SpecialDay& d : list->specialDays) {
        holidays += d.holiday;
        EXPECT_LT(last, d.date) << "in date order";
        last = d.date;
        if (!d.holiday) {
            int y, m, dd;
            ASSERT_EQ(std::sscanf(d.date.c_str(), "%d-%d-%d", &y, &m, &dd), 3);
            // Weekday 0 is Sunday and 6 is Saturday. A make-up entry on any other day would point
            // to a wrong date, since an ordinary weekday is worked anyway.
            int wd = wall(y, m, dd).civil().weekday;
            EXPECT_TRUE(wd == 0 || wd == 6) << d.date << " is a make-up day on a weekend";
        }
    }
    EXPECT_EQ(holidays, 30);

    // The lookup goes by date and ignores the time of day: 10:00 finds the entry for 4 February. A
    // date without an entry gives null, so the result is checked before it is used.
    const SpecialDay* makeUp = list->FindInfo(wall(2024, 2, 4, 10));
    ASSERT_TRUE(makeUp);
    EXPECT_FALSE(makeUp->holiday);
    EXPECT_EQ(makeUp->name, "春节前补班");
    EXPECT_EQ(makeUp->wage, 1);
    EXPECT_FALSE(makeUp->after);
    EXPECT_EQ(makeUp->rest, 29);
    const SpecialDay* after = list->FindInfo(wall(2024, 10, 12));
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->after);
    // A field missing from the JSON leaves the record's default in place, here 0, instead of
    // spoiling the entry.
    EXPECT_EQ(after->rest, 0) << "the entry carries no rest";
    // 23:59 on 5 May still belongs to the holiday, and midnight on 6 May, checked below, already
    // does not. The pair fixes the end of the day.
    const SpecialDay* labour = list->FindInfo(wall(2024, 5, 5, 23, 59));
    ASSERT_TRUE(labour);
    EXPECT_EQ(labour->name, "劳动节");
    EXPECT_TRUE(labour->holiday);
    EXPECT_FALSE(list->FindInfo(wall(2024, 5, 6)));
    EXPECT_FALSE(list->FindInfo(wall(2025, 1, 1)));
    EXPECT_EQ(list->FindInfo(wall(2024, 2, 10))->name, "初一");
}

TEST_F(GatingTest, TheCalendarReaderTakesOddDocumentsWithoutHarm) {
    struct Case {
        std::string doc;
        // Zero entries and none are different outcomes: an empty document is read as an empty
        // list, while none means that the reader refused the document and must give a reason.
        std::optional<size_t> entries;  // none: refused
    } cases[] = {
        {"", 0},
        {R"({"code":0,"holiday":{}})", 0},
        {R"({"holiday":true,"date":"2024-01-01"})", 1},
        // An entry that is not JSON spoils the gathered list.
        {R"({"code":0,"holiday":{"01-01":{"holiday":tru,"date":"2024-01-01"}}})", std::nullopt},
        // Wrong types keep the record's defaults.
        {R"({"code":0,"holiday":{"01-01":{"holiday":"yes","wage":"3","date":20240101,"rest":1e99}}})", 1},
        // Without "code" first the outer object is taken for an entry, with the
        // entries nested in it: refused, not read as something else.
        {R"({"holiday":{"01-01":{"holiday":true,"date":"2024-01-01"}}})", std::nullopt},
        // One entry far longer than any real one: read, not a stack overflow.
        {R"({"holiday":true,"name":")" + std::string(60000, 'x') + R"(","date":"2024-01-01"})", 1},
        {std::string(AreaAdMgr::kMaxCalendarBytes + 1, ' '), std::nullopt},
    };
    for (const Case& c : cases) {
        std::string why;
        auto list = AreaAdMgr::ReadCalendar(c.doc, why);
        // Has to be an ASSERT: once both sides agree on having a value, `*c.entries` below is only
        // reached when it holds one. The text is cut to 60 characters to keep the very long
        // documents out of the failure message.
        ASSERT_EQ(list.has_value(), c.entries.has_value()) << c.doc.substr(0, 60) << ": " << why;
        if (list) EXPECT_EQ(list->specialDays.size(), *c.entries) << c.doc.substr(0, 60);
        else EXPECT_FALSE(why.empty());
    }
    std::string why;
    // Each field here has the wrong JSON type. The entry still counts, with holiday false, wage 0
    // and an empty date; the text "3" is not converted to a number.
    auto odd = AreaAdMgr::ReadCalendar(R"({"code":0,"holiday":{"01-01":{"holiday":"yes","wage":"3","date":20240101}}})", why);
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->specialDays[0].holiday);
    EXPECT_EQ(odd->specialDays[0].wage, 0);
    EXPECT_EQ(odd->specialDays[0].date, "");
}

TEST_F(GatingTest, TheCalendarIsParsedOncePerInstance) {
    AreaAdMgr& mgr = AreaAdMgr::Ins();
    // The flag belongs to the instance while the list is static and shared by all instances, so
    // starting without a list also means that nothing was left over from an earlier test in the
    // same process.
    EXPECT_FALSE(mgr.gotSpecialDayInfo);
    EXPECT_FALSE(AreaAdMgr::specialDayList);
    at("2024-10-01T10:00", "+08:00");
    // 10:00 on a Tuesday would be working time by the weekday rule, so the answer false can only
    // come from the holiday entry. The calendar was therefore read before the rule was applied.
    EXPECT_FALSE(mgr.IsWorkDay()) << "asked first, it reads the calendar itself";
    mgr.RequestSpecialDay();
    EXPECT_TRUE(mgr.gotSpecialDayInfo);
    // Emptying the shared list serves as a marker: a second parse would fill it with the 38
    // entries again.
    AreaAdMgr::specialDayList->specialDays.clear();
    mgr.RequestSpecialDay();
    EXPECT_TRUE(AreaAdMgr::specialDayList->specialDays.empty()) << "not parsed a second time";
}

TEST_F(GatingTest, TheCityReplyIsReadDefensively) {
    struct Case {
        // A non-empty error stands for a failed request and is reported without the body being
        // needed. With no error, the body alone decides.
        std::string error, body;
        // Only the exact text of a listed city counts. "深圳" without its suffix, the romanised name
        // and a trailing space all leave the flag down, while wrongly typed fields beside a good
        // city do no harm.
        bool restricted;
        const char* logged;  // the one line written
    } cases[] = {
        {"", R"({"code":0,"data":{"country":"中国","province":"广东省","city":"深圳市","ip":"1.2.3.4","server_time":1}})",
         true, "深圳市"},
        {"", R"({"data":{"city":"成都市"}})", true, "成都市"},
        {"", R"({"data":{"city":"南京市"}})", true, "南京市"},
        {"", R"({"data":{"city":"北京市"}})", false, "北京市"},
        {"", R"({"data":{"city":"深圳"}})", false, "深圳"},
        {"", R"({"data":{"city":"Shenzhen"}})", false, "Shenzhen"},
        {"", R"({"data":{"city":"深圳市 "}})", false, "深圳市 "},
        {"", R"({"code":"x","data":{"city":"深圳市","server_time":"late"}})", true, "深圳市"},
        {"Could not resolve host: ip.example", "", false, "Failed to get city address: Could not resolve host"},
        {"", R"({"data":{"city":"深圳市")", false, "IP location reply not read: "},
        {"", R"({"code":0})", false, "the reply has no data"},
        {"", R"({"data":"深圳市"})", false, "data is not an object"},
        {"", R"({"data":null})", false, "data is not an object"},
        {"", R"({"data":{"city":518000}})", false, "data.city is not a text"},
        {"", R"(["深圳市"])", false, "not a JSON object"},
        {"", std::string(R"({"data":{"city":"深圳市","pad":")") + std::string(20000, 'x') + "\"}}", false,
         "IP location reply not read"},
        {"", std::string(5000, '[') + std::string(5000, ']'), false, "IP location reply not read"},
        {"", "", false, "IP location reply not read"},
    };
    for (const Case& c : cases) {
        // A new instance for each row, so that a flag raised by one reply cannot carry over into
        // the next.
        AreaAdMgr mgr;
        logcapture::clear();
        mgr.CityReply(c.error, c.body);
        EXPECT_EQ(mgr.是禁区, c.restricted) << c.body.substr(0, 80);
        // Every outcome, good or bad, writes exactly one line. The ASSERT also protects the access
        // to the first line below.
        ASSERT_EQ(logcapture::lines().size(), 1u) << c.body.substr(0, 80);
        EXPECT_NE(logcapture::lines()[0].text.find(c.logged), std::string::npos) << logcapture::lines()[0].text;
    }
}

TEST_F(GatingTest, ACityWithControlCharactersIsLoggedOnOneLine) {
    AreaAdMgr mgr;
    logcapture::clear();
    // In the raw string the \n is two characters, which the JSON parser turns into a real line
    // break. Written out as it is, the city would split the log line and its second half would
    // look like an entry of its own.
    mgr.CityReply("", R"({"data":{"city":"深圳市\nERROR: forged"}})");
    ASSERT_EQ(logcapture::lines().size(), 1u);
    EXPECT_EQ(logcapture::lines()[0].text.find('\n'), std::string::npos);
    EXPECT_FALSE(mgr.是禁区);
}

TEST(GatingHost, ServiceAddressIsChecked) {
    // The check is static and needs no scene, so this test does without the fixture.
    std::string why;
    // Plain and secure HTTP both pass, with a port, a path or a trailing slash.
    for (const char* good : {"https://ip.example.cn", "http://127.0.0.1:8080", "https://ip.example.cn/api/"})
        EXPECT_TRUE(AreaAdMgr::validServiceHost(good, why)) << good << ": " << why;
    // Each of these breaks one rule: another scheme, no scheme, no host, a space, a query, a user
    // name, or a port without a host.
    for (const char* bad : {"ftp://ip.example.cn", "file:///etc/passwd", "ip.example.cn", "https://", "https://a b",
                            "https://ip.example.cn?x=1", "https://user@ip.example.cn", "https://:80"})
        EXPECT_FALSE(AreaAdMgr::validServiceHost(bad, why)) << bad;
}

}  // namespace
