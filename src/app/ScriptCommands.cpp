// Scenario commands that drive input across frames and read the world: fields
// by their description, process-wide statics, objects by name and path, the
// log, opened links, sound and quitting. See docs/scenario-scripts.md.
#include <charconv>
#include <climits>
#include <cmath>
#include <locale>
#include <sstream>
#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/CharacterBase.h"
#include "platform/clock/WallClock.h"
#include "platform/native/NativeHost.h"
#include "platform/prefs/Prefs.h"
#include "platform/audio/Mixer.h"
#include "platform/input/Input.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/scene/FieldAccess.h"
#include "platform/scene/ProcessState.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"

namespace mecha {
namespace {

using json = nlohmann::json;
using Args = const std::vector<std::string>&;

// Throws for a command that is written wrongly. A well-formed command that finds the world
// different from what it expects reports through expect instead.
[[noreturn]] void bad(const std::string& message) { throw std::invalid_argument(message); }

// The whole text has to be the number. from_chars stops at the first character it cannot use, so
// comparing p with the end refuses "12x", while an empty text or a value too large for long long
// fails through ec.
bool wholeNumber(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// A decimal number as std::from_chars reads one ("-1.5", ".5", "2e3"; no '+'
// sign, no spaces, no hex), finite. Not from_chars itself: the NDK's libc++
// has it for integers only. Read with the classic locale, whatever the
// process's is.
bool number(const std::string& s, double& out) {
    const auto digit = [&](size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    size_t i = 0, digits = 0;
    if (i < s.size() && s[i] == '-') ++i;
    for (; digit(i); ++i) ++digits;
    if (i < s.size() && s[i] == '.')
        for (++i; digit(i); ++i) ++digits;
    // Digits are counted on both sides of the point, so "5." and ".5" go on, while "-", "." and
    // "e3" end here.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digit(i)) return false;
        while (digit(i)) ++i;
    }
    // Anything left over refuses the text. The stream below could not do this check: it would skip
    // leading spaces and leave a tail such as the "x" of "1.5x" unread without failing.
    if (i != s.size()) return false;
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    in >> out;
    // A text can have the right form and still not fit a double: "1e999" passes the checks above
    // and is refused here.
    return !in.fail() && std::isfinite(out);
}

// Seconds of 1/60 s frames, at least one frame; refused when no frame count holds it.
int framesFor(const std::string& command, const std::string& seconds) {
    double s;
    // The limit is tested on the double, before any conversion, because casting a value outside
    // int's range is undefined.
    if (!number(seconds, s) || s < 0 || !(s / Harness::kFrameTime < double(INT_MAX)))
        bad(command + " takes seconds, found \"" + seconds + "\"");
    // Rounds to the nearest frame: 0.5 s is 30 frames, 0.01 s is 0.6 and becomes 1, and 0 s is
    // raised to 1. The limit above keeps the cast in range even with the half added.
    return std::max(1, int(s / Harness::kFrameTime + 0.5));
}

// The tolerance is 0.0001 for values up to 1 and grows with the larger value beyond that, so
// around 1000 a difference of 0.1 still passes.
bool closeEnough(double a, double b) { return std::abs(a - b) <= 1e-4 * std::max({1.0, std::abs(a), std::abs(b)}); }

// Same value, numbers compared with a small tolerance (floats read back from a
// field are rarely the decimal the script wrote).
bool sameValue(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return closeEnough(a.get<double>(), b.get<double>());
    // Numbers were dealt with above, so an integer and a float can match, but the number 5 and the
    // text "5" cannot.
    if (a.type() != b.type()) return false;
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!sameValue(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // With equal sizes, finding every key of one object in the other proves that the key sets
        // are the same, whatever their order.
        for (auto& [k, v] : a.items())
            if (!b.contains(k) || !sameValue(v, b[k])) return false;
        return true;
    }
    return a == b;
}

const char* kindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "empty";
        case json::value_t::boolean: return "true or false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "a list";
        default: return "an object";
    }
}

// What a script wrote, as a scene file would write it: a text field takes the
// words as they stand (or quoted); anything else is read as JSON (12, true,
// [1, 2, 3], null, "/Canvas/Play"), and a bare word that is not JSON is a text.
// null alone is the empty value of any field.
json scriptValue(const std::string& text, bool quoted, const json& current) {
    if (quoted) return text;
    if (text == "null") return nullptr;  // an empty reference; the word itself is written "null"
    // The field's present value decides the reading: 12 stays the text "12" for a text field and
    // becomes a number elsewhere. A field that reads null now is not a text, so 12 is a number
    // there too.
    if (current.is_string()) return text;
    JsonResult v = parseJson(text);  // the one reader: depth and size capped, no NUL
    return v.ok() ? std::move(v.value) : json(text);
}

// Either component is set and error is empty, or error says what was not found. Callers test error
// before they use the pointer, which the scene object owns.
struct FieldTarget {
    Component* component = nullptr;
    std::string field, error;
};

// "PATH" and "Component.field" to the live component, or why not.
FieldTarget fieldTarget(Harness& h, const std::string& path, const std::string& written) {
    FieldTarget t;
    // The first dot splits the text, so "A.b.c" names component A and field "b.c". A missing dot
    // or an empty side is a mistake in the script and throws, while a missing object or component
    // comes back in error.
    size_t dot = written.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == written.size())
        bad("a field is written Component.field, found \"" + written + "\"");
    std::string type = written.substr(0, dot);
    t.field = written.substr(dot + 1);
    SceneObject* o = h.find(path);
    // An object already being destroyed counts as gone, though the path may still find it.
    if (!o || o->destroying()) t.error = "no such object";
    else if (!(t.component = findComponent(*o, type))) t.error = "no " + type + " on " + path;
    return t;
}

}  // namespace

// Runs one action given as words, the verb first. Each branch also checks the number of words, so
// a known verb with too few or too many ends at "not an action". On failure the reason goes to
// error if the caller passed one; load and tap return the harness's result and leave error alone.
bool ScriptRunner::perform(Harness& h, const std::vector<std::string>& a, std::string* error) {
    auto failed = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    const std::string verb = a.empty() ? "" : a[0];
    const size_t n = a.size();
    if (verb == "load" && n == 2) return h.load(a[1]);
    if (verb == "tap" && n == 2) return h.tap(a[1]);
    if (verb == "set-pref" && n == 4) {
        long long v;
        if (a[2] == "i" && wholeNumber(a[3], v)) prefs().setInt(a[1], int(v));
        else prefs().setString(a[1], a[3]);
        return true;
    }
    if (verb == "native-callback" && n == 4) {
        nativeHost().post({a[1], a[2], a[3]});
        return true;
    }
    if (verb == "kill" && n == 2) {
        SceneObject* o = h.find(a[1]);
        auto* character = o ? o->get<CharacterBase>() : nullptr;
        if (!character) return failed("no character on " + a[1]);
        character->kill();
        return true;
    }
    if (verb == "place" && n == 3) {
        SceneObject* o = h.find(a[1]);
        SceneObject* at = h.find(a[2]);
        if (!o || !at) return failed(!o ? "no " + a[1] : "no " + a[2]);
        o->setPosition(at->position());
        return true;
    }
    if (verb == "set-field" && n == 4) {
        FieldTarget t = fieldTarget(h, a[1], a[2]);
        // The value must be JSON here, so a text arrives with its quotes. A failed lookup keeps
        // its own message, because the parse error is noted only when there is none yet.
        JsonResult value = parseJson(a[3]);
        if (t.error.empty() && !value.ok()) t.error = "not a value: " + a[3];
        // Runs only with a component found and a value parsed. A refusal by writeField lands in
        // the same error, which the return below reports.
        if (t.error.empty()) writeField(*t.component, t.field, value.value, t.error);
        return t.error.empty() || failed(t.error);
    }
    if (verb == "set-clock" && (n == 2 || n == 3)) {
        long long ms, zone;
        if (!wholeNumber(a[1], ms)) return failed("not a time: " + a[1]);
        if (n == 3 && !a[2].empty() && wholeNumber(a[2], zone)) wallclock::setZone(int(zone));
        wallclock::set(ms);
        return true;
    }
    return failed("not an action: " + verb);
}

// These commands play out over several frames before they return: each handler queues input
// events, steps the harness itself so that they are delivered, and reports once at the end. The
// two numbers after a command's name are the fewest and the most arguments it takes.
void ScriptRunner::addInputCommands() {
    addCommand("hold", 2, 2, false, [](ScriptRunner& r, Args a) {
        Key k;
        if (!keyFromName(a[0], k)) return r.expect(false, "key " + a[0] + " to be held", "an unknown key");
        // The release takes one frame more than the time asked for, so holding for 0.5 s runs 30
        // frames down and 1 up.
        r.harness().press(k, framesFor("hold", a[1]));
        r.expect(true, "", "");
    });
    // A game pad button: down for one frame (or SECONDS of frames), then up in
    // one more, so a press through the focus or a shortcut completes as a tap.
    addCommand("pad", 1, 2, false, [](ScriptRunner& r, Args a) {
        PadButton b;
        if (!padButtonFromName(a[0], b)) return r.expect(false, "pad button " + a[0] + " to be pressed", "an unknown pad button");
        const int n = a.size() > 1 ? framesFor("pad", a[1]) : 1;
        constexpr int kScriptPad = 9;
        r.harness().press(b, n, kScriptPad);
        r.expect(true, "", "");
    });
    // A finger put down at the element's centre, moved evenly by (DX, DY) screen
    // pixels (y up) over the time, then lifted: a joystick or a camera drag.
    addCommand("drag", 4, 4, false, [](ScriptRunner& r, Args a) {
        double dx, dy;
        // Badly written numbers throw before the object is looked up. A missing, inactive or
        // canvasless object is only a failed expectation.
        if (!number(a[1], dx) || !number(a[2], dy)) bad("drag takes pixels DX DY, found \"" + a[1] + " " + a[2] + "\"");
        const int n = framesFor("drag", a[3]);
        SceneObject* o = r.harness().find(a[0]);
        ui::ElementRect rect;
        if (!o || !o->activeInHierarchy()) return r.expect(false, "a drag on " + a[0], o ? "an inactive object" : "no such object");
        if (!ui::computeRect(*o, rect)) return r.expect(false, "a drag on " + a[0], "an object under no canvas");
        constexpr int kDragPointer = 2000;  // apart from taps and real fingers
        const Vec2 from = rect.screenCenter();
        input().push(InputEvent::pointerDown(kDragPointer, from));
        // The press gets a frame of its own, so it is handled at the starting point before any
        // movement arrives.
        r.harness().frames(1);
        for (int i = 1; i <= n; ++i) {
            // Each position is worked out from the start, not added to the last one, so rounding
            // does not build up and the final step has f = 1. Dragging 100 pixels over 0.5 s takes
            // 30 steps, and step 15 stands at 50.
            float f = float(i) / float(n);
            input().push(InputEvent::pointerMove(kDragPointer, from + Vec2{float(dx) * f, float(dy) * f}));
            r.harness().frames(1);
        }
        // Lifts at the point of the last move, so the release adds no movement. The frame after it
        // delivers the release.
        input().push(InputEvent::pointerUp(kDragPointer, from + Vec2{float(dx), float(dy)}));
        r.harness().frames(1);
        r.expect(true, "", "");
    });
}

// These commands report on the world as it stands and step no frames themselves. Two of them
// change something: set-field writes a field, and expect-link removes the link it matched. The
// flag after the argument counts lets the last argument contain spaces, which expect-log-count
// relies on to find its number.
void ScriptRunner::addWorldCommands() {
    addCommand("expect-field", 3, 3, true, [](ScriptRunner& r, Args a) {
        FieldTarget t = fieldTarget(r.harness(), a[0], a[1]);
        const std::string expected = a[1] + " = " + a[2] + " on " + a[0];
        json now;
        if (t.error.empty()) readField(*t.component, t.field, now, t.error);
        if (!t.error.empty()) return r.expect(false, expected, t.error);
        // The field has to be read first, because its present value decides how the script's words
        // are understood.
        json want = scriptValue(a[2], r.quoted(2), now);
        std::string found = now.dump();
        // Names both kinds when they differ, since the values alone can look alike: a field
        // holding 5 against a quoted 5 reads "5 (an integer, not a text)". Two numbers get no such
        // note, as 3 and 3.0 may match.
        if (now.type() != want.type() && !(now.is_number() && want.is_number()))
            found += " (" + std::string(kindOf(now)) + ", not " + kindOf(want) + ")";
        r.expect(sameValue(now, want), expected, found);
    });
    addCommand("set-field", 3, 3, true, [](ScriptRunner& r, Args a) {
        FieldTarget t = fieldTarget(r.harness(), a[0], a[1]);
        const std::string expected = a[1] + " on " + a[0] + " to take " + a[2];
        json now;
        if (t.error.empty()) readField(*t.component, t.field, now, t.error);
        // The value goes on as JSON text because the set-field action parses its last word: a bare
        // hello is passed with quotes and so stays a text.
        if (t.error.empty()) r.act({"set-field", a[0], a[1], scriptValue(a[2], r.quoted(2), now).dump()}, &t.error);
        r.expect(t.error.empty(), expected, t.error);
    });
    addCommand("expect-static", 2, 2, true, [](ScriptRunner& r, Args a) {
        const processstate::Entry* e = processstate::find(a[0]);
        const std::string expected = a[0] + " = " + a[1];
        if (!e) return r.expect(false, expected, "no process-wide value of that name");
        using K = processstate::Kind;
        const std::string now = e->text();
        double want, got;
        switch (e->kind()) {
            case K::Bool:
                if (a[1] != "true" && a[1] != "false") return r.expect(false, expected, now + " (true or false)");
                return r.expect(now == a[1], expected, now);
            case K::Int: {
                long long w;
                // Quotes make the argument a text, so a quoted number is refused. Turning the
                // parsed number back into text below lets "007" match 7.
                if (r.quoted(1) || !wholeNumber(a[1], w)) return r.expect(false, expected, now + " (an integer)");
                return r.expect(now == std::to_string(w), expected, now);
            }
            case K::Float:
                if (r.quoted(1) || !number(a[1], want)) return r.expect(false, expected, now + " (a number)");
                // The order matters: got is filled only when the stored text reads as a finite
                // number, so the comparison must come second.
                return r.expect(number(now, got) && closeEnough(got, want), expected, now);
            case K::Text: return r.expect(now == a[1], expected, "\"" + now + "\"");
            case K::Other: return r.expect(false, expected, "a value scripts cannot read");
        }
    });
    addCommand("expect-count", 2, 2, false, [](ScriptRunner& r, Args a) {
        long long want;
        if (!wholeNumber(a[1], want) || want < 0) bad("expect-count takes a count, found \"" + a[1] + "\"");
        long long n = 0;
        // The name must match exactly, wherever the object sits in the scene. Each match adds 1,
        // and an object being destroyed adds nothing.
        for (SceneObject* o : r.harness().engine().liveObjects()) n += o->name() == a[0] && !o->destroying();
        r.expect(n == want, a[1] + " live objects named " + a[0], std::to_string(n));
    });
    addCommand("expect-selected", 1, 1, false, [](ScriptRunner& r, Args a) {
        SceneObject* s = ui::selected();
        r.expect(s && s->path() == a[0], a[0] + " selected", s ? s->path() : "nothing selected");
    });
    addCommand("expect-missing", 1, 1, false, [](ScriptRunner& r, Args a) {
        SceneObject* o = r.harness().find(a[0]);
        // An inactive object still counts as present, so hiding it does not satisfy this command;
        // it has to be gone or on its way out.
        r.expect(!o || o->destroying(), "no object at " + a[0], o && o->activeInHierarchy() ? "an active one" : "an inactive one");
    });
    // The count comes last; the text before it may be quoted or not.
    addCommand("expect-log-count", 1, 1, true, [](ScriptRunner& r, Args a) {
        const std::string& line = a[0];
        // The last space or tab parts the text from the count: "low ammo" 2, quotes included,
        // splits at index 10 into the quoted text and 2.
        size_t sp = line.find_last_of(" \t");
        long long want;
        if (sp == std::string::npos || !wholeNumber(line.substr(sp + 1), want) || want < 0)
            bad("expect-log-count takes TEXT N, found \"" + line + "\"");
        // Drops all the blanks before the count, not just one. If nothing but blanks came before
        // it, the search gives npos, which wraps to 0 and leaves an empty text.
        std::string text = line.substr(0, line.find_last_not_of(" \t", sp) + 1);
        // The quotes are taken off by hand because the whole line arrived as one argument. The
        // size test keeps a lone quote from being taken for both ends.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        int n = r.logLines(text);
        r.expect(n == want, std::to_string(want) + " log lines containing \"" + text + "\"", std::to_string(n));
    });
    addCommand("expect-no-log", 1, 1, true, [](ScriptRunner& r, Args a) {
        int n = r.logLines(a[0]);
        r.expect(n == 0, "no log line containing \"" + a[0] + "\"", std::to_string(n) + " of them");
    });
    // Links are consumed as they are matched, as native calls are.
    addCommand("expect-link", 1, 1, true, [](ScriptRunner& r, Args a) {
        auto& links = r.harness().openedLinks();
        for (size_t i = 0; i < links.size(); ++i)
            if (links[i] == a[0]) {
                // Removes one match from the harness's own list and returns at once, so a link
                // opened twice can satisfy two of these commands. Links matched earlier are
                // missing from the failure message below.
                links.erase(links.begin() + long(i));
                return r.expect(true, "", "");
            }
        std::string seen;
        for (auto& l : links) seen += (seen.empty() ? "" : ", ") + l;
        r.expect(false, "the link " + a[0] + " opened", seen.empty() ? "no link opened" : "links " + seen);
    });
    addCommand("expect-playing", 1, 1, false, [](ScriptRunner& r, Args a) {
        SceneObject* o = r.harness().find(a[0]);
        AudioSource* s = o ? o->get<AudioSource>() : nullptr;
        if (!s) return r.expect(false, a[0] + " playing", o ? "an object with no audio source" : "no such object");
        r.expect(s->isPlaying(), a[0] + " playing", "it silent");
    });
    addCommand("expect-not-playing", 1, 1, false, [](ScriptRunner& r, Args a) {
        SceneObject* o = r.harness().find(a[0]);
        AudioSource* s = o ? o->get<AudioSource>() : nullptr;
        // A missing object or audio source fails here as well, so a mistyped path cannot pass for
        // silence.
        if (!s) return r.expect(false, a[0] + " silent", o ? "an object with no audio source" : "no such object");
        r.expect(!s->isPlaying(), a[0] + " silent", "it playing");
    });
    addCommand("expect-volume", 1, 1, false, [](ScriptRunner& r, Args a) {
        double want;
        if (!number(a[0], want) || want < 0 || want > 1) bad("expect-volume takes a volume from 0 to 1, found \"" + a[0] + "\"");
        const float now = audio::listenerVolume();
        r.expect(closeEnough(now, want), "listener volume " + a[0], processstate::shortest(now));
    });
    addCommand("expect-quit", 0, 0, false, [](ScriptRunner& r, Args) {
        // The harness stops running frames once a quit is requested, but the engine is still there
        // to be asked.
        r.expect(r.harness().engine().quitRequested(), "the game to have quit", "it running");
    });
}

}  // namespace mecha
