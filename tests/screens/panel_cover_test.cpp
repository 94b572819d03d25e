// A panel that covers the screen (pause, failed, not enough coins, the menu's
// dialogs ...) covers everything: on every screen of the build list, with each
// such panel shown in turn, nothing outside it is drawn after it, and a finger
// on any control outside it lands on the panel.
#include <gtest/gtest.h>

#include <set>

#include "app/Harness.h"
#include "platform/input/PadNavigator.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/Widgets.h"

using namespace mecha;

namespace {

bool inside(const SceneObject* o, const SceneObject* up) {
    for (; o; o = o->parent())
        if (o == up) return true;
    return false;
}

bool coversScreen(const SceneObject& o) {
    ui::ElementRect r;
    if (!ui::computeRect(o, r)) return false;
    Vec2 lo, hi, s = ui::screenSize();
    r.screenBounds(lo, hi);
    return lo.x <= 1 && lo.y <= 1 && hi.x >= s.x - 1 && hi.y >= s.y - 1;
}

// A modal panel: a full-screen image that takes the finger, holding buttons of its own.
bool isPanel(SceneObject& o) {
    auto* img = o.get<ui::Image>();
    if (!img || !img->enabled() || !img->raycastTarget || img->color.a < 0.3f) return false;
    if (!coversScreen(o)) return false;
    for (ui::Button* b : o.getAllInChildren<ui::Button>(true))
        if (&b->object() != &o) return true;
    return false;
}

// The pad's focus frame marks a button of the panel itself: it may sit above it.
bool isFocusFrame(const SceneObject* o) {
    for (; o; o = o->parent())
        if (o->get<PadNavigator>()) return true;
    return false;
}

std::vector<std::string> panelsOf(Harness& h) {
    std::vector<std::string> out;
    for (SceneObject* o : h.engine().liveObjects()) {
        std::vector<SceneObject*> shown;
        for (SceneObject* up = o; up; up = up->parent())
            if (!up->activeSelf()) {
                up->setActive(true);
                shown.push_back(up);
            }
        if (isPanel(*o)) out.push_back(o->path());
        for (SceneObject* s : shown) s->setActive(false);
    }
    return out;
}

TEST(PanelCover, NothingOutsideAShownPanelDrawsOrTakesATapAboveIt) {
    std::vector<std::string> scenes;
    {
        Harness probe;
        scenes = probe.engine().buildList();
    }
    ASSERT_FALSE(scenes.empty());
    int panelsSeen = 0;
    std::set<std::string> scenesWithPanels;
    for (const std::string& scene : scenes) {
        Harness h;
        ASSERT_TRUE(h.load(scene)) << h.engine().fatalError();
        h.seconds(6);  // past the loading covers and the splash
        for (const std::string& path : panelsOf(h)) {
            SceneObject* panel = h.find(path);
            ASSERT_NE(panel, nullptr) << path;
            std::vector<SceneObject*> shown;
            for (SceneObject* up = panel; up; up = up->parent())
                if (!up->activeSelf()) {
                    up->setActive(true);
                    shown.push_back(up);
                }
            ++panelsSeen;
            scenesWithPanels.insert(scene);

            ui::UiFrame frame;
            frame.recordObjects = true;
            ui::buildUi(frame, ui::screenSize());
            size_t at = frame.drawnObjects.size();
            for (size_t i = 0; i < frame.drawnObjects.size(); ++i)
                if (frame.drawnObjects[i] == panel) at = i;
            ASSERT_LT(at, frame.drawnObjects.size()) << scene << ": " << path << " is not drawn when shown";
            // Another cover drawn later (a dialog opened over this one) covers
            // this panel with all it holds.
            std::set<const SceneObject*> laterCovers;
            for (size_t i = at + 1; i < frame.drawnObjects.size(); ++i)
                if (coversScreen(*frame.drawnObjects[i]) && !inside(panel, frame.drawnObjects[i]))
                    laterCovers.insert(frame.drawnObjects[i]);
            auto inLaterCover = [&](const SceneObject* o) {
                for (; o; o = o->parent())
                    if (laterCovers.count(o)) return true;
                return false;
            };
            std::set<const SceneObject*> reported;
            for (size_t i = at + 1; i < frame.drawnObjects.size(); ++i) {
                const SceneObject* o = frame.drawnObjects[i];
                if (inside(o, panel) || isFocusFrame(o) || inLaterCover(o)) continue;
                if (reported.insert(o).second)
                    ADD_FAILURE() << scene << ": " << o->path() << " is drawn over " << path;
            }

            // Every control outside the panel: its centre, on screen, hits the panel.
            Vec2 s = ui::screenSize();
            for (SceneObject* o : h.engine().liveObjects()) {
                if (inside(o, panel) || inLaterCover(o) || !o->activeInHierarchy() || o->destroying()) continue;
                if (!o->get<ui::Button>() && !o->get<ui::Image>()) continue;
                if (inside(panel, o)) continue;  // the panel's own canvas and parents
                ui::ElementRect r;
                if (!ui::computeRect(*o, r)) continue;
                Vec2 c = r.screenCenter();
                if (c.x < 0 || c.y < 0 || c.x > s.x || c.y > s.y) continue;
                SceneObject* hit = ui::hitTest(c);
                if (!hit || inside(hit, panel) || isFocusFrame(hit) || inLaterCover(hit)) continue;
                ADD_FAILURE() << scene << ": a tap on " << o->path() << " reaches " << hit->path() << " over "
                              << path;
            }
            for (SceneObject* o : shown) o->setActive(false);
        }
    }
    EXPECT_GE(panelsSeen, 8) << "the level's, the shop's and the menu's panels are all found";
    for (const char* s : {"MainMenu", "InappScene", "MainScene"})
        EXPECT_TRUE(scenesWithPanels.count(s)) << s << " has panels to check";
}

}  // namespace
