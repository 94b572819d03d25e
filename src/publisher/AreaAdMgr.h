#pragma once
// The gating service: facts the publisher decides its adverts by. Where the
// player is (the city of the device's public IP, looked up once per instance)
// and when it is, taken as Beijing time: free time (night or weekend) and work
// days by the weekday and the embedded 2024 holiday calendar. It answers
// queries only; no advert request waits for it.
//
// Times: a DateTime is a wall-clock value (a calendar date and time of day with
// no zone). Time stamps count seconds from 1970-01-01 08:00 read as a wall-clock
// value, so on a device set to UTC+8 a time stamp of the present is Unix time;
// in any other zone the rules see the present shifted by (zone - 8) hours, which
// is what the publisher's rules do on a phone. The present comes from the wall
// clock (platform/clock/WallClock.h) at every call; nothing is cached.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ProcessState.h"
#include "platform/scene/Registry.h"
#include "platform/clock/WallClock.h"

namespace mecha {

// A wall-clock date and time, in milliseconds from 1970-01-01 00:00 on the calendar.
struct DateTime {
    int64_t ms = 0;
    wallclock::Civil civil() const { return wallclock::civil(ms); }
    bool operator==(const DateTime&) const = default;
};

// The IP-location reply. A field missing from the JSON keeps its default.
struct AddressData {
    std::string country, province, city, ip;
    int32_t server_time = 0;
};
struct AddressResponseBody {
    int32_t code = 0;
    AddressData data;
};

// One entry of the holiday calendar.
struct SpecialDay {
    bool holiday = false;  // false: a make-up work day on a weekend
    std::string name;
    int32_t wage = 0;
    bool after = false;
    std::string date;      // "2024-02-04"
    int32_t rest = 0;
};

struct SpecialDayList {
    std::vector<SpecialDay> specialDays;
    // The entry of d's calendar day ("YYYY-MM-DD", first match in list order), or null.
    const SpecialDay* FindInfo(DateTime d) const;
    const SpecialDay* FindInfo(int64_t timeStamp) const;
};

class AreaAdMgr final : public Component {
public:
    // The forbidden-zone flag: the lookup returned one of the restricted cities.
    bool 是禁区 = false;
    // The lookup has been started (at most once per instance).
    bool 禁区判断 = false;
    bool gotSpecialDayInfo = false;
    // The parsed calendar, absent until it is first needed.
    static inline ProcessValue<std::optional<SpecialDayList>> specialDayList{"AreaAdMgr.specialDayList", std::nullopt};
    // The holiday calendar document.
    static const std::string holidayMsg;
    // Setting: the IP-location service ("scheme://host[:port]"); "/getIp" is
    // appended. --ip-host replaces it (a local server can stand in).
    static constexpr const char* kDefaultServiceHost = "https://ip.publisher-services.example";
    static inline ProcessValue<std::string> serviceHost{"AreaAdMgr.serviceHost", kDefaultServiceHost};
    static constexpr const char* kRestrictedCities[3] = {"深圳市", "成都市", "南京市"};
    // Replies longer than this are not read (a location reply is a few hundred bytes).
    static constexpr size_t kMaxReplyBytes = 16 * 1024;
    // Calendar documents longer than this are refused (the 2024 one is 3.5 KB).
    static constexpr size_t kMaxCalendarBytes = 64 * 1024;

    static AreaAdMgr& Ins();

    void CreateInstance() {
        RequestAdress();
        RequestSpecialDay();
    }
    void RequestAdress();
    void RequestSpecialDay();
    // True only 07:00-19:59 on weekdays that are not holidays and on make-up days.
    // Asked before this instance parsed the calendar, it parses it first.
    bool IsWorkDay();

    // The present time stamp; 0 when the present lies outside what 32 bits hold.
    static int64_t bjNow();
    static bool InFreeTime();
    static bool IsWeekend();
    // Seconds from the time-stamp base to t, nearest (half to even). Outside the
    // 32-bit range: 0, the "no clock" stamp, with one log line per process.
    static int32_t GetTimeStamp(DateTime t);
    // 1970-01-01 00:00 UTC on the device's calendar plus s seconds (s is clamped
    // to the years 1-9999).
    static DateTime GetDateTime(int64_t s);
    // The same base plus the seconds written in `text` (decimal digits, an
    // optional sign); none when the text is not such a number or too large.
    static std::optional<DateTime> GetDateTime(std::string_view text);
    static bool IsFreeTime(DateTime d);
    static bool IsFreeTime(int64_t s) { return IsFreeTime(GetDateTime(s)); }
    static bool IsWeekendIn(DateTime d);
    static bool IsWeekendIn(int64_t s) { return IsWeekendIn(GetDateTime(s)); }
    // The diagnostics hook: it emits nothing.
    static void ELog(std::string_view, const void* = nullptr) {}

    // The reply of the lookup, read defensively: none (and `why` says what was
    // wrong) for a body over kMaxReplyBytes, text that is not JSON, no object
    // `data`, or a `city` that is not a text.
    static std::optional<AddressResponseBody> ReadAddressReply(std::string_view body, std::string& why);
    // The calendar reader: every `{"holiday"...}` entry object of the document,
    // in order, read as SpecialDay records. none when the document is over
    // kMaxCalendarBytes or the gathered entries are not JSON (a broken document).
    static std::optional<SpecialDayList> ReadCalendar(std::string_view document, std::string& why);
    // Whether `url` may be the service's address: http or https, a host, and
    // nothing after the host but an optional port and path.
    static bool validServiceHost(std::string_view url, std::string& why);

    // The end of the lookup: the transfer's error text (empty on success) and body.
    void CityReply(const std::string& error, std::string_view body);

    static void describe(Fields<AreaAdMgr>& f) {
        f.action("CreateInstance", &AreaAdMgr::CreateInstance)
            .action("RequestAdress", &AreaAdMgr::RequestAdress)
            .action("RequestSpecialDay", &AreaAdMgr::RequestSpecialDay);
    }

private:
    Sequence lookup();
};

}  // namespace mecha
