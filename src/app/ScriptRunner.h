#pragma once
// QA scenario scripts on the test harness: one command a line, '#' starts a
// comment. Commands are listed in docs/scenario-scripts.md. Every failed
// expectation prints its line number, what was expected and what was found; the
// last line printed is "N passed, N failed".
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "app/Harness.h"

namespace mecha {

class ScriptRunner {
public:
    // args: the words after the command. A word in double quotes may hold
    // spaces (\" and \\ inside stand for " and \). With restIsText the last
    // one is the rest of the line (quotes around it are removed).
    using Command = std::function<void(ScriptRunner&, const std::vector<std::string>& args)>;

    ScriptRunner(Harness& harness, std::ostream& out);

    // minArgs..maxArgs words; restIsText makes the last one take the rest of the line.
    void addCommand(const std::string& name, int minArgs, int maxArgs, bool restIsText, Command fn);

    // Exit status: 0 when every expectation passed, 1 when one failed or none
    // ran (a script that checks nothing proves nothing), 2 for a malformed
    // script (nothing runs then) or a path that is not a script file.
    int runText(const std::string& text);
    // Reads the script without running it: false, with the malformed lines
    // printed, when runText would refuse it.
    bool check(const std::string& text);
    int runFile(const std::string& path);
    // Scripts are a few hundred lines; anything past this is not one.
    static constexpr size_t kMaxScriptBytes = size_t(1) << 20;

    // For commands: record an expectation.
    void expect(bool ok, const std::string& expected, const std::string& found);
    // For commands that reach into the world themselves rather than through
    // the input queue (a tap by path, a stored value, a field): done through
    // here so a recording of the run can do them again. False when it did
    // nothing (no such object, nothing pressable), with `error` when given.
    bool act(const std::vector<std::string>& action, std::string* error = nullptr);
    // An action done on a harness: "load SCENE", "tap PATH", "set-pref KEY i|s
    // VALUE", "native-callback OBJECT METHOD TEXT", "kill PATH", "place PATH
    // AT", "set-field PATH Component.field JSON", "set-clock UNIX_MS [ZONE_S]".
    static bool perform(Harness& harness, const std::vector<std::string>& action, std::string* error = nullptr);
    // Sees each action before it is done (a recording of the run).
    void setActionTap(std::function<void(const std::vector<std::string>&)> tap) { actionTap_ = std::move(tap); }
    // Called at the first failed expectation, after its line is printed.
    void setFirstFailure(std::function<void()> onFailure) { firstFailure_ = std::move(onFailure); }
    Harness& harness() { return harness_; }
    // Whether argument i of the running command was written in quotes ("12" is a text, 12 a number).
    bool quoted(size_t i) const { return i < quoted_.size() && quoted_[i]; }
    // Log lines containing `text` logged since this runner was made: a script
    // reads its own run's log, not what earlier runs in the process wrote.
    int logLines(std::string_view text) const;
    int passed() const { return passed_; }
    int failed() const { return failed_; }

private:
    struct CommandShape {
        int minArgs, maxArgs;
        bool restIsText;
        Command fn;
    };
    struct Line {
        int number;
        std::string command;
        std::vector<std::string> args;
        std::vector<bool> quoted;
    };
    bool parse(const std::string& text, std::vector<Line>& lines);
    void addBuiltins();
    void addInputCommands();  // ScriptCommands.cpp: hold, drag
    void addWorldCommands();  // ScriptCommands.cpp: expectations on fields, statics, objects, logs, sound

    Harness& harness_;
    std::ostream& out_;
    std::function<void(const std::vector<std::string>&)> actionTap_;
    std::function<void()> firstFailure_;
    std::map<std::string, CommandShape> commands_;
    size_t logStart_ = 0;
    int line_ = 0;
    std::vector<bool> quoted_;
    int passed_ = 0, failed_ = 0;
};

}  // namespace mecha
