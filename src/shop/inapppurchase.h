#pragma once
// The robot shop: the player browses the three robots one at a time, sees each
// one's price and stat bars, buys one with coins, earns coins with a rewarded
// video and chooses the robot to play with.
//
// What lasts lives in the preference store: ownership under "item" + the robot
// object's name, the balance under "Score", the choice under
// "CurrentItemInPlay". What the visit knows (the robot on display, the robot
// bought last) starts at 0 on every visit, so the shop always opens on robot 0.
//
// The screen follows from the robot on display: an owned robot shows the play
// button, the label "机甲已启动" and no lock; any other shows the buy button,
// its price and the lock. The lock itself follows the label, once per frame
// after the updates.
//
// Before the publisher allows adverts (ADSS::iscanshow) the arrows step by 2, so
// the shop moves between robots 0 and 2 only; afterwards by 1.
#include <string>
#include <vector>

#include "platform/ui/Widgets.h"

namespace mecha {

class inapppurchase final : public Component {
public:
    // What the price label reads for an owned robot ("mech activated").
    static constexpr const char* kOwnedLabel = "机甲已启动";
    // The index of the last robot: the next arrow hides on it. A fixed number,
    // not the arrays' length: the shop holds three robots.
    static constexpr int kLastItem = 2;
    static constexpr int kVideoReward = 500;
    static constexpr int kDeveloperCoins = 1000;

    // Settings the scene supplies; the arrays are parallel, one entry per robot.
    ObjectRef locking;                  // lock overlay
    std::vector<ObjectRef> items;       // robot models; their names form the ownership keys
    std::vector<ObjectRef> Car;         // each robot's car form, beside it
    std::vector<std::string> Animations;  // state played on the robot shown
    std::vector<int> Prices;
    std::vector<float> P_Health, P_Damage, P_Sprint;  // bar fills, 0..1
    ObjectRef Health, Damage, Sprint;   // the bars: objects with a filled image
    Ref<ui::Text> price;
    Ref<ui::Text> TotalCoins;
    ObjectRef BuyButton, PlayButton;
    ObjectRef WatchVideoButton;         // placed by the scene; no operation shows or hides it
    std::string PlayerPreference = "Score";  // the balance Buy checks and debits
    ObjectRef Buy_canvas;               // the not-enough-coins panel
    std::string SceneName;              // the scene Play loads
    // The visit's state.
    int currentItem = 0;
    int BuyItem = 0;                    // the robot bought last in this visit
    ObjectRef left_B, right_B;
    // The moment of a purchase: the burst shown over the stage (its animator
    // replays each time it is shown) and the pose the new robot strikes, for
    // celebrateSeconds; then the burst goes and the robot idles again.
    ObjectRef Celebration;
    std::string CelebrationPose;
    float celebrateSeconds = 2.5f;

    void start() override;
    void update() override;      // the developer's R key; the purchase's moment runs out
    void lateUpdate() override;  // lock, arrows and balance follow the state

    void NextItem();
    void PreviousItem();
    void Buy();
    void Play();
    void WatchVideo();
    void HideBuy();
    void back();
    void Reset();
    void AddCoins(int addcoins);

    // The ownership key of the robot at `index` ("item" + its object's name).
    std::string ownershipKey(int index) const;
    bool owned(int index) const;

    static void describe(Fields<inapppurchase>& f) {
        f.field("locking", &inapppurchase::locking)
            .field("items", &inapppurchase::items)
            .field("Car", &inapppurchase::Car)
            .field("Animations", &inapppurchase::Animations)
            .field("Prices", &inapppurchase::Prices)
            .field("P_Health", &inapppurchase::P_Health)
            .field("P_Damage", &inapppurchase::P_Damage)
            .field("P_Sprint", &inapppurchase::P_Sprint)
            .field("Health", &inapppurchase::Health)
            .field("Damage", &inapppurchase::Damage)
            .field("Sprint", &inapppurchase::Sprint)
            .field("price", &inapppurchase::price)
            .field("TotalCoins", &inapppurchase::TotalCoins)
            .field("BuyButton", &inapppurchase::BuyButton)
            .field("PlayButton", &inapppurchase::PlayButton)
            .field("WatchVideoButton", &inapppurchase::WatchVideoButton)
            .field("PlayerPreference", &inapppurchase::PlayerPreference)
            .field("Buy_canvas", &inapppurchase::Buy_canvas)
            .field("SceneName", &inapppurchase::SceneName)
            .field("currentItem", &inapppurchase::currentItem)
            .field("BuyItem", &inapppurchase::BuyItem)
            .field("left_B", &inapppurchase::left_B)
            .field("right_B", &inapppurchase::right_B)
            .field("Celebration", &inapppurchase::Celebration)
            .field("CelebrationPose", &inapppurchase::CelebrationPose)
            .field("celebrateSeconds", &inapppurchase::celebrateSeconds)
            .action("NextItem", &inapppurchase::NextItem)
            .action("PreviousItem", &inapppurchase::PreviousItem)
            .action("Buy", &inapppurchase::Buy)
            .action("Play", &inapppurchase::Play)
            .action("WatchVideo", &inapppurchase::WatchVideo)
            .action("HideBuy", &inapppurchase::HideBuy)
            .action("back", &inapppurchase::back)
            .action("Reset", &inapppurchase::Reset)
            .action("AddCoins", &inapppurchase::AddCoins);
    }

private:
    // Shows the robot at currentItem after a step from `from`.
    void show(int from);
    void setBars(int index);
    void setPrice(const std::string& text);
    // Whether `index` lies inside every parallel array; logs the fault once per visit.
    bool inRange(int index);
    bool rangeLogged_ = false;
    void celebrate();
    void endCelebration(bool idle);
    float celebrating_ = 0;  // seconds of the purchase's moment left
};

}  // namespace mecha
