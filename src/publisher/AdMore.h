#pragma once
// The sign-in panel: a seven-day sign-in calendar, a lucky wheel and a stamina
// counter, with the panel's own coin balance under "Coin" (not the game's
// "Score"). It finds its parts by name below its own object and lives for the
// process once started; everything it counts lives in the preference store, so
// it survives a restart. No advert is asked for here: the buttons named after
// rewarded videos pay at once.
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/ProcessState.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Widgets.h"

namespace mecha {

struct MyHelper;

class AdMore final : public Component {
public:
    std::vector<int> 签到金币{5, 10, 15, 20, 25, 30, 35};          // coins for the 1st..7th claim of a cycle
    std::vector<int> 抽奖金币{35, 40, 20, 5, 10, 25, 30, 15};      // coins of wheel sectors 0..7
    ObjectRef 签到, 抽奖, 主签到, 主抽奖, 体力;
    Ref<ui::Text> 体力Txt, 金币Txt;
    int defaultTiLi = 10;
    // The wheel's voice: the pointer's ratchet, clicked once per sector that
    // passes it, and the fanfare when the won prize is shown. Either may be unset.
    Ref<AudioSource> tickSound, prizeSound;
    // The wheel's speed over normalised spin time: keys (time, value), linear
    // between keys and flat beyond the ends. It has to stay above 0 from time 1
    // on, so the wheel keeps turning after 8 s until it reaches its target.
    std::vector<Vec2> curve{{0, 0}, {0.1f, 0.5f}, {0.3f, 0.4f}, {0.6f, 0.1f}, {0.9f, 0.03f}, {1, 0.012f}};
    std::function<void()> a;  // the per-frame action: the running spin
    // the sign-in panel opens by itself once per process
    static inline ProcessValue<bool> onceGame{"AdMore.onceGame", true};

    static constexpr float kRegenPeriod = 120;  // seconds between stamina checks
    static constexpr int kMaxRegenTiLi = 10;

    // Wheel state (made when the wheel is set up) and spin state (made per spin).
    bool isMoving = false;
    int r = -1;  // the sector won; -1 until the first spin
    ObjectRef roT;
    float curTime = 0;
    int targetR = 0;

    void start() override;
    void update() override;

    void isShow(bool show);
    bool judgeHaveTiLi();

    void signSceneInit();
    void JudgeSign();
    int GetWeekDay();
    void setYiQianDao(SceneObject* cell);
    void OnClickSingInBtn(ObjectRef glow, bool isDouble);
    void ClockOutProcessed(ObjectRef glow);
    void raffleInit();
    void InveteFun();
    void tiliInit();
    void addTiLi();
    void coinTxtUpdate(int coin);

    // The spin button, the two claims and one spin step (also for tests).
    void spin(int n);
    void claimPrize(bool isDouble);
    void spinStep(float dt);
    static int sectorOf(int n);
    static constexpr float kSettleTime = 0.5f;  // seconds the stopped wheel takes to centre its sector
    float curveAt(float x) const;

    static void describe(Fields<AdMore>& f) {
        f.field("签到金币", &AdMore::签到金币)
            .field("抽奖金币", &AdMore::抽奖金币)
            .field("体力Txt", &AdMore::体力Txt)
            .field("金币Txt", &AdMore::金币Txt)
            .field("defaultTiLi", &AdMore::defaultTiLi)
            .field("curve", &AdMore::curve)
            .field("tickSound", &AdMore::tickSound)
            .field("prizeSound", &AdMore::prizeSound)
            .action("isShow", &AdMore::isShowInt)
            .action("judgeHaveTiLi", &AdMore::judgeHaveTiLiAction);
    }

private:
    void isShowInt(int show) { isShow(show != 0); }
    void judgeHaveTiLiAction() { judgeHaveTiLi(); }
    void 金币激励();
    void tiliFun();
    void buyTiLi();
    SceneObject* part(std::string_view path) const;
    void onClick(std::string_view path, std::function<void()> fn);
    void showTiLi();
    void settleStep(float dt);
    void leaveForeignScene();

    // The stopped wheel eases on to the middle of the won sector, so the
    // pointer never rests on a spoke between two prizes.
    float settleLeft_ = 0, settleFrom_ = 0;
    // Degrees the wheel has turned past the last spoke to cross the pointer.
    float sinceSpoke_ = 0;
    void ratchet(float turned);
    // The scene the panel came with: on any other scene its hub and panels are
    // closed, so it never covers that scene's own screens.
    std::string homeScene_, lastScene_;
};

}  // namespace mecha
