/*
 * Ties a window, its GL context, the renderer and the gamepads to the engine's frame. Creation
 * opens them in that order, or skips them all when headless, and a failure at any step but the
 * gamepads ends it. Each frame then runs in three turns: deliverInput() settles the input and the
 * screen size, render() builds the 3D frame and the interface mesh from that size and draws them,
 * and present() swaps the buffers. The size in pixels is the state these turns share, so input has
 * to come before rendering, and a capture between rendering and the swap.
 */
#include "platform/render/Presentation.h"

#include <SDL.h>

#include <chrono>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/log/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/SceneFrame.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/UiMesh.h"

namespace mecha {
namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

class PresentationImpl final : public Presentation {
public:
    PresentationImpl(Engine& engine, const PresentationOptions& o)
        : engine_(engine), options_(o), w_(o.width), h_(o.height) {
#ifdef __ANDROID__
        gles_ = true;
#else
        gles_ = o.gles;
#endif
    }

    // Teardown runs against the order of creation: the renderer goes while its GL context is still
    // current, then the context, the pads and the window. window_ keeps its value after the
    // destroy call and so still tells whether the video subsystem was started here.
    ~PresentationImpl() override {
        ui::cancelPointers();
        renderer_.reset();
        if (gl_) SDL_GL_DeleteContext(gl_);
        pads_.reset();
        if (window_) SDL_DestroyWindow(window_);
        if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool init(std::string& error) {
        input().reset();
        if (!options_.headless && !openWindow(error)) return false;
        ui::setScreenSize(w_, h_);
        return true;
    }

    bool openWindow(std::string& error) {
        // Stops SDL from also reporting touches as mouse events, which would make one finger
        // arrive twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        if (gles_) {
            // The phone's context: ES 3.0 through EGL (on X11 SDL would
            // otherwise ask GLX for it), so the desktop runs the shaders and
            // calls exactly as the device does.
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
            // The context attributes, here and below, must be set before SDL_CreateWindow, because
            // the window's pixel format is chosen from them.
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        } else {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        }
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w_, h_, flags);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            // The destructor quits the video subsystem only when a window exists, so this path has
            // to do it itself. Later failures leave the cleanup to the destructor.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        gl_ = SDL_GL_CreateContext(window_);
        if (!gl_) {
            error = std::string(gles_ ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
        // Pads come with the window (their events arrive through its event loop).
        pads_ = std::make_unique<SdlPads>();
        // Missing pad support is not an error: the pointer goes back to null and deliverInput()
        // skips it.
        if (!pads_->init()) pads_.reset();
        // From here the size is in drawable pixels, not window units: on a display scaled by two,
        // a 1280x720 window can give 2560x1440.
        SDL_GL_GetDrawableSize(window_, &w_, &h_);
        logLine(std::string("render: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        renderer_ = std::make_unique<GlRenderer>();
        if (!renderer_->init(gles_, error)) return false;
        return true;
    }

    // ---- the frame's turns
    void deliverInput() override {
        if (window_) {
            SDL_Event e;
            int ww, wh;
            SDL_GetWindowSize(window_, &ww, &wh);
            SDL_GL_GetDrawableSize(window_, &w_, &h_);
            while (SDL_PollEvent(&e)) {
                if (pads_) pads_->handle(e);
                InputEvent ie;
                if (translateSdlEvent(e, ww, wh, w_, h_, ie)) input().push(ie);
            }
        }
        // Comes after the event loop, so that events polled this frame count in this frame.
        input().deliver();
        int rw, rh;
        // Applied after the drawable size was read, so a resize reported by the input wins for
        // this frame. Without a window it is the only way the size changes.
        if (input().resized(rw, rh)) {
            w_ = rw;
            h_ = rh;
        }
        ui::setScreenSize(w_, h_);
        if (input().quitRequested()) quit_ = true;
    }

    void render() override {
        if (!renderer_ && !options_.gatherHeadless) return;
        auto t0 = Clock::now();
        // A height of 0 counts as 1, which keeps the aspect ratio finite.
        buildSceneFrame(scene_, float(w_) / float(std::max(h_, 1)));
        ui::buildUi(ui_, {float(w_), float(h_)});
        stats_.buildMs = msSince(t0);
        stats_.meshes = scene_.meshes;
        stats_.uiElements = ui_.elements;
        // When gathering headless, submitMs and drawCalls stay at 0 and only the build figures are
        // filled in.
        if (!renderer_) return;
        auto t1 = Clock::now();
        renderer_->draw(scene_, ui_, w_, h_);
        stats_.submitMs = msSince(t1);
        stats_.drawCalls = renderer_->drawCalls();
    }

    void sceneUnloading() override { ui::cancelPointers(); }

    // ---- Presentation
    bool headless() const override { return window_ == nullptr; }
    void present() override {
        if (window_) SDL_GL_SwapWindow(window_);
    }
    bool pollQuit() override { return quit_ || engine_.quitRequested(); }
    bool capture(Bitmap& out) override { return renderer_ && renderer_->readPixels(w_, h_, out); }
    bool screenshot(const std::string& path, std::string& error) override {
        Bitmap b;
        if (!renderer_) {
            error = "a screenshot needs a window (run without --headless, under xvfb-run on a server)";
            return false;
        }
        if (!capture(b)) {
            error = "cannot read the frame back from OpenGL";
            return false;
        }
        return writePng(path, b, error);
    }
    const FrameStats& stats() const override { return stats_; }
    int width() const override { return w_; }
    int height() const override { return h_; }

private:
    Engine& engine_;
    PresentationOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<SdlPads> pads_;
    SceneFrame scene_;
    ui::UiFrame ui_;
    FrameStats stats_;
    int w_, h_;
    bool quit_ = false;
    bool gles_ = false;
};

}  // namespace

std::unique_ptr<Presentation> Presentation::create(Engine& engine, const PresentationOptions& options, std::string& error) {
    auto p = std::make_unique<PresentationImpl>(engine, options);
    // Returning here destroys the half-opened object, and its destructor releases whatever init()
    // had already made.
    if (!p->init(error)) return nullptr;
    return p;
}

}  // namespace mecha
