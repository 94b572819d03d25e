#include "platform/log/Log.h"

#include <cstdio>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace mecha {
namespace {
// A run that logs without end (a feed failing every frame) must not grow memory
// without end: keep the newest lines only.
constexpr size_t kMaxCaptured = 10000;
std::vector<LogEntry> g_lines;
bool g_echo = true;

#ifdef __ANDROID__
// An app's stderr goes nowhere: the lines go to logcat under this tag
// (android/README.md filters on it).
constexpr char kAndroidTag[] = "MechaCity";
#endif

void echo(LogLevel level, std::string_view text) {
#ifdef __ANDROID__
    const std::string line(text);
    __android_log_write(level == LogLevel::Error ? ANDROID_LOG_ERROR : ANDROID_LOG_INFO, kAndroidTag, line.c_str());
#else
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(text.size()),
                 text.data());
#endif
}

void add(LogLevel level, std::string_view text) {
    if (g_echo) echo(level, text);
    if (g_lines.size() >= kMaxCaptured) g_lines.erase(g_lines.begin(), g_lines.begin() + kMaxCaptured / 2);
    g_lines.push_back({level, std::string(text)});
}
}  // namespace

void logLine(std::string_view text) { add(LogLevel::Info, text); }
void logError(std::string_view text) { add(LogLevel::Error, text); }

namespace logcapture {
const std::vector<LogEntry>& lines() { return g_lines; }
bool contains(std::string_view fragment) {
    for (const auto& l : g_lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}
void clear() { g_lines.clear(); }
void setEcho(bool echo) { g_echo = echo; }
}  // namespace logcapture

}  // namespace mecha
