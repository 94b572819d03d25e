// The story and mission texts on the real level scene: the mission statement
// typed for the stored level, the typewriter's pace and ticks, the story panel
// that a number of kills opens (timer, controls and joysticks off, the panel
// 2 s later, continue, the new enemies in the next frame), and the cases that
// go wrong easily: continue while typing, a kill count that steps over the
// story's number (it still opens), a second story in the same level, a story
// in the next level.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "support/LevelScene.h"
#include "level/LevelController.h"
#include "level/level_setting.h"
#include "platform/audio/AudioSource.h"
#include "platform/character/CharacterBase.h"
#include "platform/character/EnemyAI.h"
#include "platform/character/HeroController.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Widgets.h"
#include "level/EnemyKillTally.h"
#include "scenes/ScenePaths.h"
#include "world/MissonStatements.h"
#include "world/Story.h"
#include "world/Typewriter.h"

using namespace mecha;

namespace {

const char* const kStatement = "/Canvas/InstructionPanel/Box/Statement";
const char* const kPanel = paths::MainScene::kStoryPanel;
const char* const kStoryText = "/Canvas/StoryPanel/Box/Text";

// The level scene as it loads (no frame yet), behind its briefing.
struct StoryLevel : test::LevelScene {
    explicit StoryLevel(int n = 0) : LevelScene({n}) {}
    MissonStatements& statements() { return *h.find(kStatement)->get<MissonStatements>(); }
    Story& story(int i = 1) { return *h.find(base() + "/Story" + std::to_string(i))->get<Story>(); }
    AudioSource& tick() { return *h.find("/TypeTick")->get<AudioSource>(); }
    std::string storyText() { return h.text(kStoryText); }
    // Kills n living enemies of a group of the level (all of them when n < 0), one per frame.
    void killEnemies(int n, const std::string& group = "Enemies") {
        for (SceneObject* o : h.find(base() + "/" + group)->children()) {
            if (n == 0) break;
            auto* c = o->get<CharacterBase>();
            if (!c || c->dead()) continue;
            c->kill();
            h.frames(1);
            --n;
        }
        if (n > 0) ADD_FAILURE() << "not enough living enemies in " << group;
    }
    bool joysticksOn() {
        for (const char* tag : {"joy1", "joy2", "joy3"}) {
            SceneObject* o = h.engine().findWithTag(tag);
            if (!o || !o->get<ui::Image>()->enabled()) return false;
        }
        return true;
    }
    void play() {
        h.frames(1);
        pressContinue();
    }
};

}  // namespace

TEST(MissionStatement, TypesTheStoredLevelsStatement) {
    struct Case {
        int stored;  // 0: the key is absent
        int entry;
    } cases[] = {{0, 0}, {1, 0}, {3, 2}, {levels::kLevelCount, levels::kLevelCount - 1}, {levels::kLevelCount + 1, levels::kLevelCount - 1}};  // past the last level plays the last
    for (auto c : cases) {
        StoryLevel l(c.stored);
        l.h.seconds(8);
        const auto& list = l.statements().missionStatements;
        ASSERT_EQ(list.size(), size_t(levels::kLevelCount));
        EXPECT_EQ(l.h.text(kStatement), list[size_t(c.entry)]) << c.stored;
        EXPECT_EQ(l.statements().currentLevel, c.entry + 1);
    }
}

TEST(MissionStatement, EveryLevelHasItsOwnStatement) {
    StoryLevel l(1);
    const auto& list = l.statements().missionStatements;
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_FALSE(list[i].empty()) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_NE(list[i], list[j]) << i << " " << j;
    }
}

TEST(MissionStatement, FiftyUnitsTakeFiveSecondsWithFiftyTicks) {
    StoryLevel l(2);
    // The scene's fields as a level designer might set them, before the start.
    l.statements().missionStatements[1] = std::string(50, 'x');
    l.statements().letterPause = 0.1f;
    const uint32_t before = l.tick().playCount();
    l.h.seconds(2.52);
    EXPECT_EQ(l.h.text(kStatement).size(), 26u);  // one now, one every 0.1 s
    l.h.seconds(2.52);
    EXPECT_EQ(l.h.text(kStatement), std::string(50, 'x'));
    EXPECT_EQ(l.tick().playCount() - before, 50u);
    l.h.seconds(1);
    EXPECT_EQ(l.tick().playCount() - before, 50u);
}

TEST(MissionStatement, AppendsToWhatTheLabelShows) {
    StoryLevel l(2);
    l.find(kStatement)->get<ui::Text>()->text = "» ";
    l.statements().missionStatements[1] = "任务";
    l.h.seconds(1);
    EXPECT_EQ(l.h.text(kStatement), "» 任务");
}

TEST(MissionStatement, AStoredLevelOutsideTheListTypesNothing) {
    StoryLevel l(2);
    l.statements().missionStatements.resize(1);
    l.h.seconds(3);
    EXPECT_EQ(l.h.text(kStatement), "");
}

TEST(Typewriter, CharactersOutsideTheBasicPlaneAreTwoUnits) {
    // U+1F916 (robot face) is a surrogate pair: two waits and two ticks, the
    // character shown whole with its second half.
    const std::string robot = "\xF0\x9F\xA4\x96";
    EXPECT_EQ(toTextUnits("a" + robot + "中").size(), 4u);
    EXPECT_EQ(toTextUnits("\xFF" "a"), std::u16string(u"\uFFFDa"));  // a broken byte reads as U+FFFD
    EXPECT_EQ(toTextUnits("\xE4\xB8"), std::u16string(u"\uFFFD\uFFFD"));  // a cut-off character

    StoryLevel l(2);
    l.statements().missionStatements[1] = robot + "!";
    l.statements().letterPause = 0.1f;
    const uint32_t before = l.tick().playCount();
    l.h.frames(1);  // the start types the first unit: half a character, nothing to show yet
    EXPECT_EQ(l.h.text(kStatement), "");
    l.h.seconds(0.11);
    EXPECT_EQ(l.h.text(kStatement), robot);
    l.h.seconds(0.11);
    EXPECT_EQ(l.h.text(kStatement), robot + "!");
    EXPECT_EQ(l.tick().playCount() - before, 3u);

    std::string out;
    UnitAppender a;
    a.append(out, 0xD83E);
    a.append(out, u'x');  // a first half with no second: U+FFFD, then the unit
    a.append(out, 0xDD16);  // a second half alone
    a.append(out, 0xD83E);
    a.finish(out);
    EXPECT_EQ(out, "\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(StoryPanel, KillsOpenItAndContinueBringsTheNewEnemies) {
    StoryLevel l(5);
    l.play();
    Story& s = l.story();
    const int opensAt = s.story_start_on_enemies;
    ASSERT_GT(opensAt, 0);
    EXPECT_TRUE(LevelController::time_run);
    const int wave = int(l.find(l.base() + "/StoryWave1")->children().size());
    EXPECT_EQ(level_setting::enemies_count.get(), int(l.find(l.base() + "/Enemies")->children().size()) + wave);

    l.killEnemies(opensAt - 1);
    EXPECT_TRUE(LevelController::time_run);
    l.killEnemies(1);
    // The frame that counted the kill: timer stopped, controls and joysticks gone, no panel yet.
    EXPECT_TRUE(s.check);
    EXPECT_FALSE(LevelController::time_run);
    EXPECT_FALSE(l.active("/Canvas/Controls"));
    EXPECT_FALSE(l.joysticksOn());
    const float frozen = level_setting::missiontime;
    l.h.seconds(1.9);
    EXPECT_FALSE(l.active(kPanel));
    EXPECT_EQ(level_setting::missiontime.get(), frozen);
    const uint32_t ticks = l.tick().playCount();
    l.h.seconds(0.2);
    EXPECT_TRUE(l.active(kPanel));
    EXPECT_FALSE(l.storyText().empty());
    l.h.seconds(1);
    EXPECT_GT(l.tick().playCount(), ticks + 5);

    // Continue while the text is still being typed.
    ASSERT_LT(toTextUnits(l.storyText()).size(), toTextUnits(s.missionStatements).size());
    EXPECT_FALSE(l.active(l.base() + "/StoryWave1"));
    ASSERT_TRUE(l.h.tap(std::string(kPanel) + "/Box/Continue"));
    EXPECT_FALSE(l.active(kPanel));
    EXPECT_FALSE(l.active(l.base() + "/StoryWave1"));
    EXPECT_FALSE(LevelController::time_run);
    l.h.frames(1);  // the first frame after the button
    EXPECT_TRUE(l.active(l.base() + "/StoryWave1"));
    EXPECT_TRUE(LevelController::time_run);
    EXPECT_TRUE(l.active("/Canvas/Controls"));
    EXPECT_TRUE(l.joysticksOn());
    EXPECT_FALSE(s.conditiion_checker);
    // The rest is typed into the hidden label without a tick.
    const uint32_t atContinue = l.tick().playCount();
    l.h.seconds(10);
    EXPECT_EQ(l.storyText(), s.missionStatements);
    EXPECT_EQ(l.tick().playCount(), atContinue);
    EXPECT_LT(level_setting::missiontime.get(), frozen - 9);

    // The new enemies count towards the target: all of them win the level.
    l.killEnemies(-1);
    l.killEnemies(-1, "StoryWave1");
    l.h.seconds(7);
    EXPECT_TRUE(l.active(paths::MainScene::kMissionCompletePanel));
    EXPECT_FALSE(l.active(kPanel));
}

// From the kill that opens a story until its continue, the world waits as
// it does behind the briefing: an enemy beside the robot keeps to its patrol
// and nobody is hurt. A level lost before its story would open never shows
// the story, so no failed panel ever opens over one.
TEST(StoryPanel, TheWorldWaitsWhileTheStoryIsReadAndNoFailedPanelOpensOverIt) {
    {
        StoryLevel l(5);
        l.play();
        const int opensAt = l.story().story_start_on_enemies;
        l.killEnemies(opensAt - 1);
        SceneObject* hero = l.h.engine().findWithTag("Player");
        auto* robot = hero->get<HeroController>();
        EnemyAI* e = nullptr;
        for (SceneObject* o : l.find(l.base() + "/Enemies")->children())
            if (auto* c = o->get<EnemyAI>(); c && !c->dead()) e = c;
        ASSERT_NE(e, nullptr);
        auto standBeside = [&] {
            e->object().setPosition(hero->position() + hero->forward() * 1.2f);
            e->object().setRotation(Quat::lookRotation(hero->position() - e->object().position()));
        };
        // The kill that opens the story is another enemy's.
        for (SceneObject* o : l.find(l.base() + "/Enemies")->children())
            if (auto* c = o->get<CharacterBase>(); c && !c->dead() && c != e) {
                c->kill();
                break;
            }
        l.h.frames(1);
        ASSERT_TRUE(l.story().check);
        const float full = robot->health;
        for (int i = 0; i < 16; ++i) {  // the 2 s before the panel, then a slow reader
            standBeside();
            l.h.seconds(0.5);
            EXPECT_EQ(e->mode(), EnemyAI::Mode::Patrol) << i;
        }
        ASSERT_TRUE(l.active(kPanel));
        EXPECT_EQ(robot->health, full);
        standBeside();
        ASSERT_TRUE(l.h.tap(std::string(kPanel) + "/Box/Continue"));
        l.h.seconds(3);
        EXPECT_LT(robot->health, full) << "the fight goes on after the story";
    }
    {
        StoryLevel l(5);
        l.play();
        const int opensAt = l.story().story_start_on_enemies;
        l.killEnemies(opensAt - 1);
        l.h.engine().findWithTag("Player")->get<HeroController>()->kill();
        l.h.frames(1);
        l.killEnemies(1);  // the story's kill, while the robot lies there
        for (int i = 0; i < 12; ++i) {
            l.h.seconds(0.5);
            EXPECT_FALSE(l.active(kPanel) && l.active(paths::MainScene::kFailedPanel)) << i;
        }
        EXPECT_TRUE(l.active(paths::MainScene::kFailedPanel));
        EXPECT_FALSE(l.active(kPanel));
    }
}

TEST(StoryPanel, AKillCountThatStepsOverItsNumberStillOpensIt) {
    StoryLevel l(5);
    l.play();
    const int opensAt = l.story().story_start_on_enemies;
    l.killEnemies(opensAt - 1);
    // Two deaths between two frames (a smash that fells two).
    int n = 0;
    for (SceneObject* o : l.find(l.base() + "/Enemies")->children())
        if (auto* c = o->get<CharacterBase>(); c && !c->dead() && n < 2) {
            c->kill();
            ++n;
        }
    l.h.frames(1);
    EXPECT_EQ(EnemyKillTally::kill.get(), opensAt + 1);
    EXPECT_TRUE(l.story().check);
    EXPECT_FALSE(LevelController::time_run);
    l.h.seconds(2.2);
    ASSERT_TRUE(l.active(kPanel));
    ASSERT_TRUE(l.h.tap(paths::MainScene::kStoryContinue));
    l.h.frames(2);
    EXPECT_TRUE(l.active(l.base() + "/StoryWave1"));  // the wave the kill target counts on
    EXPECT_TRUE(LevelController::time_run);
}

TEST(StoryPanel, ASecondStoryInTheSameLevelWaitsForItsOwnContinueAndShowsOnlyItsOwnText) {
    // Both stories of the level type into the one panel's label. The second is
    // reached after the first text is done, or while it is still being typed
    // into the hidden panel (the first continued at once, the wave felled fast).
    for (double readFirst : {6.0, 0.0}) {
        SCOPED_TRACE(readFirst);
        StoryLevel l(20);
        l.play();
        Story& first = l.story(1);
        Story& second = l.story(2);
        l.killEnemies(first.story_start_on_enemies);
        l.h.seconds(2.2);
        ASSERT_TRUE(l.active(kPanel));
        ASSERT_TRUE(l.h.tap(std::string(kPanel) + "/Box/Continue"));
        l.h.frames(1);
        EXPECT_TRUE(l.active(l.base() + "/StoryWave1"));
        EXPECT_FALSE(l.active(l.base() + "/StoryWave2"));  // not before its own story
        EXPECT_TRUE(LevelController::time_run);

        l.h.seconds(readFirst);
        const int more = second.story_start_on_enemies - first.story_start_on_enemies;
        int fromStart = int(l.find(l.base() + "/Enemies")->children().size()) - first.story_start_on_enemies;
        const int a = std::min(more, fromStart);
        l.killEnemies(a);
        if (more > a) l.killEnemies(more - a, "StoryWave1");
        EXPECT_TRUE(second.check);
        EXPECT_FALSE(LevelController::time_run);
        EXPECT_FALSE(l.active("/Canvas/Controls"));
        l.h.seconds(2.1);
        ASSERT_TRUE(l.active(kPanel));
        const std::u16string own = toTextUnits(second.missionStatements);
        EXPECT_EQ(toTextUnits(l.storyText()), own.substr(0, toTextUnits(l.storyText()).size()));
        const uint32_t ticks = l.tick().playCount();
        l.h.seconds(0.5);
        EXPECT_GT(l.tick().playCount(), ticks);  // the second story ticks too
        EXPECT_FALSE(l.active(l.base() + "/StoryWave2"));
        l.h.seconds(toTextUnits(second.missionStatements).size() * second.letterPause);
        EXPECT_EQ(l.storyText(), second.missionStatements);
        ASSERT_TRUE(l.h.tap(std::string(kPanel) + "/Box/Continue"));
        l.h.frames(1);
        EXPECT_TRUE(l.active(l.base() + "/StoryWave2"));
        EXPECT_TRUE(LevelController::time_run);
        EXPECT_TRUE(l.active("/Canvas/Controls"));
        EXPECT_TRUE(l.joysticksOn());
        l.h.seconds(5);
        EXPECT_EQ(l.storyText(), second.missionStatements);
    }
}

TEST(StoryPanel, ThePortraitShowsWhoSpeaks) {
    // Level 20 has two speakers: the second story puts its own picture in place of the first's.
    StoryLevel l(20);
    l.play();
    auto portrait = [&] { return l.find(std::string(kPanel) + "/Box/Portrait")->get<ui::Image>(); };
    l.killEnemies(l.story(1).story_start_on_enemies);
    l.h.seconds(2.2);
    ASSERT_TRUE(l.active(kPanel));
    EXPECT_EQ(l.story(1).missionStatements.rfind("李博士：", 0), 0u);
    EXPECT_EQ(portrait()->sprite.name, "portrait_doctor");
    EXPECT_EQ(portrait()->color, (Color{1, 1, 1, 1}));  // drawn in its own colours
    ASSERT_TRUE(l.h.tap(std::string(kPanel) + "/Box/Continue"));
    l.h.frames(1);
    l.killEnemies(l.story(2).story_start_on_enemies - l.story(1).story_start_on_enemies);
    l.h.seconds(2.2);
    ASSERT_TRUE(l.active(kPanel));
    EXPECT_EQ(l.story(2).missionStatements.rfind("首领：", 0), 0u);
    EXPECT_EQ(portrait()->sprite.name, "portrait_boss");
}

TEST(StoryPanel, AContinuedStoryDoesNotEndTheNextLevelsStory) {
    StoryLevel l(5);
    l.play();
    l.killEnemies(l.story().story_start_on_enemies);
    l.h.seconds(2.2);
    ASSERT_TRUE(l.h.tap(std::string(kPanel) + "/Box/Continue"));
    l.h.frames(1);
    ASSERT_TRUE(story_can_enem_contr::active_enemies);
    // The next level with a story, entered in the same run.
    prefs().setInt("CurrentLevel", 7);
    l.level = 7;
    l.load();
    l.h.frames(3);
    EXPECT_FALSE(l.active(l.base() + "/StoryWave1"));
    EXPECT_FALSE(l.active("/Canvas/Controls"));  // still behind the instruction panel
    EXPECT_TRUE(l.story().conditiion_checker);
}
