// A hidden window draws pictures for its driver and nobody plays in it: keys
// and the mouse that reach it from the display (another program on a shared
// test display picks windows by their title, and every one of ours is called
// the same) change nothing; a shown window takes them as the player's. Needs a
// display: the suite runs under xvfb-run; elsewhere it skips.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Harness.h"
#include "platform/host/Runtime.h"
#include "platform/render/Presentation.h"
#include "platform/input/Input.h"

namespace mecha {
namespace {

void post(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

TEST(HiddenWindow, TakesNoKeysOrPointerFromTheDisplay) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    for (bool shown : {false, true}) {
        Harness h(defaultAssetDir(), false, /*window=*/true, 1280, 720, shown);
        ASSERT_FALSE(h.runtime().presentation().headless());
        ASSERT_TRUE(h.load("MainMenu"));
        h.frames(1);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_SPACE;
        post(key);
        SDL_Event mouse{};
        mouse.type = SDL_MOUSEBUTTONDOWN;
        mouse.button.button = SDL_BUTTON_LEFT;
        mouse.button.x = 4;  // a corner of the menu with no button under it
        mouse.button.y = 4;
        post(mouse);
        h.frames(1);
        EXPECT_EQ(input().key(Key::Space), shown) << (shown ? "shown" : "hidden");
        EXPECT_EQ(input().touches().size(), shown ? 1u : 0u) << (shown ? "shown" : "hidden");
    }
}

}  // namespace
}  // namespace mecha
