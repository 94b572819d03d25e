#pragma once
// Loading screens: each shows its scene's picture for a fixed wait in game time,
// then loads the next scene. They have no fields; the work is one timed sequence
// begun at start.
#include "platform/scene/Engine.h"

namespace mecha {

class TimedLoadingScreen : public Component {
public:
    void start() override { startSequence(run()); }

protected:
    TimedLoadingScreen(float wait, const char* target) : wait_(wait), target_(target) {}

private:
    Sequence run() {
        co_await seconds(wait_);
        engine().loadScene(target_);
    }
    float wait_;
    const char* target_;
};

class Loading_characters final : public TimedLoadingScreen {
public:
    Loading_characters() : TimedLoadingScreen(3, "InappScene") {}
};
class loading_Levels final : public TimedLoadingScreen {
public:
    loading_Levels() : TimedLoadingScreen(3, "LevelManager") {}
};
class loading_handler final : public TimedLoadingScreen {
public:
    loading_handler() : TimedLoadingScreen(3, "MainScene") {}
};
class loading_mm final : public TimedLoadingScreen {
public:
    loading_mm() : TimedLoadingScreen(3, "MainMenu") {}
};

// Loads the level scene in the frame in which it starts.
class loadingScript final : public Component {
public:
    void start() override { engine().loadScene("MainScene"); }
};

}  // namespace mecha
