// Two balances a player can tell apart: the publisher hub's own coins ("Coin")
// and the game's coins ("Score", what the shop takes) never share an icon, a
// colour or a name on any screen that shows them, and the hub says what its
// coins buy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"

using namespace mecha;

namespace {

struct Display {
    bool hub;           // the hub's coins, or the game's
    const char* scene;
    const char* value;  // the label that shows the amount
    const char* icon;   // the coin drawn beside it
    const char* name;   // the label that names the coins, or none
    bool amount = true;  // the value is a number (not a sentence about the coins)
};

const Display kDisplays[] = {
    {true, "Home", "/AdMore/主页/金币/Value", "/AdMore/主页/金币/Icon", "/AdMore/主页/金币/Unit"},
    {true, "Home", "/AdMore/签到/主签到/Day1/Amount", "/AdMore/签到/主签到/Day1/Coin", "/AdMore/签到/Box/Hint"},
    {true, "Home", "/AdMore/签到/领取/Box/Text金币", "/AdMore/签到/领取/Box/Coins", "/AdMore/签到/领取/Box/Heading"},
    {true, "Home", "/AdMore/抽奖/领取/Box/Text金币", "/AdMore/抽奖/领取/Box/Coins", "/AdMore/抽奖/领取/Box/Heading"},
    {true, "Home", "/AdMore/抽奖/主抽奖/wheelVideo/Sector0/Mid/Prize", "/AdMore/抽奖/主抽奖/wheelVideo/Sector0/Mid/Coin",
     "/AdMore/抽奖/主抽奖/Side/Text"},
    {true, "Home", "/AdMore/金币不足/Box/Text", nullptr, "/AdMore/金币不足/Box/Heading", false},
    {false, "InappScene", "/Canvas/Header/Coins/Amount", "/Canvas/Header/Coins/Icon", "/Canvas/Header/Coins/Unit"},
    {false, "InappScene", "/Canvas/Price/Label", "/Canvas/Lock/TagCoin", nullptr},
    {false, "InappScene", "/Canvas/BuyPanel/Box/Text", "/Canvas/BuyPanel/Box/Coin", "/Canvas/BuyPanel/Box/Title", false},
    {false, "MainScene", "/Canvas/HUD/CoinPanel/Score", "/Canvas/HUD/CoinPanel/Coin", nullptr},
    {false, "MainScene", "/Canvas/MissionCompletePanel/Box/Earned/Score", "/Canvas/MissionCompletePanel/Box/Earned/Coin",
     "/Canvas/MissionCompletePanel/Box/Earned/Caption"},
};

constexpr const char* kHubCoinName = "福利币";
constexpr const char* kGameCoinName = "金币";

struct Seen {
    std::string sprite;
    Color color;
    std::string name;
    bool amount;
};

float distance(Color a, Color b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }

}  // namespace

TEST(Balances, TheHubsCoinsAndTheGamesDifferInIconColourAndName) {
    std::vector<Seen> hub, game;
    for (const Display& d : kDisplays) {
        Harness h;
        ASSERT_TRUE(h.load(d.scene)) << h.engine().fatalError();
        h.frames(2);
        SceneObject* value = h.find(d.value);
        ASSERT_NE(value, nullptr) << d.value;
        auto* text = value->get<ui::Text>();
        ASSERT_NE(text, nullptr) << d.value;
        Seen s{"", text->color, d.name ? h.text(d.name) : "", d.amount};
        if (d.icon) {
            SceneObject* icon = h.find(d.icon);
            ASSERT_NE(icon, nullptr) << d.icon;
            s.sprite = icon->get<ui::Image>()->sprite.name;
        }
        // An amount that names its coins names the right ones: the hub's are never the shop's gold coins.
        if (d.hub) EXPECT_EQ(text->text.find(kGameCoinName), std::string::npos) << d.value << ": " << text->text;
        else EXPECT_EQ(text->text.find(kHubCoinName), std::string::npos) << d.value << ": " << text->text;
        // A name shown beside the amount says whose coins they are.
        if (d.name) {
            EXPECT_NE(s.name.find(d.hub ? kHubCoinName : kGameCoinName), std::string::npos) << d.name << ": " << s.name;
            if (!d.hub) EXPECT_EQ(s.name.find(kHubCoinName), std::string::npos) << d.name;
        }
        (d.hub ? hub : game).push_back(s);
    }
    for (const Seen& a : hub)
        for (const Seen& b : game) {
            if (!a.sprite.empty() && !b.sprite.empty()) EXPECT_NE(a.sprite, b.sprite) << "one coin for both";
            if (a.amount && b.amount)
                EXPECT_GT(distance(a.color, b.color), 0.35f) << "the amounts " << a.name << " and " << b.name << " share a colour";
        }
    // Each balance keeps its own look everywhere it is shown.
    for (const auto* list : {&hub, &game})
        for (const Seen& s : *list)
            if (!s.sprite.empty()) EXPECT_EQ(s.sprite, (list == &hub ? hub : game).front().sprite);
}

TEST(Balances, TheHubSaysWhatItsCoinsAreFor) {
    Harness h;
    ASSERT_TRUE(h.load("Home")) << h.engine().fatalError();
    h.frames(2);
    ASSERT_TRUE(h.tap("/AdMore/签到/Box/Close"));
    SceneObject* note = h.find(paths::Home::kHubCoinUse);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->activeInHierarchy());
    const std::string text = h.text(std::string(paths::Home::kHubCoinUse) + "/Text");
    EXPECT_NE(text.find(kHubCoinName), std::string::npos) << text;
    EXPECT_NE(text.find("体力"), std::string::npos) << "what they buy: " << text;
    EXPECT_NE(text.find("商店"), std::string::npos) << "and what they do not: " << text;
}
