// The level scene "MainScene" played headless: start, timer, the two endings
// and their coin awards, the objective's kill target (met when passed too),
// key levels, pickups, pause, the briefing's truce, the health bar of each
// robot, and the stored choices outside the lists.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Harness.h"
#include "support/LevelScene.h"
#include "hero/HeroCharacter.h"
#include "hero/minimap_view.h"
#include "level/LevelBriefing.h"
#include "level/LevelController.h"
#include "platform/anim/Animator.h"
#include "level/level_setting.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"
#include "platform/character/CharacterBase.h"
#include "platform/character/EnemyAI.h"
#include "platform/character/HeroController.h"
#include "platform/input/Input.h"
#include "platform/nav/NavWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"
#include "level/EnemyKillTally.h"
#include "scenes/ScenePaths.h"
#include "world/Enemy_bonus.h"
#include "world/Increase_Health.h"
#include "world/Pk_Bonus.h"

using namespace mecha;

namespace {

// A level of the real scene one frame after it loads, behind its briefing.
// Paths given to find() are the level's own, under base().
struct Level : test::LevelScene {
    explicit Level(int n, int robot = 0, int coins = 0) : LevelScene({n, robot, coins}) { h.frames(1); }
    LevelController& lc() { return *h.find("/Canvas")->get<LevelController>(); }
    SceneObject* find(const std::string& rel) { return h.find(base() + "/" + rel); }
    CharacterBase* enemy(const std::string& name) { return find("Enemies/" + name)->get<CharacterBase>(); }
    std::vector<CharacterBase*> enemies(const std::string& group = "Enemies") {
        std::vector<CharacterBase*> out;
        for (SceneObject* o : find(group)->children()) out.push_back(o->get<CharacterBase>());
        return out;
    }
    HeroController* heroController() { return hero()->get<HeroController>(); }
    std::string timer() { return h.text("/Canvas/HUD/TimerPanel/Timer"); }
    void play() { pressContinue(); }
    // Puts the hero where the object at `rel` stands (a key, a map, a zone).
    void walkOnto(const std::string& rel) {
        hero()->setPosition(find(rel)->position());
        h.frames(3);
    }
};

int score() { return prefs().getInt("Score", 0); }

TEST(LevelScene, TimerTexts) {
    struct Case {
        float t;
        const char* text;
    } cases[] = {{240, "04:00"}, {75.5f, "01:15"}, {3725, "01:02:05"}, {0.4f, "00:00"}, {59.5f, "00:59"},
                 {3600, "01:00:00"}, {0, "00:00"}, {-2, "00:00"}, {360000, "100:00:00"}};
    for (auto& c : cases) EXPECT_EQ(LevelController::convertToHHMMSS(c.t), c.text) << c.t;
    EXPECT_EQ(LevelController::doubleDigitFormat(7), "07");
    EXPECT_EQ(LevelController::doubleDigitFormat(123), "123");
}

TEST(LevelScene, StartsBehindTheInstructionPanelWithTheChosenRobotAndLevel) {
    Level l(3, /*robot=*/1, /*coins=*/340);
    EXPECT_TRUE(l.active("/Players/Thunder"));
    EXPECT_FALSE(l.active("/Players/Blaze"));
    EXPECT_TRUE(l.active("/Canvas/HUD/Status/Profile1"));
    EXPECT_FALSE(l.active("/Canvas/HUD/Status/Profile0"));
    for (int n = 1; n <= levels::kLevelCount; ++n) EXPECT_EQ(l.active("/Levels/Level" + std::to_string(n)), n == 3) << n;
    EXPECT_TRUE(l.active(paths::MainScene::kInstructionPanel));
    EXPECT_FALSE(l.active("/Canvas/Controls"));
    EXPECT_FALSE(l.active(paths::MainScene::kPauseButton));
    EXPECT_EQ(l.h.text("/Canvas/HUD/CoinPanel/Score"), "340");
    // The hero stands on the level's start point; the level's target and time are published.
    EXPECT_LT(distance(l.hero()->position(), l.find("Start")->position()), 0.5f);
    EXPECT_EQ(level_setting::enemies_count.get(), int(l.enemies().size()));
    EXPECT_FALSE(l.h.find("/BattleMusic")->get<AudioSource>()->isPlaying());
    // The timer does not run before Continue.
    const std::string before = l.timer();
    l.h.seconds(2);
    EXPECT_EQ(l.timer(), before);
}

TEST(LevelScene, ContinueStartsTheTimerAndShowsTheControls) {
    Level l(1);
    const float time = l.find("")->get<level_setting>()->mission_time;
    EXPECT_EQ(l.timer(), LevelController::convertToHHMMSS(time));
    l.play();
    EXPECT_TRUE(LevelController::time_run);
    EXPECT_TRUE(l.active("/Canvas/Controls"));
    EXPECT_TRUE(l.active(paths::MainScene::kPauseButton));
    EXPECT_TRUE(l.active(paths::MainScene::kCarButton));
    EXPECT_TRUE(l.h.find(paths::MainScene::kMoveStick)->get<ui::Image>()->enabled());
    EXPECT_TRUE(l.h.find("/BattleMusic")->get<AudioSource>()->isPlaying());
    // Within the first second the timer reads one second less.
    l.h.seconds(0.5);
    EXPECT_EQ(l.timer(), LevelController::convertToHHMMSS(time - 1.0f));
    // The panel is gone: a second press finds nothing to press and changes nothing.
    EXPECT_FALSE(l.h.tap(paths::MainScene::kInstructionContinue));
    EXPECT_TRUE(l.active("/Canvas/Controls"));
}

TEST(LevelScene, TimeoutFailsTheLevelAndPaysTheKills) {
    Level l(2, 0, /*coins=*/50);
    l.play();
    l.enemy("Enemy1")->kill();
    l.h.frames(3);
    level_setting::missiontime = 0.2f;
    l.h.seconds(0.25);
    EXPECT_TRUE(l.lc().failed);
    EXPECT_EQ(l.timer(), "00:00");
    EXPECT_TRUE(l.h.find("/FailSound")->get<AudioSource>()->isPlaying());
    l.h.frames(2);
    EXPECT_TRUE(l.active(paths::MainScene::kFailedPanel));
    EXPECT_FALSE(l.active("/Levels/Level2"));
    EXPECT_EQ(score(), 50 + 100);
    EXPECT_EQ(l.h.text("/Canvas/FailedPanel/Box/KillScore/Score"), "100");
    EXPECT_EQ(l.h.text("/Canvas/FailedPanel/Box/Reason"), LevelController::kTimeUpText);
    EXPECT_EQ(EnemyKillTally::kill.get(), 0);
    EXPECT_EQ(l.h.text("/Canvas/HUD/CoinPanel/Score"), "150") << "the HUD's coins follow the store";
    // The death sequence runs once: more frames, and the robot falling
    // behind the panel, pay nothing more and change nothing.
    l.h.seconds(2);
    l.heroController()->kill();
    l.h.seconds(3.5);
    EXPECT_EQ(score(), 150);
    EXPECT_EQ(l.h.text("/Canvas/FailedPanel/Box/Reason"), LevelController::kTimeUpText);
}

TEST(LevelScene, TheHerosDeathShowsTheFailedPanelThreeSecondsLater) {
    Level l(2);
    l.play();
    for (auto* e : {l.enemy("Enemy1"), l.enemy("Enemy2")}) e->kill();
    l.h.frames(3);
    auto* bar = l.h.find("/Canvas/HUD/Status/HealthBar")->get<ui::Image>();
    l.heroController()->kill();
    l.h.frames(3);
    EXPECT_TRUE(l.lc().failed);
    // The bar no longer follows the health while the hero lies there.
    const float shown = bar->fillAmount;
    l.heroController()->health = 40;
    l.h.seconds(2.8);
    EXPECT_FALSE(l.active(paths::MainScene::kFailedPanel));
    EXPECT_EQ(bar->fillAmount, shown);
    l.h.seconds(0.3);
    EXPECT_TRUE(l.active(paths::MainScene::kFailedPanel));
    EXPECT_EQ(l.h.text("/Canvas/FailedPanel/Box/Reason"), LevelController::kDestroyedText);
    EXPECT_FALSE(bar->enabled());
    EXPECT_FALSE(l.h.find("/Canvas/HUD/Status/Heart")->get<ui::Image>()->enabled());
    EXPECT_EQ(score(), 200);
}

TEST(LevelScene, TheHerosDeathInItsCarFormLosesTheLevelToo) {
    Level l(2);
    l.play();
    l.h.seconds(1);  // landed at the start: the fold can be pressed
    SceneObject* robot = l.hero();
    ASSERT_TRUE(l.h.tap(paths::MainScene::kCarButton));
    l.h.seconds(1.2);
    ASSERT_FALSE(robot->activeInHierarchy()) << "the robot is put away while the car drives";
    robot->get<HeroController>()->kill();
    l.h.frames(1);
    EXPECT_TRUE(l.lc().failed);
    l.h.seconds(3.1);
    EXPECT_TRUE(l.active(paths::MainScene::kFailedPanel));
    EXPECT_EQ(l.h.text("/Canvas/FailedPanel/Box/Reason"), LevelController::kDestroyedText);
}

TEST(LevelScene, WinningPaysTheKillsAndShowsThePanelAfterThreeWaits) {
    Level l(2, 0, /*coins=*/1000);
    l.play();
    for (auto* e : l.enemies()) e->kill();
    l.h.frames(3);
    EXPECT_TRUE(LevelController::Mission);
    EXPECT_EQ(score(), 1000 + 300);
    EXPECT_EQ(prefs().getInt("Level2", 0), 1);  // with the coins, not at the panel
    EXPECT_EQ(l.h.text("/Canvas/HUD/CoinPanel/Score"), "1300") << "the HUD's coins follow the store";
    EXPECT_EQ(l.h.text("/Canvas/MissionCompletePanel/Box/Earned/Score"), "300");
    EXPECT_FALSE(l.active(paths::MainScene::kCarButton));
    EXPECT_FALSE(l.active(paths::MainScene::kPauseButton));
    EXPECT_TRUE(LevelController::time_run);  // until mission_complete, 2 s on
    l.h.seconds(2.05);
    EXPECT_FALSE(LevelController::time_run);
    EXPECT_EQ(l.lc().anim->currentState(), "Victory11");
    EXPECT_FALSE(l.active("/Canvas/Particles"));
    l.h.seconds(2);
    EXPECT_TRUE(l.active("/Canvas/Particles"));
    EXPECT_FALSE(l.active(paths::MainScene::kMissionCompletePanel));
    l.h.seconds(2);
    EXPECT_TRUE(l.active(paths::MainScene::kMissionCompletePanel));
    EXPECT_FALSE(l.active("/Canvas/Controls"));
    EXPECT_EQ(prefs().getInt("Level2", 0), 1);
    EXPECT_EQ(score(), 1300);  // paid once
    // The celebration keeps moving behind the panel for as long as it is up.
    for (const char* part : {"/Canvas/Particles/Spark0", "/Canvas/Particles/Confetti0"}) {
        SceneObject* piece = l.h.find(part);
        const Vec3 before = piece->localPosition();
        l.h.seconds(0.7);
        EXPECT_GT((piece->localPosition() - before).length(), 5.0f) << part;
    }
    ASSERT_TRUE(l.h.tap(paths::MainScene::kNext));
    l.h.frames(1);
    EXPECT_EQ(l.h.engine().sceneName(), "Loading_Levels");
}

// The win panel's stars: one for the win, one for half the time or more
// left, one for half the health or more kept.
TEST(LevelScene, TheWinsStarsCountTheTimeLeftAndTheHealthKept) {
    struct Case {
        float timeLeft, health;  // shares at the moment of the win
        int stars;
    } cases[] = {{0.9f, 1.0f, 3}, {0.9f, 0.3f, 2}, {0.2f, 1.0f, 2}, {0.2f, 0.3f, 1}};
    for (const Case& c : cases) {
        Level l(2);
        l.play();
        const float whole = l.h.find(l.base())->get<level_setting>()->mission_time;
        level_setting::missiontime = c.timeLeft * whole;
        HeroController* hero = l.heroController();
        hero->health = c.health * hero->maxHealth;
        for (auto* e : l.enemies()) e->kill();
        l.h.seconds(6.1);
        ASSERT_TRUE(l.active(paths::MainScene::kMissionCompletePanel));
        auto* briefing = l.h.find("/Canvas")->get<LevelBriefing>();
        for (int i = 0; i < 3; ++i) {
            const Color shown = l.h.find("/Canvas/MissionCompletePanel/Box/Stars/Star" + std::to_string(i))->get<ui::Image>()->color;
            const Color want = i < c.stars ? briefing->StarLit : briefing->StarUnlit;
            EXPECT_EQ(shown.r, want.r) << c.timeLeft << " of the time, " << c.health << " of the health: star " << i;
        }
    }
}

// A level ends once: won in its last seconds it is not also lost on time,
// the robot falling after the win changes nothing, and a level already lost
// is not won by a kill during the death sequence's wait. Each is paid once.
TEST(LevelScene, ALevelEndsOnceWonInItsLastSecondsItIsNotAlsoLostOnTime) {
    {
        Level l(2);
        l.play();
        level_setting::missiontime = 1.0f;
        for (auto* e : l.enemies()) e->kill();
        l.h.frames(3);
        EXPECT_TRUE(LevelController::Mission);
        EXPECT_EQ(score(), 300);
        // The win stopped the countdown at once.
        const float left = level_setting::missiontime;
        const std::string shown = l.timer();
        l.h.seconds(1.5);
        EXPECT_EQ(level_setting::missiontime.get(), left);
        EXPECT_EQ(l.timer(), shown);
        EXPECT_FALSE(l.lc().failed);
        EXPECT_FALSE(l.active(paths::MainScene::kFailedPanel));
        l.heroController()->kill();
        l.h.seconds(5);
        EXPECT_TRUE(l.active(paths::MainScene::kMissionCompletePanel));
        EXPECT_FALSE(l.active(paths::MainScene::kFailedPanel));
        EXPECT_EQ(prefs().getInt("Level2", 0), 1);
        EXPECT_EQ(score(), 300);
    }
    {
        Level l(2);
        l.play();
        l.heroController()->kill();
        l.h.frames(2);
        for (auto* e : l.enemies()) e->kill();
        l.h.seconds(7);
        EXPECT_TRUE(l.active(paths::MainScene::kFailedPanel));
        EXPECT_FALSE(l.active(paths::MainScene::kMissionCompletePanel));
        EXPECT_FALSE(LevelController::Mission);
        EXPECT_EQ(prefs().getInt("Level2", 0), 0);
        EXPECT_EQ(score(), 300);
    }
}

// A kill counts on the HUD in the frame of the blow that lands it.
TEST(LevelScene, EveryKillCountsOnTheHudAtOnce) {
    Level l(2);
    l.play();
    l.h.seconds(0.5);
    const std::string target = std::to_string(level_setting::enemies_count.get());
    ASSERT_EQ(l.h.text("/Canvas/HUD/KillPanel/Kills"), "0 / " + target);
    CharacterBase* e = l.enemy("Enemy1");
    e->object().setPosition(l.hero()->position() + l.hero()->forward() * 1.2f);
    e->health = 1;
    l.h.frames(2);
    input().push(InputEvent::keyDown(Key::F));
    l.h.frames(1);  // the frame of the blow
    input().push(InputEvent::keyUp(Key::F));
    EXPECT_TRUE(e->dead());
    EXPECT_EQ(EnemyKillTally::NOE.get(), 1);
    EXPECT_EQ(l.h.text("/Canvas/HUD/KillPanel/Kills"), "1 / " + target);
}

TEST(LevelScene, TwoKillsBetweenChecksThatPassTheTargetStillWin) {
    Level l(4);  // three enemies to kill, three more behind the map
    l.play();
    l.walkOnto("Map");
    ASSERT_TRUE(l.find("Reinforcements")->activeInHierarchy());
    auto first = l.enemies(), wave = l.enemies("Reinforcements");
    ASSERT_EQ(level_setting::enemies_count.get(), 3);
    first[0]->kill();
    l.h.frames(3);
    first[1]->kill();
    l.h.frames(3);
    EXPECT_EQ(EnemyKillTally::kill.get(), 2);
    // Two deaths in one physics step: 2 -> 4, never 3; the level is won all the same.
    first[2]->kill();
    wave[0]->kill();
    l.h.frames(3);
    EXPECT_EQ(EnemyKillTally::NOE.get(), 4);
    EXPECT_EQ(EnemyKillTally::kill.get(), 0);  // the win took the tally
    EXPECT_TRUE(LevelController::Mission);
    l.h.seconds(7);
    EXPECT_TRUE(l.active(paths::MainScene::kMissionCompletePanel));
    EXPECT_EQ(prefs().getInt("Level4", 0), 1);
}

TEST(LevelScene, TwoKillsThatPassThePrisonersTargetStillOpenTheCage) {
    // A rescue level whose target lies below its enemies, as a designer may set it.
    Level l(8);
    l.play();
    auto e = l.enemies();
    ASSERT_GE(e.size(), 3u);
    level_setting::enemies_count = int(e.size()) - 1;
    for (size_t i = 0; i + 2 < e.size(); ++i) e[i]->kill();
    l.h.frames(3);
    EXPECT_TRUE(l.find("Cage")->activeInHierarchy());
    // Two deaths in one physics step: the tally steps over the target.
    e[e.size() - 2]->kill();
    e[e.size() - 1]->kill();
    l.h.frames(3);
    EXPECT_FALSE(l.find("Cage")->activeInHierarchy());
    EXPECT_TRUE(LevelController::key);
    EXPECT_TRUE(LevelController::Mission);
}

TEST(LevelScene, KeyLevelsNeedTheKeyOtherLevelsIgnoreIt) {
    {
        Level l(1);
        l.play();
        for (auto* e : l.enemies()) e->kill();
        l.h.seconds(1);
        EXPECT_FALSE(LevelController::Mission);
        l.walkOnto("Key");
        EXPECT_TRUE(LevelController::key);
        EXPECT_TRUE(LevelController::Mission);
        EXPECT_EQ(l.find("Key"), nullptr);  // taken
    }
    {
        // The key first, the last enemy after.
        Level l(15);
        l.play();
        auto e = l.enemies();
        for (size_t i = 0; i + 1 < e.size(); ++i) e[i]->kill();
        l.walkOnto("Key");
        l.h.seconds(0.5);
        EXPECT_FALSE(LevelController::Mission);
        e.back()->kill();
        l.h.frames(3);
        EXPECT_TRUE(LevelController::Mission);
    }
    {
        Level l(3);
        l.play();
        EXPECT_FALSE(LevelController::key);
        for (auto* e : l.enemies()) e->kill();
        l.h.frames(3);
        EXPECT_TRUE(LevelController::Mission);
    }
}

// In a key level the HUD's key line tells what is left, the minimap shows
// the key (on its edge when the key lies beyond it), and taking the key is
// heard and seen at once, from a step away.
TEST(LevelScene, KeyLevelsPointTheWayToTheKeyAndTakingItIsFelt) {
    const std::string hint = "/Canvas/HUD/KeyHint", hintText = hint + "/Pill/Text";
    const std::string goal = "/Canvas/HUD/MiniMap/Plan/Goal";
    auto view = [](Level& l) { return l.h.find("/Canvas/HUD/MiniMap")->get<minimap_view>(); };
    {
        Level l(1);
        l.play();
        l.h.frames(2);
        EXPECT_FALSE(l.active(hint)) << "nothing to say while the kills are to do and the key is there";
        EXPECT_TRUE(l.active(goal));
        for (auto* e : l.enemies()) e->kill();
        l.h.frames(3);
        ASSERT_TRUE(l.active(hint));
        EXPECT_EQ(l.h.text(hintText), LevelBriefing::kFindTheKeyText);
        {
            // The target is often met while coins are being picked up: the
            // coin pop has a row of its own and the hint reads beside it.
            SceneObject* pop = l.h.find("/Canvas/HUD/BonusImage");
            pop->setActive(true);
            ui::ElementRect a, b;
            ASSERT_TRUE(ui::computeRect(*l.h.find(hint), a));
            ASSERT_TRUE(ui::computeRect(*pop, b));
            Vec2 alo, ahi, blo, bhi;
            a.screenBounds(alo, ahi);
            b.screenBounds(blo, bhi);
            EXPECT_TRUE(ahi.y <= blo.y || bhi.y <= alo.y) << "the key hint and the coin pop on separate rows";
            pop->setActive(false);
        }
        // A step beside the key is close enough to take it.
        l.hero()->setPosition(l.find("Key")->position() + Vec3{1.5f, 0, 0});
        l.h.frames(3);
        EXPECT_TRUE(LevelController::key);
        EXPECT_TRUE(LevelController::Mission);
        EXPECT_EQ(audio::Mixer::current().voicesOf(audio::findClip("key")), 1);
        EXPECT_NE(l.h.find("/KeyPop"), nullptr);
        EXPECT_FALSE(l.active(hint));
        EXPECT_FALSE(l.active(goal));
        l.h.seconds(1.3);
        EXPECT_EQ(l.h.find("/KeyPop"), nullptr) << "the pop clears itself away";
    }
    {
        Level l(15);
        l.play();
        l.h.frames(2);
        // The key lies far beyond the map: its dot rides the edge, towards it.
        const Vec2 at = l.h.find(goal)->get<ui::RectTransform>()->anchoredPosition;
        EXPECT_NEAR(std::max(std::fabs(at.x), std::fabs(at.y)), view(l)->radius * 0.85f, 0.5f);
        const Vec2 to = minimap::onMap(l.hero()->position(), l.find("Key")->position(), 1, view(l)->turn());
        EXPECT_GT(at.x * to.x + at.y * to.y, 0.0f);
        auto e = l.enemies();
        for (size_t i = 0; i + 1 < e.size(); ++i) e[i]->kill();
        l.walkOnto("Key");
        ASSERT_TRUE(l.active(hint));
        EXPECT_EQ(l.h.text(hintText), LevelBriefing::kKeyTakenText);
        e.back()->kill();
        l.h.frames(3);
        EXPECT_TRUE(LevelController::Mission);
        EXPECT_FALSE(l.active(hint));
    }
    {
        Level l(3);
        l.play();
        for (auto* e : l.enemies()) e->kill();
        l.h.frames(3);
        EXPECT_FALSE(l.active(hint));
        EXPECT_FALSE(l.active(goal));
    }
}

// The key is taken from anywhere on its beacon's base: within 1.5 m of the
// beam, whichever robot, on foot or folded into its car.
TEST(LevelScene, TheKeyIsTakenAnywhereWithinOneAndAHalfMetresOfItsBeacon) {
    struct Case {
        int robot;
        bool car;
        float bearing;  // degrees about the beam
    } cases[] = {{0, false, 0}, {1, false, 45}, {2, false, 90}, {0, true, 0}, {1, true, 135}, {2, true, 45}};
    for (const Case& c : cases) {
        Level l(1, c.robot);
        l.play();
        l.h.seconds(1);
        SceneObject* mover = l.hero();
        if (c.car) {
            ASSERT_TRUE(l.h.tap(paths::MainScene::kCarButton));
            l.h.seconds(1.2);
            mover = l.h.engine().findWithTag("HeroCar");
            ASSERT_NE(mover, nullptr);
        }
        const float a = c.bearing * kDegToRad;
        const Vec3 at = l.find("Key")->position() + Vec3{1.4f * std::sin(a), 0, 1.4f * std::cos(a)};
        mover->setPosition(at);
        l.h.frames(5);
        EXPECT_TRUE(LevelController::key) << "robot " << c.robot << (c.car ? " car" : " on foot") << " at " << c.bearing;
    }
}

// The boost carries a robot down a street: held from full, every robot runs
// at least 5 s before it walks again, and the HUD's stamina bar empties with
// it and then fills back up while the robot walks.
TEST(LevelScene, TheBoostLastsFiveSecondsAndTheStaminaBarShowsItRefill) {
    const std::string barPath = "/Canvas/HeroHUD/StaminaPanel/StaminaBar";
    for (int robot : {0, 1, 2}) {
        Level l(2, robot);
        l.play();
        l.h.seconds(1);
        HeroController* hero = l.heroController();
        hero->stamina = hero->maxStamina;
        input().setVirtualAxis("Vertical", 1);
        input().setVirtualButton("Boost", true);
        l.h.frames(2);
        ASSERT_TRUE(hero->sprinting()) << "robot " << robot;
        double ran = 0;
        while (hero->sprinting() && ran < 20) {
            l.h.seconds(0.1);
            ran += 0.1;
        }
        EXPECT_GE(ran, 5.0) << "robot " << robot;
        auto* bar = l.h.find(barPath)->get<ui::Image>();
        EXPECT_LT(bar->fillAmount, 0.05f) << "robot " << robot;
        input().setVirtualButton("Boost", false);
        l.h.seconds(4);
        EXPECT_GT(bar->fillAmount, 0.4f) << "robot " << robot << ": refilled in a few seconds";
        EXPECT_TRUE(l.active(barPath));
        input().setVirtualAxis("Vertical", 0);
    }
}

TEST(LevelScene, ThePrisonersCageOpensInTheFrameOfTheLastKill) {
    Level l(8);
    l.play();
    auto e = l.enemies();
    for (size_t i = 0; i + 1 < e.size(); ++i) e[i]->kill();
    l.h.frames(3);
    EXPECT_TRUE(l.find("Cage")->activeInHierarchy());
    e.back()->kill();
    // Frame by frame: the cage goes and the mission starts together.
    for (int i = 0; i < 4 && l.find("Cage")->activeInHierarchy(); ++i) {
        EXPECT_FALSE(LevelController::Mission);
        l.h.frames(1);
    }
    EXPECT_FALSE(l.find("Cage")->activeInHierarchy());
    EXPECT_TRUE(LevelController::Mission);
    EXPECT_TRUE(LevelController::key);
}

TEST(LevelScene, TheKillScoreIsTheRunsTallyAndTheNextLevelsTimerWaitsForContinue) {
    Harness h;
    prefs().setInt("CurrentLevel", 2);
    ASSERT_TRUE(h.load("MainScene"));
    h.frames(1);
    ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
    for (const char* e : {"Enemy1", "Enemy2", "Enemy3"})
        h.find(std::string("/Levels/Level2/Enemies/") + e)->get<CharacterBase>()->kill();
    h.seconds(6.5);
    EXPECT_EQ(EnemyKillTally::enemy_kill.get(), 300);
    // Level 3, the same run: two kills, then the hero falls.
    prefs().setInt("CurrentLevel", 3);
    ASSERT_TRUE(h.load("MainScene"));
    h.frames(1);
    ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
    for (const char* e : {"Enemy1", "Enemy2"}) h.find(std::string("/Levels/Level3/Enemies/") + e)->get<CharacterBase>()->kill();
    h.frames(3);
    h.engine().findWithTag("Player")->get<HeroController>()->kill();
    h.frames(1);
    // The clock stops with the robot and stands still behind the failed panel.
    const float left = level_setting::missiontime;
    h.seconds(3.2);
    // The kill score is the run's tally: all five kills, 100 each.
    EXPECT_EQ(EnemyKillTally::enemy_kill.get(), 500);
    EXPECT_EQ(h.text("/Canvas/FailedPanel/Box/KillScore/Score"), "500");
    EXPECT_FALSE(LevelController::time_run);
    EXPECT_EQ(level_setting::missiontime.get(), left);
    // Lost while the timer ran, restarted, left for home: each time the next
    // level's timer waits for its own Continue.
    struct Way {
        const char* button;  // on the failed or pause panel
        const char* next;    // the scene that leads back in
    } ways[] = {{paths::MainScene::kFailedPanelRestart, "Loading"},
                {paths::MainScene::kPausePanelRestart, "Loading"},
                {paths::MainScene::kPausePanelHome, "MainMenu"}};
    for (const Way& way : ways) {
        if (std::string(way.button).find("PausePanel") != std::string::npos) {
            ASSERT_TRUE(h.load("MainScene"));
            h.frames(1);
            ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
            h.seconds(1);
            ASSERT_TRUE(h.tap(paths::MainScene::kPauseButton));
            ASSERT_TRUE(LevelController::time_run);
        }
        ASSERT_TRUE(h.tap(way.button)) << way.button;
        h.frames(1);
        EXPECT_EQ(h.engine().sceneName(), way.next) << way.button;
        ASSERT_TRUE(h.load("MainScene"));
        h.frames(1);
        EXPECT_FALSE(LevelController::time_run) << way.button;
        const std::string first = h.text("/Canvas/HUD/TimerPanel/Timer");
        EXPECT_EQ(first, LevelController::convertToHHMMSS(h.find("/Levels/Level3")->get<level_setting>()->mission_time));
        h.seconds(2.1);
        EXPECT_TRUE(h.find(paths::MainScene::kInstructionPanel)->activeInHierarchy());
        EXPECT_EQ(h.text("/Canvas/HUD/TimerPanel/Timer"), first) << way.button;
        ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
        h.seconds(1.1);
        EXPECT_NE(h.text("/Canvas/HUD/TimerPanel/Timer"), first) << way.button;
    }
    // An attempt that kills nobody pays nothing; the run's score stands.
    const int coins = prefs().getInt("Score", 0);
    h.engine().findWithTag("Player")->get<HeroController>()->kill();
    h.seconds(3.2);
    ASSERT_TRUE(h.find(paths::MainScene::kFailedPanel)->activeInHierarchy());
    EXPECT_EQ(h.text("/Canvas/FailedPanel/Box/KillScore/Score"), "500");
    EXPECT_EQ(prefs().getInt("Score", 0), coins);
}

TEST(LevelScene, NobodyIsHurtBehindTheBriefingNorInTheFirstSecondsAfterIt) {
    for (int n = 1; n <= LevelController::kLevelCount; ++n) {
        Level l(n);
        HeroController* hero = l.heroController();
        std::vector<EnemyAI*> enemies;
        for (SceneObject* o : l.h.engine().findAllWithTag("Enemy"))
            if (auto* e = o->get<EnemyAI>()) enemies.push_back(e);
        ASSERT_FALSE(enemies.empty()) << "level " << n;
        // A slow reader: half a minute behind the panel, the patrols walking.
        for (int i = 0; i < 60; ++i) {
            l.h.seconds(0.5);
            for (EnemyAI* e : enemies) EXPECT_EQ(e->mode(), EnemyAI::Mode::Patrol) << "level " << n;
        }
        EXPECT_TRUE(l.active(paths::MainScene::kInstructionPanel)) << "level " << n;
        EXPECT_FALSE(l.lc().failed) << "level " << n;
        EXPECT_EQ(hero->health, hero->maxHealth) << "level " << n;
        // Nobody stands where they would see the hero the moment the truce ends.
        for (EnemyAI* e : enemies)
            EXPECT_GT(distance(e->object().position(), l.hero()->position()), e->sightRange)
                << "level " << n << " " << e->object().name();
        l.play();
        l.h.seconds(2);
        EXPECT_GT(hero->secondsSinceDamage(), 30) << "level " << n;
        EXPECT_EQ(hero->health, hero->maxHealth) << "level " << n;
    }
}

TEST(LevelScene, EnemiesAndTheHeroBesideTheStartWaitForContinue) {
    Level l(2);
    HeroController* hero = l.heroController();
    EXPECT_TRUE(LevelController::briefing);
    // An enemy right in front of the hero, facing it, all the while the player reads.
    auto* e = l.find("Enemies/Enemy1")->get<EnemyAI>();
    auto standBeside = [&] {
        e->object().setPosition(l.hero()->position() + l.hero()->forward() * 1.2f);
        e->object().setRotation(Quat::lookRotation(l.hero()->position() - e->object().position()));
    };
    for (int i = 0; i < 10; ++i) {
        standBeside();
        l.h.seconds(0.5);
    }
    EXPECT_EQ(hero->health, hero->maxHealth);
    EXPECT_FALSE(l.active(paths::MainScene::kFailedPanel));
    // Nor does the hero go anywhere, whatever is held: walking, striking, flying.
    const Vec3 at = l.hero()->position();
    for (Key k : {Key::W, Key::F, Key::X, Key::Space}) input().push(InputEvent::keyDown(k));
    l.h.seconds(1.5);
    for (Key k : {Key::W, Key::F, Key::X, Key::Space}) input().push(InputEvent::keyUp(k));
    l.h.frames(1);
    EXPECT_LT(distance(l.hero()->position(), at), 0.05f);
    EXPECT_FALSE(l.h.engine().findWithTag("Player")->get<HeroController>()->dead());
    EXPECT_EQ(e->health, e->maxHealth);
    EXPECT_FALSE(l.hero()->get<HeroCharacter>()->isFlying);
    standBeside();
    l.play();
    EXPECT_FALSE(LevelController::briefing);
    l.h.seconds(3);
    EXPECT_LT(hero->health, hero->maxHealth);  // now it fights
}

TEST(LevelScene, PauseNearlyStopsTimeAndResumeBringsTheControlsBack) {
    Level l(5);
    l.play();
    l.h.frames(2);
    const float time = level_setting::missiontime;
    ASSERT_TRUE(l.h.tap(paths::MainScene::kPauseButton));
    EXPECT_FLOAT_EQ(l.h.engine().timeScale(), 0.00001f);
    EXPECT_TRUE(l.active(paths::MainScene::kPausePanel));
    EXPECT_FALSE(l.active("/Canvas/HUD/MiniMap"));
    EXPECT_FALSE(l.h.find("/Canvas/HUD/Status/HealthBar")->get<ui::Image>()->enabled());
    EXPECT_FALSE(l.h.find("/Canvas/HUD/Status/Heart")->get<ui::Image>()->enabled());  // no heart by an empty track
    Vec3 enemyAt = l.enemy("Enemy1")->object().position();
    l.h.realSeconds(10);
    EXPECT_NEAR(level_setting::missiontime.get(), time, 0.001f);
    EXPECT_LT(distance(l.enemy("Enemy1")->object().position(), enemyAt), 0.01f);
    ASSERT_TRUE(l.h.tap(paths::MainScene::kResume));
    EXPECT_FLOAT_EQ(l.h.engine().timeScale(), 1.0f);
    EXPECT_FALSE(l.active(paths::MainScene::kPausePanel));
    EXPECT_TRUE(l.active("/Canvas/HUD/MiniMap"));
    EXPECT_TRUE(l.h.find("/Canvas/HUD/Status/HealthBar")->get<ui::Image>()->enabled());
    EXPECT_TRUE(l.h.find("/Canvas/HUD/Status/Heart")->get<ui::Image>()->enabled());
    // The driving controls come back even in robot form (their group stays hidden).
    EXPECT_TRUE(l.h.find(paths::MainScene::kAccelerator)->activeSelf());
    EXPECT_TRUE(l.h.find(paths::MainScene::kRobotButton)->activeSelf());
    EXPECT_FALSE(l.active("/Canvas/Controls/CarControls"));
    l.h.seconds(1);
    EXPECT_LT(level_setting::missiontime.get(), time - 0.9f);
}

TEST(LevelScene, CoinPickupsPayOneSecondLaterAndTwoInOneFramePayOnce) {
    Level l(6);
    l.play();
    SceneObject* hero = l.hero();
    auto touch = [&](const char* coin) { l.find(std::string("Pickups/") + coin)->setPosition(hero->position()); };
    touch("Coin1");
    l.h.frames(3);
    EXPECT_TRUE(l.active("/Canvas/HUD/BonusImage"));
    l.h.seconds(0.8);
    EXPECT_EQ(score(), 0);
    l.h.seconds(0.3);
    EXPECT_EQ(score(), 100);
    EXPECT_EQ(l.h.text("/Canvas/HUD/CoinPanel/Score"), "100");
    l.h.seconds(0.1);
    EXPECT_FALSE(l.active("/Canvas/HUD/BonusImage"));
    // Two at once: their seconds end in one frame and the flag is raised once.
    touch("Coin2");
    touch("Coin3");
    l.h.seconds(1.5);
    EXPECT_EQ(score(), 200);
}

TEST(LevelScene, ACoinTakenAsTheRobotFoldsAwayIsStillPaidLeavingTheLevelLosesIt) {
    {
        Level l(6);
        l.play();
        ASSERT_TRUE(l.h.tap(paths::MainScene::kCarButton));
        l.h.seconds(0.5);
        SceneObject* robot = l.hero();
        l.find("Pickups/Coin1")->setPosition(robot->position());
        l.h.frames(3);
        ASSERT_TRUE(l.active("/Canvas/HUD/BonusImage"));
        // The fold hides the robot before the coin's second is out.
        l.h.seconds(0.6);
        ASSERT_FALSE(robot->activeSelf());
        EXPECT_EQ(score(), 100);
        EXPECT_EQ(l.h.text("/Canvas/HUD/CoinPanel/Score"), "100");
        EXPECT_FALSE(l.active("/Canvas/HUD/BonusImage"));
        l.h.seconds(2);
        EXPECT_EQ(score(), 100);  // paid once
    }
    {
        Level l(6);
        l.play();
        l.find("Pickups/Coin1")->setPosition(l.hero()->position());
        l.h.frames(3);
        ASSERT_TRUE(l.active("/Canvas/HUD/BonusImage"));
        ASSERT_TRUE(l.h.load("MainMenu"));
        EXPECT_FALSE(Pk_Bonus::adding);
        EXPECT_EQ(score(), 0);
    }
}

TEST(LevelScene, OnlyTheFirstDeadEnemyDropsACoinUntilAnEnemyStartsAgain) {
    Level l(4);
    l.play();
    auto count = [&] { return l.h.engine().findAllWithTag("Bonus").size(); };
    const size_t before = count();
    Vec3 at = l.enemy("Enemy1")->object().position();
    l.enemy("Enemy1")->kill();
    l.h.frames(3);
    ASSERT_EQ(count(), before + 1);
    SceneObject* drop = nullptr;
    for (auto* o : l.h.engine().findAllWithTag("Bonus"))
        if (distance(o->position(), at + Vec3{0, 0.5f, 0}) < 0.01f) drop = o;
    EXPECT_NE(drop, nullptr);
    l.enemy("Enemy2")->kill();
    l.h.frames(3);
    EXPECT_EQ(count(), before + 1);
    EXPECT_TRUE(Enemy_bonus::onkz);
    // Once the bodies are gone, the map's reinforcements start and open the flag again.
    l.h.seconds(5.2);
    l.walkOnto("Map");
    EXPECT_FALSE(Enemy_bonus::onkz);
    l.enemy("Enemy3")->kill();
    l.h.frames(3);
    EXPECT_EQ(count(), before + 2);
}

TEST(LevelScene, TheHealthBarIsFullAtTheChosenRobotsOwnMaximum) {
    struct Case {
        int robot;
        const char* name;
        float maxHealth;
    } robots[] = {{0, "Blaze", 100}, {1, "Thunder", 80}, {2, "Titan", 130}};
    for (const Case& c : robots) {
        Level l(2, c.robot);
        l.play();
        HeroController* hero = l.heroController();
        ASSERT_EQ(l.hero(), l.h.find(std::string("/Players/") + c.name));
        ASSERT_FLOAT_EQ(hero->maxHealth, c.maxHealth);
        auto* bar = l.h.find("/Canvas/HUD/Status/HealthBar")->get<ui::Image>();
        l.h.frames(1);
        EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f) << c.name;
        struct Reading {
            float health, fill;
        } readings[] = {{c.maxHealth / 2, 0.5f}, {c.maxHealth / 4, 0.25f},
                        {c.maxHealth + 15, 1.0f}};  // a health pack's extra: full, not past the end
        for (const Reading& r : readings) {
            hero->health = r.health;
            l.h.frames(1);
            EXPECT_NEAR(bar->fillAmount, r.fill, 0.005f) << c.name << " at " << r.health;  // recovery creeps up
        }
    }
}

TEST(LevelScene, TheHealthPackGivesFifteenUncappedUntilRecoveryTrimsIt) {
    Level l(3);
    l.play();
    HeroController* hero = l.heroController();
    hero->takeDamage(5);
    const float maxHealth = hero->maxHealth;
    l.find("Pickups/HealthPack1")->setPosition(l.hero()->position());
    l.h.frames(3);
    EXPECT_FALSE(Increase_Health::increasehealth);
    EXPECT_FLOAT_EQ(hero->health, maxHealth - 5 + 15);
    EXPECT_EQ(l.find("Pickups/HealthPack1"), nullptr);
    l.h.seconds(hero->recoveryDelay + 0.2);
    EXPECT_FLOAT_EQ(hero->health, maxHealth);
}

TEST(LevelScene, StoredChoicesOutsideTheListsPlayTheNearestLevelAndRobotZero) {
    struct Case {
        int stored, shown;
    } levels[] = {{levels::kLevelCount + 1, levels::kLevelCount}, {0, 1}, {-4, 1}, {levels::kLevelCount, levels::kLevelCount}};
    for (auto& c : levels) {
        Harness h;
        prefs().setInt("CurrentLevel", c.stored);
        ASSERT_TRUE(h.load("MainScene"));
        h.frames(1);
        for (int n = 1; n <= levels::kLevelCount; ++n)
            EXPECT_EQ(h.find("/Levels/Level" + std::to_string(n))->activeInHierarchy(), n == c.shown) << c.stored;
        EXPECT_EQ(h.find("/Canvas")->get<LevelController>()->currentLevel(), c.shown);
        EXPECT_EQ(prefs().getInt("CurrentLevel", 0), c.stored);  // nothing written back
    }
    for (int robot : {3, -1, 99}) {
        Harness h;
        prefs().setInt("CurrentItemInPlay", robot);
        ASSERT_TRUE(h.load("MainScene"));
        h.frames(1);
        EXPECT_TRUE(h.find("/Players/Blaze")->activeInHierarchy()) << robot;
        EXPECT_EQ(h.engine().findAllWithTag("Player").size(), 1u);
    }
}

TEST(LevelScene, EveryLevelLoadsStartsAndCanBeWon) {
    for (int n = 1; n <= levels::kLevelCount; ++n) {
        Level l(n, n % 3);
        l.play();
        EXPECT_GT(level_setting::missiontime.get(), 60.0f) << n;
        if (n == 1 || n == 15) l.walkOnto("Key");
        // One kill a frame, as a player makes them, so that every story opens;
        // each story's panel is continued and the group it brings is beaten too.
        // Maps and police zones wake groups that some levels count too.
        for (int round = 0; round < 5 && !LevelController::Mission; ++round) {
            if (round == 2)
                for (const char* trigger : {"Map", "PoliceZone"})
                    if (l.find(trigger)) l.walkOnto(trigger);
            for (SceneObject* group : l.h.find(l.base())->children()) {
                const std::string& g = group->name();
                if (!group->activeInHierarchy() || (g != "Enemies" && g != "Reinforcements" && g != "PoliceSquad" &&
                                                    g.rfind("StoryWave", 0) != 0))
                    continue;
                for (SceneObject* o : group->children())
                    if (auto* e = o->get<CharacterBase>(); e && !e->dead() && !LevelController::Mission) {
                        e->kill();
                        l.h.frames(1);
                    }
            }
            l.h.seconds(2.2);
            if (l.active(paths::MainScene::kStoryPanel)) {
                ASSERT_TRUE(l.h.tap(paths::MainScene::kStoryContinue)) << n;
            }
            l.h.frames(2);
        }
        l.h.seconds(6.2);
        EXPECT_EQ(prefs().getInt("Level" + std::to_string(n), 0), 1) << "level " << n;
        EXPECT_TRUE(l.active(paths::MainScene::kMissionCompletePanel)) << "level " << n;
        EXPECT_FALSE(l.lc().failed) << "level " << n;
    }
}

TEST(LevelScene, TheNavmeshFollowsTheLevelsObstacles) {
    Vec3 barrier;
    {
        Level l(1);
        barrier = l.find("Obstacles/Barrier1")->position();
        Vec3 snapped;
        ASSERT_TRUE(NavWorld::current()->hasMesh());
        // Where the barrier stands nobody walks: the nearest walkable point is off it.
        if (NavWorld::current()->nearestPoint(barrier, &snapped, 1.0f)) {
            EXPECT_GT(distance(Vec3{snapped.x, 0, snapped.z}, Vec3{barrier.x, 0, barrier.z}), 0.5f);
        }
    }
    Level other(2);  // plays elsewhere: the same street is open
    Vec3 snapped;
    ASSERT_TRUE(NavWorld::current()->nearestPoint(barrier, &snapped, 1.0f));
    EXPECT_LT(distance(Vec3{snapped.x, 0, snapped.z}, Vec3{barrier.x, 0, barrier.z}), 0.05f);
}

TEST(LevelScene, EveryLevelsNavmeshShipsWithTheGame) {
    // Stale or missing after a change to the city or a level: run build/bake_navmesh.
    for (int n = 1; n <= levels::kLevelCount; ++n) {
        NavWorld::clearCache();
        Level l(n);
        EXPECT_EQ(NavWorld::current()->lastSource(), NavWorld::Source::Shipped) << "level " << n;
    }
}

TEST(LevelScene, TheLevelsMusicTakesOverFromTheMenusAndHandsItBack) {
    Harness h;
    ASSERT_TRUE(h.load("MainMenu"));
    h.frames(2);
    SceneObject* menuMusic = h.engine().findWithTag("Music");
    ASSERT_NE(menuMusic, nullptr);
    ASSERT_TRUE(menuMusic->get<AudioSource>()->isPlaying());
    ASSERT_TRUE(h.load("MainScene"));
    h.frames(1);
    ASSERT_EQ(h.engine().findWithTag("Music"), menuMusic);  // kept alive
    EXPECT_FALSE(menuMusic->get<AudioSource>()->isPlaying());
    ASSERT_TRUE(h.tap(paths::MainScene::kInstructionContinue));
    EXPECT_TRUE(h.find("/BattleMusic")->get<AudioSource>()->isPlaying());
    ASSERT_TRUE(h.tap(paths::MainScene::kPauseButton));
    ASSERT_TRUE(h.tap(paths::MainScene::kPausePanelHome));
    h.frames(2);
    EXPECT_EQ(h.engine().sceneName(), "MainMenu");
    EXPECT_TRUE(menuMusic->get<AudioSource>()->isPlaying());
}

}  // namespace
