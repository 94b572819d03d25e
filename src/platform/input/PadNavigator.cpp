// The game pad's focus among buttons, in four parts:
//   reach        where a button is, whether a finger or the pad can reach it
//   candidates   the buttons to move among, the focus set and remembered
//   refocus      choosing a new focus when the old one goes or a panel opens
//   frame        moving, pressing and releasing, lateUpdate, placing the frame
#include "platform/input/PadNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/VirtualControls.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/Widgets.h"

namespace mecha {
namespace {

// Apart from fingers, taps (1000), script drags (2000) and shortcuts (from
// 0x10000 up to it, and from 0x40000 on).
constexpr int kPadPointer = 0x20000;
// Per real second: how fast the frame closes on its button.
constexpr float kGlide = 25;
// Stick travel (after the dead zone) that counts as pushing in a direction.
constexpr float kStickPush = 0.5f;

bool centreOf(const SceneObject& o, Vec2& out) {
    ui::ElementRect r;
    if (!ui::computeRect(o, r)) return false;
    out = r.screenCenter();
    return true;
}

}  // namespace

bool PadNavigator::underFinger(const SceneObject& o) {
    if (!o.activeInHierarchy() || o.destroying()) return false;
    Vec2 c;
    if (!centreOf(o, c)) return false;
    Vec2 s = ui::screenSize();
    if (c.x < 0 || c.y < 0 || c.x > s.x || c.y > s.y) return false;
    SceneObject* hit = ui::hitTest(c);
    while (hit && hit != &o) hit = hit->parent();
    return hit != nullptr;
}

namespace {

bool hasShortcut(const SceneObject& o, PadButton b) {
    for (PadShortcut* s : o.getAll<PadShortcut>())
        if (s->enabled() && s->pad() == b) return true;
    return false;
}

// The panel now lying over `lost`: the topmost part of the covering element's
// branch that is not also the lost button's.
SceneObject* coveringPanel(SceneObject* cover, const SceneObject* lost) {
    if (!cover) return nullptr;
    SceneObject* panel = cover;
    for (SceneObject* o = cover->parent(); o && !lost->isWithin(o); o = o->parent()) panel = o;
    return panel;
}

Vec2 unit(int dir) {
    static const Vec2 dirs[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    return dirs[dir];
}

constexpr PadButton kDPad[] = {PadButton::DPadUp, PadButton::DPadDown, PadButton::DPadLeft, PadButton::DPadRight};

// Scrolls the list holding `item` (if any) until the item is wholly in view.
void reveal(SceneObject& item) {
    for (SceneObject* o = item.parent(); o; o = o->parent()) {
        auto* list = o->get<ui::ScrollRect>();
        if (!list || !list->isActiveAndEnabled()) continue;
        SceneObject* view = list->viewport ? list->viewport.get() : o;
        ui::ElementRect ir, vr;
        if (!view || !ui::computeRect(item, ir) || !ui::computeRect(*view, vr)) return;
        Vec2 ilo, ihi, vlo, vhi;
        ir.screenBounds(ilo, ihi);
        vr.screenBounds(vlo, vhi);
        Vec2 d;
        if (ilo.y < vlo.y) d.y = vlo.y - ilo.y;
        else if (ihi.y > vhi.y) d.y = vhi.y - ihi.y;
        if (ilo.x < vlo.x) d.x = vlo.x - ilo.x;
        else if (ihi.x > vhi.x) d.x = vhi.x - ihi.x;
        list->scrollBy(d);
        return;
    }
}

}  // namespace

bool PadNavigator::reachable(const SceneObject& o) {
    auto* b = o.get<ui::Button>();
    return b && b->enabled() && b->interactable && underFinger(o);
}

PadNavigator* PadNavigator::active() {
    PadNavigator* n = current_.get();
    return n && n->isActiveAndEnabled() ? n : nullptr;
}

void PadNavigator::onEnable() { current_ = object().refTo<PadNavigator>(); }

bool PadNavigator::takes(PadButton b) const {
    if (b == PadButton::A) return true;
    bool dpad = false;
    for (PadButton d : kDPad) dpad |= d == b;
    if (!dpad) return false;
    for (SceneObject* o : engine().liveObjects())
        if (hasShortcut(*o, b) && underFinger(*o)) return false;
    return true;
}

std::vector<SceneObject*> PadNavigator::candidates() const {
    // In drawing order, so the last of them lies on top.
    std::vector<SceneObject*> out;
    auto walk = [&](auto& self, SceneObject* o) -> void {
        if (!o->activeInHierarchy() || o->destroying()) return;
        if (o->get<ui::Button>() && reachable(*o)) out.push_back(o);
        for (SceneObject* k : o->children()) self(self, k);
    };
    for (ui::Canvas* c : ui::rootCanvases()) walk(walk, &c->object());
    return out;
}

std::vector<SceneObject*> PadNavigator::moveTargets() const {
    std::vector<SceneObject*> out = candidates();
    // A list's buttons scrolled out of its view: the focus may go there too,
    // and the list scrolls to show them, as a thumb would.
    for (SceneObject* o : engine().liveObjects()) {
        auto* list = o->get<ui::ScrollRect>();
        SceneObject* content = list ? list->content.get() : nullptr;
        if (!content || !list->isActiveAndEnabled() || !underFinger(list->viewport ? *list->viewport.get() : *o)) continue;
        for (ui::Button* b : content->getAllInChildren<ui::Button>()) {
            SceneObject& item = b->object();
            if (b->enabled() && b->interactable && item.activeInHierarchy() &&
                std::find(out.begin(), out.end(), &item) == out.end())
                out.push_back(&item);
        }
    }
    return out;
}

void PadNavigator::setFocus(SceneObject* button) {
    settling_ = false;  // the focus is placed on purpose now: it stays there
    focus_ = button ? button->ref() : ObjectRef{};
    hadFocus_ = button != nullptr;
    if (!button) return;
    centreOf(*button, lastCentre_);
    // The selected element is the toolkit's focus too: lists scroll to it.
    ui::setSelected(button);
    lastSelected_ = button->ref();
}

void PadNavigator::remember(SceneObject* lost) {
    std::erase_if(history_, [&](const ObjectRef& r) { return !r || r.get() == lost; });
    history_.push_back(lost->ref());
    if (history_.size() > 8) history_.erase(history_.begin());
}

namespace {

// The button a panel's focus goes to: its main button (the topmost with the
// "A" shortcut), else the one nearest to where the focus came from.
SceneObject* panelChoice(const std::vector<SceneObject*>& cs, auto&& keep, Vec2 from) {
    for (auto it = cs.rbegin(); it != cs.rend(); ++it)
        if (keep(*it) && hasShortcut(**it, PadButton::A)) return *it;
    SceneObject* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (SceneObject* o : cs) {
        Vec2 c;
        if (!keep(o) || !centreOf(*o, c)) continue;
        Vec2 d = c - from;
        if (float dd = d.x * d.x + d.y * d.y; dd < bestD) bestD = dd, best = o;
    }
    return best;
}

}  // namespace

void PadNavigator::refocus() {
    SceneObject* lost = focus_.get();
    std::vector<SceneObject*> cs = candidates();
    if (cs.empty()) return;  // nothing to focus; keep the lost one to come back to
    auto isCandidate = [&](SceneObject* o) { return o && std::find(cs.begin(), cs.end(), o) != cs.end(); };
    auto any = [](SceneObject*) { return true; };
    const Vec2 from = lastCentre_;
    const bool fresh = !lost && !hadFocus_;  // the player has had no focus on this screen yet

    SceneObject* pick = nullptr;
    SceneObject* intoPanel = nullptr;
    // Still there but something lies over it: a dialog opened; go into it.
    if (lost && lost->activeInHierarchy() && !lost->destroying()) {
        if (SceneObject* panel = coveringPanel(ui::hitTest(lastCentre_), lost)) {
            pick = panelChoice(cs, [&](SceneObject* o) { return o->isWithin(panel); }, from);
            if (pick) intoPanel = panel;
        }
    }
    // Gone (its dialog closed): back to where the focus was before.
    for (auto it = history_.rbegin(); !pick && it != history_.rend(); ++it)
        if (isCandidate(it->get())) pick = it->get();
    if (!pick) pick = panelChoice(cs, [](SceneObject* o) { return hasShortcut(*o, PadButton::A); }, from);
    if (!pick && hadFocus_) pick = panelChoice(cs, any, from);
    if (!pick) {  // a fresh screen: the top-left button
        float best = -std::numeric_limits<float>::max();
        for (SceneObject* o : cs) {
            Vec2 c;
            if (centreOf(*o, c) && c.y - c.x > best) best = c.y - c.x, pick = o;
        }
    }
    if (lost && lost != pick) remember(lost);
    std::erase_if(history_, [&](const ObjectRef& r) { return r.get() == pick; });
    setFocus(pick);
    if (intoPanel || fresh) {
        // Chosen by the navigator itself: it may follow the screen filling in.
        settling_ = true;
        autoPanel_ = intoPanel ? intoPanel->ref() : ObjectRef{};
        autoSeen_ = intoPanel ? panelCandidates(*intoPanel).size() : cs.size();
    }
}

std::vector<SceneObject*> PadNavigator::panelCandidates(SceneObject& panel) const {
    std::vector<SceneObject*> out;
    auto walk = [&](auto& self, SceneObject* o) -> void {
        if (!o->activeInHierarchy() || o->destroying()) return;
        if (o->get<ui::Button>() && reachable(*o)) out.push_back(o);
        for (SceneObject* k : o->children()) self(self, k);
    };
    walk(walk, &panel);
    return out;
}

void PadNavigator::settle() {
    // A screen or panel often fills in after it opens (a list's items arrive
    // from the network): until the player moves the focus, it goes to the list
    // once the list has items in reach, so the player lands on the list, not
    // on whatever was in reach in the first frame.
    SceneObject* panel = autoPanel_.get();
    SceneObject* f = focus_.get();
    if (!f || (autoPanel_ && (!panel || !panel->activeInHierarchy() || !f->isWithin(panel)))) {
        settling_ = false;
        return;
    }
    std::vector<SceneObject*> cs = panel ? panelCandidates(*panel) : candidates();
    if (cs.size() <= autoSeen_) return;
    autoSeen_ = cs.size();
    auto listOf = [](SceneObject* o) -> SceneObject* {
        for (SceneObject* p = o->parent(); p; p = p->parent())
            if (auto* list = p->get<ui::ScrollRect>(); list && list->content && o->isWithin(list->content.get()))
                return p;
        return nullptr;
    };
    if (listOf(f)) return;  // already on a list's item: it stays
    SceneObject* pick = nullptr;
    for (SceneObject* o : cs)  // drawing order: a list's first item in reach comes first
        if (listOf(o)) {
            pick = o;
            break;
        }
    if (!pick) return;
    const ObjectRef scope = autoPanel_;
    const size_t seen = autoSeen_;
    setFocus(pick);
    settling_ = true;
    autoPanel_ = scope;
    autoSeen_ = seen;
}

bool PadNavigator::move(Dir d) {
    SceneObject* f = focus_.get();
    if (!f) return false;
    Vec2 from = lastCentre_, dir = unit(d);
    SceneObject* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (SceneObject* o : moveTargets()) {
        Vec2 c;
        if (o == f || !centreOf(*o, c)) continue;
        Vec2 v = c - from;
        float along = v.x * dir.x + v.y * dir.y;
        if (along < 1) continue;  // behind or level with the focus
        // Straight ahead beats off to the side: a grid's next cell, not a
        // closer button two rows away.
        float across = std::fabs(v.x * dir.y - v.y * dir.x);
        float cost = along + 2 * across;
        if (cost < bestCost) bestCost = cost, best = o;
    }
    if (!best) return false;
    reveal(*best);
    setFocus(best);
    if (AudioSource* a = tick.get()) a->play();
    return true;
}

PadNavigator::Dir PadNavigator::heldDirection() const {
    const Input& in = input();
    for (int d = 0; d < 4; ++d)
        if (in.padButton(kDPad[d]) && takes(kDPad[d])) return Dir(d);
    float x = in.padAxis(PadAxis::LeftX), y = in.padAxis(PadAxis::LeftY);
    if (std::max(std::fabs(x), std::fabs(y)) < kStickPush) return None;
    if (std::fabs(x) > std::fabs(y)) return x > 0 ? Right : Left;
    return y > 0 ? Up : Down;
}

void PadNavigator::press() {
    SceneObject* f = focus_.get();
    if (!f || !centreOf(*f, pressAt_)) return;
    pressing_ = true;
    settling_ = false;
    ui::pointerDown(kPadPointer, pressAt_);
}

void PadNavigator::release() {
    if (!pressing_) return;
    pressing_ = false;
    ui::pointerUp(kPadPointer, pressAt_);
}

void PadNavigator::lateUpdate() {
    const Input& in = input();
    const bool wasShown = shown_;
    Dir d = heldDirection();

    // A tap, or the screen's own first choice, moves the focus too; a pad
    // shortcut's press does not (the focus stays where the player put it).
    if (SceneObject* s = ui::selected(); s != lastSelected_.get()) {
        lastSelected_ = s ? s->ref() : ObjectRef{};
        bool byShortcut = false;
        if (s)
            for (PadShortcut* shortcut : s->getAll<PadShortcut>()) byShortcut |= shortcut->wentDown();
        if (s && !byShortcut && !pressing_ && reachable(*s)) setFocus(s);
    }
    if (pressing_ && !in.padButton(PadButton::A)) release();
    // Whether the focus is in reach now; a move lands on a button in reach
    // (or a list's, scrolled in).
    bool focusReachable = pressing_;
    if (!pressing_) {
        if (SceneObject* f = focus_.get(); f && reachable(*f)) {
            if (settling_ && in.padInUse()) settle();
            centreOf(*focus_.get(), lastCentre_);
            focusReachable = true;
        } else {
            refocus();
            focusReachable = focus_.get() != nullptr;  // refocus picks reachable buttons only
        }
    }

    // Held directions repeat as console menus do; the first push of a hidden
    // focus only shows where it is.
    if (d != held_) {
        held_ = d;
        heldFor_ = 0;
        nextRepeat_ = repeatDelay;
        if (d != None && wasShown && !pressing_) focusReachable |= move(d);
    } else if (d != None) {
        heldFor_ += engine().unscaledDeltaTime();
        if (heldFor_ >= nextRepeat_) {
            nextRepeat_ += repeatEvery;
            if (!pressing_) focusReachable |= move(d);
        }
    }
    if (in.padButtonDown(PadButton::A) && !pressing_) press();
    place(focusReachable);
}

void PadNavigator::place(bool focusReachable) {
    SceneObject* f = focus_.get();
    const bool show = input().padInUse() && f && (pressing_ || focusReachable);
    shown_ = show;
    SceneObject* h = highlight.get();
    if (!h) return;
    bool appearing = show && !h->activeSelf();
    if (h->activeSelf() != show) h->setActive(show);
    if (!show) return;
    auto* rt = h->get<ui::RectTransform>();
    ui::ElementRect fr, pr;
    if (!rt || !h->parent() || !ui::computeRect(*f, fr) || !ui::computeRect(*h->parent(), pr)) return;
    Vec2 lo, hi;
    fr.screenBounds(lo, hi);
    ui::Affine2 toLocal = pr.toScreen.inverse();
    Vec2 a = toLocal.apply(lo), b = toLocal.apply(hi);
    // A slow breath, so the eye finds the frame on a busy screen.
    float grow = margin + 3 * float(std::sin(engine().realTime() * 5));
    const Vec2 pos = (a + b) * 0.5f - (pr.min + pr.max) * 0.5f;
    const Vec2 size = Vec2{std::fabs(b.x - a.x), std::fabs(b.y - a.y)} + Vec2{2 * grow, 2 * grow};
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    // The frame glides to the next button (most of the way in a tenth of a
    // second, real time), so the eye follows where the focus went.
    float t = appearing ? 1 : 1 - std::exp(-kGlide * engine().unscaledDeltaTime());
    rt->anchoredPosition = rt->anchoredPosition + (pos - rt->anchoredPosition) * t;
    rt->sizeDelta = rt->sizeDelta + (size - rt->sizeDelta) * t;
}

void PadNavigator::onDisable() {
    if (current_.get() == this) current_ = {};
    shown_ = false;
    release();
    held_ = None;
    if (SceneObject* h = highlight.get()) h->setActive(false);
}

}  // namespace mecha
