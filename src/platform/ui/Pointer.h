#pragma once
// Pointer routing: presses, drags and releases (mouse or fingers) reach the
// topmost element that receives pointers, then the nearest handler above it
// (Button, ScrollRect, on-screen controls). Only active objects and enabled,
// pointer-receiving graphics are hit; a button that is not interactable still
// takes the press (it covers what is under it) but does nothing.
// Positions are screen pixels, y up. Main thread only.
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/ObjectRef.h"

namespace mecha {
class SceneObject;
}

namespace mecha::ui {

class Canvas;

// Canvases that are not inside another, in drawing order (sortingOrder, then
// scene order).
std::vector<Canvas*> rootCanvases();

// The topmost pointer-receiving element at the point, or nullptr.
SceneObject* hitTest(Vec2 screen);

void pointerDown(int pointer, Vec2 screen);
void pointerMove(int pointer, Vec2 screen);
void pointerUp(int pointer, Vec2 screen);
// Mouse wheel over the point; positive notches scroll up.
void pointerWheel(Vec2 screen, float notches);
// Drops every press in flight (scene change, focus loss).
void cancelPointers();
// Pointers currently held on the interface (not on the 3D world).
bool pointerOverInterface(int pointer);

// The element pressed last (a button), as a focus for keys and pads.
SceneObject* selected();
void setSelected(SceneObject* object);

// Clicks that buttons have run since the program started (tap() reads it).
unsigned long clickCount();
void countClick();

// Movement in screen pixels after which a press becomes a drag.
inline constexpr float kDragThreshold = 10;

}  // namespace mecha::ui
