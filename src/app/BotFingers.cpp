/*
 * Turns the bot's decisions into pointer and key events for the game's input. Controls are looked
 * up by scene path when needed and aimed at through their current screen rectangle. Each event
 * goes through one send step, which pushes it at once or queues it until flush finds it due. The
 * fingers remember what is already down, so callers can repeat the same request each frame.
 */
#include "app/BotFingers.h"

#include "platform/input/VirtualControls.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Layout.h"
#include "scenes/ScenePaths.h"

namespace mecha::bot {

namespace {

constexpr int kStickFinger = 7;  // the thumb on the move stick
constexpr int kTapFinger = 8;    // taps on buttons
constexpr int kHoldFinger = 9;   // a held control: a pedal, the fly-down arrow

}  // namespace

bool live(SceneObject* o) { return o && o->activeInHierarchy() && !o->destroying(); }

// The state kept here changes when an event is decided, so with a delay it runs ahead of what the
// game has received.
void Fingers::send(const InputEvent& event) {
    if (delay_ <= 0) return input().push(event);
    late_.emplace_back(e_.realTime() + delay_, event);
}

void Fingers::flush() {
    // The queue is in due order while the delay stays constant, so checking the front is enough.
    // The tiny margin keeps rounding from holding an event back a frame.
    while (!late_.empty() && late_.front().first <= e_.realTime() + 1e-9) {
        input().push(late_.front().second);
        late_.pop_front();
    }
}

bool Fingers::tap(const std::string& path) {
    SceneObject* o = e_.findPath(path);
    ui::ElementRect r;
    if (!live(o) || !ui::computeRect(*o, r)) return false;
    const Vec2 c = r.screenCenter();
    send(InputEvent::pointerDown(kTapFinger, c));
    send(InputEvent::pointerUp(kTapFinger, c));
    return true;
}

bool Fingers::tapOnce(const std::string& path, double wait) {
    if (e_.realTime() < nextTap_) return false;
    if (!tap(path)) return false;
    // One wait covers taps on all paths, and a tap that found no element does not start it.
    nextTap_ = e_.realTime() + wait;
    return true;
}

void Fingers::key(Key k, bool down) {
    bool& held = keys_[size_t(k)];
    if (held == down) return;
    held = down;
    send(down ? InputEvent::keyDown(k) : InputEvent::keyUp(k));
}

void Fingers::releaseAll() {
    steer({});
    hold({});
    key(Key::F, false);
    key(Key::Space, false);
}

void Fingers::forgetScreen() {
    late_.clear();
    thumbDown_ = false;
    holding_.clear();
}

void Fingers::steer(std::optional<Vec3> worldDir) {
    if (!worldDir) return thumb(paths::MainScene::kMoveStick, {});
    Vec3 fwd{0, 0, 1}, right{1, 0, 0};
    if (SceneObject* cam = e_.findPath(paths::MainScene::kHeroCamera); live(cam)) {
        Vec3 f = cam->forward();
        f.y = 0;
        // A camera looking straight down has no flat heading, so the world axes stand in.
        if (f.length() > 1e-3f) {
            fwd = f.normalized();
            right = cross(Vec3{0, 1, 0}, fwd);
        }
    }
    Vec3 d = *worldDir;
    d.y = 0;
    const float len = d.length();
    // Only direction counts: with the camera facing +x, a target 3 m or 30 m along +x gives (0,
    // 1). A zero direction centres the thumb without lifting it.
    thumb(paths::MainScene::kMoveStick, len > 1e-4f ? Vec2{dot(d, right) / len, dot(d, fwd) / len} : Vec2{});
}

void Fingers::thumb(const std::string& path, std::optional<Vec2> axes) {
    SceneObject* stick = e_.findPath(path);
    ui::ElementRect r;
    const bool usable = axes && live(stick) && ui::computeRect(*stick, r);
    if (thumbDown_ && (!usable || thumbOn_ != path)) {
        send(InputEvent::pointerUp(kStickFinger, thumbAt_));
        thumbDown_ = false;
    }
    if (!usable) return;
    const Vec2 centre = (r.min + r.max) * 0.5f;
    float radius = 80;
    if (auto* js = stick->get<VirtualJoystick>()) radius = js->radius;
    // Slightly past the rim: a radius of 80 puts a full push 84 units from the centre.
    const Vec2 at = r.toScreen.apply(centre + *axes * (radius * 1.05f));
    if (!thumbDown_) {
        send(InputEvent::pointerDown(kStickFinger, r.toScreen.apply(centre)));
        thumbDown_ = true;
        thumbOn_ = path;
    }
    send(InputEvent::pointerMove(kStickFinger, at));
    thumbAt_ = at;
}

void Fingers::hold(const std::string& path) {
    if (holding_ == path) return;
    if (!holding_.empty()) send(InputEvent::pointerUp(kHoldFinger, holdAt_));
    // Cleared before the lookup, so a control that is not on screen is tried again on the next
    // call.
    holding_.clear();
    SceneObject* o = path.empty() ? nullptr : e_.findPath(path);
    ui::ElementRect r;
    if (!live(o) || !ui::computeRect(*o, r)) return;
    holdAt_ = r.screenCenter();
    send(InputEvent::pointerDown(kHoldFinger, holdAt_));
    holding_ = path;
}

}  // namespace mecha::bot
