#include "level/LevelController.h"

#include <algorithm>
#include <cmath>

#include "state/StoredChoice.h"
#include "level/level_setting.h"
#include "platform/anim/Animator.h"
#include "platform/character/HeroController.h"
#include "platform/native/Links.h"
#include "platform/nav/NavWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/GiveWay.h"
#include "publisher/ADSS.h"
#include "state/PrefKeys.h"
#include "scenes/ScenePaths.h"
#include "screens/LevelManager.h"
#include "level/EnemyKillTally.h"

namespace mecha {

namespace {
constexpr float kPauseTimeScale = 0.00001f;  // not 0: waits and the timer crawl instead of stopping
constexpr int kCoinsPerPickup = 100;
constexpr int kCoinsPerKill = 100;
const char* const kJoysticks[] = {"joy1", "joy2", "joy3"};

void addScore(int coins) {
    prefs().batch([coins] { prefs().setInt(keys::Score, prefs().getInt(keys::Score, keys::ScoreDefault) + coins); });
}
}  // namespace

void LevelController::setImage(ObjectRef o, bool on) {
    if (SceneObject* obj = o.get())
        if (auto* image = obj->get<ui::Image>()) image->setEnabled(on);
}

void LevelController::setJoysticks(bool on) {
    // Looked up each time, in this order; the objects stay active, their images switch.
    for (const char* tag : kJoysticks)
        if (SceneObject* o = engine().findWithTag(tag))
            if (auto* image = o->get<ui::Image>()) ui::switchGraphic(*image, on);
}

void LevelController::setHealthBar(bool on) {
    // The heart goes with them: beside an empty track it would read as a dead robot.
    for (auto* image : {hlth_Bar.get(), hlth_Bar_B.get(), hlth_Heart.get()})
        if (image) image->setEnabled(on);
}

void LevelController::setFailedReason(const char* text) {
    if (auto* label = Failed_Reason.get()) label->text = text;
}

void LevelController::awake() {
    // Before any enemy's first physics step: nobody attacks behind the briefing.
    briefing = true;
}

void LevelController::onDestroy() {
    briefing = false;
    storyOpen = false;
    revealing = false;
}

void LevelController::start() {
    // The music waits for Continue.
    if (SceneObject* music = engine().findWithTag("sound11")) {
        background_sound = music->ref();
        if (auto* source = music->get<AudioSource>()) source->stop();
    }
    // A fresh attempt: no kills of it to pay, nothing failed, met or unlocked.
    EnemyKillTally::NOE = 0;
    failed = false;
    won = false;
    over = false;
    storyOpen = false;
    revealing = false;
    Mission = false;
    key = false;
    // The mission clock is this level's own: it waits for Continue even when the
    // last level was left while its clock ran (lost, restarted, gone home).
    time_run = false;
    // The pause and car buttons come with Continue.
    show(pause_bttn, false);
    show(car_btn, false);
    // The chosen robot and its profile.
    if (!Players.empty()) {
        int robot = currentRobotInRange(int(Players.size()));
        show(Players[size_t(robot)], true);
        if (size_t(robot) < Players_profile.size()) show(Players_profile[size_t(robot)], true);
    }
    // The objective counts this attempt's kills from zero.
    EnemyKillTally::kill = 0;
    // The level's content; its level_setting publishes the target and the time.
    level_ = currentLevelInRange(level.empty() ? kLevelCount : int(level.size()));
    if (size_t(level_ - 1) < level.size()) show(level[size_t(level_ - 1)], true);
    // The level's own obstacles change the walkable streets: the navmesh follows.
    if (NavWorld* nav = NavWorld::current()) nav->buildFromScene();
    // The coin balance.
    if (auto* label = Score.get()) label->text = std::to_string(prefs().getInt(keys::Score, keys::ScoreDefault));
    // The briefing, with the phone controls and joysticks off behind it.
    show(Instruction_Pannel, true);
    show(mobile_control, false);
    setJoysticks(false);
    // The hero (tagged "Player") and its animation controller.
    if (SceneObject* hero = engine().findWithTag("Player")) {
        player22 = hero->ref();
        Animator* a = hero->get<Animator>();
        if (!a) a = hero->getInChildren<Animator>();
        anim = a ? Ref<Animator>(a->object().ref(), a) : Ref<Animator>{};
    }
    // The hero's controller, whose death ends the attempt.
    if (auto* controller = engine().findObjectOfType<HeroController>()) {
        currentController = Ref<HeroController>(controller->object().ref(), controller);
        currentPlayer = controller->object().ref();
        onDeath_ = controller->onDeath.add([this](SceneObject& who) { OnCharacterDead(who); });
    }
}

void LevelController::lateUpdate() {
    // Health bar: full at the chosen robot's own maximum (robots differ), and
    // a health pack's extra above it still reads full.
    if (!failed)
        if (SceneObject* hero = player22.get())
            if (auto* character = hero->get<HeroController>())
                if (auto* bar = hlth_Bar.get())
                    bar->fillAmount = character->maxHealth > 0
                                          ? std::clamp(character->health / character->maxHealth, 0.0f, 1.0f)
                                          : 0.0f;
    // Time up: the level is lost, unless it was won already.
    if (level_setting::missiontime <= 0 && !failed && !won) {
        failed = true;
        if (auto* t = Timer.get()) t->text = "00:00";
        setFailedReason(kTimeUpText);
        startSequence(dead(0));
    }
    // A picked-up coin.
    if (coinAdding) {
        coinAdding = false;
        if (auto* s = bns_snd.get()) s->play();
        pay(kCoinsPerPickup);
    }
    // Timer: the text shows the time before this frame's countdown.
    // A lost level's clock stands still behind the failed panel, whatever else
    // (a story closing) sets the flag again, and a won level's from the win
    // on: seconds that run out during the celebration lose nothing.
    const float before = level_setting::missiontime;
    if (time_run && !failed && !won) level_setting::missiontime -= engine().deltaTime();
    if (auto* t = Timer.get()) t->text = convertToHHMMSS(before);
    // The level's objective.
    objective(level_);
}

void LevelController::objective(int n) {
    if (n >= 1 && n <= kLevelCount) check(levels::kNeedsKey[n - 1]);
}

void LevelController::check(bool needsKey) {
    // "At least", not equality: one smash can kill two enemies between two
    // checks, and a tally that stepped over the target must still win the
    // level. A level ends once: one already lost (the robot fell, the time ran
    // out) or already won is not won again, and pays nothing more.
    if (EnemyKillTally::kill.get() < level_setting::enemies_count.get()) return;
    if (needsKey && !key) return;
    if (failed || won) return;
    won = true;
    over = true;
    startSequence(MC());
    EnemyKillTally::kill = 0;
}

std::string LevelController::doubleDigitFormat(uint32_t n) {
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

std::string LevelController::convertToHHMMSS(float t) {
    if (!(t > 0)) return "00:00";
    const auto hours = uint32_t(std::floor(t / 3600.0f));
    const auto minutes = uint32_t(std::floor(std::fmod(t, 3600.0f) / 60.0f));
    const float secs = std::fmod(t, 60.0f);
    std::string out = hours == 0 ? "" : doubleDigitFormat(hours) + ":";
    out += minutes > 0 ? doubleDigitFormat(minutes) : "00";
    out += secs > 0 ? ":" + doubleDigitFormat(uint32_t(secs)) : ":00";
    return out;
}

// ---------------------------------------------------------------- buttons

void LevelController::Continue() {
    if (SceneObject* music = background_sound.get())
        if (auto* source = music->get<AudioSource>()) source->play();
    show(Instruction_Pannel, false);
    show(mobile_control, true);
    briefing = false;
    time_run = true;
    setJoysticks(true);
    show(pause_bttn, true);
    show(car_btn, true);
}

void LevelController::pause() {
    ADSS::Ins().ShowCustomAd();
    setImage(S_Wheel, false);
    show(car_Brake, false);
    show(robot_btn, false);
    show(car_Race, false);
    show(MinMap, false);
    show(canvas_Pause, true);
    setHealthBar(false);
    engine().setTimeScale(kPauseTimeScale);
}

void LevelController::resume() {
    // The driving controls and the to-robot button come back whatever the form.
    setImage(S_Wheel, true);
    show(car_Brake, true);
    show(robot_btn, true);
    show(car_Race, true);
    show(MinMap, true);
    ADSS::Ins().ShowCustomAd();
    engine().setTimeScale(1);
    setHealthBar(true);
    show(canvas_Pause, false);
}

void LevelController::Restart() {
    ADSS::Ins().ShowCustomAd();
    engine().setTimeScale(1);
    show(canvas_Pause, false);
    engine().loadScene("Loading");
}

void LevelController::home() {
    ADSS::Ins().ShowCustomAd();
    engine().setTimeScale(1);
    engine().loadScene("MainMenu");
}

void LevelController::exit() {
    engine().setTimeScale(1);
    engine().quit();
}

void LevelController::Rate_now() {
    openLink(StorePage);
    engine().loadScene("Loading_mm");
}

void LevelController::Next_Level() {
    ADSS::Ins().ShowCustomAd();
    EnemyKillTally::kill = 0;
    engine().loadScene("Loading_Levels");
}

// ---------------------------------------------------------------- endings

void LevelController::OnCharacterDead(SceneObject&) {
    // A level ends once: a robot falling after the win, or behind a failed
    // panel already on its way, neither loses it again nor pays again.
    if (failed || won) return;
    setFailedReason(kDestroyedText);
    startSequence(dead(3));
}

void LevelController::pay(int coins) {
    addScore(coins);
    if (auto* label = Score.get()) label->text = std::to_string(prefs().getInt(keys::Score, keys::ScoreDefault));
}

void LevelController::awardKills() { pay(EnemyKillTally::NOE * kCoinsPerKill); }

void LevelController::hideLevelContent() {
    if (size_t(level_ - 1) < level.size()) show(level[size_t(level_ - 1)], false);
}

Sequence LevelController::dead(float wait) {
    failed = true;
    over = true;
    time_run = false;  // the clock stops with the loss
    if (auto* s = fail_sound.get()) s->play();
    co_await seconds(wait);
    // The failed panel never opens over a story being read.
    co_await until([] { return !storyOpen.get(); });
    show(MinMap, false);
    ADSS::Ins().ShowCustomAd();
    setHealthBar(false);
    show(canvas_failed, true);
    EnemyKillTally::kill = 0;
    // The kill score is the run's: it grows across levels.
    if (auto* label = Score_failed.get()) label->text = std::to_string(EnemyKillTally::enemy_kill.get());
    awardKills();
    hideLevelContent();
    show(robot_btn, false);
}

Sequence LevelController::MC() {
    if (auto* label = Score_Gain.get()) label->text = std::to_string(EnemyKillTally::NOE * kCoinsPerKill);
    recordWin();
    Mission = true;
    setJoysticks(false);
    show(pause_bttn, false);
    show(car_btn, false);
    setImage(S_Wheel, false);
    show(car_Brake, false);
    show(robot_btn, false);
    show(car_Race, false);
    show(MinMap, false);
    co_await seconds(2);
    mission_complete();
    co_await seconds(2);
    show(particles, true);
    co_await seconds(2);
    show(canvas_MC, true);
    show(mobile_control, false);
    setHealthBar(false);
    show(robot_btn, false);
}

void LevelController::recordWin() {
    prefs().batch([this] {
        awardKills();
        LevelManager::LevelCompleted();
    });
}

void LevelController::mission_complete() {
    ADSS::Ins().ShowCustomAd();
    if (auto* s = win_sound.get()) s->play();
    if (auto* a = anim.get()) a->play("Victory11");
    time_run = false;
}

}  // namespace mecha
