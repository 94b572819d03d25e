/*
 * Tells the present instant from one of two sources, the system clock or a fixed instant moved on
 * by the engine's real time, and takes the zone offset likewise from a constant or from
 * localtime_r. Both choices sit in one file-wide state and are made independently, so a fixed
 * clock can run with the machine's own zone. Calendar conversion works on plain millisecond counts
 * and leaves that state alone. Parsing goes from text to Civil to a count and then subtracts an
 * offset; formatting adds the offset first and then splits into fields.
 */
#include "platform/clock/WallClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/scene/Engine.h"
#include "platform/scene/ProcessState.h"

namespace mecha::wallclock {
namespace {

// The defaults mean system clock and machine zone, so assigning {} is the whole reset.
struct State {
    bool fixed = false;
    int64_t fixedAt = 0;     // unix ms at the moment set() was called
    double anchor = 0;       // the engine's real time then
    bool zoneFixed = false;
    int zoneOffset = 0;
};
State g_state;

// The bool only gives the lambda a reason to run at static initialization, which registers the
// reset.
const bool g_clockReset = [] {
    processstate::onReset([] { g_state = {}; });
    return true;
}();

double engineSeconds() { return Engine::exists() ? Engine::current().realTime() : 0.0; }

// Plain division truncates toward zero; this takes one off when there is a remainder and the signs
// differ. So -1 ms falls in second -1, where -1 / 1000 would give 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int64_t nowUnixMs() {
    if (g_state.fixed) {
        // An engine made after set() (or a new one) starts its real time at 0: it
        // never runs the clock backwards.
        double ran = engineSeconds() - g_state.anchor;
        if (ran < 0) ran = 0;
        // Rounded, not cut: 59.9999999 s of summed frame times counts as 60000 ms, not 59999.
        return g_state.fixedAt + std::llround(ran * 1000.0);
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int zoneOffsetSeconds(int64_t unixMs) {
    if (g_state.zoneFixed) return g_state.zoneOffset;
    std::time_t t = std::time_t(floorDiv(unixMs, 1000));
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return int(tm.tm_gmtoff);
}

int64_t toWall(int64_t unixMs) { return unixMs + int64_t(zoneOffsetSeconds(unixMs)) * 1000; }

Civil civil(int64_t ms) {
    using namespace std::chrono;
    // Flooring keeps the rest within 0 to 86399999 before 1970 too: -1 ms is day -1 with rest
    // 86399999, which reads 1969-12-31 23:59:59.999.
    int64_t days = floorDiv(ms, 86400000);
    int64_t rest = ms - days * 86400000;
    sys_days d{std::chrono::days(days)};
    year_month_day ymd{d};
    Civil c;
    c.year = int(ymd.year());
    c.month = int(unsigned(ymd.month()));
    c.day = int(unsigned(ymd.day()));
    c.weekday = int(weekday{d}.c_encoding());
    c.hour = int(rest / 3600000);
    c.minute = int(rest / 60000 % 60);
    c.second = int(rest / 1000 % 60);
    c.millisecond = int(rest % 1000);
    return c;
}

int64_t fromCivil(const Civil& c) {
    using namespace std::chrono;
    sys_days d{year{c.year} / month{unsigned(c.month)} / day{unsigned(c.day)}};
    int64_t days = d.time_since_epoch().count();
    // The time fields are added as they stand, with no range check: hour 24 lands on the next
    // day's midnight.
    return days * 86400000 + int64_t(c.hour) * 3600000 + int64_t(c.minute) * 60000 + int64_t(c.second) * 1000 +
           c.millisecond;
}

void set(int64_t unixMs) {
    g_state.fixed = true;
    g_state.fixedAt = unixMs;
    // With no engine yet this is 0, so an engine made later counts from its own start.
    g_state.anchor = engineSeconds();
}

void setZone(int offsetSeconds) {
    g_state.zoneFixed = true;
    g_state.zoneOffset = offsetSeconds;
}

void useSystem() { g_state = {}; }

bool isSet() { return g_state.fixed; }

namespace {

// Reads exactly `n` digits at `i`.
bool digits(std::string_view s, size_t& i, int n, int& out) {
    if (i + n > s.size()) return false;
    out = 0;
    for (int k = 0; k < n; ++k) {
        char ch = s[i + k];
        if (ch < '0' || ch > '9') return false;
        out = out * 10 + (ch - '0');
    }
    // The position moves only on success; out may already hold part of a number when a digit
    // fails.
    i += n;
    return true;
}

std::optional<int> zoneAt(std::string_view z, std::string& error) {
    // Bare names are settled before the prefix is cut off, since an empty rest is an error below.
    // "UTC+8" goes on as "+8".
    if (z == "Z" || z == "UTC" || z == "GMT") return 0;
    if (z.starts_with("UTC") || z.starts_with("GMT")) z.remove_prefix(3);
    if (z.empty() || (z[0] != '+' && z[0] != '-')) {
        error = "a zone is Z, UTC or an offset such as +08:00";
        return std::nullopt;
    }
    int sign = z[0] == '-' ? -1 : 1;
    size_t i = 1;
    int h = 0, m = 0;
    // +8, +08, +08:00, +0800
    size_t hourDigits = 0;
    // Stops at two digits, so "+0800" leaves "00" for the minutes and "+8" leaves nothing.
    while (i + hourDigits < z.size() && hourDigits < 2 && z[i + hourDigits] >= '0' && z[i + hourDigits] <= '9')
        ++hourDigits;
    if (hourDigits == 0 || !digits(z, i, int(hourDigits), h)) {
        error = "the zone's hours are missing";
        return std::nullopt;
    }
    if (i < z.size()) {
        if (z[i] == ':') ++i;
        if (!digits(z, i, 2, m) || i != z.size()) {
            error = "the zone's minutes are two digits";
            return std::nullopt;
        }
    }
    // The last test catches what the first lets by: 18:00 passes, 18:30 does not.
    if (h > 18 || m > 59 || h * 60 + m > 18 * 60) {
        error = "a zone lies within 18 hours of UTC";
        return std::nullopt;
    }
    // The sign covers the minutes too: -05:30 is -(18000 + 1800) = -19800.
    return sign * (h * 3600 + m * 60);
}

}  // namespace

std::optional<int> parseZone(std::string_view text, std::string& error) {
    auto z = zoneAt(text, error);
    if (!z) error = "zone \"" + std::string(text) + "\": " + error;
    return z;
}

std::optional<ParsedTime> parseTime(std::string_view s, std::string& error) {
    auto fail = [&](const char* why) -> std::optional<ParsedTime> {
        error = "time \"" + std::string(s) + "\": " + why + " (as 2024-10-01T09:30:00+08:00)";
        return std::nullopt;
    };
    Civil c;
    size_t i = 0;
    // Each length check must come before the s[i++] that reads and steps over a separator.
    if (!digits(s, i, 4, c.year) || i >= s.size() || s[i++] != '-' || !digits(s, i, 2, c.month) ||
        i >= s.size() || s[i++] != '-' || !digits(s, i, 2, c.day))
        return fail("the date is YYYY-MM-DD");
    using namespace std::chrono;
    // Checked here because fromCivil() does not refuse a date such as 2023-02-29.
    if (!year_month_day{year{c.year} / month{unsigned(c.month)} / day{unsigned(c.day)}}.ok())
        return fail("no such date");
    // A date alone is midnight, from Civil's zero defaults.
    if (i < s.size()) {
        if (s[i] != 'T' && s[i] != ' ') return fail("the time follows a T");
        ++i;
        if (!digits(s, i, 2, c.hour) || i >= s.size() || s[i++] != ':' || !digits(s, i, 2, c.minute))
            return fail("the time is HH:MM[:SS]");
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!digits(s, i, 2, c.second)) return fail("the seconds are two digits");
            if (i < s.size() && s[i] == '.') {
                ++i;
                if (!digits(s, i, 3, c.millisecond)) return fail("the milliseconds are three digits");
            }
        }
        if (c.hour > 23 || c.minute > 59 || c.second > 59) return fail("no such time of day");
    }
    ParsedTime p;
    int64_t wall = fromCivil(c);
    if (i < s.size()) {
        std::string why;
        auto z = zoneAt(s.substr(i), why);
        if (!z) return fail(why.c_str());
        p.zoneOffset = *z;
        p.unixMs = wall - int64_t(*z) * 1000;
    } else {
        // Read on the device's clock: the offset that holds at that wall time
        // (looked up at the instant the wall time would be in UTC, then refined).
        int64_t guess = wall - int64_t(zoneOffsetSeconds(wall)) * 1000;
        // If clocks go from -5 h to -4 h at 07:00 UTC, wall time 03:30 that day first gets -5 h, a
        // guess of 08:30 UTC; -4 h holds there, so the result is 07:30 UTC.
        p.unixMs = wall - int64_t(zoneOffsetSeconds(guess)) * 1000;
    }
    return p;
}

std::string formatNow() {
    int64_t unix = nowUnixMs();
    int off = zoneOffsetSeconds(unix);
    // Uses the offset already looked up, so the fields and the printed zone agree.
    Civil c = civil(unix + int64_t(off) * 1000);
    char buf[64];
    int a = off < 0 ? -off : off;
    // The sign is printed apart from the size: -19800 gives '-', 19800 / 3600 = 5 and 330 % 60 =
    // 30, so -05:30.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second, off < 0 ? '-' : '+', a / 3600, a / 60 % 60);
    return buf;
}

}  // namespace mecha::wallclock
