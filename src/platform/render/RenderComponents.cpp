#include "platform/render/RenderComponents.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ProcessState.h"

namespace mecha {
namespace {
std::vector<MeshRenderer*> g_meshes;
std::vector<MeshRenderer::Gathered> g_gathered;  // same indices as g_meshes
std::vector<Camera*> g_cameras;
std::vector<DirectionalLight*> g_lights;
std::vector<RenderSettings*> g_settings;
std::vector<SeeThrough*> g_seeThrough;

template <class T> void enrol(std::vector<T*>& list, T* c) {
    if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}
template <class T> void leave(std::vector<T*>& list, T* c) { std::erase(list, c); }
}  // namespace

bool patternFromName(std::string_view name, Pattern& out) {
    for (int i = 0; i < int(std::size(kPatternNames)); ++i)
        if (name == kPatternNames[i]) {
            out = Pattern(i);
            return true;
        }
    return false;
}

void MeshRenderer::awake() {
    if (!shapeFromName(shape, shape_)) logError(object().path() + ": MeshRenderer has no shape \"" + shape + "\", drawing a box");
    if (!patternFromName(pattern, pattern_)) logError(object().path() + ": MeshRenderer has no pattern \"" + pattern + "\"");
}

namespace {
// The hook every watched object calls (SceneObject::watchDrawnPlace): its
// renderers' bounds are read again at the next gather.
void drawnPlaceChanged(SceneObject& o, Component* soleWatcher) {
    if (soleWatcher) {  // renderers are the only watchers
        static_cast<MeshRenderer*>(soleWatcher)->markGatheredStale();
        return;
    }
    for (auto& c : o.components())
        if (auto* mr = componentAs<MeshRenderer>(c.get())) mr->markGatheredStale();
}
}  // namespace

void MeshRenderer::markGatheredStale() {
    if (slot_ != SIZE_MAX) g_gathered[slot_].stale = true;
}

void MeshRenderer::onEnable() {
    // Swap-remove slots keep enrolment O(1) for cities of thousands of meshes.
    shapeFromName(shape, shape_);
    patternFromName(pattern, pattern_);
    if (slot_ != SIZE_MAX) {
        markGatheredStale();  // the shape may have changed
        return;
    }
    SceneObject::drawnPlaceChanged = &drawnPlaceChanged;
    slot_ = g_meshes.size();
    g_meshes.push_back(this);
    g_gathered.push_back({this, &object()});
    object().watchDrawnPlace(this, +1);
}

void MeshRenderer::onDisable() {
    if (slot_ == SIZE_MAX) return;
    object().watchDrawnPlace(this, -1);
    MeshRenderer* last = g_meshes.back();
    g_meshes[slot_] = last;
    g_gathered[slot_] = g_gathered.back();
    last->slot_ = slot_;
    g_meshes.pop_back();
    g_gathered.pop_back();
    slot_ = SIZE_MAX;
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return g_meshes; }
std::vector<MeshRenderer::Gathered>& MeshRenderer::gathered() { return g_gathered; }
void MeshRenderer::forgetGathered() {
    for (auto& g : g_gathered) g.stale = true;
}

namespace {
// Half extents of each shape's bounding box at unit scale (Shapes.h).
constexpr float kHalf[kShapeCount][3] = {{0.5f, 0.5f, 0.5f}, {0.5f, 1, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 1, 0.5f},
                                         {5, 0.01f, 5},      {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}};
}  // namespace

bool MeshRenderer::nearSegment(Vec3 a, Vec3 b, float pad) const {
    const SceneObject& part = object();
    const Quat back = part.rotation().conjugate();
    const Vec3 s = part.lossyScale();
    const Vec3 la = back.rotate(a - part.position()), lb = back.rotate(b - part.position());
    const float* half = kHalf[int(shape_)];
    // The segment clipped against the box grown by `pad` on every side (slab by slab).
    float lo = 0, hi = 1;
    for (int k = 0; k < 3 && lo <= hi; ++k) {
        const float p = (&la.x)[k], d = (&lb.x)[k] - p, h = half[k] * std::fabs((&s.x)[k]) + pad;
        if (std::fabs(d) < 1e-6f) {
            if (std::fabs(p) > h) return false;
            continue;
        }
        float t0 = (-h - p) / d, t1 = (h - p) / d;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
    return lo <= hi;
}

void SeeThrough::onEnable() { enrol(g_seeThrough, this); }
void SeeThrough::onDisable() { leave(g_seeThrough, this); }
const std::vector<SeeThrough*>& SeeThrough::all() { return g_seeThrough; }

bool SeeThrough::nearSegment(Vec3 a, Vec3 b, float pad) const {
    const SceneObject& o = object();
    // A cheap first test: how far its meshes reach from its own origin. Its
    // children's reach is found once (a prop keeps its shape); a mesh of its
    // own (a puff, a flying chunk) is measured each time, as it grows.
    auto radius = [](const MeshRenderer& m) {
        const Vec3 sc = m.object().lossyScale();
        const float* half = kHalf[int(m.shapeKind())];
        return Vec3{half[0] * sc.x, half[1] * sc.y, half[2] * sc.z}.length();
    };
    if (reach_ < 0) {
        reach_ = 0;
        for (const MeshRenderer* m : o.getAllInChildren<MeshRenderer>(true))
            if (&m->object() != &o) reach_ = std::max(reach_, (m->object().position() - o.position()).length() + radius(*m));
    }
    float reach = reach_;
    if (const MeshRenderer* own = o.get<MeshRenderer>()) reach = std::max(reach, radius(*own));
    const Vec3 d = b - a;
    const float span = dot(d, d);
    const float t = span > 0 ? std::clamp(dot(o.position() - a, d) / span, 0.0f, 1.0f) : 0.0f;
    if ((a + d * t - o.position()).length() > reach + pad) return false;
    for (const MeshRenderer* m : o.getAllInChildren<MeshRenderer>())
        if (m->nearSegment(a, b, pad)) return true;
    return false;
}

void Camera::onEnable() { enrol(g_cameras, this); }
void Camera::onDisable() { leave(g_cameras, this); }
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : g_cameras)
        if (!best || c->depth > best->depth) best = c;
    return best;
}

void DirectionalLight::onEnable() { enrol(g_lights, this); }
void DirectionalLight::onDisable() { leave(g_lights, this); }
DirectionalLight* DirectionalLight::main() { return g_lights.empty() ? nullptr : g_lights.back(); }

void RenderSettings::onEnable() { enrol(g_settings, this); }
void RenderSettings::onDisable() { leave(g_settings, this); }
const RenderSettings& RenderSettings::current() {
    static RenderSettings defaults;
    return g_settings.empty() ? defaults : *g_settings.back();
}

namespace {
float g_shakeMetres = 0, g_shakeLength = 1;
ProcessValue<float> g_shakeLeft{"", 0};  // seconds; tests start still
uint32_t g_shakeSeed = 1;
uint64_t g_shakeFrame = 0;
float shakeNoise() {  // [-1, 1], a cheap LCG: the look of the shake, nothing random about play
    g_shakeSeed = g_shakeSeed * 1664525u + 1013904223u;
    return float(g_shakeSeed >> 8) / float(1u << 23) - 1.0f;
}
}  // namespace

void FollowCamera::shake(float metres, float seconds) {
    if (metres <= 0 || seconds <= 0 || metres < shakeNow()) return;
    g_shakeMetres = metres;
    g_shakeLeft = g_shakeLength = seconds;
}

namespace {
Vec3 g_showFocus{};
float g_showLength = 1;
ProcessValue<float> g_showLeft{"", 0};  // seconds; tests start following
uint64_t g_showFrame = 0;
}  // namespace

void FollowCamera::showFor(Vec3 focus, float seconds) {
    if (seconds <= 0) return;
    g_showFocus = focus;
    g_showLeft = g_showLength = seconds;
    g_showFrame = engine().frameCount();  // counts from the next frame
}

float FollowCamera::showingNow() { return std::max(g_showLeft.get(), 0.0f); }

float FollowCamera::shakeNow() { return g_shakeLeft > 0 ? g_shakeMetres * (g_shakeLeft / g_shakeLength) : 0; }

void FollowCamera::lateUpdate() {
    SceneObject* t = target.get();
    if (!targetTag.empty() && (!t || !t->activeInHierarchy())) {
        // Whichever object wears the tag now (the robot chosen for this level).
        if (SceneObject* tagged = engine().findWithTag(targetTag)) {
            t = tagged;
            target = tagged->ref();
            placed_ = false;
        }
    }
    if (!t) return;
    Input& in = input();
    yaw += in.axis("LookX") * orbitSpeed;
    height = std::clamp(height - in.axis("LookY") * orbitSpeed * 0.05f, 0.5f, distance * 1.5f);
    // Behind the target: its heading plus our orbit. A camera that does not
    // follow the heading takes it once, when it is placed, and then only turns
    // when the player drags.
    Vec3 fwd = t->forward();
    if (followHeading || !placed_) heading_ = std::atan2(fwd.x, fwd.z);
    float heading = heading_ + yaw * kDegToRad;
    Vec3 focus = t->position() + Vec3{0, lookHeight, 0};
    Vec3 want = t->position() + Vec3{-std::sin(heading) * distance, height, -std::cos(heading) * distance};
    SceneObject& me = object();
    float dt = engine().unscaledDeltaTime();
    if (g_shakeLeft > 0 && g_shakeFrame != engine().frameCount()) {  // once a frame, however many cameras
        g_shakeFrame = engine().frameCount();
        g_shakeLeft = g_shakeLeft.get() - dt;
    }
    if (!placed_ || smoothing <= 0) ideal_ = want;
    else ideal_ = lerp(ideal_, want, 1 - std::exp(-smoothing * dt));
    Vec3 away = ideal_ - focus;
    const float reach = away.length();
    PhysicsWorld* world = PhysicsWorld::current();
    const bool collides = world && collisionRadius > 0 && reach > 1e-3f;
    // A target hugging a wall can have its look point nearer the wall than the
    // sphere is wide, and Bullet is not consistent about a sweep that starts
    // overlapping (a hit at 0 in some directions, none in others): then a
    // sphere half as wide sweeps instead.
    float radius = collisionRadius;
    if (collides)
        for (Collider* c : world->overlapSphere(focus, radius))
            if (!c->isTrigger && !c->attachedRigidbody() && c->blocksCamera) {
                radius *= 0.5f;
                break;
            }
    // How far the sphere gets from the look point along `dir` (unit).
    auto clearance = [&](Vec3 dir) {
        RaycastHit hit;
        if (world->sphereCast(focus, radius, dir, reach, &hit, t, true, true)) return std::max(hit.distance, 0.0f);
        return reach;
    };
    // The way the player's drags point it, as a heading and a pitch up from
    // level (kept under maxPitch: the smoothing's chord through a quick
    // half-turn passes over the target). A wall behind adds `up` to the pitch
    // and `turn` to the heading.
    const float cap = maxPitch * kDegToRad;
    const float chosenHeading = std::atan2(away.x, away.z);
    const float chosenPitch = std::min(std::atan2(away.y, std::hypot(away.x, away.z)), cap);
    const float room = std::max(cap - chosenPitch, 0.0f);
    auto toward = [&](float turn, float up) {
        const float p = std::min(chosenPitch + up, cap), h = chosenHeading + turn;
        return Vec3{std::cos(p) * std::sin(h), std::sin(p), std::cos(p) * std::cos(h)};
    };
    Vec3 dir = reach > 1e-3f ? toward(0, 0) : Vec3{0, 0, 0};
    float allowed = reach;
    if (collides) {
        // Backed against a wall (the look point too near it for the camera to
        // stand behind): the camera rises over the target, up to maxPitch; if
        // that is not enough it swings round beside the target, the side it
        // already leans to first, at the risen pitch.
        const float enough = std::min(minDistance, reach);
        float needUp = 0, needTurn = 0;
        if (clearance(dir) < enough) {
            // Up first (half way to the cap, then to it); then round, at the
            // chosen pitch (so drags up and down still move it) and at the cap,
            // nearer turns first. The best of them if none is clear enough.
            const float side = swing_ < 0 ? -1.0f : 1.0f;
            float best = -1;
            auto tryAt = [&](float turn, float up) {
                const float got = clearance(toward(turn, up));
                if (got > best) {
                    best = got;
                    needTurn = turn;
                    needUp = up;
                }
                return got >= enough;
            };
            bool found = tryAt(0, room * 0.5f) || tryAt(0, room);
            for (float deg : {35.0f, 70.0f, 105.0f, 140.0f}) {
                if (found) break;
                for (float turn : {side * deg * kDegToRad, -side * deg * kDegToRad})
                    if ((found = tryAt(turn, 0) || tryAt(turn, room))) break;
            }
        }
        // A quick crane move up or round rather than a cut (the sweep below
        // keeps the way clear meanwhile), a slow one back.
        constexpr float kRiseRate = 8, kSwingRate = 5;  // 1/s
        auto ease = [&](float& now, float need, float rate) {
            if (!placed_) now = need;
            else now += (need - now) * (1 - std::exp(-(std::fabs(need) > std::fabs(now) ? rate : easeOut) * dt));
        };
        ease(rise_, needUp, kRiseRate);
        ease(swing_, needTurn, kSwingRate);
        if (rise_ > 1e-3f || std::fabs(swing_) > 1e-3f) dir = toward(swing_, rise_);
        allowed = clearance(dir);
    }
    // In at once, out gently: a wall never shows between, and the view does
    // not jump back the moment a corner is passed.
    if (!placed_ || allowed < current_) current_ = allowed;
    else current_ = std::min(allowed, current_ + (allowed - current_) * (1 - std::exp(-easeOut * dt)));
    const bool wasPlaced = placed_;
    placed_ = true;
    Vec3 at = reach > 1e-3f ? focus + dir * current_ : ideal_;
    // The shake moves the camera and not where it looks, and only inwards of
    // a wall it was pulled in by (its size is well under the sweep's radius).
    // Pulled in close, it shakes less: the same jolt would tip the view steeply.
    if (float amp = std::min({shakeNow(), collisionRadius > 0 ? radius * 0.5f : 1.0f, current_ * 0.08f}); amp > 0)
        at = at + Vec3{shakeNoise(), shakeNoise(), shakeNoise()} * amp;
    Vec3 lookAt = focus;
    if (g_showLeft > 0) {
        if (g_showFrame != engine().frameCount()) {  // once a frame, however many cameras
            g_showFrame = engine().frameCount();
            g_showLeft = g_showLeft.get() - dt;
        }
        // Over in 0.4 s, back in the last 0.5 s, smoothly both ways.
        const float gone = g_showLength - g_showLeft.get();
        const float w0 = std::clamp(std::min(gone / 0.4f, g_showLeft.get() / 0.5f), 0.0f, 1.0f);
        const float w = w0 * w0 * (3 - 2 * w0);
        // 7 m off the spot and 3.5 m up, on the side this camera sees it from,
        // nearer if a wall stands there.
        Vec3 side = at - g_showFocus;
        side.y = 0;
        side = side.length() > 1e-3f ? side.normalized() : Vec3{0, 0, -1};
        Vec3 out = (side * 7.0f + Vec3{0, 3.5f, 0});
        float reachOut = out.length();
        out = out * (1 / reachOut);
        if (world && collisionRadius > 0) {
            RaycastHit hit;
            if (world->sphereCast(g_showFocus, collisionRadius, out, reachOut, &hit, nullptr, true, true))
                reachOut = std::max(hit.distance, 1.0f);
        }
        at = lerp(at, g_showFocus + out * reachOut, w);
        lookAt = lerp(focus, g_showFocus, w);
    }
    me.setPosition(at);
    me.setRotation(Quat::lookRotation(lookAt - me.position()));
    // A cut (placed anew, shown again: the fold hands the view from one form's
    // camera to the other's, or moved far in one frame) shows what is in the
    // way faded at once.
    const bool cut = !wasPlaced || shown_ || (at - lastEye_).length() > 1.5f;
    lastEye_ = at;
    shown_ = false;
    fadeWhatBlocks(focus, at, *t, cut ? 1.0f : dt);
}

namespace {
void setOpacity(SceneObject& body, float opacity) {
    // Hidden parts too: they come back solid when they show again.
    for (MeshRenderer* m : body.getAllInChildren<MeshRenderer>(true)) m->opacity = opacity;
}
}  // namespace

void FollowCamera::fadeWhatBlocks(Vec3 focus, Vec3 eye, const SceneObject& target, float dt) {
    PhysicsWorld* world = PhysicsWorld::current();
    for (Faded& f : faded_) f.inTheWay = false;
    if (world && seeThrough < 1 && blockRadius > 0) {
        // Lines from the look point (the chest) and from halfway down to the
        // feet (the hips), out to a little past the eye: a soldier close
        // behind the hero covers its legs and body before its chest, and a
        // body right at the lens is in the way too. Bodies the target rides
        // or carries are not.
        const Vec3 middle = lerp(target.position(), focus, 0.5f);
        for (Vec3 from : {focus, middle}) {
            const Vec3 out = eye - from;
            world->sphereCastMoving(from, blockRadius, out, out.length() + 0.5f, hits_, &target);
            for (const RaycastHit& hit : hits_) {
                Rigidbody* rb = hit.collider->attachedRigidbody();
                SceneObject* body = rb ? &rb->object() : nullptr;
                if (!body || target.isWithin(body)) continue;
                auto it = std::find_if(faded_.begin(), faded_.end(), [&](const Faded& f) { return f.body.get() == body; });
                if (it == faded_.end()) it = faded_.insert(faded_.end(), Faded{body->ref(), 1, true});
                it->inTheWay = true;
            }
            // Thin props: the same lines, against their drawn meshes, with a
            // wider margin and a quicker fade: a camera swinging in past a
            // wall sweeps a tree's crown across the view faster than a walker
            // steps in.
            const Vec3 past = eye + out.normalized() * 0.5f;
            for (SeeThrough* prop : SeeThrough::all()) {
                SceneObject* body = &prop->object();
                if (target.isWithin(body) || !prop->nearSegment(from, past, blockRadius * 4)) continue;
                auto it = std::find_if(faded_.begin(), faded_.end(), [&](const Faded& f) { return f.body.get() == body; });
                if (it == faded_.end()) it = faded_.insert(faded_.end(), Faded{body->ref(), 1, true});
                it->inTheWay = true;
                it->prop = true;
            }
        }
    }
    // Out in under a tenth of a second, so a soldier stepping in is see-through
    // before it covers the hero; back in a third, so one brushing the line
    // does not flicker.
    const float toSeeThrough = (1 - seeThrough) / 0.08f, toSolid = (1 - seeThrough) / 0.35f;
    for (size_t i = 0; i < faded_.size();) {
        Faded& f = faded_[i];
        SceneObject* body = f.body.get();
        if (!body) {
            faded_.erase(faded_.begin() + std::ptrdiff_t(i));
            continue;
        }
        f.opacity = f.inTheWay ? std::max(seeThrough, f.opacity - toSeeThrough * (f.prop ? 2 : 1) * dt)
                               : std::min(1.0f, f.opacity + toSolid * dt);
        setOpacity(*body, f.opacity);
        if (f.opacity >= 1) faded_.erase(faded_.begin() + std::ptrdiff_t(i));
        else ++i;
    }
}

void FollowCamera::onDisable() {
    for (Faded& f : faded_)
        if (SceneObject* body = f.body.get()) setOpacity(*body, 1);
    faded_.clear();
}

}  // namespace mecha
