#pragma once
// The presentation layer in one object: the window and GL context, the
// renderer, the window's events turned into input, and the interface's screen
// size. The runtime (platform/host/Runtime.h) makes it and gives it its turns in
// the frame: deliverInput() in the deliver step, render() in the render step.
//
//   auto rt = Runtime::create({.assetDir = dir, .presentation = {.headless = false}}, error);
//   while (!rt->presentation().pollQuit()) { rt->frame(dt); rt->presentation().present(); }
//
// Headless: no window and no GL; layout, taps and input injection all still
// work, so tests and scenario runs behave as on a phone. Main thread only; one
// at a time.
#include <functional>
#include <memory>
#include <string>

#include "platform/image/Bitmap.h"
#include "platform/render/Quality.h"
#include "platform/scene/Engine.h"

namespace mecha {

class GlRenderer;

struct PresentationOptions {
    bool headless = false;
    int width = 1280, height = 720;  // window size (pixels) or headless screen size
    std::string title = "Mecha City";
    bool vsync = true;
    bool audio = true;  // false: the silent mixer even with a window (the runtime reads it)
    // A window that is never shown (off-screen pictures). Nobody plays in it:
    // keys, pointers and pads that reach it from the display (another program
    // on a shared test display sending to a window by its title) are dropped,
    // so what it draws follows its driver alone. Its lifecycle and a quit still count.
    // Nobody sees its frames either: each is gathered as in a shown window,
    // but only the last one is drawn, when its picture is taken (capture(),
    // screenshot()), and none is swapped, so tests that step hundreds of
    // frames to take one picture pay for one picture.
    bool hidden = false;
    // An OpenGL ES 3.0 context made through EGL, as on a phone, instead of
    // desktop OpenGL 3.3 core. Always on for Android builds.
    bool gles = false;
    // Headless only: the render step still gathers the 3D frame and builds the
    // interface mesh, as with a window, and draws nothing. Benchmarks measure
    // the whole CPU side of a frame this way.
    bool gatherHeadless = false;
    // Without a stored choice of quality, measure what this device sustains
    // and step down to it (the game's own windows). Otherwise the 3D view is
    // drawn at full size unless told (tests and pictures stay exact).
    bool chooseQuality = false;
};

struct FrameStats {
    double buildMs = 0;  // our CPU time: gathering the 3D frame and the interface mesh
    double submitMs = 0;  // time inside the GL calls that draw it
    int drawCalls = 0;
    int meshes = 0;
    int uiElements = 0;
};

class Presentation {
public:
    // nullptr and `error` set when a window or its GL context (3.3 core, or ES 3.0) cannot be made.
    static std::unique_ptr<Presentation> create(Engine& engine, const PresentationOptions& options, std::string& error);
    virtual ~Presentation() = default;

    virtual bool headless() const = 0;
    // Deliver step: window events into input, then the frame's input state
    // (taps reach the interface here), then the screen size for layout.
    virtual void deliverInput() = 0;
    // Render step: gathers the 3D frame and the interface mesh and draws them.
    virtual void render() = 0;
    // Before the old scene's objects go: fingers on its buttons are let go.
    virtual void sceneUnloading() = 0;
    // Shows the frame drawn by the engine's render step.
    virtual void present() = 0;
    // The window was closed (or the app asked to quit).
    virtual bool pollQuit() = 0;
    // Writes the frame drawn last (call after engine.frame(), before present();
    // a hidden window draws it now).
    virtual bool screenshot(const std::string& pngPath, std::string& error) = 0;
    virtual bool capture(Bitmap& out) = 0;
    virtual const FrameStats& stats() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The window's renderer (null headless), for profiling tools.
    virtual GlRenderer* renderer() = 0;

    // ---- the 3D view's quality (platform/render/Quality.h)
    virtual Quality quality() const = 0;
    // The player's choice, stored; nullopt: the stored choice is removed and
    // the quality is chosen by measuring, from the last measured one.
    virtual void setQuality(std::optional<Quality> q) = 0;
    // True while the quality is the measured one, not a choice.
    virtual bool qualityAutomatic() const = 0;

    // ---- the app's life on a phone
    // In the background (from SDL_APP_WILLENTERBACKGROUND to
    // SDL_APP_DIDENTERFOREGROUND): nothing is drawn or shown, since the GL
    // context may be gone. Never headless.
    virtual bool suspended() const = 0;
    // Told true on entering the background and false on coming back, in the
    // deliver step (or in pumpEvents()).
    virtual void setLifecycleListener(std::function<void(bool suspended)> listener) = 0;
    // Reads the window's events without a frame: while suspended, to hear the
    // resume or a quit; everything else is dropped.
    virtual void pumpEvents() = 0;
    // What a phone does when it resumes without its GL context, for tests on
    // the desktop: the context is destroyed, a new one made current and
    // SDL_RENDER_DEVICE_RESET posted, as SDL does on Android. On that event the
    // renderer is made again (shaders, meshes, textures from their copies).
    // False headless.
    virtual bool loseContext() = 0;
    // How often the GL state was made again after a lost context.
    virtual int contextResets() const = 0;
};

}  // namespace mecha
