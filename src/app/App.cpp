#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/GameComponents.h"
#include "app/Harness.h"
#include "app/ScriptRunner.h"
#include "platform/log/Log.h"
#include "platform/native/NativeHost.h"
#include "platform/native/SimulatedPublisher.h"
#include "platform/prefs/Prefs.h"
#include "platform/character/GameplaySystems.h"
#include "platform/render/Presentation.h"
#include "platform/scene/Engine.h"
#include "platform/time/WallClock.h"
#include "publisher/AreaAdMgr.h"

namespace mecha {

std::optional<AppOptions> parseOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--publisher-sim") o.publisherSim = true;
        else if (a == "--render") o.render = true;
        else if (a == "--sim-answer") {
            // METHOD=TEXT: what the simulated publisher answers to that widget query.
            if (!value(v)) return std::nullopt;
            size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--sim-answer needs METHOD=TEXT, found \"" + v + "\"";
                return std::nullopt;
            }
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
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--prefs") { if (!value(o.prefsPath)) return std::nullopt; }
        else if (a == "--assets") { if (!value(o.assetDir)) return std::nullopt; }
        else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (a == "--seconds" || a == "--frames") {
            if (!value(v)) return std::nullopt;
            try {
                size_t used = 0;
                double d = std::stod(v, &used);
                // A day of frames at most: beyond that the count would not fit.
                if (used != v.size() || !(d >= 0) || d > 86400 * 60) throw std::invalid_argument(v);
                if (a == "--seconds") o.seconds = d;
                else o.frames = int(d);
            } catch (...) {
                error = a + " needs a non-negative number, found \"" + v + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (!o.script.empty() && !o.headless) o.headless = true;  // scenario runs never open a window
    return o;
}

namespace {

// The wall clock and the publisher's settings; after any process-state reset.
void applySettings(const AppOptions& o) {
    std::string why;
    std::optional<int> zone;
    if (!o.tz.empty()) zone = wallclock::parseZone(o.tz, why);
    if (!o.clock.empty()) {
        // The time's own offset is the device's zone unless --tz names another;
        // the zone is fixed first so a time without an offset reads on it.
        auto given = wallclock::parseTime(o.clock, why);
        if (!zone && given) zone = given->zoneOffset;
        if (zone) wallclock::setZone(*zone);
        if (auto t = wallclock::parseTime(o.clock, why)) wallclock::set(t->unixMs);
    } else if (zone) {
        wallclock::setZone(*zone);
    }
    if (!o.ipHost.empty()) AreaAdMgr::serviceHost = o.ipHost;
}

int runScript(const AppOptions& o, const std::string& assetDir) {
    Harness h(assetDir, /*keepPrefs=*/!o.prefsPath.empty(), /*window=*/o.render);
    if (!h.engine().fatalError().empty()) {  // a broken build list
        std::cerr << h.engine().fatalError() << "\n";
        return 1;
    }
    applySettings(o);
    ScriptRunner runner(h, std::cout);
    // A script starts from the first scene of the build list unless it loads another.
    const std::string first = o.scene.empty() && !h.engine().buildList().empty() ? h.engine().buildList()[0] : o.scene;
    if (!first.empty() && !h.load(first)) {
        std::cerr << h.engine().fatalError() << "\n";
        return 1;
    }
    return runner.runFile(o.script);
}

}  // namespace

int runApp(const AppOptions& o) {
    registerAllComponents();
    const std::string assetDir = o.assetDir.empty() ? defaultAssetDir() : o.assetDir;
    if (!o.prefsPath.empty()) setPrefs(Prefs::open(o.prefsPath));
    if (!o.script.empty()) return runScript(o, assetDir);
    if (o.prefsPath.empty()) setPrefs(Prefs::open(defaultPrefsPath()));
    applySettings(o);

    // The publisher's library exists only on the device; desktop play may stand one in.
    if (o.publisherSim) {
        auto sim = std::make_unique<SimulatedPublisher>();
        for (auto& [method, answer] : o.simAnswers) sim->setAnswer(method, answer);
        setNativeHost(std::move(sim));
    }
    Engine engine(assetDir);
    if (!engine.fatalError().empty()) {  // a broken build list
        std::cerr << engine.fatalError() << "\n";
        return 1;
    }
    GameplaySystems gameplay(engine);  // navigation and physics step before the presentation draws
    NavWorld::setCacheDir(NavWorld::defaultCacheDir());  // a level's navmesh is built once per install
    gameplay.setRenderSmoothing(!o.headless);
    attachNativeHost(engine);
    std::string first = o.scene;
    if (first.empty()) {
        if (engine.buildList().empty()) {
            std::cerr << assetDir << "/scenes/build.json: the build list is empty\n";
            return 1;
        }
        first = engine.buildList()[0];
    }
    PresentationOptions po;
    po.headless = o.headless;
    po.vsync = o.screenshot.empty();
    std::string presentError;
    auto presentation = Presentation::create(engine, po, presentError);
    if (!presentation) {
        std::cerr << presentError << "\n";
        return 1;
    }
    if (!engine.loadSceneNow(first)) {
        std::cerr << (engine.fatalError().empty() ? "cannot load scene " + first : engine.fatalError()) << "\n";
        return 1;
    }

    using clock = std::chrono::steady_clock;
    const float frameTime = 1.0f / 60.0f;
    // --screenshot: that many frames at the fixed frame time, then the picture.
    const bool shooting = !o.screenshot.empty();
    const long long maxFrames = shooting ? std::max(o.frames, 1) : o.seconds ? (long long)(*o.seconds / frameTime + 0.5) : -1;
    auto last = clock::now();
    for (long long n = 0; !presentation->pollQuit() && (maxFrames < 0 || n < maxFrames); ++n) {
        if (maxFrames >= 0) {
            // Timed runs and screenshots go as fast as they can with the fixed frame time.
            engine.frame(frameTime);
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
            continue;
        }
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.frame(dt);
        presentation->present();
        // With vsync the swap already waits; headless runs sleep to a 60 Hz pace.
        if (presentation->headless()) std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
    }
    if (!engine.fatalError().empty()) {
        std::cerr << engine.fatalError() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace mecha
