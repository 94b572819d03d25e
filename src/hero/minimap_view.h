#pragma once
// The level's minimap, drawn in the interface: a plan of the city's streets
// (`plan`, drawn to `scale` interface units per metre, centred on the world's
// origin) slides so that the object tagged "follow" (the hero's map marker,
// on the robot and on its car) sits at the map's centre, where the `hero`
// arrow turns with its heading (north, +z, is up). The enemies (tag "Enemy",
// alive) within `radius` units of the centre get the `enemyDots`, nearest
// first; unused dots are hidden. The level's objective prop (tag "Goal": the
// key) gets the `goalDot` while it lies in the level; beyond the map's edge the
// dot rides the edge, on the bearing that leads to it.
#include <string>
#include <vector>

#include "platform/scene/Registry.h"

namespace mecha {

class minimap_view final : public Component {
public:
    ObjectRef plan;
    ObjectRef hero;
    std::vector<ObjectRef> enemyDots;
    ObjectRef goalDot;
    float scale = 1;     // interface units per metre
    float radius = 80;   // interface units from the centre that the map shows
    std::string followTag = "follow";
    std::string enemyTag = "Enemy";
    std::string goalTag = "Goal";

    void lateUpdate() override;

    static void describe(Fields<minimap_view>& f) {
        f.field("plan", &minimap_view::plan)
            .field("hero", &minimap_view::hero)
            .field("enemyDots", &minimap_view::enemyDots)
            .field("goalDot", &minimap_view::goalDot)
            .field("scale", &minimap_view::scale)
            .field("radius", &minimap_view::radius)
            .field("followTag", &minimap_view::followTag)
            .field("enemyTag", &minimap_view::enemyTag)
            .field("goalTag", &minimap_view::goalTag);
    }

private:
    void placeGoal(Vec3 at);
};

}  // namespace mecha
