/*
 * Works out two things about the device: whether its clock stands in working time, and whether the
 * city reported for its network address is on a restricted list. Clock questions go from bjNow
 * through a 32-bit time stamp back to a DateTime, whose hour, weekday and date are then judged.
 * The date is looked up in a calendar built from the embedded holiday text on first need and kept
 * afterwards. The city question runs separately as a sequence: RequestAdress starts it, lookup
 * waits for the HTTP reply, and CityReply stores the verdict in a flag. Neither half waits for the
 * other.
 */
#include "publisher/AreaAdMgr.h"

#include <charconv>
#include <cstdio>
#include <regex>

#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/native/NativeHost.h"
#include "platform/net/Http.h"
#include "platform/scene/ProcessState.h"
#include "publisher/MyHelper.h"

namespace mecha {

// The 2024 public holidays and make-up work days of mainland China, keyed by
// month and day. Each entry object starts with "holiday" and holds no nested
// object: the reader below picks entries out with a pattern that relies on both.
const std::string AreaAdMgr::holidayMsg =
    R"({"code":0,"holiday":{)"
    R"("01-01":{"holiday":true,"name":"元旦","wage":3,"date":"2024-01-01","rest":1},)"
    R"("02-04":{"holiday":false,"name":"春节前补班","wage":1,"after":false,"target":"春节","date":"2024-02-04","rest":29},)"
    R"("02-10":{"holiday":true,"name":"初一","wage":3,"date":"2024-02-10","rest":35},)"
    R"("02-11":{"holiday":true,"name":"初二","wage":3,"date":"2024-02-11","rest":36},)"
    R"("02-12":{"holiday":true,"name":"初三","wage":3,"date":"2024-02-12","rest":37},)"
    R"("02-13":{"holiday":true,"name":"初四","wage":2,"date":"2024-02-13","rest":38},)"
    R"("02-14":{"holiday":true,"name":"初五","wage":2,"date":"2024-02-14","rest":39},)"
    R"("02-15":{"holiday":true,"name":"初六","wage":2,"date":"2024-02-15","rest":40},)"
    R"("02-16":{"holiday":true,"name":"初七","wage":2,"date":"2024-02-16","rest":41},)"
    R"("02-17":{"holiday":true,"name":"初八","wage":2,"date":"2024-02-17","rest":42},)"
    R"("02-18":{"holiday":false,"name":"春节后补班","wage":1,"after":true,"target":"春节","date":"2024-02-18","rest":43},)"
    R"("04-04":{"holiday":true,"name":"清明节","wage":3,"date":"2024-04-04","rest":89},)"
    R"("04-05":{"holiday":true,"name":"清明节","wage":2,"date":"2024-04-05","rest":90},)"
    R"("04-06":{"holiday":true,"name":"清明节","wage":2,"date":"2024-04-06","rest":91},)"
    R"("04-07":{"holiday":false,"name":"清明节后补班","wage":1,"after":true,"target":"清明节","date":"2024-04-07","rest":92},)"
    R"("04-28":{"holiday":false,"name":"劳动节前补班","wage":1,"after":false,"target":"劳动节","date":"2024-04-28","rest":113},)"
    R"("05-01":{"holiday":true,"name":"劳动节","wage":3,"date":"2024-05-01","rest":116},)"
    R"("05-02":{"holiday":true,"name":"劳动节","wage":2,"date":"2024-05-02","rest":117},)"
    R"("05-03":{"holiday":true,"name":"劳动节","wage":2,"date":"2024-05-03","rest":118},)"
    R"("05-04":{"holiday":true,"name":"劳动节","wage":2,"date":"2024-05-04","rest":119},)"
    R"("05-05":{"holiday":true,"name":"劳动节","wage":2,"date":"2024-05-05","rest":120},)"
    R"("05-11":{"holiday":false,"name":"劳动节后补班","wage":1,"after":true,"target":"劳动节","date":"2024-05-11","rest":126},)"
    R"("06-08":{"holiday":true,"name":"端午节","wage":2,"date":"2024-06-08","rest":154},)"
    R"("06-09":{"holiday":true,"name":"端午节","wage":2,"date":"2024-06-09","rest":155},)"
    R"("06-10":{"holiday":true,"name":"端午节","wage":3,"date":"2024-06-10","rest":156},)"
    R"("09-14":{"holiday":false,"name":"中秋节前补班","wage":1,"after":false,"target":"中秋节","date":"2024-09-14","rest":252},)"
    R"("09-15":{"holiday":true,"name":"中秋节","wage":2,"date":"2024-09-15","rest":253},)"
    R"("09-16":{"holiday":true,"name":"中秋节","wage":2,"date":"2024-09-16","rest":254},)"
    R"("09-17":{"holiday":true,"name":"中秋节","wage":3,"date":"2024-09-17","rest":255},)"
    R"("09-29":{"holiday":false,"name":"国庆节前补班","wage":1,"after":false,"target":"国庆节","date":"2024-09-29","rest":267},)"
    R"("10-01":{"holiday":true,"name":"国庆节","wage":3,"date":"2024-10-01","rest":269},)"
    R"("10-02":{"holiday":true,"name":"国庆节","wage":3,"date":"2024-10-02","rest":270},)"
    R"("10-03":{"holiday":true,"name":"国庆节","wage":3,"date":"2024-10-03","rest":271},)"
    R"("10-04":{"holiday":true,"name":"国庆节","wage":2,"date":"2024-10-04","rest":272},)"
    R"("10-05":{"holiday":true,"name":"国庆节","wage":2,"date":"2024-10-05","rest":273},)"
    R"("10-06":{"holiday":true,"name":"国庆节","wage":2,"date":"2024-10-06","rest":274},)"
    R"("10-07":{"holiday":true,"name":"国庆节","wage":2,"date":"2024-10-07","rest":275},)"
    R"("10-12":{"holiday":false,"after":true,"wage":1,"name":"国庆节后补班","target":"国庆节","date":"2024-10-12"})"
    R"(}})";


namespace {

constexpr int64_t kMsPerSecond = 1000;
// 1970-01-01 08:00:00 read as a wall-clock value.
constexpr int64_t kStampBaseMs = 8 * 3600 * kMsPerSecond;
// DateTime's range, as the years 1 to 9999, in seconds from 1970-01-01.
constexpr int64_t kFirstSecond = -62135596800;
constexpr int64_t kLastSecond = 253402300799;

// Rounds towards minus infinity, where plain C++ division rounds towards zero: -1 by 1000 gives
// -1, not 0. With a positive divisor the remainder taken from it is never negative, which the
// rounding in GetTimeStamp depends on.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// JSON members read into record fields by name: a member that is missing or of
// another type leaves the field as it was.
void take(const nlohmann::json& o, const char* key, std::string& out) {
    auto it = o.find(key);
    if (it != o.end() && it->is_string()) out = it->get<std::string>();
}
void take(const nlohmann::json& o, const char* key, bool& out) {
    auto it = o.find(key);
    if (it != o.end() && it->is_boolean()) out = it->get<bool>();
}
// Accepts whole numbers only, so 3.0 is ignored like a text. Signed and unsigned values are
// range-checked in their own type before narrowing; a number that does not fit 32 bits leaves the
// field alone instead of wrapping.
void take(const nlohmann::json& o, const char* key, int32_t& out) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_number_integer()) return;
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        if (v <= uint64_t(INT32_MAX)) out = int32_t(v);
    } else {
        auto v = it->get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) out = int32_t(v);
    }
}

// Builds the text that calendar entries carry in "date", such as 2024-02-04. Month and day are
// padded to two digits because FindInfo compares whole strings: 2024-2-4 would match nothing.
std::string dateKey(DateTime d) {
    wallclock::Civil c = d.civil();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d", c.year, c.month, c.day);
    return buf;
}

}  // namespace

// ------------------------------------------------------------------ calendar

const SpecialDay* SpecialDayList::FindInfo(DateTime d) const {
    // The key is made once, ahead of the scan. The first entry with that date wins, and null means
    // the calendar has nothing special to say about the day. The pointer leads into specialDays,
    // so it must not be kept past a change to the list.
    const std::string key = dateKey(d);
    for (const SpecialDay& e : specialDays)
        if (e.date == key) return &e;
    return nullptr;
}

// Takes seconds as GetTimeStamp produces them and lets GetDateTime turn them into a date, so an
// extreme value is clamped rather than refused.
const SpecialDay* SpecialDayList::FindInfo(int64_t timeStamp) const {
    return FindInfo(AreaAdMgr::GetDateTime(timeStamp));
}

// Lifts the flat entry objects out of the date-keyed document and parses them again as one array,
// since the records are stored as a list. Returns nothing and fills `why` if the document is too
// long or the gathered text does not parse. A document without matching entries gives an empty
// list, not a failure.
std::optional<SpecialDayList> AreaAdMgr::ReadCalendar(std::string_view document, std::string& why) {
    // The pattern matches an entry object with its trailing comma. The outer
    // member "holiday" never matches: a comma, not a brace, comes before it.
    // libstdc++'s default matcher recurses once per character of [^}]* and
    // overflows the stack on an entry of a few kilobytes; its polynomial
    // (breadth-first) matcher does not. Documents are capped besides.
    if (document.size() > kMaxCalendarBytes) {
        why = "the calendar is " + std::to_string(document.size()) + " bytes, more than the " +
              std::to_string(kMaxCalendarBytes) + " we read";
        return std::nullopt;
    }
#if defined(__GLIBCXX__)
    static const std::regex entry(R"(\{"holiday"[^}]*\},?)", std::regex::ECMAScript | std::regex_constants::__polynomial);
#else
    static const std::regex entry(R"(\{"holiday"[^}]*\},?)");
#endif
    // Each match brings its own trailing comma, and those commas separate the array's elements.
    // The last entry in the document therefore has to come without one, as 10-12 does in
    // holidayMsg.
    std::string gathered = R"({"specialDays":[)";
    for (auto it = std::cregex_iterator(document.data(), document.data() + document.size(), entry);
         it != std::cregex_iterator(); ++it)
        gathered.append((*it)[0].first, (*it)[0].second);
    gathered += "]}";
    JsonLimits limits;
    limits.maxDepth = 4;  // {"specialDays":[{...}]}: entries hold no nested object
    JsonResult r = parseJson(gathered, limits);
    if (!r.ok()) {
        why = r.error;
        return std::nullopt;
    }
    SpecialDayList list;
    for (const nlohmann::json& o : r.value["specialDays"]) {
        if (!o.is_object()) continue;
        // A fresh record per entry, so members an entry leaves out keep their defaults instead of
        // the previous entry's values: 01-01 has no "after", for example. "target" is not read at
        // all.
        SpecialDay d;
        take(o, "holiday", d.holiday);
        take(o, "name", d.name);
        take(o, "wage", d.wage);
        take(o, "after", d.after);
        take(o, "date", d.date);
        take(o, "rest", d.rest);
        list.specialDays.push_back(std::move(d));
    }
    return list;
}

// Builds the calendar once; later calls return at the flag. A document that cannot be read still
// leaves an empty list in place, so IsWorkDay can dereference it and falls back on the weekend
// rule.
void AreaAdMgr::RequestSpecialDay() {
    if (gotSpecialDayInfo) return;
    std::string why;
    auto list = ReadCalendar(holidayMsg, why);
    // The document is part of the game: a broken one is a programmer's mistake.
    if (!list) logError("holiday calendar: " + why);
    // The list has to be set before the log line below, because IsWorkDay calls back into this
    // method while there is no list.
    specialDayList = list ? std::move(*list) : SpecialDayList{};
    gotSpecialDayInfo = true;
    ELog(std::string("工作日获取成功,今天是工作日:") + (IsWorkDay() ? "True" : "False"));
}

// ------------------------------------------------------------------ time

int32_t AreaAdMgr::GetTimeStamp(DateTime t) {
    // Seconds are counted from 08:00 on the wall clock, so 1970-01-01 08:00:01 gives 1. Ties go to
    // the even second: 1500 ms past the base splits into 1 and 500 and becomes 2, while 2500 ms
    // splits into 2 and 500 and stays 2.
    int64_t ms = t.ms - kStampBaseMs;
    int64_t s = floorDiv(ms, kMsPerSecond);
    int64_t rest = ms - s * kMsPerSecond;
    if (rest > 500 || (rest == 500 && (s & 1))) ++s;  // nearest, a half to the even neighbour
    // The largest stamp, 2147483647, is 2038-01-19 11:14:07 on the wall clock. Beyond the range
    // the result is 0, which the callers of bjNow take to mean that the time is unknown.
    if (s < INT32_MIN || s > INT32_MAX) {
        static ProcessValue<bool> told{"", false};  // logged once
        if (!told) logError("AreaAdMgr: the time stamp of " + dateKey(t) + " does not fit 32 bits; read as 0");
        told = true;
        return 0;
    }
    return int32_t(s);
}

int64_t AreaAdMgr::bjNow() { return GetTimeStamp(DateTime{wallclock::nowWallMs()}); }

DateTime AreaAdMgr::GetDateTime(int64_t s) {
    // Clamping comes first so that the multiplication by 1000 below cannot overflow, whatever
    // stamp is passed in.
    s = std::clamp(s, kFirstSecond, kLastSecond);
    return DateTime{wallclock::toWall(0) + s * kMsPerSecond};
}

// Reads a whole text as seconds; an empty text, trailing characters or a number too large for
// ticks gives nothing. Passing the tick limit does not mean being inside the calendar:
// 253402300800 is accepted here and then clamped to the last second of year 9999.
std::optional<DateTime> AreaAdMgr::GetDateTime(std::string_view text) {
    // The text is whole seconds; with seven zeros behind it, 100-nanosecond ticks
    // in a 64-bit integer, so it may hold at most 12 digits' worth of seconds.
    int64_t seconds = 0;
    std::string_view digits = text;
    // std::from_chars takes a leading minus but not a plus, so the plus is removed by hand.
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    constexpr int64_t kMaxTickSeconds = INT64_MAX / 10000000;
    if (seconds > kMaxTickSeconds || seconds < -kMaxTickSeconds) return std::nullopt;
    return GetDateTime(seconds);
}

bool AreaAdMgr::IsFreeTime(DateTime d) {
    int h = d.civil().hour;
    // Hours 7 to 19 count as working time, both included: 19:59 is not free, 20:00 is.
    return h < 7 || h > 19;
}

bool AreaAdMgr::IsWeekendIn(DateTime d) {
    int w = d.civil().weekday;
    // Weekdays count from Sunday as 0, so 6 is Saturday.
    return w == 0 || w == 6;
}

// Free means outside working hours or on a weekend. Public holidays are not consulted here; only
// IsWorkDay looks at the calendar. An unknown time counts as not free.
bool AreaAdMgr::InFreeTime() {
    int64_t now = bjNow();
    if (now == 0) return false;
    DateTime d = GetDateTime(now);
    return IsFreeTime(d) || IsWeekendIn(d);
}

bool AreaAdMgr::IsWeekend() {
    int64_t now = bjNow();
    if (now == 0) return false;
    return IsWeekendIn(GetDateTime(now));
}

// Despite the name the hour matters too: at 21:00 the answer is false on any day. An unknown time
// counts as work.
bool AreaAdMgr::IsWorkDay() {
    int64_t now = bjNow();
    if (now == 0) return true;
    if (!specialDayList) RequestSpecialDay();
    DateTime d = GetDateTime(now);
    // A calendar entry overrides the weekday. 2024-02-04 is a Sunday but a make-up work day, so
    // 10:00 gives true, where the weekend rule would give false. Dates without an entry, which
    // includes those outside 2024, use the weekend rule.
    if (const SpecialDay* e = specialDayList->FindInfo(d)) return !IsFreeTime(d) && !e->holiday;
    return !InFreeTime();
}

// ------------------------------------------------------------------ city lookup

AreaAdMgr& AreaAdMgr::Ins() { return MyHelper::Create<AreaAdMgr>("AreaAdMgr"); }

// Checks the form of a service address without contacting it, and sets `why` only on refusal. The
// scheme must be in lower case; a port or a path after the host is allowed.
bool AreaAdMgr::validServiceHost(std::string_view url, std::string& why) {
    std::string_view rest;
    if (url.starts_with("https://")) rest = url.substr(8);
    else if (url.starts_with("http://")) rest = url.substr(7);
    else {
        why = "the address starts with http:// or https://";
        return false;
    }
    if (rest.empty() || rest[0] == '/' || rest[0] == ':') {
        why = "the address names no host";
        return false;
    }
    // The bytes are read as unsigned so that those above 0x7f are not negative and mistaken for
    // control characters. '?' and '#' are refused because a path appended behind them would land
    // in the query or fragment, and '@' because it would turn the text before it into user
    // information.
    for (unsigned char ch : rest) {
        if (ch <= 0x20 || ch == 0x7f || ch == '?' || ch == '#' || ch == '@' || ch == '\\') {
            why = "the address holds a space, a control character, '?', '#', '@' or '\\'";
            return false;
        }
    }
    return true;
}

void AreaAdMgr::RequestAdress() {
    if (禁区判断) return;
    // Set before the sequence starts, so a second call during the wait sends no second request.
    // Nothing here clears it after a failure, so a failed lookup is not repeated.
    禁区判断 = true;
    startSequence(lookup());
}

Sequence AreaAdMgr::lookup() {
    std::string base = serviceHost;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The request is released with the sequence: when the object goes, so does the transfer.
    net::Response r = co_await net::http().getText(base + "/getIp");
    CityReply(r.error, r.body);
}

// Turns the reply into a record, or gives nothing with the reason in `why`. The reply must be an
// object holding an object "data"; "code" is copied but not judged.
std::optional<AddressResponseBody> AreaAdMgr::ReadAddressReply(std::string_view body, std::string& why) {
    JsonLimits limits;
    limits.maxBytes = kMaxReplyBytes;
    limits.maxDepth = 8;
    JsonResult r = parseJson(body, limits);
    if (!r.ok()) {
        why = r.error;
        return std::nullopt;
    }
    if (!r.value.is_object()) {
        why = "the reply is not a JSON object";
        return std::nullopt;
    }
    auto data = r.value.find("data");
    if (data == r.value.end() || !data->is_object()) {
        why = data == r.value.end() ? "the reply has no data" : "the reply's data is not an object";
        return std::nullopt;
    }
    // The city is what the verdict rests on, so it is held to more than the other members: one of
    // the wrong type, null included, rejects the reply, while a missing one keeps the record's
    // default.
    auto city = data->find("city");
    if (city != data->end() && !city->is_string()) {
        why = "the reply's data.city is not a text";
        return std::nullopt;
    }
    AddressResponseBody reply;
    take(r.value, "code", reply.code);
    take(*data, "country", reply.data.country);
    take(*data, "province", reply.data.province);
    take(*data, "city", reply.data.city);
    take(*data, "ip", reply.data.ip);
    take(*data, "server_time", reply.data.server_time);
    return reply;
}

// Ends the lookup. A transport error or an unreadable reply is logged and returns before the flag
// is touched; only a readable reply decides it.
void AreaAdMgr::CityReply(const std::string& error, std::string_view body) {
    if (!error.empty()) {
        logError("Failed to get city address: " + oneLine(error));
        return;
    }
    std::string why;
    auto reply = ReadAddressReply(body, why);
    if (!reply) {
        // The flag stays false, as when the lookup never answers.
        logError("IP location reply not read: " + oneLine(why));
        return;
    }
    logLine(oneLine(reply->data.city));
    // Reset first, so the verdict comes from this reply alone. A city must equal a list entry
    // exactly, with no trimming or partial match.
    是禁区 = false;
    for (const char* c : kRestrictedCities)
        if (reply->data.city == c) 是禁区 = true;
}

}  // namespace mecha
