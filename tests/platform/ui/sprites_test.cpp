// The icons drawn in code, read back from the atlas where they matter: a
// shape a player must recognise at a glance at icon size.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/ui/Atlas.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UiScene.h"

namespace mecha {
namespace {

// Alpha of a sprite at (x, y) in [-1, 1], y up, as the icons are drawn.
int alphaAt(const ui::Sprite& s, float x, float y) {
    const Bitmap& px = ui::atlas().pixels();
    int ix = s.rect.x + int((x + 1) * 0.5f * float(s.rect.w));
    int iy = s.rect.y + int((1 - y) * 0.5f * float(s.rect.h));
    return px.at(ix, iy)[3];
}

TEST(Sprites, ThePadlockHasAnOpenShackleOverABodyWithAKeyhole) {
    testing::UiScene scene("[]");
    const ui::Sprite* lock = ui::findSprite("lock");
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(lock->texture, 0);
    struct Point {
        const char* what;
        float x, y;
        bool solid;
    } points[] = {
        {"shackle top", 0, 0.68f, true},     {"left leg", -0.38f, 0.15f, true},
        {"right leg", 0.38f, 0.15f, true},   {"the loop's opening", 0, 0.35f, false},
        {"body left", -0.45f, -0.4f, true},  {"body right", 0.45f, -0.4f, true},
        {"keyhole", 0, -0.34f, false},       {"keyhole slot", 0, -0.58f, false},
        {"below the body", 0, -0.97f, false}, {"beside the shackle", -0.62f, 0.5f, false},
    };
    for (const Point& p : points)
        if (p.solid)
            EXPECT_GT(alphaAt(*lock, p.x, p.y), 200) << p.what;
        else
            EXPECT_LT(alphaAt(*lock, p.x, p.y), 50) << p.what;
}

TEST(Sprites, EverySpeakersPortraitIsAColouredDisc) {
    testing::UiScene scene("[]");
    for (const char* name : {"portrait_doctor", "portrait_informant", "portrait_radio", "portrait_guard", "portrait_boss"}) {
        SCOPED_TRACE(name);
        const ui::Sprite* s = ui::findSprite(name);
        ASSERT_NE(s, nullptr);
        // Round: opaque in the middle, clear in the corners.
        EXPECT_EQ(alphaAt(*s, 0, 0), 255);
        EXPECT_EQ(alphaAt(*s, -0.95f, 0.95f), 0);
        // Drawn in colour, not a white shape for the scene to tint.
        const Bitmap& px = ui::atlas().pixels();
        const uint8_t* c = px.at(s->rect.x + s->rect.w / 2, s->rect.y + s->rect.h / 6);
        EXPECT_FALSE(c[0] == c[1] && c[1] == c[2]) << int(c[0]) << " " << int(c[1]) << " " << int(c[2]);
    }
}

}  // namespace
}  // namespace mecha

// Downloaded pictures keep to their byte budget: the least recently shown go
// first and come back through their refetch when something shows them again;
// what was drawn a moment ago stays, and so does a picture that cannot be fetched.
namespace mecha {
namespace {

std::shared_ptr<const Bitmap> square(int side) {
    auto b = std::make_shared<Bitmap>();
    b->width = b->height = side;
    b->rgba.assign(size_t(side) * size_t(side) * 4, 200);
    return b;
}

TEST(PictureBudget, TheLeastRecentlyShownAreDroppedAndFetchedAgainWhenShown) {
    const size_t one = 64 * 64 * 4;
    // Only this test's pictures in play: the earlier ones dropped.
    ui::setPictureBudget(0);
    ui::takeDroppedPictures();
    const size_t before = ui::pictureBytes();
    ui::setPictureBudget(before + 3 * one);
    int refetches = 0;
    std::vector<int> textures;
    for (int i = 0; i < 3; ++i) {
        const std::string name = ui::addPicture(square(64), [&refetches] {
            ++refetches;
            return square(64);
        });
        textures.push_back(ui::findSprite(name)->texture);
    }
    const int kept = ui::findSprite(ui::addPicture(square(64)))->texture;  // no refetch: never dropped
    EXPECT_EQ(ui::pictureBytes(), before + 3 * one);
    // Picture 0 shown; a fourth droppable one then pushes out the oldest unshown (1).
    EXPECT_TRUE(ui::notePictureShown(textures[0]));
    textures.push_back(ui::findSprite(ui::addPicture(square(64), [] { return square(64); }))->texture);
    EXPECT_NE(ui::pictureTexture(textures[0]), nullptr);
    EXPECT_EQ(ui::pictureTexture(textures[1]), nullptr);
    EXPECT_NE(ui::pictureTexture(textures[2]), nullptr);
    EXPECT_NE(ui::pictureTexture(kept), nullptr);
    EXPECT_LE(ui::pictureBytes(), before + 3 * one);
    const std::vector<int> dropped = ui::takeDroppedPictures();
    EXPECT_NE(std::find(dropped.begin(), dropped.end(), textures[1]), dropped.end());
    // Shown again, it comes back at once here (the refetch answers at once)
    // and the budget holds by dropping another that was not shown lately.
    EXPECT_TRUE(ui::notePictureShown(textures[1]));
    EXPECT_EQ(refetches, 1);
    EXPECT_NE(ui::pictureTexture(textures[1]), nullptr);
    EXPECT_NE(ui::pictureTexture(textures[0]), nullptr) << "shown a moment ago";
    EXPECT_LE(ui::pictureBytes(), before + 3 * one);
    // A refetch that has nothing yet: nothing to draw, asked again next time.
    ui::setPictureBudget(0);
    const int waiting = ui::findSprite(ui::addPicture(square(64), [] { return std::shared_ptr<const Bitmap>(); }))->texture;
    EXPECT_EQ(ui::pictureTexture(waiting), nullptr);
    EXPECT_FALSE(ui::notePictureShown(waiting));
    ui::setPictureBudget(ui::kPictureBudget);
    ui::takeDroppedPictures();
}

}  // namespace
}  // namespace mecha
