#include "world/Story.h"

#include "level/LevelState.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "level/EnemyKillTally.h"
#include "platform/ui/GiveWay.h"
#include "world/Typewriter.h"

namespace mecha {

namespace {
const char* const kJoysticks[] = {"joy1", "joy2", "joy3"};

void setJoysticks(bool on) {
    for (const char* tag : kJoysticks)
        if (SceneObject* o = engine().findWithTag(tag))
            if (auto* image = o->get<ui::Image>()) ui::switchGraphic(*image, on);
}
}  // namespace

void Story::start() {
    conditiion_checker = true;
    check = false;
}

void Story::update() {
    // The trigger: enough kills open the story panel, the clock and controls
    // stop. A level already lost or won tells no more story.
    if (EnemyKillTally::kill.get() >= story_start_on_enemies && !check && !LevelState::over) {
        // From here until the continue the world waits for the reader.
        LevelState::storyOpen = true;
        story_can_enem_contr::active_enemies = false;
        story_can_enem_contr::continuehogya = false;
        startSequence(tell());
        LevelState::time_run = false;
        show(mobile_control, false);
        setJoysticks(false);
        check = true;
    }
    // The end, once, the frame after the continue button: the new enemies come.
    if (check && story_can_enem_contr::active_enemies && conditiion_checker) {
        show(new_enemies_on, true);
        LevelState::storyOpen = false;
        LevelState::time_run = true;
        show(mobile_control, true);
        setJoysticks(true);
        conditiion_checker = false;
    }
}

Sequence Story::tell() {
    co_await seconds(kShowDelay);
    show(story_canvas, true);
    if (auto* picture = portrait.get(); picture && portraitSprite) {
        picture->sprite = portraitSprite;
        picture->color = {1, 1, 1, 1};  // the picture keeps its own colours
    }
    // The level's stories share the panel's label: the one opening it starts
    // from an empty label, and an earlier one still typing into the hidden
    // panel stops there instead of running on into this text.
    ++opened;
    const int mine = opened.get();
    if (auto* label = story_statement_text.get()) label->text.clear();
    co_await typewrite(story_statement_text, toTextUnits(missionStatements), letterPause, tik,
                       [] { return !story_can_enem_contr::continuehogya.get(); },
                       [mine] { return opened.get() == mine; });
}

void story_can_enem_contr::story_continue() {
    show(story_canvas, false);
    active_enemies = true;
    continuehogya = true;
}

}  // namespace mecha
