#pragma once
// The wall clock: the device's present date and time and its time zone, the
// one place the game reads them (sign-in days, stamina refills, the publisher's
// Beijing-time rules). Game time and timed sequences are the engine's clock
// (Engine.h); this one is the calendar on the phone.
//
// Contract
// - Main thread only; nothing here locks.
// - An instant is milliseconds since 1970-01-01 00:00:00 UTC (Unix time, no
//   leap seconds). A wall-clock value is the same count read on the device's
//   calendar, with no zone attached: what the phone's clock face shows.
// - By default the instant is the machine's system clock and the zone is the
//   machine's own (TZ / /etc/localtime, daylight saving included).
// - set(instant) fixes the clock: from then on it reads that instant plus the
//   real seconds the engine has run since (Engine::realTime, which under the
//   test harness advances by exactly one frame time per frame). So a scenario
//   that sets 19:59:00 and waits 60 s reads 20:00:00, every run, on any machine.
//   setZone(offset) fixes the zone to a constant offset east of UTC.
//   useSystem() puts both back; a process-state reset (test harness) does too.
// - Ranges: wall-clock values are meaningful for years 1 to 9999; civil() and
//   fromCivil() are plain proleptic-Gregorian arithmetic and never fail.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mecha::wallclock {

// A date and time of day on the calendar.
struct Civil {
    int year = 1970, month = 1, day = 1;       // month 1-12, day 1-31
    int hour = 0, minute = 0, second = 0;       // 0-23, 0-59, 0-59
    int millisecond = 0;                        // 0-999
    int weekday = 4;                            // 0 = Sunday ... 6 = Saturday (civil() fills it)
};

// The present instant, milliseconds since the Unix epoch.
int64_t nowUnixMs();
// The device zone's offset east of UTC, in seconds, at the instant `unixMs`.
int zoneOffsetSeconds(int64_t unixMs);
// The device's wall clock at `unixMs`, in milliseconds (unix ms + offset).
int64_t toWall(int64_t unixMs);
inline int64_t nowWallMs() { return toWall(nowUnixMs()); }

// Calendar arithmetic on wall-clock (or any zone-free) millisecond counts.
Civil civil(int64_t ms);
int64_t fromCivil(const Civil& c);  // weekday is ignored

// Fixes the clock at `unixMs` (see the contract: it runs on with the engine).
void set(int64_t unixMs);
// Fixes the device zone at a constant offset, seconds east of UTC [-18 h, +18 h].
void setZone(int offsetSeconds);
void useSystem();
bool isSet();

// "2024-10-01T09:30:00+08:00", "2024-10-01T01:30:00Z", "2024-10-01 09:30",
// "2024-10-01T09:30:00.250-05:00". Seconds and milliseconds are optional. With
// no zone the text is read on the device's clock and `zone` stays empty.
struct ParsedTime {
    int64_t unixMs = 0;
    std::optional<int> zoneOffset;  // seconds east of UTC, when the text gave one
};
std::optional<ParsedTime> parseTime(std::string_view text, std::string& error);
// "+08:00", "-0530", "+8", "UTC", "UTC+8", "Z": seconds east of UTC.
std::optional<int> parseZone(std::string_view text, std::string& error);
// "2024-10-01T09:30:00+08:00" for the device's present clock (logs, scripts).
std::string formatNow();

}  // namespace mecha::wallclock
