#include "platform/log/Log.h"

#include <cstdio>

namespace mecha {
namespace {
// A run that logs without end (a feed failing every frame) must not grow memory
// without end: keep the newest lines only.
constexpr size_t kMaxCaptured = 10000;
std::vector<LogEntry> g_lines;
bool g_echo = true;

void add(LogLevel level, std::string_view text) {
    if (g_echo) {
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
    }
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
