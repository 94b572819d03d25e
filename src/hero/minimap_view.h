#pragma once
// The level's minimap, drawn in the interface: a plan of the city's streets
// (`plan`, drawn to `scale` interface units per metre, centred on the world's
// origin) slides so that the object tagged "follow" (the hero's map marker,
// on the robot and on its car) sits at the map's centre, where the `hero`
// arrow turns with its heading. The map turns with the view: the heading of
// the camera that draws is up, as the stick moves the hero by it, and the
// `north` mark rides a circle of `northRadius` units on north's bearing (+z).
// The enemies (tag "Enemy", alive) within `radius` units of the centre get
// the `enemyDots`, nearest first; unused dots are hidden. Once
// `fewEnemies` or fewer are left alive, those beyond the map ride its edge
// instead, on the bearing that leads to them, with their dot's "Edge" ring
// shown, so the last guards are found. The level's objective prop (tag
// "Goal": the key) gets the `goalDot` while it lies in the level, and the
// captive (tag "Prisoner") the `prisonerDot` until it is freed; beyond the
// map's edge they ride it the same way.
#include <string>
#include <vector>

#include "platform/scene/Registry.h"

namespace mecha {

// The map's geometry, apart from the scene: pure functions.
namespace minimap {
// Degrees counter-clockwise the map turns for a view looking along
// `forward`: the view's heading (0 facing north, +z; 90 facing east, +x).
// A view looking straight down has no heading: `last` is kept.
float headingOf(Vec3 forward, float last);
// Where the world point `to` lies from `from` on the map, in interface units
// from its centre (x east, y north before the turn), on a map turned by `turn`.
Vec2 onMap(Vec3 from, Vec3 to, float scale, float turn);
// The map is square: a marker beyond `reach` units of the centre on either
// axis moves in along its bearing onto the square's edge. True when moved.
bool toEdge(Vec2& p, float reach);
}  // namespace minimap

class minimap_view final : public Component {
public:
    ObjectRef plan;
    ObjectRef hero;
    std::vector<ObjectRef> enemyDots;
    ObjectRef goalDot;
    ObjectRef prisonerDot;
    ObjectRef north;                 // centred on the map; placed on its circle
    float northRadius = 70;          // interface units from the centre
    float scale = 1;     // interface units per metre
    float radius = 80;   // interface units from the centre that the map shows
    int fewEnemies = 3;  // this many alive or fewer: the far ones ride the edge
    std::string followTag = "follow";
    std::string enemyTag = "Enemy";
    std::string goalTag = "Goal";
    std::string prisonerTag = "Prisoner";

    // Markers ride this far out, a little inside the edge so the whole dot shows.
    float edgeReach() const { return radius * 0.85f; }

    void lateUpdate() override;

    static void describe(Fields<minimap_view>& f) {
        f.field("plan", &minimap_view::plan)
            .field("hero", &minimap_view::hero)
            .field("enemyDots", &minimap_view::enemyDots)
            .field("goalDot", &minimap_view::goalDot)
            .field("prisonerDot", &minimap_view::prisonerDot)
            .field("north", &minimap_view::north)
            .field("northRadius", &minimap_view::northRadius)
            .field("scale", &minimap_view::scale)
            .field("radius", &minimap_view::radius)
            .field("fewEnemies", &minimap_view::fewEnemies)
            .field("followTag", &minimap_view::followTag)
            .field("enemyTag", &minimap_view::enemyTag)
            .field("goalTag", &minimap_view::goalTag)
            .field("prisonerTag", &minimap_view::prisonerTag);
    }

    // Degrees counter-clockwise the plan is turned now: the view's heading.
    float turn() const { return turn_; }

private:
    void placeEnemies(Vec3 at);
    // Puts `dot` on the object tagged `tag` (hidden without one, or once `gone`).
    void placeMarker(ObjectRef dot, const std::string& tag, Vec3 at, bool gone);
    float turn_ = 0;
};

}  // namespace mecha
