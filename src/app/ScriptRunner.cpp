/*
 * Runs a scenario script against the harness in two passes. First, parse turns the text into
 * lines, each checked against the command table for its name and word count, and runText starts
 * the first command only if no line was refused. The commands then run in script order, with line_
 * and quoted_ set for each, so that expect can print the line and a command can ask how a word was
 * written. Tests go through expect, whose two counters decide the exit status; actions on the
 * world go through act. A command must be in the table before a script using it is parsed.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/character/CharacterBase.h"
#include "platform/input/Input.h"
#include "platform/scene/RegularFile.h"
#include "platform/log/Log.h"
#include "platform/native/NativeHost.h"
#include "platform/prefs/Prefs.h"
#include "platform/clock/WallClock.h"
#include "platform/ui/Widgets.h"

namespace mecha {
namespace {

// Dropping \r as well lets a script with CRLF line ends parse like one with bare newlines, since
// getline leaves the \r on. Text that is all blanks gives an empty string.
std::string trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// Accepts the whole string or nothing: 12x stops at the x and fails the end test, while an empty
// string, +5 and a number too large for int fail in from_chars. out may be written even when the
// result is false (12x leaves 12 in it), so it counts only after true.
bool parseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Unquotes a word that starts with '"' at s[at]; the word ends after the closing quote.
bool unquote(std::string_view s, size_t& at, std::string& out) {
    out.clear();
    for (size_t i = at + 1; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
            out += s[++i];
        } else if (s[i] == '"') {
            at = i + 1;
            return true;
        } else {
            out += s[i];
        }
    }
    // at keeps its old value here, while out holds whatever was read so far.
    return false;
}

// Words of a command line; with lastTakesRest > 0, word number lastTakesRest is
// the rest of the line.
bool splitArgs(std::string rest, int lastTakesRest, std::vector<std::string>& args, std::vector<bool>& quoted,
               std::string& error) {
    while (!rest.empty()) {
        // Reached when the next word is the last one allowed. For a maximum of 2, the line Title
        // Hello  big world gives Title and then Hello  big world, inner spaces kept. With a
        // maximum of 1 the very first word lands here.
        if (lastTakesRest > 0 && int(args.size()) == lastTakesRest - 1) {
            std::string word;
            size_t end = 0;
            // The quotes come off only when they enclose all that is left. "a" b fails the end ==
            // rest.size() test, so it is kept as written, quote marks included, and counts as
            // unquoted.
            bool isQuoted = rest.front() == '"' && unquote(rest, end, word) && end == rest.size();
            args.push_back(isQuoted ? word : rest);
            quoted.push_back(isQuoted);
            return true;
        }
        std::string word;
        size_t end;
        if (rest.front() == '"') {
            end = 0;
            if (!unquote(rest, end, word)) {
                error = "a quote that does not end: " + rest;
                return false;
            }
            // Without this test "ab"cd would pass as two words although no blank separates them.
            if (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') {
                error = "a quoted word runs into the next one: " + rest;
                return false;
            }
            quoted.push_back(true);
        } else {
            // A quote mark inside an unquoted word has no special meaning, so a"b c" splits into
            // a"b and c". When no blank is left, end is npos, which substr takes as everything and
            // the test below as the end of the line.
            end = rest.find_first_of(" \t");
            word = rest.substr(0, end);
            quoted.push_back(false);
        }
        args.push_back(std::move(word));
        rest = end >= rest.size() ? "" : trim(rest.substr(end));
    }
    return true;
}

// stod throws both for text that is no number and for one out of range; either becomes false here.
// Comparing used with the length refuses 2s, and out >= 0 refuses negatives and NaN. inf passes,
// so a caller that needs a finite value tests for it, as wait does.
bool parseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && out >= 0;
    } catch (...) {
        return false;
    }
}

}  // namespace

ScriptRunner::ScriptRunner(Harness& harness, std::ostream& out)
    : harness_(harness), out_(out), logStart_(logcapture::lines().size()) {
    addBuiltins();
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int ScriptRunner::logLines(std::string_view text) const {
    const auto& lines = logcapture::lines();
    int n = 0;
    // A clear() since the start (tests do it) leaves fewer lines: count them all.
    for (size_t i = lines.size() < logStart_ ? 0 : logStart_; i < lines.size(); ++i)
        n += lines[i].text.find(text) != std::string::npos;
    return n;
}

// A name already in the table has its command replaced. A negative maxArgs means no upper limit,
// as parse tests the maximum only when it is zero or more.
void ScriptRunner::addCommand(const std::string& name, int minArgs, int maxArgs, bool restIsText, Command fn) {
    commands_[name] = {minArgs, maxArgs, restIsText, std::move(fn)};
}

// The counters are not reset between scripts: a second runText on the same runner adds to the
// first one's totals, and its exit status reflects both.
void ScriptRunner::expect(bool ok, const std::string& expected, const std::string& found) {
    if (ok) {
        ++passed_;
        return;
    }
    ++failed_;
    out_ << "line " << line_ << ": expected " << expected << ", found " << found << "\n";
    if (failed_ == 1 && firstFailure_) firstFailure_();
}

// The tap runs even for an action that perform then turns down, so a recording may hold actions
// that did nothing.
bool ScriptRunner::act(const std::vector<std::string>& action, std::string* error) {
    if (actionTap_) actionTap_(action);
    return perform(harness_, action, error);
}

// A refused line does not end the loop: its error is printed, ok is cleared and reading goes on,
// so one pass reports every malformed line. After false, lines holds just the accepted ones and is
// not meant to be run.
bool ScriptRunner::parse(const std::string& text, std::vector<Line>& lines) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    bool ok = true;
    while (std::getline(in, raw)) {
        ++number;
        std::string s = trim(raw);
        // Skipped lines have been counted already, which keeps the printed numbers equal to the
        // positions in the text. A # further along a line is part of a word, not a comment.
        if (s.empty() || s[0] == '#') continue;
        size_t sp = s.find_first_of(" \t");
        Line line{number, s.substr(0, sp), {}, {}};
        std::string rest = sp == std::string::npos ? "" : trim(s.substr(sp));
        auto it = commands_.find(line.command);
        if (it == commands_.end()) {
            out_ << "line " << number << ": unknown command \"" << line.command << "\"\n";
            ok = false;
            continue;
        }
        const CommandShape& shape = it->second;
        std::string error;
        // -1 turns the rest-of-line rule off, so surplus words show up as a count error below.
        if (!splitArgs(rest, shape.restIsText ? shape.maxArgs : -1, line.args, line.quoted, error)) {
            out_ << "line " << number << ": " << error << "\n";
            ok = false;
            continue;
        }
        int n = int(line.args.size());
        if (n < shape.minArgs || (shape.maxArgs >= 0 && n > shape.maxArgs)) {
            out_ << "line " << number << ": " << line.command << " takes ";
            if (shape.minArgs == shape.maxArgs) out_ << shape.minArgs;
            else out_ << shape.minArgs << " to " << shape.maxArgs;
            out_ << " argument(s), found " << n << "\n";
            ok = false;
            continue;
        }
        lines.push_back(std::move(line));
    }
    return ok;
}

int ScriptRunner::runText(const std::string& text) {
    std::vector<Line> lines;
    if (!parse(text, lines)) {
        out_ << "0 passed, 0 failed\n";
        return 2;
    }
    for (auto& l : lines) {
        line_ = l.number;
        quoted_ = l.quoted;
        // A command finds a bad value only when it runs, so by then the earlier lines have taken
        // effect. The script stops there with the counts so far. Exceptions of other types pass
        // through to the caller.
        try {
            commands_[l.command].fn(*this, l.args);
        } catch (const std::invalid_argument& e) {
            out_ << "line " << l.number << ": " << e.what() << "\n";
            out_ << passed_ << " passed, " << failed_ << " failed\n";
            return 2;
        }
        // Tested after every command, not just load, since any command that acts or runs frames
        // may leave a fatal error behind. The failure is booked against the command just run and
        // the rest of the script is skipped.
        if (!harness_.engine().fatalError().empty()) {
            expect(false, "the scene to load", harness_.engine().fatalError());
            break;
        }
    }
    if (passed_ + failed_ == 0) out_ << "the script checked nothing: it has no expectation\n";
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    // 3 passed and 0 failed gives 0; 3 and 1 gives 1; 0 and 0 gives 1. A fatal scene error was
    // counted as a failure, so it gives 1 and not 2.
    return failed_ > 0 || passed_ == 0 ? 1 : 0;
}

bool ScriptRunner::check(const std::string& text) {
    std::vector<Line> lines;
    return parse(text, lines);
}

int ScriptRunner::runFile(const std::string& path) {
    // A folder would read as an empty script; a FIFO or a device would block
    // or never end.
    std::string text, why;
    if (!readRegularFile(path, kMaxScriptBytes, text, why, "a script")) {
        out_ << why << "\n";
        return 2;
    }
    return runText(text);
}

void ScriptRunner::addBuiltins() {
    addInputCommands();
    addWorldCommands();
    using Args = const std::vector<std::string>&;
    // Ends the command by throwing the type that runText turns into status 2. Commands capture it
    // by value because they stay in the table after this local is gone.
    auto bad = [](const std::string& msg) { throw std::invalid_argument(msg); };

    addCommand("load", 1, 1, false, [](ScriptRunner& r, Args a) {
        r.expect(r.act({"load", a[0]}), "scene " + a[0] + " to load", r.harness().engine().fatalError().empty()
                                                                             ? "it missing from the build"
                                                                             : r.harness().engine().fatalError());
    });
    addCommand("wait", 1, 1, false, [bad](ScriptRunner& r, Args a) {
        double s;
        // The wait becomes a count of frames: "inf" or a span no frame count
        // holds would overflow it and run a single frame instead.
        if (!parseDouble(a[0], s) || !(s / Harness::kFrameTime < double(INT_MAX)))
            bad("wait takes seconds, found \"" + a[0] + "\"");
        r.harness().realSeconds(s);
    });
    addCommand("frames", 1, 1, false, [bad](ScriptRunner& r, Args a) {
        int n;
        if (!parseInt(a[0], n) || n < 0) bad("frames takes a count, found \"" + a[0] + "\"");
        r.harness().frames(n);
    });
    addCommand("tap", 1, 1, false, [](ScriptRunner& r, Args a) {
        // Looked up before the tap, so the failure message tells what was there before anything
        // was pressed.
        bool found = r.harness().find(a[0]) != nullptr;
        bool ok = r.act({"tap", a[0]});
        r.expect(ok, "a tap on " + a[0] + " to press a button", found ? "nothing pressable" : "no such object");
        r.harness().frames(1);
    });
    addCommand("key", 1, 1, false, [](ScriptRunner& r, Args a) {
        // Pressed and released within the next frame, so it reads as "went down this frame" there.
        Key k;
        bool ok = keyFromName(a[0], k);
        if (ok) {
            input().push(InputEvent::keyDown(k));
            input().push(InputEvent::keyUp(k));
        }
        r.expect(ok, "key " + a[0] + " to be pressed", "an unknown key");
        r.harness().frames(1);
    });
    addCommand("expect-scene", 1, 1, false, [](ScriptRunner& r, Args a) {
        const std::string& now = r.harness().engine().sceneName();
        r.expect(now == a[0], "scene " + a[0], "scene " + now);
    });
    addCommand("expect-active", 2, 2, false, [bad](ScriptRunner& r, Args a) {
        if (a[1] != "true" && a[1] != "false") bad("expect-active takes true or false, found \"" + a[1] + "\"");
        SceneObject* o = r.harness().find(a[0]);
        bool want = a[1] == "true";
        // A missing object fails the expectation whichever state was asked for; it does not pass
        // as inactive.
        std::string found = !o ? "no such object" : o->activeInHierarchy() ? "active" : "inactive";
        r.expect(o && o->activeInHierarchy() == want, a[0] + (want ? " active" : " inactive"), found);
    });
    addCommand("expect-text", 1, 2, true, [](ScriptRunner& r, Args a) {
        // Leaving the text out asks for an empty label. Quotes are needed only for blanks at
        // either end, which trimming would remove.
        std::string want = a.size() > 1 ? a[1] : "";
        const std::string expected = "text \"" + want + "\" on " + a[0];
        SceneObject* o = r.harness().find(a[0]);
        const ui::Text* t = o ? o->get<ui::Text>() : nullptr;
        if (!t) return r.expect(false, expected, o ? "an object with no label" : "no such object");
        r.expect(t->text == want, expected, "\"" + t->text + "\"");
    });
    // A value that reads as an integer is stored as one unless it is quoted.
    addCommand("set-pref", 1, 2, true, [](ScriptRunner& r, Args a) {
        int v;
        std::string value = a.size() > 1 ? a[1] : "";
        // For a key Coins, the word 12 is stored as "i" and "12" in quotes as "s". A number that
        // does not fit an int, such as 99999999999, fails parseInt and is stored as text, and a
        // missing value is stored as empty text.
        r.act({"set-pref", a[0], !r.quoted(1) && parseInt(value, v) ? "i" : "s", value});
    });
    // An integer matches only a stored integer and a text only a stored text.
    addCommand("expect-pref", 1, 2, true, [](ScriptRunner& r, Args a) {
        const Prefs::Kind kind = prefs().kindOf(a[0]);
        auto found = [&] {
            switch (kind) {
                case Prefs::Kind::None: return std::string("no value");
                case Prefs::Kind::Int: return "the integer " + std::to_string(prefs().getInt(a[0]));
                case Prefs::Kind::Text: return "the text \"" + prefs().getString(a[0]) + "\"";
            }
            return std::string();
        };
        // No value at all means the key must be absent, whereas a quoted empty value asks for a
        // stored empty text.
        if (a.size() == 1) return r.expect(kind == Prefs::Kind::None, a[0] + " absent", found());
        int v;
        // The same test as in set-pref, so a word written the same way in both commands is taken
        // as the same kind.
        if (!r.quoted(1) && parseInt(a[1], v)) {
            r.expect(kind == Prefs::Kind::Int && prefs().getInt(a[0]) == v, a[0] + " = the integer " + a[1], found());
        } else {
            r.expect(kind == Prefs::Kind::Text && prefs().getString(a[0]) == a[1], a[0] + " = the text \"" + a[1] + "\"",
                     found());
        }
    });
    // Native calls are consumed as they are matched, so two taps expect two calls.
    // NAME alone matches any arguments; NAME () only a call without arguments.
    addCommand("expect-native-call", 1, 4, false, [bad](ScriptRunner& r, Args a) {
        auto& calls = r.harness().native().calls;
        // A quoted "()" is not this form; being a single text after the name, it is refused below.
        const bool bare = a.size() == 2 && a[1] == "()" && !r.quoted(1);
        if (!bare && a.size() != 1 && a.size() != 4)
            bad("expect-native-call takes NAME, NAME () or NAME and three texts, found " + std::to_string(a.size() - 1) +
                " after the name");
        std::vector<std::string> want = bare ? std::vector<std::string>{} : std::vector<std::string>(a.begin() + 1, a.end());
        std::string shown = a[0];
        if (bare) shown += " with no arguments";
        for (auto& w : want) shown += " \"" + w + "\"";
        // The oldest match goes first. With calls Show, Hide, Show, two expectations of Show pass
        // and leave Hide; a third fails and reports Hide. The return right after the erase
        // matters, as the indexes have shifted.
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].method == a[0] && (bare ? calls[i].args.empty() : want.empty() || calls[i].args == want)) {
                calls.erase(calls.begin() + i);
                r.expect(true, "", "");
                return;
            }
        }
        std::string seen;
        for (size_t i = 0; i < calls.size(); ++i) seen += (seen.empty() ? "" : ", ") + calls[i].method;
        r.expect(false, "native call " + shown, seen.empty() ? "no native calls" : "native calls " + seen);
    });
    // Sees only the calls that expect-native-call has not already consumed, so the order of the
    // two commands in a script matters.
    addCommand("expect-no-native-call", 1, 1, false, [](ScriptRunner& r, Args a) {
        int n = 0;
        for (auto& c : r.harness().native().calls) n += c.method == a[0];
        r.expect(n == 0, "no native call " + a[0], std::to_string(n) + " of them");
    });
    // Records no expectation of its own; a script has to test the effect afterwards.
    addCommand("native-callback", 2, 3, true, [](ScriptRunner& r, Args a) {
        r.act({"native-callback", a[0], a[1], a.size() > 2 ? a[2] : ""});
        r.harness().frames(1);
    });
    // Log lines are not consumed by a match, so the same line can satisfy several expectations.
    addCommand("expect-log", 1, 1, true, [](ScriptRunner& r, Args a) {
        r.expect(r.logLines(a[0]) > 0, "a log line containing \"" + a[0] + "\"", "none");
    });
    // QA shortcuts through a level: a character's death, the hero carried to a prop.
    addCommand("kill", 1, 1, false, [](ScriptRunner& r, Args a) {
        SceneObject* o = r.harness().find(a[0]);
        auto* character = o ? o->get<CharacterBase>() : nullptr;
        // Recorded before the act, because the character would be dead after it.
        r.expect(character && !character->dead(), "a living character on " + a[0],
                 !o ? "no such object" : character ? "a dead one" : "none");
        if (character) r.act({"kill", a[0]});
        r.harness().frames(1);
    });
    addCommand("place", 2, 2, false, [](ScriptRunner& r, Args a) {
        SceneObject* o = r.harness().find(a[0]);
        SceneObject* at = r.harness().find(a[1]);
        r.expect(o && at, a[0] + " and " + a[1], !o ? "no " + a[0] : "no " + a[1]);
        if (o && at) r.act({"place", a[0], a[1]});
        r.harness().frames(1);
    });
    // A picture of the frame drawn last (the run needs --render and a display).
    addCommand("screenshot", 1, 1, false, [](ScriptRunner& r, Args a) {
        std::string error;
        bool ok = r.harness().screenshot(a[0], error);
        r.expect(ok, "a screenshot in " + a[0], error);
    });
    // The process ends as a fault in the game would end it (SIGSEGV): for
    // trying what a crash leaves behind (the replay beside the log).
    addCommand("crash", 0, 0, false, [](ScriptRunner&, Args) {
        // Death by a signal skips the flushing that a normal exit does, so buffered C output is
        // written out first.
        std::fflush(nullptr);
        std::raise(SIGSEGV);
    });
    // The wall clock: set-clock 2024-10-01T09:30:00+08:00 [ZONE]. The time's own
    // offset becomes the device's zone unless ZONE names another; the clock then
    // runs on with the frames.
    addCommand("set-clock", 1, 2, false, [bad](ScriptRunner& r, Args a) {
        std::string why;
        std::optional<int> zone;
        if (a.size() > 1 && !(zone = wallclock::parseZone(a[1], why))) bad("set-clock: " + why);
        // This first reading checks the text and finds its offset; its unixMs is not used, as the
        // zone may still change.
        auto given = wallclock::parseTime(a[0], why);
        if (!given) bad("set-clock: " + why);
        if (!zone) zone = given->zoneOffset;
        // The zone first: a time without an offset reads on it.
        if (zone) wallclock::setZone(*zone);
        // Read again now that the zone is set, since a time without an offset would otherwise have
        // been taken on the previous zone. The text parsed once already, so the result is used
        // directly. In the example above, 09:30 at +08:00 is 01:30 UTC.
        const int64_t ms = wallclock::parseTime(a[0], why)->unixMs;
        // The action carries the resolved time rather than the script's words, so doing it again
        // does not depend on the zone set at that moment. The last word is empty when neither the
        // time nor the command named a zone.
        r.act({"set-clock", std::to_string(ms), zone ? std::to_string(*zone) : ""});
    });
}

}  // namespace mecha
