#include "shop/inapppurchase.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "publisher/ADSS.h"
#include "state/PrefKeys.h"

namespace mecha {

namespace {

void setActive(const ObjectRef& ref, bool active) {
    if (SceneObject* o = ref.get()) o->setActive(active);
}

template <class V>
const V* entry(const std::vector<V>& list, int index) {
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

void setFill(const ObjectRef& bar, float amount) {
    if (SceneObject* o = bar.get())
        if (auto* image = o->get<ui::Image>()) image->fillAmount = amount;
}

// Balances stay 32-bit: a sum past either end stops at that end instead of
// wrapping (pressing the developer's R often enough must not turn rich into broke).
int clampedSum(int a, int64_t b) {
    const int64_t sum = int64_t(a) + b;
    return int(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The shop's credit rule: the stored balance plus the amount, an absent "Score"
// read as no coins, as everywhere else the balance is read. So on a fresh store
// the first video leaves what its button promises and the developer's R key
// leaves its 1000, not twice either. Returns the new balance.
int creditScore(int amount) {
    int balance = 0;
    // Read inside the batch: a second copy of the game on the store may have
    // changed the balance since this one last looked.
    prefs().batch([&] {
        balance = clampedSum(prefs().getInt(keys::Score, keys::ScoreDefault), amount);
        prefs().setInt(keys::Score, balance);
    });
    return balance;
}

}  // namespace

std::string inapppurchase::ownershipKey(int index) const {
    const ObjectRef* robot = entry(items, index);
    SceneObject* o = robot ? robot->get() : nullptr;
    return o ? keys::itemOwned(o->name()) : std::string();
}

bool inapppurchase::owned(int index) const {
    const std::string key = ownershipKey(index);
    return !key.empty() && prefs().getInt(key, keys::ItemOwnedDefault) == 1;
}

bool inapppurchase::inRange(int index) {
    const bool ok = entry(items, index) && entry(Car, index) && entry(Animations, index) && entry(Prices, index) &&
                    entry(P_Health, index) && entry(P_Damage, index) && entry(P_Sprint, index);
    if (!ok && !rangeLogged_) {
        rangeLogged_ = true;
        logError("shop \"" + object().path() + "\": robot " + std::to_string(index) +
                 " is missing from its robot lists; the arrows stay where they are");
    }
    return ok;
}

void inapppurchase::setPrice(const std::string& text) {
    if (auto* t = price.get()) t->text = text;
}

void inapppurchase::setBars(int index) {
    setFill(Health, P_Health[size_t(index)]);
    setFill(Damage, P_Damage[size_t(index)]);
    setFill(Sprint, P_Sprint[size_t(index)]);
}

void inapppurchase::start() {
    logLine(std::string("当前广告显示状态") + (ADSS::iscanshow ? "True" : "False"));
    if (!inRange(0)) return;
    setActive(items[0], true);
    setActive(Car[0], true);
    setPrice(kOwnedLabel);
    currentItem = 0;
    // The first robot is always owned, on a fresh store and after a reset alike.
    if (const std::string key = ownershipKey(0); !key.empty()) prefs().setInt(key, 1);
    setActive(BuyButton, false);
    if (SceneObject* robot = items[0].get())
        if (auto* anim = robot->getInChildren<Animator>(true)) anim->play(Animations[0]);
}

void inapppurchase::update() {
    if (input().keyDown(Key::R)) AddCoins(kDeveloperCoins);
    if (celebrating_ > 0 && (celebrating_ -= engine().deltaTime()) <= 0) endCelebration(true);
}

void inapppurchase::celebrate() {
    setActive(Celebration, false);  // shown again, its burst starts over
    setActive(Celebration, true);
    if (SceneObject* robot = items[size_t(currentItem)].get())
        if (auto* anim = robot->getInChildren<Animator>(true); anim && !CelebrationPose.empty())
            anim->play(CelebrationPose, 0.15f);
    celebrating_ = std::max(celebrateSeconds, 0.1f);
}

void inapppurchase::endCelebration(bool idle) {
    celebrating_ = 0;
    setActive(Celebration, false);
    if (!idle || !inRange(currentItem)) return;
    if (SceneObject* robot = items[size_t(currentItem)].get())
        if (auto* anim = robot->getInChildren<Animator>(true)) anim->play(Animations[size_t(currentItem)], 0.25f);
}

void inapppurchase::lateUpdate() {
    const auto* label = price.get();
    setActive(locking, !label || label->text != kOwnedLabel);
    setActive(left_B, currentItem != 0);
    setActive(right_B, currentItem != kLastItem);
    if (auto* t = TotalCoins.get()) t->text = std::to_string(prefs().getInt(keys::Score, keys::ScoreDefault));
}

void inapppurchase::NextItem() {
    ADSS::Ins();  // the bridge exists from the first browse on, to hear the publisher
    const int step = ADSS::iscanshow ? 1 : 2;
    if (currentItem >= int(items.size()) - 1) return;
    if (!inRange(currentItem + step) || !inRange(currentItem)) return;
    currentItem += step;
    show(currentItem - step);
}

void inapppurchase::PreviousItem() {
    ADSS::Ins();
    const int step = ADSS::iscanshow ? 1 : 2;
    if (currentItem <= 0) return;
    if (!inRange(currentItem - step) || !inRange(currentItem)) return;
    currentItem -= step;
    show(currentItem + step);
}

void inapppurchase::show(int from) {
    if (celebrating_ > 0) endCelebration(false);  // the next robot comes on in its own state
    const int i = currentItem;
    const bool isOwned = owned(i);
    setActive(items[size_t(from)], false);
    setActive(items[size_t(i)], true);
    setActive(Car[size_t(from)], false);
    setActive(Car[size_t(i)], true);
    if (SceneObject* robot = items[size_t(i)].get())
        if (auto* anim = robot->getInChildren<Animator>(true)) anim->play(Animations[size_t(i)]);
    setActive(PlayButton, isOwned);
    setActive(BuyButton, !isOwned);
    setPrice(std::to_string(Prices[size_t(i)]));
    setBars(i);
    if (isOwned) setPrice(kOwnedLabel);
}

void inapppurchase::Buy() {
    if (!inRange(currentItem)) return;
    const int cost = Prices[size_t(currentItem)];
    const std::string key = ownershipKey(currentItem);
    // The robot and its price in one commit: a kill between them would leave
    // the robot owned and the coins kept, or the coins gone for nothing.
    bool short_ = false;
    prefs().batch([&] {
        if (prefs().getInt(PlayerPreference, 0) < cost) {
            short_ = true;
            return;
        }
        if (key.empty()) return;
        prefs().setInt(key, 1);
        prefs().setInt(PlayerPreference, clampedSum(prefs().getInt(PlayerPreference, 0), -int64_t(cost)));
    });
    if (short_) {
        setActive(Buy_canvas, true);
        return;
    }
    if (key.empty()) return;  // the robot's object is gone: nothing to own
    setActive(BuyButton, false);
    setActive(PlayButton, true);
    BuyItem = currentItem;
    audio::Mixer::current().play(audio::findClip("purchase"), 0.9f, false);
    setPrice(kOwnedLabel);
    setBars(currentItem);
    celebrate();
}

void inapppurchase::Play() {
    prefs().setInt(keys::CurrentItemInPlay, owned(currentItem) ? currentItem : BuyItem);
    ADSS::Ins().ShowCustomAd();
    engine().loadScene(SceneName);
}

void inapppurchase::WatchVideo() {
    // One reward per video: the host may report the same video more than once,
    // and the bridge runs the stored action each time. The action holds a weak
    // handle, so a report that arrives after the shop closed still pays into the
    // store without touching a shop that is gone.
    auto paid = std::make_shared<bool>(false);
    Ref<inapppurchase> self = object().refTo<inapppurchase>();
    ADSS& ads = ADSS::Ins();
    ads.rewardCallback = [paid, self] {
        if (*paid) return;
        *paid = true;
        if (inapppurchase* shop = self.get()) {
            shop->AddCoins(kVideoReward);
            setActive(shop->Buy_canvas, false);
        } else {
            logLine("当前金币数量" + std::to_string(creditScore(kVideoReward)));
        }
    };
    ads.ShowRewardVideoAd();
}

void inapppurchase::HideBuy() {
    ADSS::Ins().ShowCustomAd();
    setActive(Buy_canvas, false);
}

void inapppurchase::back() {
    ADSS::Ins().ShowCustomAd();
    engine().loadScene("MainMenu");
}

void inapppurchase::Reset() { prefs().deleteAll(); }

void inapppurchase::AddCoins(int addcoins) {
    const std::string balance = std::to_string(creditScore(addcoins));
    if (auto* t = TotalCoins.get()) t->text = balance;
    logLine("当前金币数量" + (TotalCoins.get() ? TotalCoins->text : balance));
}

}  // namespace mecha
