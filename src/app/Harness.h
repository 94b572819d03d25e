#pragma once
// Drives the runtime headless with a fixed frame time, for tests and the QA
// scenario runner: load a scene, run frames or game seconds, tap a button by
// object path through the interface toolkit's own tap path, read a label.
#include <memory>
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace mecha {

class RecordingHost;
class Runtime;
namespace net {
class Http;
}

std::string defaultAssetDir();

class Harness {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // A fresh run: process state reset, every component registered, an
    // in-memory preference store unless keepPrefs is set. With `window`, frames
    // are drawn into a hidden 1280x720 window (needs a display) so that
    // screenshot() can take real pictures; otherwise nothing is drawn.
    explicit Harness(std::string assetDir = defaultAssetDir(), bool keepPrefs = false, bool window = false);
    // The same on a screen of another size (pixels): a phone held sideways is 2400x1080.
    Harness(std::string assetDir, bool keepPrefs, bool window, int width, int height);
    // shown: the window is mapped on the display, as a player's is (the
    // window benchmarks pay for showing every frame, as the game does).
    // replayDownloads: no transfer starts; a replay hands each request its recorded answer.
    Harness(std::string assetDir, bool keepPrefs, bool window, int width, int height, bool shown,
            bool replayDownloads = false);
    ~Harness();

    Engine& engine() { return *engine_; }
    // The whole game as the app builds it, headless (physics, navigation, inbox ...).
    Runtime& runtime() { return *runtime_; }
    // Loads at once; false (and engine().fatalError()) when the scene is broken.
    bool load(const std::string& scene);
    void frames(int n);
    // Runs frames until this much game time has passed (at least one frame).
    void seconds(double s);
    // Runs frames covering this much real time, whatever the time scale.
    void realSeconds(double s);

    // Path from the scene top, "/Canvas/Play". Inactive objects are found too.
    SceneObject* find(const std::string& path) const;
    // A tap as a finger makes it: false when nothing pressable reacted.
    bool tap(const std::string& path);
    // A key or a pad button held for `held` frames, then let go in one more.
    void press(Key key, int held = 1);
    void press(PadButton button, int held = 1, int pad = 1);
    // The label's text, or empty when the object has none.
    std::string text(const std::string& path) const;

    // Windowed runs: writes the frame drawn last as PNG; false and `error`
    // set without a window or when the file cannot be written.
    bool screenshot(const std::string& pngPath, std::string& error);
    // Windowed runs: the frame drawn last; false without a window.
    bool capture(Bitmap& out);

    // Real downloads, as in the game.
    net::Http& http();

    // The native host of a harness run records every call.
    RecordingHost& native() { return *host_; }
    // Addresses opened during the run (recorded, never opened).
    const std::vector<std::string>& openedLinks() const { return links_; }
    std::vector<std::string>& openedLinks() { return links_; }  // scripts consume what they matched

private:
    void step();

    std::unique_ptr<Runtime> runtime_;
    Engine* engine_ = nullptr;
    RecordingHost* host_ = nullptr;
    bool windowed_ = false;
    bool drawn_ = false;  // a frame waits in the back buffer
    std::vector<std::string> links_;
};

}  // namespace mecha
