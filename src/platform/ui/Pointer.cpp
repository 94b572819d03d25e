/*
 * Turns raw pointer events into calls on the interface element under them. pointerDown() hit-tests
 * the canvases from the top one down, then climbs the parents to choose one handler for the press
 * and one for dragging, and stores both in g_presses under the pointer's id. pointerMove() and
 * pointerUp() work from that stored press, so a finger stays with its element after leaving it.
 * Once a drag by a different handler begins, the press is cancelled and its release does nothing.
 */
#include "platform/ui/Pointer.h"

#include <algorithm>
#include <map>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

namespace mecha::ui {
namespace {

// One held pointer. The handlers are raw pointers, so alive() must pass for the matching object
// reference before either is called.
struct Press {
    const Engine* engine = nullptr;
    ObjectRef handlerObject;  // guards handler
    PointerHandler* handler = nullptr;
    ObjectRef dragObject;
    PointerHandler* drag = nullptr;
    Vec2 start, last;
    bool dragging = false;
    bool cancelled = false;
};

std::map<int, Press> g_presses;
const Engine* g_selectedEngine = nullptr;
ObjectRef g_selected;
unsigned long g_clicks = 0;

bool receivesPointer(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* g = componentAs<Graphic>(c.get()); g && g->enabled() && g->raycastTarget) return true;
    return false;
}

// Searches children last to first, since later ones are drawn on top, and tries the object itself
// only after them. A child can be hit outside its parent's rectangle unless a Mask on the parent
// cuts it off; the object itself needs the point inside its own.
SceneObject* hitIn(SceneObject* o, const ElementRect& rect, Vec2 p) {
    const auto& kids = o->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        SceneObject* k = *it;
        if (!k->activeInHierarchy() || k->destroying()) continue;
        auto* rt = k->get<RectTransform>();
        ElementRect kr = rt ? childRect(rect, *k, *rt) : rect;
        if (k->get<Mask>() && !kr.contains(p)) continue;
        if (SceneObject* h = hitIn(k, kr, p)) return h;
    }
    return receivesPointer(*o) && rect.contains(p) ? o : nullptr;
}

PointerHandler* handlerOf(SceneObject* o, bool forDrag) {
    for (auto& c : o->components()) {
        if (!c->enabled()) continue;
        if (auto* h = componentAs<PointerHandler>(c.get()); h && (!forDrag || h->wantsDrag())) return h;
    }
    return nullptr;
}

bool alive(const Press& p, ObjectRef ref) {
    // The engine is compared first: a press begun under another engine is dropped without looking
    // at its reference.
    return p.engine == &engine() && ref && ref.get()->activeInHierarchy();
}

}  // namespace

namespace {
// Where an object stands in the scene's drawing order: its root's place in the
// object list, then its place among its siblings at each level down. Two
// such keys compare as the objects come in a depth-first walk from the roots.
std::vector<uint64_t> sceneOrderKey(const SceneObject& o) {
    std::vector<uint64_t> key;
    const SceneObject* at = &o;
    for (; at->parent(); at = at->parent()) {
        const auto& sib = at->parent()->children();
        key.push_back(uint64_t(std::find(sib.begin(), sib.end(), at) - sib.begin()));
    }
    // The root's serial is pushed last and comes first after the reversal. The second child of the
    // first child of root 7 gets {7, 0, 1}, which sorts after its parent's {7, 0}.
    key.push_back(at->serial());
    std::reverse(key.begin(), key.end());
    return key;
}
}  // namespace

std::vector<Canvas*> rootCanvases() {
    std::vector<Canvas*> out;
    if (!Engine::exists()) return out;
    // From the engine's list of canvases, not a walk of the scene: this runs
    // every frame (drawing, pads, hit tests) and a scene holds a few canvases
    // among many thousands of objects.
    struct Entry {
        Canvas* canvas;
        std::vector<uint64_t> key;
    };
    std::vector<Entry> found;
    for (Canvas* c : engine().allOfType<Canvas>()) {
        if (!c->isActiveAndEnabled()) continue;
        SceneObject* up = c->object().parent();
        // The search starts at the parent because canvasOf() would otherwise find this canvas
        // itself.
        if (up && canvasOf(*up)) continue;  // inside another canvas: drawn as its part
        found.push_back({c, sceneOrderKey(c->object())});
    }
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.key < b.key;
    });
    out.reserve(found.size());
    for (auto& e : found) out.push_back(e.canvas);
    return out;
}

SceneObject* hitTest(Vec2 screen) {
    auto canvases = rootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        SceneObject& o = (*it)->object();
        if (SceneObject* h = hitIn(&o, canvasRect(**it, screenSize()), screen)) return h;
    }
    return nullptr;
}

void pointerDown(int pointer, Vec2 screen) {
    // A second press with an id still held first ends the old one, so its handler gets its
    // release.
    if (g_presses.count(pointer)) pointerUp(pointer, screen);
    Press p;
    p.engine = &engine();
    p.start = p.last = screen;
    for (SceneObject* o = hitTest(screen); o; o = o->parent()) {
        if (!p.handler)
            if (auto* h = handlerOf(o, false); h && h->pointerDown(pointer, screen)) {
                p.handler = h;
                p.handlerObject = o->ref();
                if (o->get<Button>()) setSelected(o);
            }
        if (!p.drag)
            if (auto* d = handlerOf(o, true)) {
                p.drag = d;
                p.dragObject = o->ref();
            }
        if (p.handler && p.drag) break;
    }
    // Presses on nothing still count: they belong to the 3D view (camera drags).
    g_presses[pointer] = p;
}

void pointerMove(int pointer, Vec2 screen) {
    auto it = g_presses.find(pointer);
    if (it == g_presses.end()) return;
    Press& p = it->second;
    Vec2 delta = screen - p.last;
    p.last = screen;
    // This also returns when no drag handler was found, as dragObject is then empty.
    if (!alive(p, p.dragObject)) return;
    if (p.drag == p.handler) {  // joysticks keep their own press
        if (!p.cancelled) p.drag->pointerDrag(pointer, screen, delta);
        return;
    }
    if (!p.dragging) {
        Vec2 moved = screen - p.start;
        if (std::sqrt(moved.x * moved.x + moved.y * moved.y) < kDragThreshold) return;
        p.dragging = true;
        // The press handler is told to let go before the drag handler gets its own press, so a
        // button inside a scrolling list does not click when the list is dragged.
        if (p.handler && !p.cancelled && alive(p, p.handlerObject)) p.handler->pointerCancel(pointer);
        p.cancelled = true;
        // The first drag covers the whole way from the start, so the distance spent reaching the
        // threshold is not lost: pressed at x 100 and past the threshold at x 120, it sends a
        // press at 100 and a move of 20.
        delta = screen - p.start;
        p.drag->pointerDown(pointer, p.start);
    }
    p.drag->pointerDrag(pointer, screen, delta);
}

void pointerUp(int pointer, Vec2 screen) {
    auto it = g_presses.find(pointer);
    if (it == g_presses.end()) return;
    // Copied and erased before the handler runs, so a handler that calls back into this code finds
    // the press already gone.
    Press p = it->second;
    g_presses.erase(it);
    if (p.cancelled || !p.handler || !alive(p, p.handlerObject)) return;
    bool over = false;
    SceneObject* target = p.handlerObject.get();
    // The release counts as over the target when it lands on it or on something below it in the
    // hierarchy, such as a button's label.
    for (SceneObject* o = hitTest(screen); o && !over; o = o->parent()) over = o == target;
    p.handler->pointerUp(pointer, screen, over);
}

void pointerWheel(Vec2 screen, float notches) {
    for (SceneObject* o = hitTest(screen); o; o = o->parent())
        if (auto* s = o->get<ScrollRect>(); s && s->isActiveAndEnabled()) {
            s->wheel(notches);
            return;
        }
}

void cancelPointers() {
    // Dragging presses are skipped, since their press handler was already told when the drag
    // began.
    for (auto& [id, p] : g_presses)
        if (p.handler && !p.cancelled && Engine::exists() && alive(p, p.handlerObject)) p.handler->pointerCancel(id);
    g_presses.clear();
}

bool pointerOverInterface(int pointer) {
    auto it = g_presses.find(pointer);
    return it != g_presses.end() && (it->second.handler || it->second.drag);
}

SceneObject* selected() {
    // A selection made under another engine reads as none.
    if (!Engine::exists() || g_selectedEngine != &engine()) return nullptr;
    return g_selected.get();
}

void setSelected(SceneObject* object) {
    g_selectedEngine = Engine::exists() ? &engine() : nullptr;
    g_selected = object ? object->ref() : ObjectRef{};
}

unsigned long clickCount() { return g_clicks; }
void countClick() { ++g_clicks; }

bool tap(SceneObject* object) {
    if (!object || !object->activeInHierarchy() || object->destroying()) return false;
    ElementRect r;
    if (!computeRect(*object, r)) {
        logError("tap: " + object->path() + " is not under a canvas");
        return false;
    }
    Vec2 c = r.screenCenter(), s = screenSize();
    if (c.x < 0 || c.y < 0 || c.x > s.x || c.y > s.y) return false;  // off screen: no finger reaches it
    // A pointer id of its own, so a tap never disturbs a held finger.
    constexpr int kTapPointer = 1000;
    // Success is judged by the click counter: if the press and release lead to no countClick(),
    // the tap returns false.
    unsigned long before = g_clicks;
    pointerDown(kTapPointer, c);
    pointerUp(kTapPointer, c);
    return g_clicks != before;
}

}  // namespace mecha::ui
