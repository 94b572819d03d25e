#include "app/Harness.h"

#include <cstdlib>

#include "app/GameComponents.h"
#include "platform/character/GameplaySystems.h"
#include "platform/log/Log.h"
#include "platform/native/Links.h"
#include "platform/native/NativeHost.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Presentation.h"
#include "platform/scene/ProcessState.h"
#include "platform/ui/Widgets.h"

namespace mecha {

std::string defaultAssetDir() {
    if (const char* dir = std::getenv("MECHA_ASSETS"); dir && *dir) return dir;
    return MECHA_ASSET_DIR;
}

Harness::Harness(std::string assetDir, bool keepPrefs, bool window) {
    registerAllComponents();
    processstate::resetAll();
    if (!keepPrefs) setPrefs(Prefs::inMemory());
    setLinkOpener([this](const std::string& url) { links_.push_back(url); });
    auto host = std::make_unique<RecordingHost>();
    host_ = host.get();
    setNativeHost(std::move(host));
    engine_ = std::make_unique<Engine>(std::move(assetDir));
    gameplay_ = std::make_unique<GameplaySystems>(*engine_);
    attachNativeHost(*engine_);
    // Headless presentation: no window or GL, but input is delivered each frame,
    // the interface is laid out at 1280x720 and the silent mixer advances.
    PresentationOptions options;
    options.headless = !window;
    options.vsync = false;
    std::string error;
    presentation_ = Presentation::create(*engine_, options, error);
    if (!presentation_ && window) {
        // No display: the run goes on headless and screenshot() says why.
        logError("harness: no window (" + error + "); running headless");
        options.headless = true;
        presentation_ = Presentation::create(*engine_, options, error);
    }
}

Harness::~Harness() {
    setLinkOpener(nullptr);  // the recording opener points into this harness
    presentation_.reset();
    gameplay_.reset();
    engine_.reset();
}

bool Harness::screenshot(const std::string& pngPath, std::string& error) {
    if (!presentation_ || presentation_->headless()) {
        error = "no window to take a picture of (run the script with --render under a display)";
        return false;
    }
    bool ok = presentation_->screenshot(pngPath, error);
    presentation_->present();
    return ok;
}

bool Harness::load(const std::string& scene) { return engine_->loadSceneNow(scene); }

void Harness::frames(int n) {
    for (int i = 0; i < n && !engine_->quitRequested(); ++i) engine_->frame(kFrameTime);
}

void Harness::seconds(double s) {
    double end = engine_->time() + s;
    do {
        engine_->frame(kFrameTime);
    } while (engine_->time() < end - 1e-9 && !engine_->quitRequested());
}

void Harness::realSeconds(double s) {
    int n = int(s / kFrameTime + 0.5);
    frames(n < 1 ? 1 : n);
}

SceneObject* Harness::find(const std::string& path) const { return engine_->findPath(path); }

bool Harness::tap(const std::string& path) { return ui::tap(find(path)); }

std::string Harness::text(const std::string& path) const {
    SceneObject* o = find(path);
    if (!o) return {};
    auto* t = o->get<ui::Text>();
    return t ? t->text : std::string{};
}

}  // namespace mecha
