#pragma once
// The sprite table: named sprites in the interface atlas. The interface's own
// are drawn in code at start with the painter (Painter.h: rounded panels,
// circles, icons, white so an Image's colour tints them; the coin and the
// one-image round buttons "button_*" in their own colours, drawn untinted); a
// game adds its own art with addSprite; pictures under assets/sprites/NAME.png
// or .jpg are decoded on first use.
// Scenes name them as assets of kind "sprite". Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
// Pictures painted on a few threads at once (the start waits for dozens of
// them) and added with addSprite in the order they were given: the atlas
// packs them in that order, so each lands where it always did. A painter may
// read what its caller keeps until addAll() returns, and nothing shared.
class SpriteBatch {
public:
    void add(std::string name, std::function<Bitmap()> paint, float border = 0) {
        jobs_.push_back({std::move(name), std::move(paint), border});
    }
    void addAll();

private:
    struct Job {
        std::string name;
        std::function<Bitmap()> paint;
        float border;
    };
    std::vector<Job> jobs_;
};
// Fetches a dropped picture again (see below). Called once per frame while
// something shows the picture and it is away; gives the pixels once they are
// back, null until then.
using Refetch = std::function<std::shared_ptr<const Bitmap>()>;

// A picture made at run time (a download) as a sprite with a texture of its
// own, under a new name ("picture/N") that stays valid for the run. Empty, with
// a log line, when the picture is empty. The pixels are shared, not copied.
//
// Pictures given a refetch share a byte budget (kPictureBudget, 4 bytes a
// pixel): past it the least recently shown are dropped, pixels and texture,
// and fetched again through their refetch when something shows them. One shown
// within the last two seconds is kept even over the budget, so what is on
// screen never flickers away; a picture without a refetch is never dropped.
std::string addPicture(std::shared_ptr<const Bitmap> picture, Refetch refetch = {});
inline constexpr size_t kPictureBudget = size_t(32) << 20;
// Another budget (tests); kPictureBudget by default.
void setPictureBudget(size_t bytes);
// Bytes of the pictures held now.
size_t pictureBytes();
// The interface is about to draw picture `texture`: it counts as shown now. False
// when its pixels are away (nothing to draw this frame); that starts or polls
// its refetch.
bool notePictureShown(int texture);
// Textures whose pixels were dropped since the last call, for the renderer to free.
std::vector<int> takeDroppedPictures();
// The pixels of a sprite's own texture (Sprite::texture > 0); nullptr otherwise
// (and while a picture is dropped).
const Bitmap* pictureTexture(int texture);
// nullptr when there is no such sprite (or its file cannot be decoded, logged once).
const Sprite* findSprite(const std::string& name);
bool spriteExists(const std::string& name);

}  // namespace mecha::ui
