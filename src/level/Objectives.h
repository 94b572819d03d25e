#pragma once
// The props of a level's objective. They meet the level controller only
// through the shared statics (LevelController::key, the kill tally,
// level_setting::enemies_count):
//   door_check       a rescue: once the kill target is reached the prisoner
//                    cheers, the cage goes and `key` is set (every frame while
//                    `kill` equals the target); the first time, the cameras
//                    show the cage for kRevealSeconds with its `opening` sound
//                    and its bars falling (`opened`),
//                    and the world holds meanwhile (LevelState::revealing)
//   key_check        a key: the hero touching it, or standing within kTakeRadius
//                    of it on foot or in its car, sets `key`; the key goes and
//                    leaves its `pickup` effect (a chime and a flash) behind
//   map_get          a map: the hero touching it brings `New_Enemies` in; the map goes
//   missionComplete  a bound action that marks the level completed and loads
//                    the first scene of the build list
// Only an object tagged "Player" (exactly) takes a key or a map by touch;
// the hero's car (tag "HeroCar") takes a key by standing on its base.
#include "platform/audio/AudioSource.h"
#include "platform/scene/Registry.h"

namespace mecha {

class door_check final : public Component {
public:
    ObjectRef prisoner;
    ObjectRef Cage;
    Ref<AudioSource> opening;  // played as the cage opens
    Template opened;           // placed where the cage stood as it opens (its bars falling); it removes itself

    static constexpr float kRevealSeconds = 2.5f;  // real seconds the cameras show the cage
    static constexpr float kOpenedLife = 1.7f;     // seconds of game time the opened cage's pieces stay

    void update() override;

    static void describe(Fields<door_check>& f) {
        f.field("prisoner", &door_check::prisoner).field("Cage", &door_check::Cage).field("opening", &door_check::opening)
            .field("opened", &door_check::opened);
    }

private:
    bool opened_ = false;
    bool revealing_ = false;
};

class key_check final : public Component {
public:
    Template pickup;  // placed where the key was taken; it removes itself after kPickupLife

    static constexpr float kPickupLife = 1.2f;  // seconds of game time
    // Metres from the beam, level with the ground: the glowing base is where a
    // player expects to take it, whatever the robot's size or form.
    static constexpr float kTakeRadius = 1.5f;
    static constexpr float kTakeHeight = 2.4f;  // metres above the base: over it, flying low, still takes it

    void update() override;
    void onTriggerEnter(Collider& other) override;
    static void describe(Fields<key_check>& f) { f.field("pickup", &key_check::pickup); }

private:
    void take();
};

class map_get final : public Component {
public:
    ObjectRef New_Enemies;

    void onTriggerEnter(Collider& other) override;
    static void describe(Fields<map_get>& f) { f.field("New_Enemies", &map_get::New_Enemies); }
};

class missionComplete final : public Component {
public:
    void LevelComplete();
    static void describe(Fields<missionComplete>& f) { f.action("LevelComplete", &missionComplete::LevelComplete); }
};

}  // namespace mecha
