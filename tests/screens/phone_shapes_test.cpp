// Every screen of the build list, each of its panels open in turn, laid out on
// the screen shapes the game meets (16:9 phones, 20:9 and 21:9 phones held
// sideways, a 4:3 tablet), from the layout alone: nothing drawn is cut by the
// screen's edge, nothing a finger presses lies under a notch, no text is under
// 2.5 mm tall on a 6-inch screen of that shape, and no button stands over the
// robot a screen shows off (the menu's, the shop's).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "platform/input/PadNavigator.h"
#include "platform/input/VirtualControls.h"
#include "platform/ui/Font.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"
#include "support/ScreenBoxes.h"

using namespace mecha;

namespace {

struct ScreenShape {
    int w, h;
};
constexpr ScreenShape kShapes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {2560, 1080}, {2048, 1536}};
constexpr float kDiagonalMm = 6 * 25.4f;  // the screen is a 6-inch phone's, whatever its shape
constexpr float kSmallestTextMm = 2.5f;

using Box = test::ScreenBox;

Box boundsOf(const ui::ElementRect& r) {
    Box b;
    r.screenBounds(b.lo, b.hi);
    return b;
}

bool rectOf(const SceneObject& o, ui::ElementRect& r) { return ui::computeRect(o, r); }

// Where the glyphs of a label land on the screen. The lines are laid out once,
// in canvas units (at the label's own font size, as on a 1280 x 720 screen),
// and carried to each shape by the label's rectangle: a line breaks at the same
// place at any scale, within a pixel's rounding, and the interface atlas is
// spared a set of glyphs for every shape.
// By its lines (a line's full height, the pen's advance) or, with `ink`, by
// what the glyphs actually cover: two labels run into each other where ink
// meets ink, not where one line's room for descenders meets the next.
Box glyphBounds(const ui::Text& t, const ui::ElementRect& rect, int& pixelSize, bool ink = false) {
    Box b;
    float scale = std::sqrt(rect.toScreen.a * rect.toScreen.a + rect.toScreen.b * rect.toScreen.b);
    pixelSize = std::clamp(int(std::lround(float(t.fontSize) * scale)), 4, 256);
    const int units = std::clamp(t.fontSize, 4, 256);
    const float k = float(units) / float(std::max(t.fontSize, 1));
    Vec2 size = rect.size();
    ui::HAlign h;
    ui::VAlign v;
    ui::parseAlignment(t.alignment, h, v);
    ui::TextBlock block = ui::layoutText(ui::Font::shared(), t.text, units, t.wrap ? size.x * k : 0, size.x * k,
                                         size.y * k, h, v, t.lineSpacing);
    const ui::LineMetrics m = ui::Font::shared().metrics(units);
    for (const ui::PlacedGlyph& g : block.glyphs) {
        if (g.codepoint == ' ' || g.codepoint == '\n') continue;
        if (ink && g.glyph->rect.w > 0) {
            const float x0 = g.x + float(g.glyph->left), y1 = g.y + float(g.glyph->top);
            b.add(rect.toScreen.apply({rect.min.x + x0 / k, rect.max.y + (y1 - float(g.glyph->rect.h)) / k}));
            b.add(rect.toScreen.apply({rect.min.x + (x0 + float(g.glyph->rect.w)) / k, rect.max.y + y1 / k}));
            continue;
        }
        b.add(rect.toScreen.apply({rect.min.x + g.x / k, rect.max.y + (g.y - m.descender) / k}));
        b.add(rect.toScreen.apply({rect.min.x + (g.x + g.glyph->advance) / k, rect.max.y + (g.y + m.ascender) / k}));
    }
    return b;
}

bool pressable(const SceneObject& o) {
    for (auto& c : o.components())
        if (c->enabled() && dynamic_cast<ui::PointerHandler*>(c.get())) {
            if (auto* b = dynamic_cast<ui::Button*>(c.get()); b && !b->interactable) continue;
            return true;
        }
    return false;
}

bool under(const SceneObject* o, const SceneObject* up) {
    for (; o; o = o->parent())
        if (o == up) return true;
    return false;
}

// The pad's focus frame follows the focus; it is not part of a layout.
bool isShapeFocusFrame(const SceneObject* o) {
    for (; o; o = o->parent())
        if (o->get<PadNavigator>()) return true;
    return false;
}

// The strip at each short end of a phone held sideways that a camera cut-out
// may take (the game draws under it): 5 mm, about what Android reports for a
// hole-punch camera. Phones of 16:9 and the 4:3 tablet have a bezel there.
float notchInset(const ScreenShape& s) {
    if (float(s.w) / float(s.h) <= 16.0f / 9.0f + 0.01f) return 0;
    return 5.0f * std::hypot(float(s.w), float(s.h)) / kDiagonalMm;
}

// The screen box of a 3D subject as the main camera sees it at this shape's
// aspect, the stage under it turned through a whole turn when it turns (the
// shop's), so no angle of it is missed.
Box subjectBounds(SceneObject* subject, SceneObject* turning, const ScreenShape& s) {
    Box b;
    test::CameraView view(s.w, s.h);
    if (!view.valid || !subject || !subject->activeInHierarchy()) return b;
    const Quat start = turning ? turning->localRotation() : Quat{};
    for (int turn = 0; turn < (turning ? 12 : 1); ++turn) {
        if (turning) turning->setLocalRotation(Quat::euler(0, 30.0f * float(turn), 0) * start);
        b.add(view.meshes(*subject));
    }
    if (turning) turning->setLocalRotation(start);
    return b;
}

// A full-screen cover that takes the finger: while one is up, the 3D subject is not what the screen shows.
bool coversScreen(const SceneObject& o, const ScreenShape& s) {
    auto* img = o.get<ui::Image>();
    if (!img || !img->enabled() || img->color.a < 0.5f) return false;
    ui::ElementRect r;
    if (!rectOf(o, r)) return false;
    Box b = boundsOf(r);
    return b.lo.x <= 1 && b.lo.y <= 1 && b.hi.x >= float(s.w) - 1 && b.hi.y >= float(s.h) - 1;
}

struct Subject {
    std::string path;     // what the screen shows off
    std::string turning;  // the stage it turns on, or empty
};

// What is drawn, in the order it is drawn (a later one over an earlier one),
// each on the screen and inside the masks above it: a label by its glyphs, an
// image by its rectangle.
struct Painted {
    const SceneObject* o;
    Box box;
    const ui::Text* text;  // the label, or nullptr for an image
    float alpha;           // an image's opacity
    bool plate;            // an image that carries labels of its own (a title's panel, a button), upright
};

Box maskedBox(const SceneObject& o, Box b) {
    for (const SceneObject* up = o.parent(); up; up = up->parent())
        if (up->get<ui::Mask>()) {
            ui::ElementRect mr;
            if (rectOf(*up, mr)) b = b.clippedTo(boundsOf(mr));
        }
    return b;
}

void paintOrder(const SceneObject& o, std::vector<Painted>& out) {
    ui::ElementRect r;
    if (!isShapeFocusFrame(&o) && rectOf(o, r)) {
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* img = dynamic_cast<ui::Image*>(c.get()); img && img->color.a > 0.001f) {
                bool plate = false;
                for (ui::Text* t : o.getAllInChildren<ui::Text>(false))
                    if (&t->object() != &o && t->enabled() && !t->text.empty()) plate = true;
                // A turned element's box is not where it is drawn (the wheel's sectors): not a plate.
                out.push_back({&o, maskedBox(o, boundsOf(r)), nullptr, img->color.a, plate && r.toScreen.axisAligned()});
            } else if (auto* t = dynamic_cast<ui::Text*>(c.get()); t && !t->text.empty() && t->color.a > 0.001f) {
                int px = 0;
                out.push_back({&o, maskedBox(o, glyphBounds(*t, r, px, /*ink=*/true)), t, 1, false});
            }
        }
    }
    for (const SceneObject* k : o.children())
        if (k->activeInHierarchy() && !k->destroying()) paintOrder(*k, out);
}

bool contains(const Box& outer, const Box& inner) {
    return outer.lo.x <= inner.lo.x + 1 && outer.lo.y <= inner.lo.y + 1 && outer.hi.x >= inner.hi.x - 1 &&
           outer.hi.y >= inner.hi.y - 1;
}

// Two boxes that share more than a sliver (a pixel's rounding, an outline's edge).
bool runInto(const Box& a, const Box& b) {
    Box both = a.clippedTo(b);
    return !both.empty() && both.hi.x - both.lo.x > 2 && both.hi.y - both.lo.y > 2;
}

std::string quoted(const Painted& p) { return p.o->path() + " \"" + p.text->text.substr(0, 24) + "\""; }

// Labels that run into each other, into a button not their own, or under an
// image drawn over part of them; and panels carrying labels that run under a
// button. A label wholly under an opaque image, or under a cover drawn over the
// whole screen, is not seen and so not read.
std::vector<std::string> overlapsOn(const std::vector<std::pair<const SceneObject*, Box>>& reachable,
                                    const ScreenShape& s) {
    std::vector<Painted> painted;
    for (ui::Canvas* c : ui::rootCanvases()) paintOrder(c->object(), painted);
    auto wholeScreen = [&](const Box& b) { return b.lo.x <= 1 && b.lo.y <= 1 && b.hi.x >= s.w - 1 && b.hi.y >= s.h - 1; };
    auto related = [](const SceneObject* a, const SceneObject* b) { return under(a, b) || under(b, a); };
    std::vector<std::string> out;
    auto hidden = [&](size_t i) {
        const Painted& p = painted[i];
        for (size_t j = i + 1; j < painted.size(); ++j) {
            const Painted& q = painted[j];
            if (q.text || related(q.o, p.o)) continue;
            // A shade over the whole screen sets what is under it back, out of the reading.
            if ((q.alpha >= 0.9f && contains(q.box, p.box)) || (q.alpha >= 0.3f && wholeScreen(q.box))) return true;
        }
        return false;
    };
    std::vector<size_t> seen;  // the labels a player sees, in drawing order
    for (size_t i = 0; i < painted.size(); ++i)
        if (painted[i].text && !painted[i].box.empty() && !hidden(i)) seen.push_back(i);
    for (size_t a = 0; a < seen.size(); ++a) {
        const Painted& p = painted[seen[a]];
        for (size_t b = a + 1; b < seen.size(); ++b) {
            const Painted& q = painted[seen[b]];
            if (!related(p.o, q.o) && runInto(p.box, q.box)) out.push_back(quoted(p) + " and " + quoted(q) + " run into each other");
        }
        for (size_t j = seen[a] + 1; j < painted.size(); ++j) {
            const Painted& q = painted[j];
            if (q.plate && q.alpha >= 0.5f && !wholeScreen(q.box) && !related(p.o, q.o) && runInto(p.box, q.box) &&
                !contains(q.box, p.box))
                out.push_back(q.o->path() + " is drawn over part of " + quoted(p));
        }
        for (auto& [button, box] : reachable)
            if (!related(p.o, button) && runInto(p.box, box))
                out.push_back(quoted(p) + " runs into " + button->path());
    }
    // A button with something drawn over part of it (a band along the edge over its foot).
    for (auto& [button, box] : reachable) {
        size_t at = painted.size();
        for (size_t i = 0; i < painted.size() && at == painted.size(); ++i)
            if (painted[i].o == button) at = i;
        for (size_t j = at + 1; j < painted.size(); ++j) {
            const Painted& q = painted[j];
            if (!q.text && q.alpha >= 0.5f && !related(q.o, button) && runInto(q.box, box) && !contains(q.box, box))
                out.push_back(q.o->path() + " is drawn over part of " + button->path());
        }
    }
    auto isPlate = [&](size_t i) {
        const Painted& p = painted[i];
        return p.plate && p.alpha >= 0.3f && !wholeScreen(p.box) && !(p.box.lo.x <= 1 && p.box.hi.x >= s.w - 1) && !hidden(i);
    };
    for (size_t i = 0; i < painted.size(); ++i) {
        const Painted& p = painted[i];
        if (!isPlate(i)) continue;
        // Two panels of labels side by side (a title and a balance) do not overlap; one laid on another stands wholly on it.
        for (size_t j = i + 1; j < painted.size(); ++j)
            if (isPlate(j) && !related(p.o, painted[j].o) && runInto(p.box, painted[j].box) &&
                !contains(p.box, painted[j].box) && !contains(painted[j].box, p.box))
                out.push_back(p.o->path() + " and " + painted[j].o->path() + " overlap");
        // A button laid on a panel stands wholly on it; one that straddles its edge does not belong there.
        for (auto& [button, box] : reachable)
            if (!related(p.o, button) && runInto(p.box, box) && !contains(p.box, box) && !contains(box, p.box))
                out.push_back(p.o->path() + " runs under " + button->path());
    }
    return out;
}

// What is wrong with the screen as it stands, laid out on one shape.
std::vector<std::string> problemsOn(Harness& h, const ScreenShape& s, const Subject* subject) {
    ui::setScreenSize(s.w, s.h);
    // Rows that fit themselves to the screen do so after a frame's updates; no frame is run here.
    for (ui::WrapRow* row : h.engine().allOfType<ui::WrapRow>()) row->arrange();
    std::vector<std::string> out;
    // What is drawn: every shown image and label under a canvas (their own
    // layout, not a built frame, which would raster each label's glyphs again at
    // every shape's size).
    std::vector<const SceneObject*> drawn;
    for (SceneObject* o : h.engine().liveObjects()) {
        if (!o->activeInHierarchy() || o->destroying() || !ui::canvasOf(*o)) continue;
        auto* img = o->get<ui::Image>();
        auto* txt = o->get<ui::Text>();
        if ((img && img->enabled() && img->color.a > 0.001f) || (txt && txt->enabled() && !txt->text.empty() && txt->color.a > 0.001f))
            drawn.push_back(o);
    }
    Box screen;
    screen.add({0, 0});
    screen.add({float(s.w), float(s.h)});
    const float pxPerMm = std::hypot(float(s.w), float(s.h)) / kDiagonalMm;
    const float inset = notchInset(s);
    bool covered = false;
    std::set<const SceneObject*> seen;
    for (const SceneObject* o : drawn) {
        if (!seen.insert(o).second || isShapeFocusFrame(o)) continue;
        if (coversScreen(*o, s)) covered = true;
        ui::ElementRect r;
        if (!rectOf(*o, r)) continue;
        Box b = boundsOf(r);
        // A masked list shows only what lies inside its mask.
        for (const SceneObject* up = o->parent(); up; up = up->parent())
            if (up->get<ui::Mask>()) {
                ui::ElementRect mr;
                if (rectOf(*up, mr)) b = b.clippedTo(boundsOf(mr));
            }
        if (b.empty()) continue;
        const bool wholeScreen = b.lo.x <= 1 && b.lo.y <= 1 && b.hi.x >= s.w - 1 && b.hi.y >= s.h - 1;
        const bool fullWidth = b.lo.x <= 1 && b.hi.x >= s.w - 1;
        const bool fullHeight = b.lo.y <= 1 && b.hi.y >= s.h - 1;
        if (auto* t = o->get<ui::Text>(); t && t->enabled() && !t->text.empty()) {
            int px = 0;
            Box g = glyphBounds(*t, r, px);
            if (float(px) / pxPerMm < kSmallestTextMm - 1e-3f)
                out.push_back(o->path() + " \"" + t->text.substr(0, 24) + "\": text " + std::to_string(px) + " px, " +
                              std::to_string(float(px) / pxPerMm).substr(0, 4) + " mm tall");
            if (!g.empty() && (g.lo.x < -2 || g.lo.y < -2 || g.hi.x > s.w + 2 || g.hi.y > s.h + 2))
                out.push_back(o->path() + ": text cut by the screen's edge");
        } else if (!wholeScreen) {
            // A band across the whole screen (a header's shade, a backdrop) reaches the edges by design.
            bool cutX = !fullWidth && (b.lo.x < -0.5f || b.hi.x > s.w + 0.5f);
            bool cutY = !fullHeight && (b.lo.y < -0.5f || b.hi.y > s.h + 0.5f);
            if (cutX || cutY) out.push_back(o->path() + ": cut by the screen's edge");
        }
    }
    // What a finger can reach: pressable, shown, and the first thing a tap on it
    // meets; no two of them share a spot, where a finger could not tell them apart.
    std::vector<std::pair<const SceneObject*, Box>> reachable;
    for (SceneObject* o : h.engine().liveObjects()) {
        if (!o->activeInHierarchy() || o->destroying() || !pressable(*o)) continue;
        ui::ElementRect r;
        if (!rectOf(*o, r)) continue;
        Box b = boundsOf(r).clippedTo(screen);
        if (b.empty()) continue;
        SceneObject* hit = ui::hitTest(r.screenCenter());
        if (!hit || !(under(hit, o) || under(o, hit))) continue;
        if (b.lo.x <= 1 && b.hi.x >= s.w - 1) continue;  // a tap anywhere along it does the same
        for (auto& [other, ob] : reachable)
            if (!under(o, other) && !under(other, o) && b.overlaps(ob))
                out.push_back(o->path() + " and " + other->path() + " share a spot");
        reachable.push_back({o, b});
        if (inset > 0 && (b.lo.x < inset || b.hi.x > s.w - inset))
            out.push_back(o->path() + ": under the notch (" + std::to_string(int(std::min(b.lo.x, s.w - b.hi.x))) +
                          " px from the edge, the notch takes " + std::to_string(int(inset)) + ")");
        if (subject && !covered && o->get<ui::Button>()) {
            Box sb = subjectBounds(h.find(subject->path), subject->turning.empty() ? nullptr : h.find(subject->turning), s);
            if (!sb.empty() && b.overlaps(sb))
                out.push_back(o->path() + ": over " + subject->path + " (its top at " + std::to_string(int(b.hi.y)) +
                              " px, the subject from " + std::to_string(int(sb.lo.y)) + " to " + std::to_string(int(sb.hi.y)) + ")");
        }
    }
    for (std::string& p : overlapsOn(reachable, s)) out.push_back(std::move(p));
    return out;
}

// The screen's panels: full-screen covers that take the finger and hold buttons of their own.
std::vector<std::string> openPanelsOf(Harness& h) {
    std::vector<std::string> out;
    for (SceneObject* o : h.engine().liveObjects()) {
        auto* img = o->get<ui::Image>();
        if (!img || !img->enabled() || !img->raycastTarget || img->color.a < 0.3f || !o->get<ui::RectTransform>())
            continue;
        auto* rt = o->get<ui::RectTransform>();
        if (rt->anchorMin.x > 0 || rt->anchorMin.y > 0 || rt->anchorMax.x < 1 || rt->anchorMax.y < 1) continue;
        bool buttons = false;
        for (ui::Button* b : o->getAllInChildren<ui::Button>(true))
            if (&b->object() != o) buttons = true;
        if (buttons) out.push_back(o->path());
    }
    return out;
}

std::vector<SceneObject*> showWithParents(SceneObject* o) {
    std::vector<SceneObject*> shown;
    for (SceneObject* up = o; up; up = up->parent())
        if (!up->activeSelf()) {
            up->setActive(true);
            shown.push_back(up);
        }
    return shown;
}

struct SceneCase {
    std::string scene;
    // The screen looked at as it goes: each moment's name and the game seconds run before it.
    std::vector<std::pair<std::string, double>> moments;
    Subject subject;
    // Further states of the screen after its panels, each brought about by the function.
    std::vector<std::pair<std::string, std::function<void(Harness&)>>> states;
};

}  // namespace

TEST(PhoneShapes, EveryScreenAndPanelFitsEveryShape) {
    std::vector<std::string> scenes;
    {
        Harness probe;
        scenes = probe.engine().buildList();
    }
    // The lists of the studio's games come up once their pictures are in (no server here: shown by hand).
    auto showing = [](std::vector<std::string> parts) {
        return [parts](Harness& h) {
            for (const std::string& p : parts) showWithParents(h.find(p));
        };
    };
    const std::vector<SceneCase> special = {
        {"MainMenu", {{"its loading cover", 0.5}, {"as it opens", 3.5}}, {"/Hero", ""},
         {{"the studio's games in", showing({"/Canvas/CPShort", "/Canvas/Featured"})}}},
        {"InappScene", {{"as it opens", 1.0}}, {"/Stage/Turntable/Robots", "/Stage/Turntable"},
         {{"a locked robot",
           [](Harness& h) {
               h.tap(paths::InappScene::kNext);
               h.frames(2);
           }},
          {"the studio's games in", showing({"/Canvas/PromoShelf", "/Canvas/PromoIcon"})}}},
        {"Home", {{"as it opens", 1.0}}, {},
         {{"its sign-in closed", [](Harness& h) {
               h.tap("/AdMore/签到/Box/Close");
               h.frames(2);
           }}}},
        {"LevelManager", {{"as it opens", 1.0}}, {}, {{"the studio's games in", showing({"/Canvas/PromoStrip"})}}},
        {"MainScene", {{"the briefing", 1.0}}, {},
         {{"in play", [](Harness& h) {
               h.tap(paths::MainScene::kInstructionContinue);
               h.seconds(1.0);
           }}}},
    };
    int checked = 0, withProblems = 0;
    std::vector<std::string> report;
    for (const std::string& scene : scenes) {
        SceneCase c{scene, {{"as it opens", 1.0}}, {}, {}};
        for (const SceneCase& s : special)
            if (s.scene == scene) c = s;
        Harness h;
        ASSERT_TRUE(h.load(scene)) << h.engine().fatalError();
        const Subject* subject = c.subject.path.empty() ? nullptr : &c.subject;
        auto check = [&](const std::string& state) {
            for (const ScreenShape& s : kShapes) {
                ++checked;
                std::vector<std::string> found = problemsOn(h, s, subject);
                if (found.empty()) continue;
                ++withProblems;
                for (const std::string& p : found)
                    report.push_back(scene + " [" + state + "] " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                                     ": " + p);
            }
            ui::setScreenSize(1280, 720);
        };
        for (auto& [name, seconds] : c.moments) {
            h.seconds(seconds);
            check(name);
        }
        for (const std::string& path : openPanelsOf(h)) {
            std::vector<SceneObject*> shown = showWithParents(h.find(path));
            check(path + " open");
            for (SceneObject* o : shown) o->setActive(false);
        }
        for (auto& [name, bring] : c.states) {
            bring(h);
            check(name);
        }
    }
    for (const std::string& line : report) std::cout << line << "\n";
    std::cout << "layout_problems = " << withProblems << " of " << checked << " screen-shapes checked\n";
    EXPECT_EQ(withProblems, 0);
    EXPECT_GE(checked, 5 * 30) << "every screen and its panels on every shape";
}
