// The icons drawn in code, read back from the atlas where they matter: a
// shape a player must recognise at a glance at icon size.
#include <gtest/gtest.h>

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
