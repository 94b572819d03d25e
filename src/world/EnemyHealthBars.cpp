/*
 * Works in two stages. lateUpdate examines the tagged enemies and gathers the bars to show in
 * bars_; quads then projects those through the main camera into interface rectangles. The health
 * remembered from the previous frame lets lateUpdate notice a drop by itself.
 */
#include "world/EnemyHealthBars.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/character/CharacterBase.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mat4.h"
#include "platform/render/RenderComponents.h"

namespace mecha {

float EnemyHealthBars::opacity(float health, float maxHealth, float secondsSinceDamage, bool dead) {
    if (dead || health <= 0 || health >= maxHealth || secondsSinceDamage >= kShowFor) return 0;
    // At 3.75 s since the blow, 0.25 s remains, so the result is 0.25 / 0.5 = 0.5; up to 3.5 s the
    // clamp holds it at 1.
    return std::clamp((kShowFor - secondsSinceDamage) / kFade, 0.0f, 1.0f);
}

void EnemyHealthBars::lateUpdate() {
    bars_.clear();
    seenNext_.clear();
    const float dt = engine().deltaTime();
    for (SceneObject* e : engine().findAllWithTag(enemyTag)) {
        const auto* c = e->get<CharacterBase>();
        if (!c) continue;
        // Not every hit goes through takeDamage: watch the health fall.
        Seen s{c->health, 1e9f};
        auto it = std::lower_bound(seen_.begin(), seen_.end(), e, [](const auto& a, const SceneObject* b) { return std::less<>()(a.first, b); });
        // An enemy seen for the first time keeps the huge 1e9, so arriving already hurt does not
        // count as a fresh blow.
        if (it != seen_.end() && it->first == e) s.sinceDrop = c->health < it->second.health ? 0 : it->second.sinceDrop + dt;
        seenNext_.push_back({e, s});
        const float a = opacity(c->health, c->maxHealth, std::min(c->secondsSinceDamage(), s.sinceDrop), c->dead());
        if (a <= 0) continue;
        // Over the body's top, whatever the kind's size.
        float top = 2;
        if (const auto* body = e->get<CapsuleCollider>()) top = body->center.y + body->height / 2;
        // The capsule is in local units, so it is scaled first: centre 1, height 2 and scale 1.5
        // give 3, plus 0.45 overhead.
        top = top * e->lossyScale().y + overHead;
        // A visible bar implies 0 < health < maxHealth, so this never divides by zero.
        bars_.push_back({e, top, std::clamp(c->health / c->maxHealth, 0.0f, 1.0f), a});
    }
    // The next frame's binary search needs address order, which the tag lookup does not promise.
    std::sort(seenNext_.begin(), seenNext_.end(), [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    seen_.swap(seenNext_);  // enemies gone from the level are forgotten
}

void EnemyHealthBars::quads(Vec2 lo, Vec2 hi, std::vector<Quad>& out) {
    if (bars_.empty()) return;
    const Camera* cam = Camera::main();
    if (!cam) return;
    const SceneObject& co = cam->object();
    const Vec2 span = hi - lo;
    if (span.x <= 0 || span.y <= 0) return;
    // The element covers the screen: the view's own projection, at its shape.
    const Vec3 eye = co.drawnPosition();
    const Mat4 viewProj = Mat4::perspective(cam->fieldOfView * kDegToRad, span.x / span.y, cam->nearClip, cam->farClip) *
                          Mat4::view(eye, co.right(), co.up(), co.forward());
    const Vec3 look = co.forward();
    const Vec2 half = size * 0.5f;
    for (const Bar& b : bars_) {
        // Where the enemy is drawn this frame, so the bar keeps to the body.
        const Vec3 top = b.enemy->drawnPosition() + Vec3{0, b.above, 0};
        const Vec3 d = top - eye;
        const float ahead = d.x * look.x + d.y * look.y + d.z * look.z;
        // Must come before the projection: the perspective divide could mirror a point behind the
        // camera back onto the screen.
        if (ahead < cam->nearClip || d.length() > range) continue;
        const Vec3 ndc = viewProj.transformPoint(top);
        if (std::fabs(ndc.x) > 1.1f || std::fabs(ndc.y) > 1.1f) continue;
        const Vec2 c{lo.x + (ndc.x + 1) * 0.5f * span.x, lo.y + (ndc.y + 1) * 0.5f * span.y};
        const Vec2 blo = c - half, bhi = c + half;
        const Vec2 flo = blo + Vec2{border, border}, fhi = bhi - Vec2{border, border};
        // With a 90-wide bar and border 2 the inside is 86, so fill 0.5 splits it 43 from its left
        // edge.
        const float split = flo.x + (fhi.x - flo.x) * b.fill;
        auto faded = [&](Color k) { return Color{k.r, k.g, k.b, k.a * b.alpha}; };
        out.push_back({blo, bhi, faded(frameColor)});
        out.push_back({flo, {split, fhi.y}, faded(fillColor)});
        if (split < fhi.x) out.push_back({{split, flo.y}, fhi, faded(lostColor)});
    }
}

}  // namespace mecha
