#include "platform/host/Runtime.h"

#include "platform/audio/Mixer.h"
#include "platform/host/PlatformComponents.h"
#include "platform/input/Input.h"
#include "platform/native/NativeHost.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Font.h"

namespace mecha {

// The runtime's one subsystem in the engine: each hook gives the facilities
// their turns in the order Runtime.h writes down. Keeping the order here, and
// not in the order facilities happened to register, is what makes it fixed.
class Runtime::Steps final : public Subsystem {
public:
    explicit Steps(Runtime& rt) : rt_(rt) {}

    void deliver() override {
        rt_.turn("input");
        rt_.presentation_->deliverInput();
        rt_.turn("native host");
        NativeHost& host = nativeHost();
        // The process's host may have been replaced since the last frame.
        if (!host.postsTo(&rt_.inbox_)) host.setInbox(&rt_.inbox_);
        host.deliver();
        rt_.turn("inbox");
        rt_.inbox_.drain();
        rt_.turn("downloads");
        rt_.downloads_->deliver();
        rt_.turn("navigation");
        rt_.navigation_->deliver();
        rt_.turn("physics");
        rt_.physics_->deliver();
        rt_.turn("audio");
        rt_.mixer_->pump(rt_.engine_->unscaledDeltaTime());
    }

    void physicsStep(float dt) override {
        rt_.turn("navigation");
        rt_.navigation_->physicsStep(dt);
        rt_.turn("physics");
        rt_.physics_->physicsStep(dt);
    }

    void render() override {
        rt_.turn("navigation");
        rt_.navigation_->render();
        rt_.turn("physics");
        rt_.physics_->render();
        rt_.turn("presentation");
        rt_.presentation_->render();
    }

    void sceneUnloading() override {
        nativeHost().sceneUnloading();
        rt_.downloads_->sceneUnloading();
        rt_.navigation_->sceneUnloading();
        rt_.physics_->sceneUnloading();
        rt_.presentation_->sceneUnloading();
    }

    void sceneLoaded() override {
        nativeHost().sceneLoaded();
        rt_.downloads_->sceneLoaded();
        rt_.navigation_->sceneLoaded();
        rt_.physics_->sceneLoaded();
    }

private:
    Runtime& rt_;
};

std::unique_ptr<Runtime> Runtime::create(RuntimeOptions options, std::string& error) {
    registerPlatformComponents();
    if (options.registerGameTypes) options.registerGameTypes();
    std::unique_ptr<Runtime> rt(new Runtime(options));
    rt->presentation_ = Presentation::create(*rt->engine_, options.presentation, error);
    if (!rt->presentation_) return nullptr;
    // The app's background pauses the sound with the frames; see frame().
    rt->presentation_->setLifecycleListener([r = rt.get()](bool suspended) {
        r->mixer_->setSuspended(suspended);
        if (!suspended) r->resumed_ = true;
    });
    rt->steps_ = std::make_unique<Steps>(*rt);
    rt->engine_->addSubsystem(rt->steps_.get());
    if (options.startGame) options.startGame(*rt->engine_);
    return rt;
}

Runtime::Runtime(const RuntimeOptions& o) {
    engine_ = std::make_unique<Engine>(o.assetDir);
    input().reset();
    nativeHost().setInbox(&inbox_);
    downloads_ = std::make_unique<net::Http>(*engine_, inbox_, o.downloads);
    navigation_ = std::make_unique<NavWorld>(*engine_, o.navigation);
    // Levels' navmeshes ship with the game, so a first run builds none.
    NavWorld::setShippedDir(o.assetDir.empty() ? "" : o.assetDir + "/navmesh");
    // So does the interface font.
    ui::Font::setAssetDir(o.assetDir);
    physics_ = std::make_unique<PhysicsWorld>(*engine_);
    const bool smoothing = o.renderSmoothing.value_or(!o.presentation.headless);
    navigation_->setRenderSmoothing(smoothing);
    physics_->setRenderSmoothing(smoothing);
    mixer_ = audio::Mixer::create(o.presentation.headless || !o.presentation.audio);
}

Runtime::~Runtime() {
    if (steps_) engine_->removeSubsystem(steps_.get());
    // The facilities in the reverse of their build order; the scene's objects go
    // with the engine, last (colliders and agents left by their worlds are inert).
    presentation_.reset();
    mixer_.reset();
    physics_.reset();
    navigation_.reset();
    downloads_.reset();  // joins the worker: nothing posts from it any more
    detachNativeHost(inbox_);
    engine_.reset();
}

void Runtime::frame(float realDt) {
    if (presentation_->suspended()) {
        presentation_->pumpEvents();
        return;
    }
    if (resumed_) {
        resumed_ = false;
        realDt = 1.0f / 60.0f;  // the time away is not played
    }
    if (watcher_) watcher_->beforeFrame(realDt);
    engine_->frame(realDt);
    if (watcher_) watcher_->afterFrame();
}

}  // namespace mecha
