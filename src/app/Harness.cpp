#include "app/Harness.h"

#include <cstdlib>

#include "app/GameComponents.h"
#include "platform/host/Runtime.h"
#include "platform/log/Log.h"
#include "platform/net/Http.h"
#include "platform/native/Links.h"
#include "platform/native/NativeHost.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/ProcessState.h"
#include "platform/ui/Widgets.h"

namespace mecha {

std::string defaultAssetDir() {
    if (const char* dir = std::getenv("MECHA_ASSETS"); dir && *dir) return dir;
    return MECHA_ASSET_DIR;
}

Harness::Harness(std::string assetDir, bool keepPrefs, bool window)
    : Harness(std::move(assetDir), keepPrefs, window, 1280, 720) {}

Harness::Harness(std::string assetDir, bool keepPrefs, bool window, int width, int height)
    : Harness(std::move(assetDir), keepPrefs, window, width, height, false) {}

Harness::Harness(std::string assetDir, bool keepPrefs, bool window, int width, int height, bool shown,
                 bool replayDownloads) {
    registerAllComponents();
    processstate::resetAll();
    if (!keepPrefs) setPrefs(Prefs::inMemory());
    setLinkOpener([this](const std::string& url) { links_.push_back(url); });
    auto host = std::make_unique<RecordingHost>();
    host_ = host.get();
    setNativeHost(std::move(host));
    // Headless: no window or GL, but input is delivered each frame, the
    // interface is laid out at 1280x720 and the silent mixer advances. A
    // windowed run gathers the same frames for a window nobody sees, which
    // draws the last one when its picture is taken.
    RuntimeOptions options;
    options.assetDir = assetDir;
    options.registerGameTypes = registerAllComponents;
    options.startGame = startGame;
    options.presentation = {.headless = !window, .width = width, .height = height, .vsync = false, .audio = false,
                            .hidden = !shown};
    options.renderSmoothing = false;  // the same frames as headless
    if (replayDownloads) options.downloads.source = net::HttpOptions::Source::Replay;
    std::string error;
    runtime_ = Runtime::create(options, error);
    if (!runtime_) {  // no display: headless, which cannot fail
        logError("harness: no window for pictures: " + error);
        options.presentation = {.headless = true, .width = width, .height = height};
        runtime_ = Runtime::create(std::move(options), error);
    }
    engine_ = &runtime_->engine();
    windowed_ = !runtime_->presentation().headless();
}

Harness::~Harness() {
    setLinkOpener(nullptr);  // the recording opener points into this harness
    runtime_.reset();
}

bool Harness::load(const std::string& scene) { return engine_->loadSceneNow(scene); }

void Harness::step() {
    // A window shows the previous frame only when the next begins, so the last
    // frame drawn stays in the back buffer for screenshot().
    if (windowed_ && drawn_) runtime_->presentation().present();
    runtime_->frame(kFrameTime);
    drawn_ = windowed_;
}

void Harness::frames(int n) {
    for (int i = 0; i < n && !engine_->quitRequested(); ++i) step();
}

void Harness::seconds(double s) {
    double end = engine_->time() + s;
    do {
        step();
    } while (engine_->time() < end - 1e-9 && !engine_->quitRequested());
}

void Harness::realSeconds(double s) {
    int n = int(s / kFrameTime + 0.5);
    frames(n < 1 ? 1 : n);
}

net::Http& Harness::http() { return runtime_->downloads(); }

bool Harness::screenshot(const std::string& pngPath, std::string& error) {
    if (!windowed_ || !drawn_) {
        error = windowed_ ? "no frame drawn yet" : "the harness has no window";
        return false;
    }
    return runtime_->presentation().screenshot(pngPath, error);
}

bool Harness::capture(Bitmap& out) { return windowed_ && drawn_ && runtime_->presentation().capture(out); }

SceneObject* Harness::find(const std::string& path) const { return engine_->findPath(path); }

bool Harness::tap(const std::string& path) { return ui::tap(find(path)); }

void Harness::press(Key key, int held) {
    input().push(InputEvent::keyDown(key));
    frames(held);
    input().push(InputEvent::keyUp(key));
    frames(1);
}

void Harness::press(PadButton button, int held, int pad) {
    input().push(InputEvent::padDown(pad, button));
    frames(held);
    input().push(InputEvent::padUp(pad, button));
    frames(1);
}

std::string Harness::text(const std::string& path) const {
    SceneObject* o = find(path);
    if (!o) return {};
    auto* t = o->get<ui::Text>();
    return t ? t->text : std::string{};
}

}  // namespace mecha
