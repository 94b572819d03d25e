/*
 * Plays keyframed states on the parts under one object, one state at a time. resolve() turns track
 * paths into part indices once, so posing needs no path lookups; trackParts_ and stateTracks_ run
 * parallel to states, and current_ indexes all three. play() switches the state and stores the
 * pose the parts have at that moment. Each advance() then moves the clock, applies root motion,
 * poses the parts between that stored pose and the clip, and last looks for a hand-over to another
 * state. Listeners are called from inside play() and advance().
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace mecha {
namespace {
// currentState() returns a reference, so the "nothing plays" answer needs a string that outlives
// the call.
const std::string kNone;

// Needs at least one key, in time order; the callers below check for empty lists. Times outside
// the keys hold the first or last value. With keys at 0 and 0.6, t = 0.15 blends with w = 0.25.
// Two later keys at the same time make a jump: the earlier one counts up to that time, the later
// one after it.
template <class T, class Lerp>
T sample(const std::vector<std::pair<float, T>>& keys, float t, Lerp lerpFn) {
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            float span = keys[i].first - keys[i - 1].first;
            float w = span > 0 ? (t - keys[i - 1].first) / span : 1;
            return lerpFn(keys[i - 1].second, keys[i].second, w);
        }
    }
    return keys.back().second;
}

Vec3 samplePos(const AnimTrack& tr, float t, Vec3 rest) {
    return tr.positions.empty() ? rest : sample(tr.positions, t, [](Vec3 a, Vec3 b, float w) { return lerp(a, b, w); });
}
Quat sampleRot(const AnimTrack& tr, float t, Quat rest) {
    return tr.rotations.empty() ? rest : sample(tr.rotations, t, [](Quat a, Quat b, float w) { return Quat::slerp(a, b, w); });
}
Vec3 sampleScale(const AnimTrack& tr, float t, Vec3 rest) {
    return tr.scales.empty() ? rest : sample(tr.scales, t, [](Vec3 a, Vec3 b, float w) { return lerp(a, b, w); });
}
// Clip time from running time: with length 1, 2.5 becomes 0.5 in a loop and stays at 1 otherwise.
// A loop at exactly its length reads 0, not the end.
float local(const AnimState& s, float t) { return s.loop ? std::fmod(t, s.length) : std::min(t, s.length); }
}  // namespace

void Animator::awake() {
    for (auto& c : object().components())
        if (auto* l = dynamic_cast<StateListener*>(c.get())) listeners_.push_back(l);
    resolve();
}

// parts_ is kept on a second call, so the rest poses first recorded survive and earlier indices
// still hold. Unknown state names are only logged here.
void Animator::resolve() {
    trackParts_.clear();
    stateTracks_.clear();
    for (const AnimState& s : states) {
        std::vector<int> idx;
        for (const AnimTrack& t : s.tracks) idx.push_back(partIndex(t.part));
        trackParts_.push_back(std::move(idx));
        for (const AnimTransition& tr : s.transitions)
            if (find(tr.to) < 0) logError("animator on \"" + object().name() + "\": no state \"" + tr.to + "\"");
        if (!s.next.empty() && find(s.next) < 0)
            logError("animator on \"" + object().name() + "\": no state \"" + s.next + "\"");
    }
    // Per state, which track poses each part (parts are all known only now).
    for (size_t si = 0; si < states.size(); ++si) {
        // If the first state names only ArmL and the second only ArmR, parts_ holds both and the
        // rows are {0, -1} and {-1, 0}.
        std::vector<int> byPart(parts_.size(), -1);
        // Root and missing tracks are negative and skipped. When two tracks name the same part,
        // the later one poses it.
        for (size_t ti = 0; ti < trackParts_[si].size(); ++ti)
            if (trackParts_[si][ti] >= 0) byPart[size_t(trackParts_[si][ti])] = int(ti);
        stateTracks_.push_back(std::move(byPart));
    }
}

int Animator::partIndex(const std::string& path) {
    if (path.empty() || path == ".") return -1;
    SceneObject* o = object().findChild(path);
    if (!o) {
        logError("animator on \"" + object().name() + "\": no part \"" + path + "\"");
        return -2;
    }
    // Different paths to the same object share one entry, so it is posed once per frame.
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].object == o->ref()) return int(i);
    // The pose found now becomes the rest pose, so a part must be resolved before anything
    // animates it.
    parts_.push_back({o->ref(), o->localPosition(), o->localPosition(), o->localRotation(), o->localRotation(),
                      o->localScale(), o->localScale()});
    return int(parts_.size() - 1);
}

// A negative current_ lets onEnable() start the default state again, and tells advance() to stop
// after its listeners have run.
void Animator::stopped() {
    // No exit notification: the state was cut off, not left.
    current_ = -1;
    fadeLength_ = 0;
}

void Animator::start() {
    begun_ = true;
    // A state that was played before start() is kept.
    if (current_ >= 0 || states.empty()) return;
    int first = defaultState.empty() ? 0 : find(defaultState);
    if (first < 0) {
        logError("animator on \"" + object().name() + "\": no state \"" + defaultState + "\"");
        first = 0;
    }
    play(states[first].name);
    // Poses the parts at once, so they do not show their rest pose until the first lateUpdate.
    pose(1);
}

int Animator::find(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

const std::string& Animator::currentState() const { return current_ >= 0 ? states[current_].name : kNone; }

// Not clamped for non-looping states either: 1.5 s into a held 0.6 s state gives 2.5.
float Animator::normalizedTime() const { return current_ >= 0 ? time_ / states[current_].length : 0; }

// A parameter that was never set reads as false, so a transition with `is` false can fire before
// any setBool().
bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::removeListener(StateListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void Animator::notify(bool enter, const std::string& state) {
    auto copy = listeners_;  // a listener may add or remove listeners
    for (StateListener* l : copy) {
        // A listener removed during this round may already be gone, so its pointer is compared but
        // not called. One added during the round waits for the next notification.
        if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) continue;
        if (enter)
            l->onStateEnter(*this, state);
        else
            l->onStateExit(*this, state);
    }
}

bool Animator::play(const std::string& name, float fade) {
    int next = find(name);
    if (next < 0) {
        logError("animator on \"" + object().name() + "\": no state \"" + name + "\"");
        return false;
    }
    // Counts as success and leaves the time and any running crossfade alone.
    if (next == current_) return true;
    if (trackParts_.size() != states.size()) resolve();  // states set by code after awake
    std::string leaving = currentState();
    // A new state during a crossfade settles the older exit first. When A is fading into B and C
    // is played, A's exit is sent now and B becomes the state being left.
    if (!pendingExit_.empty()) {
        std::string p = std::move(pendingExit_);
        pendingExit_.clear();
        notify(false, p);
    }
    // Taken from the objects themselves, so interrupting a crossfade halfway goes on from the
    // mixed pose without a jump.
    for (Part& p : parts_)
        if (SceneObject* o = p.object.get()) {
            p.fromPos = o->localPosition();
            p.fromRot = o->localRotation();
            p.fromScale = o->localScale();
        }
    current_ = next;
    time_ = 0;
    fadeLength_ = fade > 0 ? fade : 0;
    fadeTime_ = 0;
    if (!leaving.empty()) {
        // Without a fade the order is exit A, enter B. With a fade of 0.2 it is enter B, then exit
        // A once advance() has run the fade out.
        if (fadeLength_ > 0)
            pendingExit_ = leaving;
        else
            notify(false, leaving);
    }
    notify(true, name);
    return true;
}

void Animator::advance(float dt) {
    if (current_ < 0) return;
    // Speed scales the crossfade as well as the clip.
    dt *= speed;
    float before = time_;
    time_ += dt;
    rootMotion(before, time_);
    if (fadeLength_ > 0) {
        fadeTime_ += dt;
        if (fadeTime_ >= fadeLength_) {
            // Cleared before the listeners run: they see isInTransition() as false, and a fade
            // begun by a play() of theirs is not overwritten.
            fadeLength_ = 0;
            pose(1);
            if (!pendingExit_.empty()) {
                std::string p = std::move(pendingExit_);
                // Emptied before notify(), or a listener that calls play() would have the same
                // exit sent twice.
                pendingExit_.clear();
                notify(false, p);
            }
        } else {
            pose(fadeTime_ / fadeLength_);
        }
    } else {
        pose(1);
    }
    // A listener told of the finished fade may have switched us off.
    if (current_ < 0) return;
    // Hand-overs: parameters first, then the end of a non-looping state.
    const AnimState& s = states[current_];
    // The first match in list order wins, and at most one hand-over is made per call.
    for (const AnimTransition& tr : s.transitions)
        if (getBool(tr.when) == tr.is) {
            play(tr.to, tr.fade);
            return;
        }
    // The next state starts at time 0; what this frame ran past the end is not carried over.
    if (!s.loop && !s.next.empty() && time_ >= s.length) play(s.next, s.fade);
}

// Needs a playing state and resolved tables. A blend of 1 is the clip alone; 0.05 s into a 0.2 s
// fade it is 0.25, a quarter of the way from the stored pose to the clip, which itself keeps
// moving.
void Animator::pose(float blend) {
    const AnimState& s = states[current_];
    const std::vector<int>& byPart = stateTracks_[current_];
    float t = local(s, time_);
    for (size_t i = 0; i < parts_.size(); ++i) {
        Part& p = parts_[i];
        SceneObject* o = p.object.get();
        // A part destroyed since it was resolved is passed over; its entry stays so the indices do
        // not shift.
        if (!o) continue;
        // Parts the state does not name head back to rest.
        const AnimTrack* tr = byPart[i] >= 0 ? &s.tracks[size_t(byPart[i])] : nullptr;
        Vec3 pos = tr ? samplePos(*tr, t, p.restPos) : p.restPos;
        Quat rot = tr ? sampleRot(*tr, t, p.restRot) : p.restRot;
        Vec3 scale = tr ? sampleScale(*tr, t, p.restScale) : p.restScale;
        if (blend < 1) {
            pos = lerp(p.fromPos, pos, blend);
            rot = Quat::slerp(p.fromRot, rot, blend);
            scale = lerp(p.fromScale, scale, blend);
        }
        o->setLocalPosition(pos);
        o->setLocalRotation(rot.normalized());
        // Most parts never change size: leave their cached world transform be.
        if (!(o->localScale() == scale)) o->setLocalScale(scale);
    }
}

void Animator::rootMotion(float from, float to) {
    if (!applyRootMotion) return;
    const AnimState& s = states[current_];
    const std::vector<int>& idx = trackParts_[current_];
    for (size_t i = 0; i < s.tracks.size(); ++i) {
        // Only the root's -1 passes; a missing part's -2 must not move the object.
        if (idx[i] != -1) continue;
        const AnimTrack& tr = s.tracks[i];
        // Deltas within one pass of the clip; a loop that wraps adds the rest
        // of the pass it left and the start of the one it entered.
        auto delta = [&](float a, float b) {
            Vec3 dp = samplePos(tr, b, {}) - samplePos(tr, a, {});
            // The turn from a to b as seen from a, which is why it is multiplied on the right
            // below.
            Quat dr = sampleRot(tr, a, {}).conjugate() * sampleRot(tr, b, {});
            return std::pair{dp, dr};
        };
        // Past the end of a non-looping state both times clamp to its length, so the object stops
        // moving.
        std::pair<float, float> spans[2] = {{local(s, from), local(s, to)}, {0, 0}};
        int n = 1;
        // With length 1, a step from 0.9 to 1.1 becomes 0.9 to 1 and 0 to 0.1. Plain local times
        // would run from 0.9 back to 0.1.
        if (s.loop && std::floor(from / s.length) != std::floor(to / s.length)) {
            spans[0] = {local(s, from), s.length};
            spans[1] = {0, local(s, to)};
            n = 2;
        }
        for (int k = 0; k < n; ++k) {
            auto [dp, dr] = delta(spans[k].first, spans[k].second);
            SceneObject& o = object();
            // The clip's movement is turned into the direction the object faces, using the
            // rotation from before this span's turn.
            o.setPosition(o.position() + o.rotation().rotate(dp));
            o.setRotation((o.rotation() * dr).normalized());
        }
    }
}

}  // namespace mecha
