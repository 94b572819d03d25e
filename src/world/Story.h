#pragma once
// A story panel in the middle of a level. Once the kill tally `kill` reaches
// `story_start_on_enemies` the mission timer stops, the on-screen controls
// go, and 2 game seconds later the panel shows and the story types out (ticks
// until the panel is continued). The panel's continue button
// (story_can_enem_contr::story_continue) hides it; in the next frame this
// component shows `new_enemies_on` and gives the timer and the controls back.
// The trigger is "at least", once per frame: two deaths counted between two
// frames (one smash can fell two) may step the tally over the number, and a
// story that then never opened would keep its wave hidden, leaving the kill
// target out of reach. It runs at most once per level.
//
// From the kill that opens it until its continue, the world waits for the
// reader (LevelState::storyOpen): enemies keep to their patrols and the
// robot stands, as behind the briefing. A level already lost or won opens no
// story, and the failed panel waits for an open one to close.
//
// The continue flags are process-wide and outlive the level that raised them,
// so opening a story lowers them again: the next level's story, or a second
// story of the same level, waits for its own continue instead of ending at
// once (which would run the timer behind the instruction panel, or leave the
// timer and the controls off for good after the second story).
//
// Every story types into the one story panel's label, and the typewriter
// appends. A story opening the panel empties the label first, so the second
// story of a level shows its own text alone; the earlier story, when it is
// still typing into the hidden panel, stops at that moment.
//
// The panel's portrait shows who speaks: a story with a `portraitSprite` puts
// that picture on `portrait` as it opens the panel (an empty one leaves the
// portrait as it is).
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/scene/ProcessState.h"
#include "platform/ui/Widgets.h"

namespace mecha {

class Story final : public Component {
public:
    ObjectRef story_canvas;
    ObjectRef mobile_control;
    Ref<ui::Text> story_statement_text;
    Ref<AudioSource> tik;
    Ref<ui::Image> portrait;
    ui::SpriteRef portraitSprite;   // the speaker's picture
    std::string missionStatements;  // the story text
    int story_start_on_enemies = 0;
    ObjectRef new_enemies_on;
    bool conditiion_checker = true;  // until the new enemies have been shown
    bool check = false;              // the story has been triggered
    float letterPause = 0.1f;        // fixed

    static constexpr float kShowDelay = 2;  // game seconds from the trigger to the panel
    // Stories that have opened the panel so far; only the latest one types.
    static inline ProcessValue<int> opened{"Story.opened", 0};

    void start() override;
    void update() override;

    static void describe(Fields<Story>& f) {
        f.field("story_canvas", &Story::story_canvas)
            .field("mobile_control", &Story::mobile_control)
            .field("story_statement_text", &Story::story_statement_text)
            .field("tik", &Story::tik)
            .field("portrait", &Story::portrait)
            .field("portraitSprite", &Story::portraitSprite)
            .field("missionStatements", &Story::missionStatements)
            .field("story_start_on_enemies", &Story::story_start_on_enemies)
            .field("new_enemies_on", &Story::new_enemies_on);
    }

private:
    Sequence tell();
};

// On the story panel: its continue button.
class story_can_enem_contr final : public Component {
public:
    ObjectRef story_canvas;
    // Process-wide; false at app start and when this component starts.
    static inline ProcessValue<bool> active_enemies{"story_can_enem_contr.active_enemies", false};  // show the new enemies
    static inline ProcessValue<bool> continuehogya{"story_can_enem_contr.continuehogya", false};    // typing goes on silent

    void start() override {
        active_enemies = false;
        continuehogya = false;
    }
    void story_continue();

    static void describe(Fields<story_can_enem_contr>& f) {
        f.field("story_canvas", &story_can_enem_contr::story_canvas)
            .action("story_continue", &story_can_enem_contr::story_continue);
    }
};

}  // namespace mecha
