// Real pictures of the shop, one per state a player meets: a robot owned, a
// robot locked, and the not-enough-coins panel. Needs a display (the suite runs
// under xvfb-run); skipped elsewhere. With MECHA_SHOTS_DIR set the pictures are
// written there (scripts/shop-screenshots keeps docs/screenshots/ current).
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Harness.h"
#include "platform/native/NativeHost.h"
#include "platform/prefs/Prefs.h"
#include "publisher/ADSS.h"
#include "scenes/ScenePaths.h"
#include "shop/inapppurchase.h"
#include "support/Shots.h"

using namespace mecha;

namespace {

struct Shot {
    const char* file;
    int robot;       // the robot on display
    int balance;     // coins in the store
    bool tapBuy;     // press buy (the panel opens when the coins are short)
};

struct Rgb {
    int r, g, b;
};

Rgb at(const Bitmap& b, int x, int yFromTop) {
    const uint8_t* p = b.at(x, yFromTop);
    return {p[0], p[1], p[2]};
}

TEST(ShopPictures, OwnedLockedAndNotEnoughCoins) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    const Shot shots[] = {{"shop-owned.png", 0, 800, false},
                          {"shop-locked.png", 1, 800, false},
                          {"shop-not-enough-coins.png", 2, 800, true}};
    for (const Shot& shot : shots) {
        Harness h(defaultAssetDir(), false, /*window=*/true);
        prefs().setInt("Score", shot.balance);
        ASSERT_TRUE(h.load("InappScene"));
        h.frames(1);
        ADSS::Ins();
        h.native().post({"ADSS", "CanShowSp", ""});  // adverts allowed: the arrows step by one
        h.frames(1);
        for (int i = 0; i < shot.robot; ++i) {
            ASSERT_TRUE(h.tap(paths::InappScene::kNext)) << shot.file;
        }
        if (shot.tapBuy) {
            ASSERT_TRUE(h.tap(paths::InappScene::kBuy)) << shot.file;
        }
        h.seconds(1.5);  // the stage turns the robot a little towards the light

        auto* shop = h.find("/Canvas")->get<inapppurchase>();
        ASSERT_EQ(shop->currentItem, shot.robot) << shot.file;
        const bool owned = shop->owned(shot.robot);
        EXPECT_EQ(h.find("/Canvas/Lock")->activeInHierarchy(), !owned) << shot.file;
        EXPECT_EQ(h.find("/Canvas/BuyPanel")->activeInHierarchy(), shot.tapBuy) << shot.file;

        Bitmap b;
        ASSERT_NO_FATAL_FAILURE(test::shoot(h, shot.file, &b));
        // The button in the lower right: blue "play" when owned, orange "buy" when not.
        const Rgb button = at(b, b.width - 120, b.height - 60);
        if (shot.tapBuy) {
            EXPECT_LT(button.r + button.g + button.b, 3 * 160) << shot.file << ": the panel dims the screen";
        } else if (owned) {
            EXPECT_GT(button.b, button.r + 60) << shot.file;
        } else {
            EXPECT_GT(button.r, button.b + 60) << shot.file;
        }
    }
}

}  // namespace
