#pragma once
// Drives the runtime headless with a fixed frame time, for tests and the QA
// scenario runner: load a scene, run frames or game seconds, tap a button by
// object path through the interface toolkit's own tap path, read a label.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"

namespace mecha {

class RecordingHost;
class Presentation;
struct GameplaySystems;

std::string defaultAssetDir();

class Harness {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    // A fresh run: process state reset, every component registered, an
    // in-memory preference store unless keepPrefs is set.
    // window: draw every frame in a real window (SDL2 + GL), for screenshots.
    explicit Harness(std::string assetDir = defaultAssetDir(), bool keepPrefs = false, bool window = false);
    ~Harness();

    Engine& engine() { return *engine_; }
    // Physics and navigation, stepping as in the game.
    GameplaySystems& gameplay() { return *gameplay_; }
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
    // Writes the frame drawn last as a PNG; false (and error) without a window.
    bool screenshot(const std::string& pngPath, std::string& error);
    // The label's text, or empty when the object has none.
    std::string text(const std::string& path) const;

    // The native host of a harness run records every call.
    RecordingHost& native() { return *host_; }
    // Addresses opened during the run (recorded, never opened).
    const std::vector<std::string>& openedLinks() const { return links_; }

private:
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<GameplaySystems> gameplay_;
    std::unique_ptr<Presentation> presentation_;
    RecordingHost* host_ = nullptr;
    std::vector<std::string> links_;
};

}  // namespace mecha
