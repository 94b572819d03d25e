#pragma once
// Our animation controller: named states of keyframed part poses
// (AnimationData.h), played by name with an optional crossfade, driven further
// by boolean parameters and by non-looping states handing over to their next.
// It evaluates in lateUpdate, after gameplay has set this frame's parameters,
// on game time (deltaTime × speed).
//
// One layer, the base layer: isInTransition() is true while a crossfade runs.
// Root motion: a track on "." moves the object itself; with applyRootMotion
// off that track is ignored and gameplay places the object.
//
// Behaviours: components on the same object that derive from StateListener
// are told when a state is entered and left; other listeners may be added and
// must remove themselves before they go. A state is entered when play()
// starts it; the state it replaces is left at once without a fade, or when
// the crossfade completes.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationData.h"

namespace mecha {

class Animator;

class StateListener {
public:
    virtual ~StateListener() = default;
    virtual void onStateEnter(Animator&, const std::string& /*state*/) {}
    virtual void onStateExit(Animator&, const std::string& /*state*/) {}
};

class Animator final : public Component {
public:
    std::vector<AnimState> states;
    std::string defaultState;   // entered at start; empty: the first state
    bool applyRootMotion = false;
    float speed = 1;            // playback rate

    void awake() override;
    void start() override;
    // Activated again after it ran: it starts over from its default state, so
    // hiding and showing an object replays its appearance.
    void onEnable() override {
        if (begun_ && current_ < 0) start();
    }
    void onDisable() override { stopped(); }
    void lateUpdate() override { advance(engine().deltaTime()); }

    // Starts a state (fade: seconds of crossfade from the pose as it is now).
    // Playing the state that already plays does nothing; false for unknown names.
    bool play(const std::string& state, float fade = 0);
    bool hasState(const std::string& state) const { return find(state) >= 0; }
    const std::string& currentState() const;
    float stateTime() const { return time_; }  // seconds since the state started
    float normalizedTime() const;               // state time over length; keeps rising on loops
    bool isInTransition(int layer = 0) const { return layer == 0 && fadeLength_ > 0; }

    void setBool(const std::string& name, bool value) { bools_[name] = value; }
    bool getBool(const std::string& name) const;

    void addListener(StateListener* l) { listeners_.push_back(l); }
    void removeListener(StateListener* l);

    // Moves time on by dt seconds and poses the parts (lateUpdate does this).
    void advance(float dt);

    static void describe(Fields<Animator>& f) {
        f.field("states", &Animator::states)
            .field("defaultState", &Animator::defaultState)
            .field("applyRootMotion", &Animator::applyRootMotion)
            .field("speed", &Animator::speed);
    }

private:
    struct Part {
        ObjectRef object;
        Vec3 restPos, fromPos;
        Quat restRot, fromRot;
        Vec3 restScale, fromScale;
    };
    int find(const std::string& name) const;
    void resolve();  // track parts by path
    int partIndex(const std::string& path);
    void pose(float blend);
    void rootMotion(float from, float to);
    void notify(bool enter, const std::string& state);

    std::vector<Part> parts_;
    std::vector<std::vector<int>> trackParts_;   // per state, per track: index in parts_, -1 root, -2 missing
    std::vector<std::vector<int>> stateTracks_;  // per state, per part: the track posing it, or -1
    std::unordered_map<std::string, bool> bools_;
    std::vector<StateListener*> listeners_;
    int current_ = -1;
    bool begun_ = false;
    void stopped();
    float time_ = 0;
    float fadeLength_ = 0, fadeTime_ = 0;
    std::string pendingExit_;  // the state a running crossfade is leaving
};

}  // namespace mecha
