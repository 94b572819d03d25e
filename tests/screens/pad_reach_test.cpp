// Every button a finger can tap on any screen of the build list, a game pad
// can press too: through its own shortcut, or by walking the screen's focus
// there with the stick. Each button is made tappable in turn (its panel shown,
// whatever lies over it hidden), and every button tappable in that state is
// checked, so the dialogs and the publisher's panels are covered as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/Harness.h"
#include "platform/input/Input.h"
#include "platform/input/PadNavigator.h"
#include "platform/input/VirtualControls.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/Widgets.h"

using namespace mecha;

namespace {

// What a finger reaches: a pressable button whose centre, on screen, hits it.
bool tappable(SceneObject* o) {
    auto* b = o->get<ui::Button>();
    if (!b || !b->enabled() || !b->interactable || !o->activeInHierarchy() || o->destroying()) return false;
    ui::ElementRect r;
    if (!ui::computeRect(*o, r)) return false;
    Vec2 c = r.screenCenter(), s = ui::screenSize();
    if (c.x < 0 || c.y < 0 || c.x > s.x || c.y > s.y) return false;
    for (SceneObject* hit = ui::hitTest(c); hit; hit = hit->parent())
        if (hit == o) return true;
    return false;
}

std::vector<SceneObject*> tappableButtons(Harness& h) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : h.engine().liveObjects())
        if (tappable(o)) out.push_back(o);
    return out;
}

// Shows the button's branch and hides what covers it, as the game would by
// opening its panel and closing the ones above. False when it stays out of
// reach (off screen, scrolled out of its list).
bool bringWithinReach(SceneObject* b) {
    for (SceneObject* o = b; o; o = o->parent())
        if (!o->activeSelf()) o->setActive(true);
    for (int i = 0; i < 8 && !tappable(b); ++i) {
        ui::ElementRect r;
        if (!ui::computeRect(*b, r)) return false;
        SceneObject* cover = ui::hitTest(r.screenCenter());
        if (!cover) return false;
        // The cover's own branch up to where it meets the button's.
        SceneObject* panel = cover;
        auto holdsButton = [&](SceneObject* up) {
            for (SceneObject* o = b; o; o = o->parent())
                if (o == up) return true;
            return false;
        };
        if (holdsButton(cover)) return false;  // a parent's image is on top: not a layout this can fix
        while (panel->parent() && !holdsButton(panel->parent())) panel = panel->parent();
        panel->setActive(false);
    }
    return tappable(b);
}

void stick(Harness& h, float x, float y) {
    input().push(InputEvent::padAxisMove(1, PadAxis::LeftX, x));
    input().push(InputEvent::padAxisMove(1, PadAxis::LeftY, y));
    h.frames(1);
    input().push(InputEvent::padAxisMove(1, PadAxis::LeftX, 0));
    input().push(InputEvent::padAxisMove(1, PadAxis::LeftY, 0));
    h.frames(1);
}

// The buttons the stick walks the focus to, from `from`.
std::set<SceneObject*> walk(Harness& h, PadNavigator& nav, SceneObject* from) {
    std::set<SceneObject*> seen{from};
    std::vector<SceneObject*> todo{from};
    const Vec2 pushes[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    while (!todo.empty()) {
        SceneObject* at = todo.back();
        todo.pop_back();
        for (Vec2 p : pushes) {
            nav.setFocus(at);
            stick(h, p.x, p.y);
            if (SceneObject* f = nav.focus(); f && seen.insert(f).second) todo.push_back(f);
        }
    }
    return seen;
}

bool shortcutPresses(SceneObject* b, PadNavigator* nav) {
    auto* s = b->get<PadShortcut>();
    return s && s->enabled() && !(nav && nav->takes(s->pad()));
}

TEST(PadReach, EveryButtonATapReachesOnEveryScreenAPadReachesToo) {
    std::vector<std::string> scenes;
    {
        Harness probe;
        scenes = probe.engine().buildList();
    }
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        Harness h;
        ASSERT_TRUE(h.load(scene)) << h.engine().fatalError();
        h.seconds(6);  // past the loading covers and the splash
        std::vector<std::string> buttons;
        for (SceneObject* o : h.engine().liveObjects())
            if (o->get<ui::Button>()) buttons.push_back(o->path());
        std::set<std::string> proven, checked, reported;
        for (const std::string& path : buttons) {
            if (proven.count(path)) continue;
            SceneObject* b = h.find(path);
            if (!b) continue;
            PadNavigator* nav = nullptr;
            std::vector<SceneObject*> now;
            std::set<SceneObject*> walked;
            // The screen's own downloads may change it during the walk (a
            // failed feed hides its button): then the walk is made again.
            bool inReach = false;
            for (int attempt = 0; attempt < 3; ++attempt) {
                if (!(inReach = bringWithinReach(b))) break;
                h.frames(1);
                input().push(InputEvent::padDown(1, PadButton::RightStick));  // the player picks up the pad
                input().push(InputEvent::padUp(1, PadButton::RightStick));
                h.frames(1);
                nav = PadNavigator::active();
                now = tappableButtons(h);
                walked.clear();
                if (nav && !now.empty()) {
                    // From where the screen put the focus, as a player starts.
                    SceneObject* start = nav->focus();
                    if (std::find(now.begin(), now.end(), start) == now.end()) start = now.front();
                    walked = walk(h, *nav, start);
                }
                if (tappableButtons(h) == now) break;
            }
            if (!inReach) continue;
            for (SceneObject* o : now) {
                checked.insert(o->path());
                if (shortcutPresses(o, nav) || walked.count(o)) proven.insert(o->path());
                else if (reported.insert(o->path()).second)
                    ADD_FAILURE() << h.engine().sceneName() << ": " << o->path() << " can be tapped (with " << path
                                  << " in reach) but no pad button reaches it";
            }
        }
        // The walk saw the screen's buttons at all: a screen with buttons proves some.
        if (!buttons.empty()) {
            EXPECT_FALSE(checked.empty()) << scene;
        }
    }
}

}  // namespace
