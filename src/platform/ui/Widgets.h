#pragma once
// Interface elements as components: canvases, rectangles laid out against their
// parent's, images, text labels, buttons and scroll views. Layout and pointer
// routing live in Layout.h and Pointer.h; drawing in UiMesh.h. Main thread only.
//
// Units: positions and sizes are canvas units (reference-resolution pixels);
// anchors and pivots are fractions of the parent rectangle, (0,0) bottom-left.
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Registry.h"

namespace mecha::ui {

struct SpriteKind { static constexpr const char* kind = "sprite"; };
using SpriteRef = AssetRef<SpriteKind>;

// Top of an interface tree. Its rectangle is the whole window, measured in
// canvas units: the window is scaled so that referenceResolution fits, blending
// between matching width (0) and height (1) as Unity-style scalers do.
class Canvas final : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;  // higher draws later, on top, and is hit first

    static void describe(Fields<Canvas>& f) {
        f.field("referenceResolution", &Canvas::referenceResolution)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .field("sortingOrder", &Canvas::sortingOrder);
    }
};

class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};  // pivot relative to the anchors' reference point
    Vec2 sizeDelta{100, 100};  // size beyond the anchors' span
    float rotation = 0;        // degrees, counter-clockwise, about the pivot

    static void describe(Fields<RectTransform>& f) {
        f.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .field("sizeDelta", &RectTransform::sizeDelta)
            .field("rotation", &RectTransform::rotation);
    }
};

// Something drawn that may receive pointers (Image, Text).
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // receives pointers (and so blocks what is under it)
};

class Image final : public Graphic {
public:
    enum class Fill { None, Horizontal, Vertical, Radial };
    SpriteRef sprite;          // empty: a solid rectangle
    // simple | sliced (nine-slice by the sprite's border) | filled. Not "type": scene files use that key for the component.
    static constexpr const char* kImageTypes[] = {"simple", "sliced", "filled"};
    std::string imageType = "simple";
    static constexpr const char* kFillMethods[] = {"horizontal", "vertical", "radial"};  // used when filled
    std::string fillMethod = "horizontal";
    float fillAmount = 1;      // [0, 1]
    bool fillClockwise = true;  // radial: from the top, clockwise
    bool preserveAspect = false;

    Fill fill() const;

    static void describe(Fields<Image>& f) {
        f.field<Color>("color", &Image::color)
            .field<bool>("raycastTarget", &Image::raycastTarget)
            .field("sprite", &Image::sprite)
            .oneOf("imageType", &Image::imageType, kImageTypes)
            .oneOf("fillMethod", &Image::fillMethod, kFillMethods)
            .field("fillAmount", &Image::fillAmount)
            .field("fillClockwise", &Image::fillClockwise)
            .field("preserveAspect", &Image::preserveAspect);
    }
};

// A graphic that lays out its own solid quads each frame, drawn in the same
// pass and vertex list as the rest of the interface: many small shapes from
// one component (a bar over every enemy) cost a few vertices each, not a
// scene object each, and no draw call of their own.
class QuadGraphic : public Graphic {
public:
    struct Quad {
        Vec2 lo, hi;  // the element's own canvas units, as its rectangle
        Color color;
    };
    // The element's rectangle spans lo..hi; append this frame's quads to out.
    virtual void quads(Vec2 lo, Vec2 hi, std::vector<Quad>& out) = 0;
};

class Text final : public Graphic {
public:
    std::string text;  // UTF-8
    int fontSize = 32;  // canvas units
    static constexpr const char* kAlignments[] = {"upperLeft",  "upperCenter",  "upperRight",
                                                  "middleLeft", "middleCenter", "middleRight",
                                                  "lowerLeft",  "lowerCenter",  "lowerRight"};
    std::string alignment = "middleCenter";
    bool wrap = true;  // break lines at the rectangle's width
    float lineSpacing = 1;

    static void describe(Fields<Text>& f) {
        f.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field<Color>("color", &Text::color)
            .oneOf("alignment", &Text::alignment, kAlignments)
            .field("wrap", &Text::wrap)
            .field("lineSpacing", &Text::lineSpacing)
            .field<bool>("raycastTarget", &Text::raycastTarget);
    }
};

// Receives pointer presses routed to it (or to an element under it that does
// not handle them). Implemented by buttons, scroll views and on-screen controls.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // pos: screen pixels, y up. Return false to let the press go to an ancestor.
    virtual bool pointerDown(int /*pointer*/, Vec2 /*pos*/) { return false; }
    virtual void pointerDrag(int /*pointer*/, Vec2 /*pos*/, Vec2 /*delta*/) {}
    // over: the release happened over this handler's element.
    virtual void pointerUp(int /*pointer*/, Vec2 /*pos*/, bool /*over*/) {}
    // A drag took the pointer away (a scroll view started scrolling).
    virtual void pointerCancel(int /*pointer*/) {}
    // Wants the pointer's drags: a scroll view (which takes a press over from a
    // button once the finger moves) or a joystick (which keeps its own press).
    virtual bool wantsDrag() const { return false; }
};

class Button final : public Component, public PointerHandler {
public:
    std::vector<Callback> onClick;
    bool interactable = true;  // the pressable flag
    // Looks: the target image's colour is multiplied by one of these.
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.55f, 0.55f, 0.55f, 0.6f};
    // Every press sounds, whatever route it took (a finger, the pad, a
    // shortcut): one place for all buttons instead of a sound source each.
    // null in a scene for a button whose own action makes its sound.
    AssetRef<AudioKind> sound{"click"};
    float soundVolume = 0.6f;

    // Listeners added by code run after the scene's bindings.
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }
    // Runs the bindings and listeners, as a completed tap does.
    void click();
    bool pressed() const { return pressCount_ > 0; }
    // The tint the target image is drawn with right now.
    Color tint() const;

    bool pointerDown(int pointer, Vec2 pos) override;
    void pointerUp(int pointer, Vec2 pos, bool over) override;
    void pointerCancel(int pointer) override;
    void onDisable() override { pressCount_ = 0; }

    static void describe(Fields<Button>& f) {
        f.field("onClick", &Button::onClick)
            .field("interactable", &Button::interactable)
            .field("normalColor", &Button::normalColor)
            .field("pressedColor", &Button::pressedColor)
            .field("disabledColor", &Button::disabledColor)
            .field("sound", &Button::sound)
            .field("soundVolume", &Button::soundVolume);
    }

private:
    std::vector<std::function<void()>> listeners_;
    int pressCount_ = 0;
};

// A viewport showing part of a larger content rectangle, moved by dragging and
// by the mouse wheel. normalizedPosition: (0,0) shows the content's bottom-left,
// (1,1) its top-right; a fresh scroll view shows the top-left (0,1).
class ScrollRect final : public Component, public PointerHandler {
public:
    ObjectRef content;
    ObjectRef viewport;  // empty: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    float wheelStep = 60;  // canvas units per wheel notch
    Vec2 normalizedPosition{0, 1};

    // Moves the content so that the view shows `pos` (each axis clamped to [0, 1]).
    void setNormalizedPosition(Vec2 pos);
    // Scrolls by a delta in screen pixels (drag) and clamps to the content.
    void scrollBy(Vec2 screenDelta);
    void wheel(float notches);

    void start() override { setNormalizedPosition(normalizedPosition); }
    bool pointerDown(int pointer, Vec2 pos) override;
    void pointerDrag(int pointer, Vec2 pos, Vec2 delta) override;
    bool wantsDrag() const override { return true; }

    static void describe(Fields<ScrollRect>& f) {
        f.field("content", &ScrollRect::content)
            .field("viewport", &ScrollRect::viewport)
            .field("horizontal", &ScrollRect::horizontal)
            .field("vertical", &ScrollRect::vertical)
            .field("wheelStep", &ScrollRect::wheelStep)
            .field("normalizedPosition", &ScrollRect::normalizedPosition);
    }

private:
    void refreshNormalized();
};

// Clips its descendants to its rectangle when drawn (scroll viewports).
class Mask final : public Component {
public:
    static void describe(Fields<Mask>&) {}
};

// A tap as a finger makes it: a press and a release at the centre of the
// object's rectangle, routed like any pointer, so a covered, inactive, disabled
// or non-pressable button does not react. Returns whether a button ran.
bool tap(SceneObject* object);

}  // namespace mecha::ui
