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
            if (!c->isTrigger && !c->attachedRigidbody()) {
                radius *= 0.5f;
                break;
            }
    // How far the sphere gets from the look point along `dir` (unit).
    auto clearance = [&](Vec3 dir) {
        RaycastHit hit;
        if (world->sphereCast(focus, radius, dir, reach, &hit, t, true)) return std::max(hit.distance, 0.0f);
        return reach;
    };
    // Backed against a wall (the look point too near it for the camera to
    // stand behind): the camera rises over the target instead of closing in
    // to its head, up to kMaxRise of the way to straight overhead, and comes
    // down again at easeOut.
    constexpr float kMaxRise = 0.95f;
    Vec3 dir = reach > 1e-3f ? away * (1 / reach) : Vec3{0, 0, 0};
    auto risen = [&](float rise) { return lerp(dir, Vec3{0, 1, 0}, rise).normalized(); };
    float allowed = reach;
    if (collides) {
        float need = 0;
        if (float here = clearance(dir); here < std::min(minDistance, reach)) {
            need = kMaxRise;
            for (float rise : {0.3f, 0.6f, 0.85f})
                if (clearance(risen(rise)) >= std::min(minDistance, reach)) {
                    need = rise;
                    break;
                }
        }
        // A quick crane move up rather than a cut (the sweep below keeps the
        // way clear meanwhile), a slow one down.
        constexpr float kRiseRate = 8;  // 1/s
        if (!placed_) rise_ = need;
        else rise_ += (need - rise_) * (1 - std::exp(-(need > rise_ ? kRiseRate : easeOut) * dt));
        if (rise_ > 1e-3f) dir = risen(rise_);
        allowed = clearance(dir);
    }
    // In at once, out gently: a wall never shows between, and the view does
    // not jump back the moment a corner is passed.
    if (!placed_ || allowed < current_) current_ = allowed;
    else current_ = std::min(allowed, current_ + (allowed - current_) * (1 - std::exp(-easeOut * dt)));
    placed_ = true;
    Vec3 at = reach > 1e-3f ? focus + dir * current_ : ideal_;
    // The shake moves the camera and not where it looks, and only inwards of
    // a wall it was pulled in by (its size is well under the sweep's radius).
    if (float amp = std::min(shakeNow(), collisionRadius > 0 ? radius * 0.5f : 1.0f); amp > 0)
        at = at + Vec3{shakeNoise(), shakeNoise(), shakeNoise()} * amp;
    me.setPosition(at);
    me.setRotation(Quat::lookRotation(focus - me.position()));
    fadeWhatBlocks(focus, at, *t, dt);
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
        f.opacity = f.inTheWay ? std::max(seeThrough, f.opacity - toSeeThrough * dt)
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
