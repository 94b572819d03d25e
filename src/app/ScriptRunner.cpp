#include "app/ScriptRunner.h"

#include <charconv>
#include <climits>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/native/NativeHost.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/WallClock.h"

namespace mecha {
namespace {

std::string trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

bool parseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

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

ScriptRunner::ScriptRunner(Harness& harness, std::ostream& out) : harness_(harness), out_(out) { addBuiltins(); }

void ScriptRunner::addCommand(const std::string& name, int minArgs, int maxArgs, bool restIsText, Command fn) {
    commands_[name] = {minArgs, maxArgs, restIsText, std::move(fn)};
}

void ScriptRunner::expect(bool ok, const std::string& expected, const std::string& found) {
    if (ok) {
        ++passed_;
        return;
    }
    ++failed_;
    out_ << "line " << line_ << ": expected " << expected << ", found " << found << "\n";
}

bool ScriptRunner::parse(const std::string& text, std::vector<Line>& lines) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    bool ok = true;
    while (std::getline(in, raw)) {
        ++number;
        std::string s = trim(raw);
        if (s.empty() || s[0] == '#') continue;
        size_t sp = s.find_first_of(" \t");
        Line line{number, s.substr(0, sp), {}};
        std::string rest = sp == std::string::npos ? "" : trim(s.substr(sp));
        auto it = commands_.find(line.command);
        if (it == commands_.end()) {
            out_ << "line " << number << ": unknown command \"" << line.command << "\"\n";
            ok = false;
            continue;
        }
        const CommandShape& shape = it->second;
        while (!rest.empty()) {
            bool last = shape.restIsText && int(line.args.size()) == shape.maxArgs - 1;
            if (last) {
                if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
                line.args.push_back(rest);
                break;
            }
            size_t end = rest.find_first_of(" \t");
            line.args.push_back(rest.substr(0, end));
            rest = end == std::string::npos ? "" : trim(rest.substr(end));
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
        try {
            commands_[l.command].fn(*this, l.args);
        } catch (const std::invalid_argument& e) {
            out_ << "line " << l.number << ": " << e.what() << "\n";
            out_ << passed_ << " passed, " << failed_ << " failed\n";
            return 2;
        }
        if (!harness_.engine().fatalError().empty()) {
            expect(false, "the scene to load", harness_.engine().fatalError());
            break;
        }
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    return failed_ > 0 ? 1 : 0;
}

int ScriptRunner::runFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        out_ << path << ": cannot open the script\n";
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return runText(ss.str());
}

void ScriptRunner::addBuiltins() {
    using Args = const std::vector<std::string>&;
    auto bad = [](const std::string& msg) { throw std::invalid_argument(msg); };

    addCommand("load", 1, 1, false, [](ScriptRunner& r, Args a) {
        r.expect(r.harness().load(a[0]), "scene " + a[0] + " to load", r.harness().engine().fatalError().empty()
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
        bool found = r.harness().find(a[0]) != nullptr;
        bool ok = r.harness().tap(a[0]);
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
        std::string found = !o ? "no such object" : o->activeInHierarchy() ? "active" : "inactive";
        r.expect(o && o->activeInHierarchy() == want, a[0] + (want ? " active" : " inactive"), found);
    });
    addCommand("expect-text", 1, 2, true, [](ScriptRunner& r, Args a) {
        std::string want = a.size() > 1 ? a[1] : "";
        std::string got = r.harness().text(a[0]);
        r.expect(got == want, "text \"" + want + "\" on " + a[0],
                 r.harness().find(a[0]) ? "\"" + got + "\"" : "no such object");
    });
    addCommand("set-pref", 1, 2, true, [](ScriptRunner&, Args a) {
        int v;
        std::string value = a.size() > 1 ? a[1] : "";
        if (parseInt(value, v)) prefs().setInt(a[0], v);
        else prefs().setString(a[0], value);
    });
    addCommand("expect-pref", 1, 2, true, [](ScriptRunner& r, Args a) {
        if (a.size() == 1) {
            bool has = prefs().hasKey(a[0]);
            r.expect(!has, a[0] + " absent", has ? "a value" : "");
            return;
        }
        std::string want = a[1];
        int v;
        std::string got;
        if (!prefs().hasKey(a[0])) got = "no value";
        else if (parseInt(want, v)) got = std::to_string(prefs().getInt(a[0], 0));
        else got = "\"" + prefs().getString(a[0], "") + "\"";
        std::string shown = parseInt(want, v) ? want : "\"" + want + "\"";
        r.expect(got == shown, a[0] + " = " + shown, got);
    });
    // Native calls are consumed as they are matched, so two taps expect two calls.
    addCommand("expect-native-call", 1, 4, false, [](ScriptRunner& r, Args a) {
        auto& calls = r.harness().native().calls;
        std::vector<std::string> want(a.begin() + 1, a.end());
        std::string shown = a[0];
        for (auto& w : want) shown += " " + w;
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].method == a[0] && (want.empty() || calls[i].args == want)) {
                calls.erase(calls.begin() + i);
                r.expect(true, "", "");
                return;
            }
        }
        std::string seen;
        for (size_t i = 0; i < calls.size(); ++i) seen += (seen.empty() ? "" : ", ") + calls[i].method;
        r.expect(false, "native call " + shown, seen.empty() ? "no native calls" : "native calls " + seen);
    });
    addCommand("expect-no-native-call", 1, 1, false, [](ScriptRunner& r, Args a) {
        int n = 0;
        for (auto& c : r.harness().native().calls) n += c.method == a[0];
        r.expect(n == 0, "no native call " + a[0], std::to_string(n) + " of them");
    });
    addCommand("native-callback", 2, 3, true, [](ScriptRunner& r, Args a) {
        nativeHost().post({a[0], a[1], a.size() > 2 ? a[2] : ""});
        r.harness().frames(1);
    });
    addCommand("expect-log", 1, 1, true, [](ScriptRunner& r, Args a) {
        r.expect(logcapture::contains(a[0]), "a log line containing \"" + a[0] + "\"", "none");
    });
    // A picture of the frame drawn last (the run needs --render and a display).
    addCommand("screenshot", 1, 1, false, [](ScriptRunner& r, Args a) {
        std::string error;
        bool ok = r.harness().screenshot(a[0], error);
        r.expect(ok, "a screenshot in " + a[0], error);
    });
    // The wall clock: set-clock 2024-10-01T09:30:00+08:00 [ZONE]. The time's own
    // offset becomes the device's zone unless ZONE names another; the clock then
    // runs on with the frames.
    addCommand("set-clock", 1, 2, false, [bad](ScriptRunner&, Args a) {
        std::string why;
        std::optional<int> zone;
        if (a.size() > 1 && !(zone = wallclock::parseZone(a[1], why))) bad("set-clock: " + why);
        auto given = wallclock::parseTime(a[0], why);
        if (!given) bad("set-clock: " + why);
        if (!zone) zone = given->zoneOffset;
        if (zone) wallclock::setZone(*zone);
        wallclock::set(wallclock::parseTime(a[0], why)->unixMs);
    });
}

}  // namespace mecha
