#pragma once
// Scenery that moves: a car driving a loop of the city's outer roads. It has
// no body, no collider and no tag, so it never stands in anyone's way, never
// counts as an enemy and nothing aims at it; it only drives the loop (its
// Wheels component turns the wheels) and waits while anyone (the hero on
// foot or in the car, an enemy) stands in the road just ahead of it, driving
// on once the way is clear.
#include <vector>

#include "platform/scene/Registry.h"

namespace mecha {

class AmbientDriver final : public Component {
public:
    std::vector<Vec3> route;  // the loop's corners (world), driven in order and round again
    float speed = 9;          // m/s
    float lookAhead = 10;     // metres ahead in which someone in the road stops it
    float laneWidth = 2.5f;   // metres either side of its line that count as in the road
    float offset = 0;         // metres along the loop where it starts

    void start() override;
    void update() override;
    bool waiting() const { return waiting_; }
    float travelled() const { return along_; }  // metres along the loop, from its first corner

    static void describe(Fields<AmbientDriver>& f) {
        f.field("route", &AmbientDriver::route)
            .field("speed", &AmbientDriver::speed)
            .field("lookAhead", &AmbientDriver::lookAhead)
            .field("laneWidth", &AmbientDriver::laneWidth)
            .field("offset", &AmbientDriver::offset);
    }

private:
    Vec3 pointAt(float along) const;
    bool someoneAhead(Vec3 pos, Vec3 fwd) const;
    float along_ = 0, length_ = 0, pace_ = 0;
    bool waiting_ = false;
};

}  // namespace mecha
