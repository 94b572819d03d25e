/*
 * Lays out the map afresh on each lateUpdate that finds the followed object. The view's heading
 * goes into turn_ first, because the plan, north mark, enemy dots and markers are all placed with
 * it afterwards; a piece placed earlier would lag a frame behind the turn. World points become map
 * points through onMap, and toEdge then pulls in those that must stay visible. Between frames only
 * turn_ is kept, so a frame without a usable heading reuses the last one.
 */
#include "hero/minimap_view.h"

#include <algorithm>
#include <cmath>

#include "level/LevelState.h"
#include "platform/character/CharacterBase.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Widgets.h"

namespace mecha {

namespace minimap {

float headingOf(Vec3 forward, float last) {
    if (forward.x * forward.x + forward.z * forward.z < 1e-6f) return last;
    return std::atan2(forward.x, forward.z) / kDegToRad;
}

// Offsets are scaled, then turned counter-clockwise. With scale 1 and turn 90 (looking east), a
// point 10 m east starts as (10, 0) and lands at (0, 10), straight up.
Vec2 onMap(Vec3 from, Vec3 to, float scale, float turn) {
    const Vec2 p{(to.x - from.x) * scale, (to.z - from.z) * scale};
    const float c = std::cos(turn * kDegToRad), s = std::sin(turn * kDegToRad);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Both axes shrink by the same factor, which keeps the bearing: with reach 68, (136, 34) becomes
// (68, 17).
bool toEdge(Vec2& p, float reach) {
    const float d = std::max(std::fabs(p.x), std::fabs(p.y));
    if (d <= reach) return false;
    p = {p.x * reach / d, p.y * reach / d};
    return true;
}

}  // namespace minimap

namespace {
ui::RectTransform* rectOf(ObjectRef o) {
    SceneObject* obj = o.get();
    return obj ? obj->get<ui::RectTransform>() : nullptr;
}
void show(SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

void minimap_view::lateUpdate() {
    SceneObject* follow = engine().findWithTag(followTag);
    if (!follow) return;  // between forms for a frame: keep the last picture
    const Vec3 at = follow->position();
    if (const Camera* cam = Camera::main()) turn_ = minimap::headingOf(cam->object().forward(), turn_);
    // The plan turns about its own pivot, the world's origin, which goes
    // where the origin lies from the hero on the turned map.
    if (auto* r = rectOf(plan)) {
        r->anchoredPosition = minimap::onMap(at, {0, 0, 0}, scale, turn_);
        r->rotation = turn_;
    }
    // The marker's parent is the body: its heading is the hero's.
    const SceneObject* body = follow->parent() ? follow->parent() : follow;
    const float yaw = minimap::headingOf(body->forward(), 0);
    // When the hero faces the way the view looks, yaw and turn_ cancel and 90 is left, which is
    // the arrow pointing up the map.
    if (auto* r = rectOf(hero)) r->rotation = 90 - yaw + turn_;
    // northRadius is already in interface units, hence scale 1 here.
    if (auto* r = rectOf(north)) r->anchoredPosition = minimap::onMap({}, {0, 0, northRadius}, 1, turn_);
    placeEnemies(at);
    placeMarker(goalDot, goalTag, at, false);
    // The captive's cage opens with the objective: from then on it needs no finding.
    placeMarker(prisonerDot, prisonerTag, at, LevelState::key.get());
}

void minimap_view::placeEnemies(Vec3 at) {
    struct Seen {
        float d2;
        Vec2 pos;
    };
    std::vector<Seen> alive;
    for (SceneObject* e : engine().findAllWithTag(enemyTag)) {
        if (auto* c = e->get<CharacterBase>(); c && c->dead()) continue;
        const Vec2 p = minimap::onMap(at, e->position(), scale, turn_);
        alive.push_back({p.x * p.x + p.y * p.y, p});
    }
    // Counted over all living enemies, before distance or the number of dots cuts the list.
    const bool few = int(alive.size()) <= fewEnemies;
    // The break on distance below relies on this order.
    std::sort(alive.begin(), alive.end(), [](const Seen& a, const Seen& b) { return a.d2 < b.d2; });
    size_t used = 0;
    for (const Seen& s : alive) {
        if (used >= enemyDots.size()) break;
        Vec2 p = s.pos;
        bool edge = false;
        if (s.d2 > radius * radius) {
            if (!few) break;  // nearest first: the rest are farther still
            edge = minimap::toEdge(p, edgeReach());
        }
        SceneObject* dot = enemyDots[used++].get();
        if (!dot) continue;
        if (auto* r = dot->get<ui::RectTransform>()) r->anchoredPosition = p;
        show(dot, true);
        if (SceneObject* ring = dot->findChild("Edge")) show(ring, edge);
    }
    // Clears dots left showing from a frame with more enemies in view.
    for (size_t i = used; i < enemyDots.size(); ++i) show(enemyDots[i].get(), false);
}

void minimap_view::placeMarker(ObjectRef ref, const std::string& tag, Vec3 at, bool gone) {
    SceneObject* dot = ref.get();
    if (!dot) return;
    // A null target, whether freed or not found, ends in the dot being hidden.
    SceneObject* target = gone ? nullptr : engine().findWithTag(tag);
    if (target) {
        Vec2 p = minimap::onMap(at, target->position(), scale, turn_);
        minimap::toEdge(p, edgeReach());
        if (auto* r = dot->get<ui::RectTransform>()) r->anchoredPosition = p;
    }
    show(dot, target != nullptr);
}

}  // namespace mecha
