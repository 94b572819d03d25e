// A phone's app sent to the background and brought back, on the desktop: SDL
// delivers the same lifecycle events here when they are posted, and a lost GL
// context is made by destroying it, as a phone may on resume; a hidden window
// takes no player's input from the display. Needs a display
// (a hidden window): the suite runs under xvfb-run; elsewhere it skips.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Harness.h"
#include "platform/audio/Mixer.h"
#include "platform/host/Runtime.h"
#include "platform/image/Bitmap.h"
#include "platform/input/Input.h"
#include "platform/render/Presentation.h"

namespace mecha {
namespace {

void post(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Pixels further apart than a rounding step in any channel.
int differingPixels(const Bitmap& a, const Bitmap& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 2) {
                ++n;
                break;
            }
    return n;
}

class AppLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    }
};

TEST_F(AppLifecycle, TheBackgroundStopsTheFrameTheSoundAndTheTimers) {
    Harness h(defaultAssetDir(), false, /*window=*/true);
    ASSERT_TRUE(h.load("MainMenu"));
    h.frames(3);
    audio::Clip clip;
    clip.samples.assign(audio::kSampleRate / 2, 0.1f);  // half a second
    audio::Mixer& mixer = audio::Mixer::current();
    const uint32_t voice = mixer.play(&clip, 1, false);
    Presentation& p = h.runtime().presentation();

    post(SDL_APP_WILLENTERBACKGROUND);
    post(SDL_APP_DIDENTERBACKGROUND);
    h.frames(1);  // the frame that hears it
    ASSERT_TRUE(p.suspended());
    EXPECT_TRUE(mixer.suspended());
    const uint64_t frames = h.engine().frameCount();
    const double time = h.engine().time(), real = h.engine().realTime();
    for (int i = 0; i < 20; ++i) h.runtime().frame(1.0f);  // twenty seconds away
    EXPECT_EQ(h.engine().frameCount(), frames);
    EXPECT_EQ(h.engine().time(), time);
    EXPECT_EQ(h.engine().realTime(), real);
    EXPECT_TRUE(mixer.playing(voice));

    post(SDL_APP_WILLENTERFOREGROUND);
    post(SDL_APP_DIDENTERFOREGROUND);
    h.runtime().frame(1.0f);  // hears the return; still no frame
    EXPECT_FALSE(p.suspended());
    EXPECT_FALSE(mixer.suspended());
    EXPECT_EQ(h.engine().frameCount(), frames);
    h.runtime().frame(30.0f);  // the app loop's first step back measures the whole time away
    EXPECT_EQ(h.engine().frameCount(), frames + 1);
    EXPECT_NEAR(h.engine().realTime() - real, 1.0 / 60, 1e-6);
    if (mixer.silent()) {  // a device plays on in real time
        EXPECT_TRUE(mixer.playing(voice));
    }
}

TEST_F(AppLifecycle, ALostGlContextIsMadeAgainAndTheNextFrameLooksAsBefore) {
    Harness h(defaultAssetDir(), false, /*window=*/true);
    ASSERT_TRUE(h.load("RenderTest"));
    h.frames(5);
    Bitmap before, after;
    ASSERT_TRUE(h.capture(before));
    Presentation& p = h.runtime().presentation();
    ASSERT_TRUE(p.loseContext());
    h.frames(1);
    EXPECT_EQ(p.contextResets(), 1);
    ASSERT_TRUE(h.capture(after));
    ASSERT_EQ(before.width, after.width);
    ASSERT_EQ(before.height, after.height);
    EXPECT_LT(differingPixels(before, after), before.width * before.height / 200)
        << "the frame after the lost context differs from the one before";
}

// A hidden window draws pictures for its driver and nobody plays in it: keys
// and the mouse that reach it from the display (another program on a shared
// test display picks windows by their title, and every one of ours is called
// the same) change nothing; a shown window takes them as the player's.
TEST_F(AppLifecycle, AHiddenWindowTakesNoKeysOrPointerFromTheDisplay) {
    for (bool shown : {false, true}) {
        Harness h(defaultAssetDir(), false, /*window=*/true, 1280, 720, shown);
        ASSERT_FALSE(h.runtime().presentation().headless());
        ASSERT_TRUE(h.load("MainMenu"));
        h.frames(1);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_SPACE;
        ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
        SDL_Event mouse{};
        mouse.type = SDL_MOUSEBUTTONDOWN;
        mouse.button.button = SDL_BUTTON_LEFT;
        mouse.button.x = 4;  // a corner of the menu with no button under it
        mouse.button.y = 4;
        ASSERT_EQ(SDL_PushEvent(&mouse), 1) << SDL_GetError();
        h.frames(1);
        EXPECT_EQ(input().key(Key::Space), shown) << (shown ? "shown" : "hidden");
        EXPECT_EQ(input().touches().size(), shown ? 1u : 0u) << (shown ? "shown" : "hidden");
    }
}

}  // namespace
}  // namespace mecha
