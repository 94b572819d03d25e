#pragma once
// Interface elements as components: a rectangle laid out against its parent's,
// images, text labels and buttons.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Registry.h"

namespace mecha::ui {

// Anchors and pivot are fractions of the parent rectangle; positions and sizes
// are in reference-resolution pixels.
class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    float rotation = 0;  // degrees, counter-clockwise

    static void describe(Fields<RectTransform>& f) {
        f.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("anchoredPosition", &RectTransform::anchoredPosition)
            .field("sizeDelta", &RectTransform::sizeDelta)
            .field("rotation", &RectTransform::rotation);
    }
};

class Image final : public Component {
public:
    Color color{1, 1, 1, 1};
    float fillAmount = 1;
    bool raycastTarget = true;  // receives pointers

    static void describe(Fields<Image>& f) {
        f.field("color", &Image::color).field("fillAmount", &Image::fillAmount).field("raycastTarget", &Image::raycastTarget);
    }
};

class Text final : public Component {
public:
    std::string text;
    int fontSize = 32;
    Color color{1, 1, 1, 1};

    static void describe(Fields<Text>& f) {
        f.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color);
    }
};

class Button final : public Component {
public:
    std::vector<Callback> onClick;
    bool interactable = true;  // the pressable flag

    // Listeners added by code run after the scene's bindings.
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }
    // Runs the bindings and listeners, as a completed tap does.
    void click();

    static void describe(Fields<Button>& f) {
        f.field("onClick", &Button::onClick).field("interactable", &Button::interactable);
    }

private:
    std::vector<std::function<void()>> listeners_;
};

// A tap on the object as the pointer path delivers it: only an active, enabled,
// pressable button reacts. Returns whether a button ran.
bool tap(SceneObject* object);

}  // namespace mecha::ui
