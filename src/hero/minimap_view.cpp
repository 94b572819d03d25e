/*
 * Redraws the minimap in the late update from one world position, that of the object tagged
 * followTag. The plan shifts by the negative of that position while enemies and goal are placed by
 * their offset from it, so all of them must use the same scale to stay aligned. World x becomes
 * interface x, world z becomes interface y, and height is ignored.
 */
#include "hero/minimap_view.h"

#include <algorithm>
#include <cmath>

#include "platform/character/CharacterBase.h"
#include "platform/ui/Widgets.h"

namespace mecha {

namespace {
ui::RectTransform* rectOf(ObjectRef o) {
    SceneObject* obj = o.get();
    return obj ? obj->get<ui::RectTransform>() : nullptr;
}
}  // namespace

void minimap_view::lateUpdate() {
    SceneObject* follow = engine().findWithTag(followTag);
    if (!follow) return;  // between forms for a frame: keep the last picture
    const Vec3 at = follow->position();
    if (auto* r = rectOf(plan)) r->anchoredPosition = {-at.x * scale, -at.z * scale};
    // The marker's parent is the body: its heading is the hero's.
    const SceneObject* body = follow->parent() ? follow->parent() : follow;
    const Vec3 f = body->forward();
    // Yaw is 0 facing +z and 90 facing +x, so the arrow gets 90 and 0 degrees: its picture has to
    // point right when unrotated.
    const float yaw = std::atan2(f.x, f.z) / kDegToRad;
    if (auto* r = rectOf(hero)) r->rotation = 90 - yaw;

    struct Seen {
        float d2;
        Vec2 pos;
    };
    std::vector<Seen> seen;
    for (SceneObject* e : engine().findAllWithTag(enemyTag)) {
        if (auto* c = e->get<CharacterBase>(); c && c->dead()) continue;
        Vec2 p{(e->position().x - at.x) * scale, (e->position().z - at.z) * scale};
        float d2 = p.x * p.x + p.y * p.y;
        if (d2 <= radius * radius) seen.push_back({d2, p});
    }
    // With more enemies in range than dots, sorting makes the farthest ones go without.
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.d2 < b.d2; });
    for (size_t i = 0; i < enemyDots.size(); ++i) {
        SceneObject* dot = enemyDots[i].get();
        if (!dot) continue;
        const bool used = i < seen.size();
        if (used)
            if (auto* r = dot->get<ui::RectTransform>()) r->anchoredPosition = seen[i].pos;
        if (dot->activeSelf() != used) dot->setActive(used);
    }
    placeGoal(at);
}

void minimap_view::placeGoal(Vec3 at) {
    SceneObject* dot = goalDot.get();
    if (!dot) return;
    SceneObject* goal = engine().findWithTag(goalTag);
    if (goal) {
        Vec2 p{(goal->position().x - at.x) * scale, (goal->position().z - at.z) * scale};
        // The plan is square: a far goal rides its edge, a little inside so
        // the whole dot shows.
        const float reach = radius * 0.85f, d = std::max(std::fabs(p.x), std::fabs(p.y));
        // Scaling both axes by one factor keeps the bearing: with radius 80 reach is 68, and (136,
        // 34) becomes (68, 17).
        if (d > reach) p = {p.x * reach / d, p.y * reach / d};
        if (auto* r = dot->get<ui::RectTransform>()) r->anchoredPosition = p;
    }
    if (dot->activeSelf() != (goal != nullptr)) dot->setActive(goal != nullptr);
}

}  // namespace mecha
