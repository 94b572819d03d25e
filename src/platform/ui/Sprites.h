#pragma once
// The sprite table: named sprites in the interface atlas. The interface's own
// are drawn in code at start with the painter (Painter.h: rounded panels,
// circles, icons, white so an Image's colour tints them; the coin and the
// one-image round buttons "button_*" in their own colours, drawn untinted); a
// game adds its own art with addSprite; pictures under assets/sprites/NAME.png
// or .jpg are decoded on first use.
// Scenes name them as assets of kind "sprite". Main thread only.
#include <memory>
#include <string>

#include "platform/image/Bitmap.h"
#include "platform/ui/Atlas.h"

namespace mecha::ui {

struct Sprite {
    AtlasRect rect;
    // 0: the interface atlas. N > 0: downloaded picture N, a texture of its own
    // (see pictureTexture), so a picture arriving mid-play never makes the
    // atlas grow and be uploaded again whole.
    int texture = 0;
    // Nine-slice border in pixels: left, bottom, right, top. Sliced images keep
    // these edges at their pixel size (times the canvas scale) and stretch the middle.
    float borderL = 0, borderB = 0, borderR = 0, borderT = 0;
};

// Registers the "sprite" asset kind and draws the built-in sprites. Called by
// registerPlatformComponents(); safe to call again.
void registerSprites();
// Adds (or replaces) a sprite from a picture. False when the atlas is full.
bool addSprite(const std::string& name, const Bitmap& picture, float border = 0);
// A picture made at run time (a download) as a sprite with a texture of its
// own, under a new name ("picture/N") that stays valid for the run. Empty, with
// a log line, when the picture is empty. The pixels are shared, not copied.
std::string addPicture(std::shared_ptr<const Bitmap> picture);
// The pixels of a sprite's own texture (Sprite::texture > 0); nullptr otherwise.
const Bitmap* pictureTexture(int texture);
// nullptr when there is no such sprite (or its file cannot be decoded, logged once).
const Sprite* findSprite(const std::string& name);
bool spriteExists(const std::string& name);

}  // namespace mecha::ui
