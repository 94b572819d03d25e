// A cross-promotion icon tile is never an empty square: its placeholder shows
// while the icons load and for good offline, and steps aside for the first icon.
#include "crosspromo/PromoFixture.h"

#include "platform/ui/Widgets.h"

using namespace mecha;

namespace {

struct IconPlaceholderTest : test::PromoFixture {};

TEST_F(IconPlaceholderTest, OfflineTheTilesShowTheirPlaceholder) {
    net::setNetworkReachableForTests(0);
    ASSERT_TRUE(h->load("LevelManager"));
    h->seconds(3);
    EXPECT_TRUE(active("/Canvas/OtherGames/Placeholder"));
    EXPECT_TRUE(active("/Canvas/OtherGames/Placeholder/Robot"));
    ASSERT_TRUE(h->load("InappScene"));
    h->find("/Canvas/PromoIcon")->setActive(true);  // however the tile came up
    h->frames(1);
    EXPECT_TRUE(active("/Canvas/PromoIcon/Placeholder"));
    EXPECT_EQ(h->text("/Canvas/PromoIcon/Placeholder/Caption"), "更多游戏");
}

TEST_F(IconPlaceholderTest, TheFirstIconReplacesThePlaceholder) {
    net::setNetworkReachableForTests(1);
    ASSERT_TRUE(h->load("LevelManager"));
    h->frames(1);
    EXPECT_TRUE(active("/Canvas/OtherGames/Placeholder")) << "while the icons load";
    auto icon = [&] { return h->find("/Canvas/OtherGames")->get<ui::Image>()->sprite.name; };
    ASSERT_TRUE(runUntil([&] { return icon().rfind("picture/", 0) == 0; }));
    h->frames(1);
    EXPECT_FALSE(active("/Canvas/OtherGames/Placeholder"));
    EXPECT_TRUE(active("/Canvas/OtherGames/Badge")) << "the badge stays";
}

}  // namespace
