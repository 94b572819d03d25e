#include "publisher/AdMore.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <random>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Determinism.h"
#include "platform/scene/ProcessState.h"
#include "platform/clock/WallClock.h"
#include "publisher/MyHelper.h"
#include "state/PrefKeys.h"

namespace mecha {

namespace {

// Balances and counters are 32-bit in the store; a sum past the end stays at the end.
int addClamped(int a, int64_t b) { return int(std::clamp<int64_t>(int64_t(a) + b, INT_MIN, INT_MAX)); }

// Read and written in one batch, so a second copy's change in between is counted.
void addInt(const char* key, int64_t delta) {
    prefs().batch([&] { prefs().setInt(key, addClamped(prefs().getInt(key, keys::SignInDefault), delta)); });
}

// What the panel's coins are called wherever a prize names them: they are not the
// game's gold coins (金币, what the shop takes), and a prize saying so would send
// the player to the shop with coins it does not take.
constexpr const char* kCoinName = "福利币";

int todayOfMonth() { return wallclock::civil(wallclock::nowWallMs()).day; }

void setText(const Ref<ui::Text>& t, const std::string& s) {
    if (auto* text = t.get()) text->text = s;
}

}  // namespace

SceneObject* AdMore::part(std::string_view path) const { return MyHelper::FindChild(&object(), path); }

// A missing element, or one without a Button, is skipped silently. Listeners add up, so wiring the
// same path twice would run both actions on one click.
void AdMore::onClick(std::string_view path, std::function<void()> fn) {
    if (SceneObject* o = part(path))
        if (auto* b = o->get<ui::Button>()) b->addListener(std::move(fn));
}

// ------------------------------------------------------------------ start

void AdMore::start() {
    // A panel brought by a later scene meets the one kept alive: the first one
    // found goes (the older, in creation order).
    std::vector<AdMore*> all;
    // Objects already being destroyed are left out, so a panel on its way out is not counted as a
    // rival.
    for (SceneObject* o : engine().liveObjects())
        if (!o->destroying())
            for (AdMore* m : o->getAll<AdMore>()) all.push_back(m);
    if (all.size() >= 2) {
        engine().destroy(&all.front()->object());
        // When the one being removed is this panel, setup stops here: it must not mark itself
        // persistent, use up onceGame or start a regeneration timer.
        if (all.front() == this) return;
    }
    engine().dontDestroyOnLoad(&object());
    homeScene_ = lastScene_ = engine().sceneName();

    // Both references must be taken before the init calls below: signSceneInit() opens or closes
    // the sign-in panel through the first, and spin() later finds the prize label through the
    // second.
    签到 = object().child("签到") ? object().child("签到")->ref() : ObjectRef{};
    抽奖 = object().child("抽奖") ? object().child("抽奖")->ref() : ObjectRef{};
    signSceneInit();
    raffleInit();
    tiliInit();
    invokeRepeating([this] { addTiLi(); }, kRegenPeriod, kRegenPeriod);
    // The repeating call first fires after a full kRegenPeriod, so this one credits the time spent
    // away at once. It follows tiliInit(), which may first have to store the starting stamina.
    addTiLi();
    coinTxtUpdate(prefs().getInt(keys::Coin, keys::SignInDefault));
    onClick("主页/金币/金币激励", [this] { 金币激励(); });
    onClick("金币不足/金币激励", [this] { 金币激励(); });
}

void AdMore::update() {
    if (engine().sceneName() != lastScene_) {
        lastScene_ = engine().sceneName();
        if (lastScene_ != homeScene_) leaveForeignScene();
    }
    if (a) {
        // Clearing `a` destroys the closure it holds; running a copy keeps that closure alive
        // until spinStep() returns.
        auto step = a;  // the step may clear `a`
        step();
    }
    if (settleLeft_ > 0) settleStep(engine().deltaTime());
}

void AdMore::leaveForeignScene() {
    // Kept alive into a scene it was not made for (the consent screen, the
    // levels): its balances and open panels would lie over that scene's own
    // buttons. What it counts is stored, so closing loses nothing.
    isShow(false);
    for (const char* name : {"签到", "抽奖", "体力", "金币不足"})
        if (SceneObject* p = object().child(name)) p->setActive(false);
}

void AdMore::金币激励() {
    addInt(keys::Coin, 10);
    coinTxtUpdate(prefs().getInt(keys::Coin, keys::SignInDefault));
}

// Zero means "read the stored balance", which is how the claim handlers call it after paying. A
// balance that really is zero comes out the same either way.
void AdMore::coinTxtUpdate(int coin) {
    setText(金币Txt, std::to_string(coin != 0 ? coin : prefs().getInt(keys::Coin, keys::SignInDefault)));
}

void AdMore::isShow(bool show) {
    if (SceneObject* first = object().child(size_t(0))) first->setActive(show);
}

// ------------------------------------------------------------------ sign-in

void AdMore::signSceneInit() {
    if (SceneObject* s = 签到.get()) s->setActive(onceGame);
    onceGame = false;
    // Must be set before JudgeSign() and GetWeekDay(), which find the day cells through this
    // reference.
    if (SceneObject* grid = part("签到/主签到")) 主签到 = grid->ref();
    JudgeSign();
    GetWeekDay();
}

void AdMore::setYiQianDao(SceneObject* cell) {
    if (!cell) return;
    if (SceneObject* g = cell->child("guang")) g->setActive(false);
    if (SceneObject* y = cell->child("ylq")) y->setActive(true);
}

void AdMore::JudgeSign() {
    if (prefs().getInt(keys::Day, keys::SignInDefault) == todayOfMonth()) {
        logLine("oldDay");
        GetWeekDay();
        return;
    }
    logLine("isNewDay");
    int w = prefs().getInt(keys::Week, keys::SignInDefault);
    if (w >= 7) {
        prefs().setInt(keys::Week, 0);
        w = 0;
    }
    SceneObject* grid = 主签到.get();
    if (!grid) return;
    for (int i = 0; i < w; ++i) setYiQianDao(grid->child(size_t(i)));
    SceneObject* today = w >= 0 ? grid->child(size_t(w)) : nullptr;
    SceneObject* glow = today ? today->child("guang") : nullptr;
    if (!glow) {
        // A stored count outside the seven cells names no cell to claim.
        logError("sign-in: no cell for WEEK " + std::to_string(w));
        return;
    }
    glow->setActive(true);
    auto* button = glow->get<ui::Button>();
    if (!button) button = addComponent<ui::Button>(glow, "Button");
    const int reward = w < int(签到金币.size()) ? 签到金币[size_t(w)] : 0;
    button->addListener([this, reward] {
        if (SceneObject* claim = part("签到/领取")) {
            // The claim dialog names what today's claim pays.
            if (auto* t = MyHelper::FindChild<ui::Text>(claim, "Text金币")) t->text = std::to_string(reward) + kCoinName;
            claim->setActive(true);
        }
        logLine("一次");
    });
    ObjectRef g = glow->ref();
    onClick("签到/领取/双倍领取", [this, g] { OnClickSingInBtn(g, true); });
    onClick("签到/领取/单倍领取", [this, g] { OnClickSingInBtn(g, false); });
}

// Ticks as many cells as have been claimed and returns the stored count. The loop stops at the
// grid's last cell, but the returned count is not limited, so callers check it before indexing.
int AdMore::GetWeekDay() {
    int w = prefs().getInt(keys::Week, keys::SignInDefault);
    logLine("之前累计签到的天数 " + std::to_string(w));
    if (SceneObject* grid = 主签到.get())
        for (int i = 0; i < w && i < int(grid->childCount()); ++i)
            if (SceneObject* y = grid->child(size_t(i))->child("ylq")) y->setActive(true);
    return w;
}

void AdMore::ClockOutProcessed(ObjectRef glow) {
    if (SceneObject* g = glow.get()) g->setActive(false);
    GetWeekDay();
}

void AdMore::OnClickSingInBtn(ObjectRef glow, bool isDouble) {
    ClockOutProcessed(glow);
    // The day, the count and the reward in one commit: a claim half written
    // would mark the day without paying it, or pay it and leave it claimable.
    int w = 0;
    prefs().batch([&] {
        prefs().setInt(keys::Day, todayOfMonth());
        addInt(keys::Week, 1);
        w = prefs().getInt(keys::Week, keys::SignInDefault);
        if (w >= 1 && w <= int(签到金币.size())) addInt(keys::Coin, int64_t(签到金币[size_t(w - 1)]) * (isDouble ? 2 : 1));
    });
    GetWeekDay();
    logLine("签到成功，奖励处理");
    if (SceneObject* ok = part("签到/签到成功")) ok->setActive(true);
    if (w < 1 || w > int(签到金币.size())) logError("sign-in: no reward for claim " + std::to_string(w));
    if (SceneObject* claim = part("签到/领取")) claim->setActive(false);
    coinTxtUpdate(0);
}

// ------------------------------------------------------------------ lucky wheel

int AdMore::sectorOf(int n) {
    // Turns a draw from 0 to 100 into a sector index by descending thresholds, so the order of the
    // tests matters. Of the 101 values, sector 7 gets 45 (11 to 55), sectors 0, 2, 5 and 6 get 10
    // each, sector 4 gets 7, sector 1 gets 5 and sector 3 gets 4.
    if (n >= 96) return 1;
    if (n >= 86) return 0;
    if (n >= 76) return 6;
    if (n >= 66) return 5;
    if (n >= 56) return 2;
    if (n >= 11) return 7;
    if (n >= 4) return 4;
    return 3;
}

// Straight-line interpolation between points sorted by x, holding the end values outside their
// range. Between (0, 0) and (1, 2), x = 0.25 gives 0.5. An empty curve gives 0.
float AdMore::curveAt(float x) const {
    if (curve.empty()) return 0;
    if (x <= curve.front().x) return curve.front().y;
    for (size_t i = 1; i < curve.size(); ++i) {
        const Vec2 p = curve[i - 1], q = curve[i];
        if (x <= q.x) return q.x > p.x ? p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x) : q.y;
    }
    return curve.back().y;
}

void AdMore::raffleInit() {
    if (SceneObject* w = part("抽奖/主抽奖")) 主抽奖 = w->ref();
    isMoving = false;
    r = -1;
    onClick("主抽奖/关闭", [this] { isMoving = false; });
    onClick("主抽奖/领取", [this] {
        if (isMoving) return;
        spin(std::uniform_int_distribution<int>(0, 100)(run::random("lucky wheel")));
    });
    onClick("抽奖/领取/双倍领取", [this] { claimPrize(true); });
    onClick("抽奖/领取/单倍领取", [this] { claimPrize(false); });
}

void AdMore::spin(int n) {
    isMoving = true;
    logLine("随机到 " + std::to_string(n));
    r = sectorOf(n);
    SceneObject* wheel = part("主抽奖/wheelVideo");
    roT = wheel ? wheel->ref() : ObjectRef{};
    curTime = 0;
    targetR = 45 * r;
    // The spokes stand half a sector either side of each sector's middle.
    if (auto* rt = roT.get() ? roT.get()->get<ui::RectTransform>() : nullptr)
        sinceSpoke_ = std::fmod(std::fmod(rt->rotation - 22.5f, 45.0f) + 45.0f, 45.0f);
    const int prize = r < int(抽奖金币.size()) ? 抽奖金币[size_t(r)] : 0;
    logLine(std::to_string(prize) + "抽奖金币，目标值" + std::to_string(targetR));
    if (auto* t = MyHelper::FindChild<ui::Text>(抽奖.get(), "Text金币")) t->text = std::to_string(prize) + kCoinName;
    a = [this] { spinStep(engine().deltaTime()); };
}

void AdMore::spinStep(float dt) {
    const float t = curTime;
    const float k = curveAt(t * 0.125f);
    curTime += dt;
    auto* rt = roT.get() ? roT.get()->get<ui::RectTransform>() : nullptr;
    if (!rt) {
        // The wheel went away mid-spin: the spin ends where it is.
        a = nullptr;
        isMoving = false;
        return;
    }
    // The speed is the curve's height times elapsed time over 8, times 10000 degrees per second.
    // At t = 4 with a height of 1 and a 0.02 s frame, the wheel turns 10000 * 0.5 * 0.02 = 100
    // degrees.
    const float turned = 10000.0f * k * (t * 0.125f) * dt;
    rt->rotation = std::fmod(rt->rotation + turned, 360.0f);
    ratchet(turned);
    float angle = std::fmod(rt->rotation, 360.0f);
    // fmod keeps the sign of its input, so -30 becomes 330 to be comparable with targetR, which is
    // never negative.
    if (angle < 0) angle += 360;
    // Ends the spin at the first frame past eight seconds that finds the wheel within half a
    // sector of the target. The curve therefore has to stay above zero beyond x = 1, or a wheel
    // outside the sector would never arrive. The difference is not wrapped, so the settle that
    // follows covers at most 22.5 degrees and never crosses 0.
    if (curTime > 8 && std::fabs(angle - float(targetR)) <= 22.5f) {
        isMoving = false;
        a = nullptr;
        settleFrom_ = angle;
        settleLeft_ = kSettleTime;
        invoke([this] { InveteFun(); }, 2);
    }
}

void AdMore::ratchet(float turned) {
    // One click per spoke past the pointer, so the clicks come as fast as the
    // wheel really turns and thin out as it slows. At full speed a frame may
    // pass two spokes; they share one click rather than stacking voices.
    sinceSpoke_ += std::fabs(turned);
    if (sinceSpoke_ < 45) return;
    // Keeps the distance past the last spoke: 30 carried over plus a turn of 100 makes 130, one
    // click, and 40 left over.
    sinceSpoke_ = std::fmod(sinceSpoke_, 45.0f);
    if (auto* s = tickSound.get(); s && s->object().activeInHierarchy()) s->play();
}

void AdMore::settleStep(float dt) {
    auto* rt = roT.get() ? roT.get()->get<ui::RectTransform>() : nullptr;
    if (!rt || a) {  // the wheel went away, or a new spin took over
        settleLeft_ = 0;
        return;
    }
    settleLeft_ = std::max(0.0f, settleLeft_ - dt);
    const float u = 1 - settleLeft_ / kSettleTime;
    const float ease = 1 - (1 - u) * (1 - u);  // slows into the middle
    // Computed from the fixed start angle rather than added up, so it ends exactly on targetR.
    // From 100 towards 90, half the time gives an ease of 0.75 and an angle of 92.5.
    rt->rotation = settleFrom_ + (float(targetR) - settleFrom_) * ease;
}

void AdMore::InveteFun() {
    SceneObject* claim = part("抽奖/领取");
    if (!claim) return;
    claim->setActive(true);
    // The fanfare goes with the prize the player sees; a wheel closed or left
    // behind meanwhile shows nothing and stays quiet.
    if (auto* s = prizeSound.get(); s && claim->activeInHierarchy()) s->play();
}

void AdMore::claimPrize(bool isDouble) {
    if (r < 0 || r >= int(抽奖金币.size())) {
        // Claimed before any spin: there is no prize to pay.
        logLine("抽奖：还没有转动转盘，没有可领取的奖励");
        return;
    }
    addInt(keys::Coin, int64_t(抽奖金币[size_t(r)]) * (isDouble ? 2 : 1));
    coinTxtUpdate(0);
    if (SceneObject* claim = part("抽奖/领取")) claim->setActive(false);
    if (SceneObject* ok = part("抽奖/领取成功")) ok->setActive(true);
}

// ------------------------------------------------------------------ stamina

void AdMore::showTiLi() { setText(体力Txt, std::to_string(prefs().getInt(keys::TiLi, keys::SignInDefault))); }

// Not held to kMaxRegenTiLi; that ceiling applies only to stamina regained over time.
void AdMore::tiliFun() {
    addInt(keys::TiLi, 5);
    showTiLi();
}

void AdMore::buyTiLi() {
    // The coins and the stamina in one commit.
    bool short_ = false;
    prefs().batch([&] {
        if (prefs().getInt(keys::Coin, keys::SignInDefault) < 10) {
            short_ = true;
            return;
        }
        addInt(keys::Coin, -10);
        addInt(keys::TiLi, 1);
    });
    if (short_) {
        if (SceneObject* low = object().child("金币不足")) low->setActive(true);
        return;
    }
    setText(金币Txt, std::to_string(prefs().getInt(keys::Coin, keys::SignInDefault)));
    showTiLi();
    if (SceneObject* got = part("体力/获得体力")) got->setActive(true);
}

void AdMore::tiliInit() {
    onClick("主页/体力/体力激励", [this] { tiliFun(); });
    prefs().batch([&] {
        if (prefs().getInt(keys::TiLiFirst, keys::SignInDefault) == 0) {
            prefs().setInt(keys::TiLiFirst, 1);
            prefs().setInt(keys::TiLi, defaultTiLi);
        }
    });
    SceneObject* panel = object().child("体力");
    体力 = panel ? panel->ref() : ObjectRef{};
    SceneObject* box = panel ? panel->child(size_t(0)) : nullptr;
    if (!box) return;
    SceneObject* top = box->child(size_t(0));
    SceneObject* home = top ? top->child(size_t(0)) : nullptr;
    if (auto* b = home ? home->get<ui::Button>() : nullptr) b->addListener([] { engine().loadScene("Home"); });
    if (auto* b = MyHelper::FindChild<ui::Button>(box, "视频体力")) b->addListener([this] { tiliFun(); });
    if (auto* b = MyHelper::FindChild<ui::Button>(box, "金币体力")) b->addListener([this] { buyTiLi(); });
}

void AdMore::addTiLi() {
    // Milliseconds since 1970-01-01 00:00 UTC, counted on the device's calendar.
    const int64_t now = wallclock::nowWallMs() - wallclock::toWall(0);
    // The points and the stamp they were counted to in one commit: a kill
    // between them would pay the same two minutes twice, or never.
    prefs().batch([&] {
        const std::string stored = prefs().getString(keys::BeforeTime, keys::BeforeTimeDefault);
        int64_t before = 0;
        auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), before);
        if (ec != std::errc() || end != stored.data() + stored.size()) {
            logError("stamina: beforeTime \"" + stored + "\" is not a number; counted as 0");
            before = 0;
        }
        // Far-off stamps (a clock set years away) saturate rather than overflow.
        const int64_t elapsed = before < 0 && now > INT64_MAX + before ? INT64_MAX
                                : before > 0 && now < INT64_MIN + before ? INT64_MIN
                                                                         : now - before;
        const int added = int(std::clamp<int64_t>(elapsed / 120000, INT_MIN, INT_MAX));
        logLine("增加的体力" + std::to_string(added));
        const int tili = prefs().getInt(keys::TiLi, keys::SignInDefault);
        if (added >= 1 && tili <= kMaxRegenTiLi - 1) {
            prefs().setInt(keys::TiLi, int(std::min<int64_t>(int64_t(tili) + added, kMaxRegenTiLi)));
            prefs().setString(keys::BeforeTime, std::to_string(now));
        }
    });
    showTiLi();
}

bool AdMore::judgeHaveTiLi() {
    int s = 0;
    prefs().batch([&] {
        s = prefs().getInt(keys::TiLi, keys::SignInDefault);
        if (s > 0) prefs().setInt(keys::TiLi, s - 1);
    });
    if (s <= 0) {
        if (SceneObject* p = 体力.get()) p->setActive(true);
        return false;
    }
    logLine("当前体力" + std::to_string(s - 1));
    return true;
}

}  // namespace mecha
