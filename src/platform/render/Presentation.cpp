#include "platform/render/Presentation.h"

#include <SDL.h>

#include <chrono>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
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
#ifdef __ANDROID__
        // The manifest's landscape only: for a resizable window with no hint
        // SDL asks for every rotation of the sensor. Full screen, so the status
        // and navigation bars hide (SDL's activity makes the window immersive).
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_ALLOW_HIGHDPI;
#else
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
        flags |= options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w_, h_, flags);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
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
        if (!pads_->init()) pads_.reset();
        SDL_GL_GetDrawableSize(window_, &w_, &h_);
        logLine(std::string("render: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        renderer_ = std::make_unique<GlRenderer>();
        if (!renderer_->init(gles_, error)) return false;
        readQuality();
        return true;
    }

    // The stored choice, else (when this window measures) the quality measured
    // last, else full size.
    void readQuality() {
        auto chosen = qualityFromStored(prefs().getInt(kQualityKey, -1));
        automatic_ = !chosen && options_.chooseQuality;
        if (chosen) quality_ = *chosen;
        else if (automatic_) quality_ = qualityFromStored(prefs().getInt(kMeasuredQualityKey, -1)).value_or(Quality::High);
        else quality_ = Quality::High;
        chooser_ = QualityChooser(quality_);
        if (renderer_) renderer_->setRenderScale(renderScale(quality_));
    }

    Quality quality() const override { return quality_; }
    bool qualityAutomatic() const override { return automatic_; }
    void setQuality(std::optional<Quality> q) override {
        if (q) {
            prefs().setInt(kQualityKey, int(*q));
            automatic_ = false;
            quality_ = *q;
            if (renderer_) renderer_->setRenderScale(renderScale(quality_));
        } else {
            prefs().setInt(kQualityKey, -1);
            const bool was = options_.chooseQuality;
            options_.chooseQuality = true;
            readQuality();
            options_.chooseQuality = was;
        }
        logLine(std::string("render: quality ") + qualityName(quality_) + (automatic_ ? " (measured)" : " (chosen)"));
    }

    // A shown frame of the automatic quality: its interval since the last one
    // goes to the chooser while the frame had a 3D view.
    void measureQuality() {
        const auto now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - lastShown_).count();
        const bool counted = automatic_ && shownBefore_ && drewScene_;
        lastShown_ = now;
        shownBefore_ = true;
        if (!counted || !chooser_.frame(ms)) return;
        quality_ = chooser_.quality();
        renderer_->setRenderScale(renderScale(quality_));
        prefs().setInt(kMeasuredQualityKey, int(quality_));
        logLine(std::string("render: quality ") + qualityName(quality_) + ": the frames did not keep 60 a second");
    }

    // ---- the frame's turns
    void deliverInput() override {
        if (window_) {
            SDL_Event e;
            int ww, wh;
            SDL_GetWindowSize(window_, &ww, &wh);
            SDL_GL_GetDrawableSize(window_, &w_, &h_);
            while (SDL_PollEvent(&e)) {
                if (lifecycle(e)) continue;
                if (options_.hidden && e.type != SDL_QUIT) continue;  // no player's input: see PresentationOptions
                if (pads_) pads_->handle(e);
                InputEvent ie;
                if (translateSdlEvent(e, ww, wh, w_, h_, ie)) input().push(ie);
            }
            // The size drawn at reaches the game as an event too, so a
            // recording of the window replays at the same size headless.
            if (w_ != sizeSent_[0] || h_ != sizeSent_[1]) {
                InputEvent ie;
                ie.type = InputEvent::Type::Resize;
                ie.width = sizeSent_[0] = w_;
                ie.height = sizeSent_[1] = h_;
                input().push(ie);
            }
        }
        input().deliver();
        int rw, rh;
        if (input().resized(rw, rh)) {
            w_ = rw;
            h_ = rh;
        }
        ui::setScreenSize(w_, h_);
        if (input().quitRequested()) quit_ = true;
    }

    void render() override {
        if (suspended_ || (!renderer_ && !options_.gatherHeadless)) return;
        auto t0 = Clock::now();
        buildSceneFrame(scene_, float(w_) / float(std::max(h_, 1)));
        ui::buildUi(ui_, {float(w_), float(h_)});
        stats_.buildMs = msSince(t0);
        stats_.meshes = scene_.meshes;
        stats_.uiElements = ui_.elements;
        if (!renderer_) return;
        if (options_.hidden) {  // drawn when its picture is taken
            pending_ = true;
            return;
        }
        draw();
    }

    void draw() {
        auto t1 = Clock::now();
        renderer_->draw(scene_, ui_, w_, h_);
        pending_ = false;
        drewScene_ = scene_.hasCamera;
        stats_.submitMs = msSince(t1);
        stats_.drawCalls = renderer_->drawCalls();
    }

    void sceneUnloading() override {
        ui::cancelPointers();
        chooser_.sceneChanged();
        shownBefore_ = false;  // the load's long frame is not the scene's
    }

    // The app's background and foreground, and a GL context made anew; true
    // when e was one of those.
    bool lifecycle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: setSuspended(true); return true;
            case SDL_APP_WILLENTERFOREGROUND: return true;
            case SDL_APP_DIDENTERFOREGROUND: setSuspended(false); return true;
            case SDL_RENDER_DEVICE_RESET: rebuildGl(); return true;
            default: return false;
        }
    }

    void setSuspended(bool s) {
        if (s == suspended_) return;
        suspended_ = s;
        shownBefore_ = false;  // the time away is no frame's
        logLine(s ? "app: in the background" : "app: in the foreground");
        if (lifecycle_) lifecycle_(s);
    }

    // SDL could not bring the old context back and made a new one current
    // (SDL_RENDER_DEVICE_RESET): every object of the renderer went with the
    // old one, so it is made again from the copies it keeps (shaders from
    // source, meshes, the glyph atlas and pictures from their bitmaps).
    void rebuildGl() {
        if (!window_) return;
        SDL_GLContext now = SDL_GL_GetCurrentContext();
        if (!now) now = SDL_GL_CreateContext(window_);
        if (renderer_) renderer_->abandon();
        renderer_.reset();
        if (!now) {
            logError(std::string("render: the GL context was lost and no new one could be made: ") + SDL_GetError());
            return;
        }
        gl_ = now;
        SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
        auto fresh = std::make_unique<GlRenderer>();
        std::string error;
        if (!fresh->init(gles_, error)) {
            logError("render: the GL context was lost and the renderer cannot be made again: " + error);
            return;
        }
        renderer_ = std::move(fresh);
        renderer_->setRenderScale(renderScale(quality_));
        ++resets_;
        logLine("render: the GL context was lost; shaders, meshes and textures made again");
    }

    // ---- Presentation
    bool headless() const override { return window_ == nullptr; }
    void present() override {
        if (!window_ || suspended_ || options_.hidden) return;
        SDL_GL_SwapWindow(window_);
        if (renderer_) measureQuality();
    }

    // ---- the app's life
    bool suspended() const override { return suspended_; }
    void setLifecycleListener(std::function<void(bool)> listener) override { lifecycle_ = std::move(listener); }
    void pumpEvents() override {
        if (!window_) return;
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!lifecycle(e) && e.type == SDL_QUIT) quit_ = true;
    }
    bool loseContext() override {
        if (!window_ || !gl_) return false;
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(gl_);
        gl_ = nullptr;
        if (!SDL_GL_CreateContext(window_)) return false;  // current from now on, as SDL's own on a phone
        SDL_Event e{};
        e.type = SDL_RENDER_DEVICE_RESET;
        return SDL_PushEvent(&e) == 1;
    }
    int contextResets() const override { return resets_; }
    bool pollQuit() override { return quit_ || engine_.quitRequested(); }
    bool capture(Bitmap& out) override {
        if (!renderer_) return false;
        if (pending_) draw();
        return renderer_->readPixels(w_, h_, out);
    }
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
    GlRenderer* renderer() override { return renderer_.get(); }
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
    int sizeSent_[2] = {options_.width, options_.height};  // the size the game last heard of
    bool quit_ = false;
    bool gles_ = false;
    bool suspended_ = false;
    int resets_ = 0;
    Quality quality_ = Quality::High;
    bool automatic_ = false;
    QualityChooser chooser_;
    Clock::time_point lastShown_;
    bool shownBefore_ = false, drewScene_ = false;
    bool pending_ = false;  // a hidden window's frame gathered and not yet drawn
    std::function<void(bool)> lifecycle_;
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
