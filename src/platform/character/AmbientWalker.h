#pragma once
// Scenery on foot: a passer-by walking a loop of pavement. Like the city's
// traffic it has no body, no collider and no tag, so it never stands in
// anyone's way, never counts as an enemy and nothing aims at it. It gives way
// as a person would: someone in its path just ahead (the hero on foot or in
// the car, an enemy) or close by stops it and it steps aside, away from the
// middle of its loop (off the buildings' fronts, towards the kerb); someone
// behind it does not stop it, it walks on away from them. Once the
// way is clear it steps back onto its line and walks on. Kept waiting too
// long, it turns round and walks the loop the other way. The Animator on the
// same object gets the boolean Moving.
//
// Far from the hero (beyond showWithin, small and in the haze) it is not
// drawn, posed or moved, only counted on along its loop, so a city full of
// them costs a frame only the few near the hero.
#include <vector>

#include "platform/scene/Registry.h"

namespace mecha {

class Animator;

class AmbientWalker final : public Component {
public:
    std::vector<Vec3> route;   // the loop's corners (world), walked in order and round again
    float speed = 1.3f;        // m/s
    float offset = 0;          // metres along the loop where it starts
    float lookAhead = 2.5f;    // metres ahead in which someone in its path stops it
    float laneWidth = 0.8f;    // metres either side of it that count as its path
    float personalSpace = 1.1f;  // anyone nearer than this, but not behind it, stops it
    float carReach = 2.4f;     // what the hero's car adds to both (half its length)
    float sideStep = 0.4f;     // metres it steps aside while it gives way
    float patience = 4;        // seconds it waits before it turns round
    float showWithin = 90;     // metres from the hero beyond which it is not drawn

    void start() override;
    void update() override;
    bool waiting() const { return waiting_; }
    float travelled() const { return along_; }  // metres along the loop, from its first corner
    float aside() const { return aside_; }      // metres it stands off its line
    int heading() const { return dir_; }        // +1 the loop's way round, -1 turned back
    bool shown() const { return shown_; }       // drawn and posed (near enough the hero)

    static void describe(Fields<AmbientWalker>& f) {
        f.field("route", &AmbientWalker::route)
            .field("speed", &AmbientWalker::speed)
            .field("offset", &AmbientWalker::offset)
            .field("lookAhead", &AmbientWalker::lookAhead)
            .field("laneWidth", &AmbientWalker::laneWidth)
            .field("personalSpace", &AmbientWalker::personalSpace)
            .field("carReach", &AmbientWalker::carReach)
            .field("sideStep", &AmbientWalker::sideStep)
            .field("patience", &AmbientWalker::patience)
            .field("showWithin", &AmbientWalker::showWithin);
    }

private:
    Vec3 pointAt(float along) const;
    bool inTheWay(Vec3 at, Vec3 pos, Vec3 fwd, float reach) const;
    bool someoneInTheWay(Vec3 pos, Vec3 fwd) const;
    void show(bool shown);
    float along_ = 0, length_ = 0, pace_ = 0, aside_ = 0, waited_ = 0;
    int dir_ = 1;
    bool waiting_ = false, shown_ = true;
    Vec3 middle_{};
    Animator* animator_ = nullptr;
};

}  // namespace mecha
