#pragma once
// Debug log: plain lines and error lines. Every line goes to stderr and to an
// in-memory capture that tests and the scenario runner read back.
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace mecha {

enum class LogLevel { Info, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

void logLine(std::string_view text);
void logError(std::string_view text);

namespace logcapture {
// Every line logged since the last clear(), oldest first.
const std::vector<LogEntry>& lines();
bool contains(std::string_view fragment);
void clear();
// Stop echoing to stderr (tests that expect many errors keep their output readable).
void setEcho(bool echo);
}  // namespace logcapture

}  // namespace mecha
