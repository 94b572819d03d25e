#include "app/App.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <thread>

#include "app/Autoplay.h"
#include "app/GameComponents.h"
#include "app/Harness.h"
#include "app/ScriptRunner.h"
#include "crosspromo/Promo.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/log/Log.h"
#include "platform/native/NativeHost.h"
#include "platform/native/SimulatedPublisher.h"
#include "platform/prefs/Prefs.h"
#include "platform/host/Replay.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/Quality.h"
#include "platform/host/Runtime.h"
#include "platform/nav/NavWorld.h"
#include "platform/net/Http.h"
#include "platform/scene/Determinism.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RegularFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/clock/WallClock.h"
#include "publisher/AreaAdMgr.h"
#include "scenes/ScenePaths.h"

namespace mecha {

const char* usage() {
    static const std::string text = std::string() +
           "usage: mecha [--headless | --gles] [--scene NAME] [--prefs PATH] [--assets DIR] [--ca-bundle FILE]\n"
           "             [--seconds S | --frames N] [--screenshot FILE [--frames N]] [--size WxH]\n"
           "             [--script FILE [--render]] [--publisher-sim [--sim-answer METHOD=TEXT ...]]\n"
           "             [--promo-server URL] [--json-host URL] [--report-start] [--help]\n"
           "             [--clock TIME] [--tz ZONE] [--ip-host URL] [--audio-capture FILE.wav]\n"
           "             [--quality low|medium|high|auto]\n"
           "\n"
           "  --headless            no window, no GL, the null audio device (mixes 1/60 s a frame)\n"
           "  --gles                draw on an OpenGL ES 3.0 context made through EGL, as on a phone\n"
           "  --scene NAME          start in that scene (default: the first of the build list)\n"
           "  --prefs PATH          the preference store file (default: the user's data folder)\n"
           "  --assets DIR          the asset folder (default: the one built in)\n"
           "  --ca-bundle FILE      trusted certificate authorities for HTTPS (default: the system's)\n"
           "  --seconds S           run S seconds of 1/60 s frames as fast as they go, then exit\n"
           "  --frames N            run N frames, then exit (with --screenshot: the picture after frame N)\n"
           "  --screenshot FILE     write a PNG of the last frame (after --frames N, default 1)\n"
           "  --size WxH            the window's size in pixels (default 1280x720; a phone: 2400x1080)\n"
           "  --script FILE         run a QA scenario script headless (docs/scenario-scripts.md)\n"
           "  --render              draw the script's frames in a window (its screenshot command)\n"
           "  --publisher-sim       stand in a simulated publisher for adverts and widgets\n"
           "  --sim-answer M=TEXT   what the simulated publisher answers to widget query M\n"
           "  --promo-server URL    the cross-promotion server instead of the scenes' (plain http on\n"
           "                        this machine only, e.g. tools/promo-server's http://127.0.0.1:8765)\n"
           "  --json-host URL       the JSON-document host of the alternate feed, the same way\n"
           "  --quality Q           the 3D view's quality, stored for later runs: low, medium, high\n"
           "                        (drawn at 1/2, 0.7 or the whole of the window's size; the interface\n"
           "                        is always sharp), or auto: measured over the first seconds of play\n"
           "  --report-start        print the wall-clock time when the first frame has been shown\n"
           "  --clock TIME          the wall clock starts at TIME (2024-10-01T09:30:00+08:00) and runs on\n"
           "  --tz ZONE             the device's time zone (+08:00, UTC, -0530); default: the time's own offset\n"
           "  --ip-host URL         the publisher's IP-location service (http or https)\n"
           "  --autoplay            the QA bot plays the current level with the player's controls;\n"
           "                        exits 0 when it wins, 1 with the reason when it loses\n"
           "  --levels A-B          with --autoplay: from the main menu, levels A to B in turn (1-" +
           std::to_string(levels::kLevelCount) + ")\n"
           "                        (without --prefs the bot plays on an empty store of its own)\n"
           "  --novice              with --autoplay: the bot plays as a newcomer: it reacts 0.4 s late,\n"
           "                        never sprints, misses every third blow, plays the weakest robot\n"
           "                        and fires a power only when its button shows\n"
           "  --audio-capture FILE  write what the mixer plays to a WAV file (32-bit float stereo,\n"
           "                        44.1 kHz), mixed on the null audio device frame by frame\n"
           "  --record FILE         write the run's inputs and a checkpoint a second to FILE (docs/replay-format.md)\n"
           "  --replay FILE         play a recording back headless (--render: in a window) and compare;\n"
           "                        exits 0 when identical, 1 where it diverged\n"
           "  --replay-any-build    replay a recording made by another build of the game\n"
           "  --until S             with --replay: stop at S seconds of game time (paused in the window)\n"
           "  --screenshot-at S OUT.png  with --replay: a picture of the game at S seconds (needs a display)\n"
           "  --seed N              the run's random seed (patrols, prizes); default: a new one each\n"
           "                        launch, the bot's is 1\n"
           "  --help                print this and exit\n";
    return text.c_str();
}

std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    o.args = args;
    auto fail = [&](std::string message) {
        error = std::move(message);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Every option's value is a word that cannot be empty: `--prefs ""` would
        // otherwise fall back to the user's own store without a word.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            if (out.empty()) {
                error = a + " needs a value, found an empty one";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--gles") o.gles = true;
        else if (a == "--report-start") o.reportStart = true;
        else if (a == "--publisher-sim") o.publisherSim = true;
        else if (a == "--render") o.render = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--novice") o.novice = true;
        else if (a == "--replay-any-build") o.replayAnyBuild = true;
        else if (a == "--record") { if (!value(o.record)) return std::nullopt; }
        else if (a == "--replay") { if (!value(o.replay)) return std::nullopt; }
        else if (a == "--until" || a == "--screenshot-at") {
            if (!value(v)) return std::nullopt;
            double d = 0;
            size_t used = 0;
            try { d = std::stod(v, &used); } catch (...) { used = 0; }
            if (used != v.size() || !(d >= 0) || d > 86400)
                return fail(a + " needs a number of seconds of game time from 0 to 86400, found \"" + v + "\"");
            if (a == "--until") o.until = d;
            else {
                o.screenshotAt = d;
                if (!value(o.screenshotAtFile)) return std::nullopt;
            }
        }
        else if (a == "--levels") {
            if (!value(v)) return std::nullopt;
            int first = 0, last = 0;
            const char* end = v.data() + v.size();
            auto [p1, e1] = std::from_chars(v.data(), end, first);
            if (e1 == std::errc() && p1 == end) last = first;
            else if (e1 == std::errc() && *p1 == '-') {
                auto [p2, e2] = std::from_chars(p1 + 1, end, last);
                if (e2 != std::errc() || p2 != end) first = 0;
            } else first = 0;
            if (first < 1 || last < first || last > levels::kLevelCount)
                return fail("--levels needs A-B with 1 <= A <= B <= " + std::to_string(levels::kLevelCount) +
                            " (or one level), found \"" + v + "\"");
            o.firstLevel = first;
            o.lastLevel = last;
        }
        else if (a == "--sim-answer") {
            // METHOD=TEXT: what the simulated publisher answers to that widget query.
            if (!value(v)) return std::nullopt;
            size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) return fail("--sim-answer needs METHOD=TEXT, found \"" + v + "\"");
            o.simAnswers.emplace_back(v.substr(0, eq), v.substr(eq + 1));
            o.publisherSim = true;
        }
        else if (a == "--clock" || a == "--tz") {
            // Checked here so a mistyped time stops the app instead of playing on the real clock.
            if (!value(a == "--clock" ? o.clock : o.tz)) return std::nullopt;
            std::string why;
            if (a == "--clock" ? !wallclock::parseTime(o.clock, why) : !wallclock::parseZone(o.tz, why)) {
                error = a + ": " + why;
                return std::nullopt;
            }
        }
        else if (a == "--ip-host") {
            if (!value(o.ipHost)) return std::nullopt;
            std::string why;
            if (!AreaAdMgr::validServiceHost(o.ipHost, why)) {
                error = "--ip-host: " + why;
                return std::nullopt;
            }
        }
        else if (a == "--promo-server" || a == "--json-host") {
            if (!value(v)) return std::nullopt;
            if (!crosspromo::acceptableHost(v, error)) {
                error = a + " " + error;
                return std::nullopt;
            }
            (a == "--promo-server" ? o.promoServer : o.jsonHost) = v;
        }
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--prefs") { if (!value(o.prefsPath)) return std::nullopt; }
        else if (a == "--assets") { if (!value(o.assetDir)) return std::nullopt; }
        else if (a == "--ca-bundle") { if (!value(o.caBundle)) return std::nullopt; }
        else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
        else if (a == "--audio-capture") { if (!value(o.audioCapture)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--quality") {
            if (!value(o.quality)) return std::nullopt;
            if (o.quality != "auto" && !qualityFromName(o.quality))
                return fail("--quality needs low, medium, high or auto, found \"" + o.quality + "\"");
        }
        else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' || w < 320 || h < 240 ||
                w > 7680 || h > 4320)
                return fail("--size needs WIDTHxHEIGHT in pixels, from 320x240 to 7680x4320, found \"" + v + "\"");
            o.width = w;
            o.height = h;
        }
        else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            double d = 0;
            size_t used = 0;
            try { d = std::stod(v, &used); } catch (...) { used = 0; }
            // A day of frames at most: beyond that the count would not fit.
            if (used != v.size() || !(d >= 0) || d > 86400)
                return fail("--seconds needs a number of seconds from 0 to 86400, found \"" + v + "\"");
            o.seconds = d;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            uint64_t n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || end != v.data() + v.size())
                return fail("--seed needs a whole number from 0 to 18446744073709551615, found \"" + v + "\"");
            o.seed = n;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            int n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || end != v.data() + v.size() || n < 0 || n > 86400 * 60)
                return fail("--frames needs a whole number of frames from 0 to 5184000, found \"" + v + "\"");
            o.frames = n;
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    if (o.help) return o;
    if (o.gles && o.headless) return fail("--gles draws in a window: it cannot go with --headless");
    if (o.seconds && o.frames) return fail("--seconds and --frames both say when to stop: give one");
    if (o.firstLevel && !o.autoplay) return fail("--levels goes with --autoplay");
    if (o.novice && !o.autoplay) return fail("--novice goes with --autoplay");
    // The novice's robot is written into the store between screens, not chosen
    // with an input: a replay of the inputs would play another robot.
    if (o.novice && !o.record.empty()) return fail("--novice cannot be recorded: it stores its robot, not taps it");
    if ((o.until || o.screenshotAt || o.replayAnyBuild) && o.replay.empty())
        return fail("--until, --screenshot-at and --replay-any-build go with --replay");
    if (!o.replay.empty()) {
        // Everything a replay plays comes from the file: the line it was made with.
        for (auto [given, flag] : {std::pair{o.autoplay, "--autoplay"}, std::pair{!o.script.empty(), "--script"},
                                   std::pair{!o.record.empty(), "--record"}, std::pair{o.seconds.has_value(), "--seconds"},
                                   std::pair{o.frames.has_value(), "--frames"}, std::pair{!o.screenshot.empty(), "--screenshot"},
                                   std::pair{!o.scene.empty(), "--scene"}, std::pair{o.publisherSim, "--publisher-sim"}})
            if (given) return fail(std::string("--replay plays the recorded run as it was made: it takes no ") + flag);
    }
    if (!o.record.empty() && !o.script.empty())
        return fail("--record goes with a played run (a window, --autoplay, --seconds); a scenario is its own record");
    if (o.autoplay && (!o.script.empty() || o.seconds || o.frames || !o.screenshot.empty()))
        return fail("--autoplay plays until it wins or loses: it takes no --script, --seconds, --frames or --screenshot");
    if (!o.script.empty() && (o.seconds || o.frames || !o.screenshot.empty()))
        return fail("--script runs until the script ends: it takes no --seconds, --frames or --screenshot");
    // A scenario runs on the test harness: headless (or a hidden window with
    // --render), with downloads trusting the system's authorities and no
    // wall-clock report. A flag it would drop is refused, not ignored.
    if (!o.script.empty()) {
        for (auto [given, flag] : {std::pair{o.gles, "--gles"}, std::pair{o.reportStart, "--report-start"},
                                   std::pair{!o.caBundle.empty(), "--ca-bundle"}})
            if (given)
                return fail(std::string("--script runs the scenario on the test harness: ") + flag +
                            " has no effect there");
    }
    std::error_code ec;
    if (!o.assetDir.empty() && !std::filesystem::is_directory(o.assetDir, ec))
        return fail("--assets: there is no folder \"" + o.assetDir + "\"");
    if (!o.prefsPath.empty() && std::filesystem::is_directory(o.prefsPath, ec))
        return fail("--prefs: \"" + o.prefsPath + "\" is a folder, not a store file");
    // Every file the line names is a plain file of a bounded size, told now,
    // before anything opens it: a FIFO with no writer would hang the start (or
    // the download worker, for the CA bundle), a device or a huge file would
    // be read into memory without end.
    struct PathRule {
        const char* option;
        std::string path;
        size_t cap;
        const char* what;
        bool missingOk;
    };
    const std::string assets = o.assetDir.empty() ? defaultAssetDir() : o.assetDir;
    const PathRule rules[] = {
        {"--script", o.script, ScriptRunner::kMaxScriptBytes, "a script", false},
        {"--prefs", o.prefsPath, Prefs::kMaxStoreBytes, "a store file", true},
        {"--ca-bundle", o.caBundle, net::kMaxCaBundleBytes, "a CA bundle", false},
        {"--screenshot", o.screenshot, SIZE_MAX, "a picture file", true},
        {"--record", o.record, SIZE_MAX, "a recording", true},
        {"--replay", o.replay, size_t(1) << 30, "a recording", false},
        {"--screenshot-at", o.screenshotAtFile, SIZE_MAX, "a picture file", true},
        {o.assetDir.empty() ? "the assets" : "--assets", assets + "/scenes/build.json", kMaxBuildListBytes,
         "a build list", true},
    };
    for (const PathRule& r : rules)
        if (!r.path.empty())
            if (std::string why = whyNotRegularFile(r.path, r.cap, r.what, r.missingOk); !why.empty())
                return fail(std::string(r.option) + ": " + why);
    if (!o.script.empty() && !o.headless) o.headless = true;  // scenario runs never open a window
    // Replays are headless unless drawn: --render, a picture, or a moment to
    // look at (--until, unless --headless asks only for the verdict up to it).
    if (!o.replay.empty() && !o.render && !o.screenshotAt && !o.until) o.headless = true;
    return o;
}

namespace {

// The wall clock and the publisher's settings; after any process-state reset.
void applySettings(const AppOptions& o) {
    // Receives parse messages that are dropped, since parseOptions has already reported them.
    // Options filled in by other code with a bad time or zone would be skipped without a word.
    std::string why;
    std::optional<int> zone;
    if (!o.tz.empty()) zone = wallclock::parseZone(o.tz, why);
    if (!o.clock.empty()) {
        // The time's own offset is the device's zone unless --tz names another;
        // the zone is fixed first so a time without an offset reads on it.
        auto given = wallclock::parseTime(o.clock, why);
        // For 2024-10-01T09:30:00+08:00 without --tz the device's zone becomes +08:00. With --tz
        // the named zone wins, and the time is parsed a second time below, after setZone, for its
        // final value.
        if (!zone && given) zone = given->zoneOffset;
        if (zone) wallclock::setZone(*zone);
        if (auto t = wallclock::parseTime(o.clock, why)) wallclock::set(t->unixMs);
    } else if (zone) {
        wallclock::setZone(*zone);
    }
    if (!o.ipHost.empty()) AreaAdMgr::serviceHost = o.ipHost;
}

bool startCapture(const AppOptions& o) {
    if (o.audioCapture.empty()) return true;
    std::string error;
    if (audio::Mixer::current().startCapture(o.audioCapture, error)) return true;
    std::cerr << "--audio-capture: " << error << "\n";
    return false;
}

replay::Header headerOf(const AppOptions& o);

// Where a scenario's replay goes: beside its log when the report is written to
// a file (run.log: run.log.rec), else in the temporary folder.
std::string replayBesideLog(const AppOptions& o) {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/fd/1", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = 0;
        struct stat st{};
        if (buf[0] == '/' && ::stat(buf, &st) == 0 && S_ISREG(st.st_mode)) return std::string(buf) + ".rec";
    }
    std::error_code ec;
    const std::string stem = std::filesystem::path(o.script).stem().string();
    return (std::filesystem::temp_directory_path(ec) / ("mecha-" + stem + "-" + std::to_string(::getpid()) + ".rec"))
        .string();
}

int runScript(const AppOptions& o, const std::string& assetDir) {
    Harness h(assetDir, /*keepPrefs=*/!o.prefsPath.empty(), /*window=*/o.render, o.width, o.height);
    if (!h.engine().fatalError().empty()) {  // a broken build list
        std::cerr << h.engine().fatalError() << "\n";
        return 1;
    }
    applySettings(o);
    // The harness records every native call for expect-native-call; with
    // --publisher-sim the simulated publisher answers them as in desktop play.
    if (o.publisherSim) {
        auto sim = std::make_unique<SimulatedPublisher>();
        for (auto& [method, answer] : o.simAnswers) sim->setAnswer(method, answer);
        h.native().passTo(std::move(sim));
    }
    if (!startCapture(o)) return 1;
    ScriptRunner runner(h, std::cout);
    // The run is kept as a recording (its inputs from the start, its
    // checkpoints for the last minute): a failed expectation or a crash leaves
    // it beside the log, to be replayed to that point. Like any recorded run it
    // takes background readings at fixed points and its wall clock runs on the
    // frames' time.
    run::setFixedOrder(true);
    const int64_t now = wallclock::nowUnixMs();
    wallclock::setZone(wallclock::zoneOffsetSeconds(now));
    if (!wallclock::isSet()) wallclock::set(now);
    replay::Header header = headerOf(o);
    // A script starts from the first scene of the build list unless it loads another.
    const std::string first = o.scene.empty() && !h.engine().buildList().empty() ? h.engine().buildList()[0] : o.scene;
    if (!first.empty() && !h.load(first)) {
        std::cerr << h.engine().fatalError() << "\n";
        return 1;
    }
    header.firstScene = first;
    header.width = h.runtime().presentation().width();
    header.height = h.runtime().presentation().height();
    replay::Recorder recorder(h.runtime(), std::move(header), "");
    const std::string kept = replayBesideLog(o);
    recorder.writeOnCrash(kept);
    runner.setActionTap([&](const std::vector<std::string>& action) { recorder.noteAction(action); });
    runner.setFirstFailure([&] {
        std::string error;
        if (recorder.writeKept(kept, error))
            std::cerr << "replay: the run to this failure (" << recorder.frames() << " frames) is in " << kept
                      << "; mecha --replay " << kept << " plays it again\n";
        else
            std::cerr << "replay: the run to this failure could not be kept: " << error << "\n";
    });
    return runner.runFile(o.script);
}

}  // namespace

// --report-start: the moment the first frame is on screen, as wall-clock
// nanoseconds, so a script that noted the time before starting the process
// can tell the whole cold start (scripts/size-and-start).
static void reportFirstFrame(const AppOptions& o) {
    if (!o.reportStart) return;
    // The system clock, not the steady one, because the reading is compared with a time noted by
    // another process.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    std::cout << "start: first frame shown at " << ns.count() << " ns" << std::endl;
}

namespace {

// How a run is played: as given, or as a replay of a recording.
struct RunPlan {
    bool replaying = false;
    const replay::Recording* recording = nullptr;
    bool record = false;
};

// The store a recording started from, as a store of the replay's own.
std::unique_ptr<Prefs> storeOf(const replay::Header& h) {
    auto store = Prefs::inMemory();
    for (const replay::StoreRow& r : h.store) {
        if (r.isInt) store->setInt(r.key, std::atoi(r.value.c_str()));
        else store->setString(r.key, r.value);
    }
    return store;
}

replay::Header headerOf(const AppOptions& o) {
    replay::Header h;
    h.buildId = replay::buildId();
    h.seed = run::seed();
    h.args = o.args;
    h.wallClockMs = wallclock::nowUnixMs();
    h.zoneOffset = wallclock::zoneOffsetSeconds(h.wallClockMs);
    h.width = o.width;
    h.height = o.height;
    prefs().forEach([&](const std::string& key, Prefs::Kind kind, const std::string& value) {
        h.store.push_back({key, kind == Prefs::Kind::Int, value});
    });
    return h;
}

// The window left on the replay's last frame until it is closed.
void holdPaused(Runtime& runtime) {
    Presentation& p = runtime.presentation();
    if (p.headless()) return;
    while (!p.pollQuit()) {
        p.pumpEvents();
        p.render();
        p.present();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}

int playRecording(Runtime& runtime, const replay::Recording& rec, const AppOptions& o, std::ostream& out,
                  replay::Player::ActionHandler onAction = nullptr) {
    replay::Player player(runtime, rec, std::move(onAction));
    Engine& engine = runtime.engine();
    Presentation& presentation = runtime.presentation();
    bool shot = false;
    // A moment asked for is reached as fast as the frames go; only a replay
    // drawn to be watched goes at the pace it was played.
    const bool paced = o.render && !o.until && !o.screenshotAt;
    while (player.more() && !presentation.pollQuit() && !player.windowClosed()) {
        if (o.until && engine.time() >= *o.until) break;
        runtime.frame(player.nextDt());
        if (o.screenshotAt && !shot && engine.time() >= *o.screenshotAt) {
            shot = true;
            std::string error;
            if (!presentation.screenshot(o.screenshotAtFile, error)) {
                std::cerr << "screenshot: " << error << "\n";
                return 1;
            }
            out << "screenshot: " << o.screenshotAtFile << " at " << engine.time() << " s\n";
        }
        presentation.present();
        // The picture was the point: the replay ends there, its verdict up to
        // that frame (with --until it plays on to that moment).
        if (shot && !o.until) break;
        if (paced) std::this_thread::sleep_for(std::chrono::microseconds(int(player.diverged() ? 0 : 1e6 / 60)));
    }
    if (!rec.ended && !player.diverged() && !player.more() && !player.windowClosed())
        out << "replay: the recording was cut short; it ends at frame " << rec.frames.size() << "\n";
    if (o.screenshotAt && !shot) {
        std::cerr << "--screenshot-at: the recording ends at " << engine.time() << " s of game time\n";
        return 1;
    }
    out << player.verdict() << std::endl;
    if (o.until) holdPaused(runtime);
    return player.diverged() ? 1 : 0;
}

// A scenario's recording replays on the harness it ran on, its actions done
// by the scenario runner's own hands.
int replayScenario(const AppOptions& o, const replay::Recording& rec) {
    const std::string assetDir = o.assetDir.empty() ? defaultAssetDir() : o.assetDir;
    setPrefs(storeOf(rec.header));
    Harness h(assetDir, /*keepPrefs=*/true, /*window=*/!o.headless, o.width, o.height, /*shown=*/true,
              /*replayDownloads=*/true);
    if (!h.engine().fatalError().empty()) {
        std::cerr << h.engine().fatalError() << "\n";
        return 1;
    }
    applySettings(o);
    if (o.publisherSim) {
        auto sim = std::make_unique<SimulatedPublisher>();
        for (auto& [method, answer] : o.simAnswers) sim->setAnswer(method, answer);
        h.native().passTo(std::move(sim));
    }
    run::setFixedOrder(true);
    wallclock::setZone(rec.header.zoneOffset);
    wallclock::set(rec.header.wallClockMs);
    run::setSeed(rec.header.seed);
    if (!rec.header.firstScene.empty() && !h.load(rec.header.firstScene)) {
        std::cerr << h.engine().fatalError() << "\n";
        return 1;
    }
    return playRecording(h.runtime(), rec, o, std::cout,
                         [&h](const std::vector<std::string>& action) { ScriptRunner::perform(h, action); });
}

int runGame(const AppOptions& o, const RunPlan& plan) {
    const std::string assetDir = o.assetDir.empty() ? defaultAssetDir() : o.assetDir;
    if (plan.replaying) {
        // The run as it was made: its store, seed, clock and zone.
        setPrefs(storeOf(plan.recording->header));
        applySettings(o);
        wallclock::setZone(plan.recording->header.zoneOffset);
        wallclock::set(plan.recording->header.wallClockMs);
        run::setSeed(plan.recording->header.seed);
    } else {
        // The bot never plays on the player's own progress unless told to.
        if (o.prefsPath.empty()) setPrefs(o.autoplay ? Prefs::inMemory() : Prefs::open(defaultPrefsPath()));
        applySettings(o);
        // A player's run draws a new seed; the bot's run is the same every time.
        run::setSeed(o.seed ? *o.seed : o.autoplay ? 1 : run::freshSeed());
        if (plan.record) {
            // The wall clock of a recorded run runs from its start on the frames' time.
            const int64_t now = wallclock::nowUnixMs();
            wallclock::setZone(wallclock::zoneOffsetSeconds(now));
            if (!wallclock::isSet()) wallclock::set(now);
        }
    }
    // A run that must come out the same again takes background readings at
    // fixed points and, for the bot, no network (whose answers come when they
    // like) unless a server is named.
    run::setFixedOrder(o.autoplay || plan.record || plan.replaying);
    const bool offline = o.autoplay && o.promoServer.empty() && o.jsonHost.empty() && o.ipHost.empty();
    std::optional<replay::Header> header;
    if (plan.record) header = headerOf(o);

    // The publisher's library exists only on the device; desktop play may stand one in.
    if (o.publisherSim) {
        auto sim = std::make_unique<SimulatedPublisher>();
        for (auto& [method, answer] : o.simAnswers) sim->setAnswer(method, answer);
        setNativeHost(std::move(sim));
    }
    NavWorld::setCacheDir(NavWorld::defaultCacheDir());  // a level's navmesh is built once per install
    GlRenderer::setProgramCacheDir(programcache::defaultDir());  // shaders compiled once per driver
    RuntimeOptions ro;
    ro.assetDir = assetDir;
    ro.registerGameTypes = registerAllComponents;
    ro.startGame = startGame;
    ro.presentation.headless = o.headless;
    ro.presentation.width = o.width;
    ro.presentation.height = o.height;
    ro.presentation.gles = o.gles;
    ro.downloads.caBundle = o.caBundle;
    if (offline) ro.downloads.source = net::HttpOptions::Source::Offline;
    if (plan.replaying) ro.downloads.source = net::HttpOptions::Source::Replay;
    ro.presentation.vsync = o.screenshot.empty() && !plan.replaying;
    // A picture is taken at the stored (or given) quality, never a measured one.
    // A replay draws at the recorded run's stored quality too: its pictures
    // are of that run, not of this machine's speed.
    ro.presentation.chooseQuality = o.screenshot.empty() && !plan.replaying;
    // A capture is the null device's frame-exact mix, window or not.
    ro.presentation.audio = o.audioCapture.empty() && !plan.replaying;
    std::string presentError;
    auto runtime = Runtime::create(std::move(ro), presentError);
    if (!runtime) {
        std::cerr << presentError << "\n";
        return 1;
    }
    Engine& engine = runtime->engine();
    if (!startCapture(o)) return 1;
    if (!engine.fatalError().empty()) {  // a broken build list
        std::cerr << engine.fatalError() << "\n";
        return 1;
    }
    Presentation* presentation = &runtime->presentation();
    if (!o.quality.empty() && !presentation->headless()) presentation->setQuality(qualityFromName(o.quality));
    // The bot's one level is played from the level scene; a range from the menu.
    std::string first = o.scene.empty() && o.autoplay && !o.firstLevel ? "MainScene" : o.scene;
    if (plan.replaying) first = plan.recording->header.firstScene;
    if (first.empty()) {
        if (engine.buildList().empty()) {
            std::cerr << assetDir << "/scenes/build.json: the build list is empty\n";
            return 1;
        }
        first = engine.buildList()[0];
    }
    if (!engine.loadSceneNow(first)) {
        std::cerr << (engine.fatalError().empty() ? "cannot load scene " + first : engine.fatalError()) << "\n";
        return 1;
    }
    // The publisher's gating facts are ready from launch: the city lookup runs
    // in the background and the calendar is read once.
    AreaAdMgr::Ins().CreateInstance();

    if (plan.replaying) return playRecording(*runtime, *plan.recording, o, std::cout);
    std::unique_ptr<replay::Recorder> recorder;
    if (plan.record) {
        header->firstScene = first;
        recorder = std::make_unique<replay::Recorder>(*runtime, std::move(*header), o.record);
        if (!recorder->ok()) {
            std::cerr << "--record: " << recorder->error() << "\n";
            return 1;
        }
    }
    auto finishRecording = [&](int status) {
        if (!recorder) return status;
        recorder->finish();
        if (!recorder->ok()) {
            std::cerr << "--record: " << recorder->error() << "\n";
            return status == 0 ? 1 : status;
        }
        return status;
    };

    if (o.autoplay) return finishRecording(runAutoplay(*runtime, {o.firstLevel, o.lastLevel, o.novice}, std::cout));

    using clock = std::chrono::steady_clock;
    const float frameTime = 1.0f / 60.0f;
    // --screenshot: that many frames at the fixed frame time, then the picture.
    const bool shooting = !o.screenshot.empty();
    const long long maxFrames = shooting  ? std::max(o.frames.value_or(1), 1)
                                : o.frames ? *o.frames
                                : o.seconds ? (long long)(*o.seconds / frameTime + 0.5)
                                            : -1;
    auto last = clock::now();
    for (long long n = 0; !presentation->pollQuit() && (maxFrames < 0 || n < maxFrames); ++n) {
        if (maxFrames >= 0) {
            // Timed runs and screenshots go as fast as they can with the fixed frame time.
            runtime->frame(frameTime);
            if (shooting && n + 1 == maxFrames) {
                std::string error;
                if (!presentation->screenshot(o.screenshot, error)) {
                    std::cerr << "screenshot: " << error << "\n";
                    return 1;
                }
                std::cout << "screenshot: " << o.screenshot << " (" << presentation->width() << "x"
                          << presentation->height() << ", " << presentation->stats().drawCalls << " draw calls)\n";
            }
            presentation->present();
            if (n == 0) reportFirstFrame(o);
            continue;
        }
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        runtime->frame(dt);
        presentation->present();
        if (n == 0) reportFirstFrame(o);
        // With vsync the swap already waits; headless runs sleep to a 60 Hz
        // pace, and so does an app in the background (nothing is swapped).
        if (presentation->headless() || presentation->suspended())
            std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
    }
    if (!engine.fatalError().empty()) {
        std::cerr << engine.fatalError() << "\n";
        return finishRecording(1);
    }
    return finishRecording(0);
}

}  // namespace

int runApp(const AppOptions& o) {
    // A window's first frame does not wait for the music to be made; a
    // capture, a scenario, a recording or a replay hears every sound from its
    // first frame.
    audio::makeLongClipsInBackground(!o.headless && o.script.empty() && o.audioCapture.empty() && !o.autoplay &&
                                     o.record.empty() && o.replay.empty());
    registerAllComponents();
    crosspromo::HostOverrides::promoServer = o.promoServer;
    crosspromo::HostOverrides::jsonHost = o.jsonHost;
    const std::string assetDir = o.assetDir.empty() ? defaultAssetDir() : o.assetDir;
    if (!o.prefsPath.empty()) setPrefs(Prefs::open(o.prefsPath));
    if (!o.script.empty()) return runScript(o, assetDir);
    if (o.replay.empty()) return runGame(o, {.record = !o.record.empty()});

    replay::Recording rec;
    std::string error;
    if (!replay::read(o.replay, rec, error)) {
        std::cerr << "--replay: " << error << "\n";
        return 2;
    }
    if (rec.header.buildId != replay::buildId() && !o.replayAnyBuild) {
        std::cerr << "--replay: " << o.replay << " was recorded by another build of the game (build " << rec.header.buildId
                  << ", this is " << replay::buildId()
                  << "); it would play differently. --replay-any-build plays it all the same\n";
        return 2;
    }
    // The run as it was made: its own command line, played from the file. A
    // scenario's script is not read again (its actions are in the file, and
    // the file may be played where the script is not).
    std::vector<std::string> args = rec.header.args;
    bool scenario = false;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--script") {
            scenario = true;
            args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
            break;
        }
    auto made = parseOptions(args, error);
    if (!made) {
        std::cerr << "--replay: the recorded command line does not read here: " << error << "\n";
        return 2;
    }
    AppOptions r = *made;
    r.args = rec.header.args;
    r.record.clear();
    r.autoplay = false;  // the bot's fingers are in the file
    r.prefsPath.clear();
    r.audioCapture = o.audioCapture;
    r.screenshot.clear();
    r.headless = o.headless;
    r.gles = false;
    r.render = o.render;
    r.until = o.until;
    r.screenshotAt = o.screenshotAt;
    r.screenshotAtFile = o.screenshotAtFile;
    r.width = rec.header.width > 0 ? rec.header.width : r.width;
    r.height = rec.header.height > 0 ? rec.header.height : r.height;
    crosspromo::HostOverrides::promoServer = r.promoServer;
    crosspromo::HostOverrides::jsonHost = r.jsonHost;
    if (scenario) return replayScenario(r, rec);
    return runGame(r, {.replaying = true, .recording = &rec});
}

}  // namespace mecha
