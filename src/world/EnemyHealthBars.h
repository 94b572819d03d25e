#pragma once
// A health bar over every enemy in a fight, drawn as part of the interface
// (put it on a full-screen element under the HUD). A bar shows once a blow
// takes its enemy below full health and stays while the fight goes on; after
// kShowFor seconds without a blow it fades out over kFade (the enemy's health
// then starts coming back), and it goes at once with a death or at full
// health. A blow is any fall of the health, however it came (a strike, a
// thrown car, a power's hit box taking its 50 straight off the health).
// Every bar is a few solid quads in the interface's own vertex list:
// a hundred enemies in a fight cost a few hundred quads and no draw call of
// their own. The bar keeps one size on screen wherever its enemy stands, so
// a far one reads as well as a near one; enemies beyond `range`, behind the
// camera or off the screen get none.
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Widgets.h"

namespace mecha {

class EnemyHealthBars final : public ui::QuadGraphic {
public:
    std::string enemyTag = "Enemy";
    Vec2 size{90, 14};      // canvas units: the bar, border included
    float border = 2;       // canvas units of dark frame round the fill
    float overHead = 0.45f; // metres above the top of the enemy's body
    float range = 70;       // metres from the camera
    Color fillColor{0.95f, 0.22f, 0.16f, 1};
    Color lostColor{0.22f, 0.07f, 0.06f, 1};  // the part of the bar already lost
    Color frameColor{0.04f, 0.04f, 0.06f, 0.85f};

    static constexpr float kShowFor = 4;   // seconds since the last blow
    static constexpr float kFade = 0.5f;   // the last part of them, fading out

    // How much a bar shows (0 hidden .. 1 solid) for an enemy with this
    // health, so long after its last blow.
    static float opacity(float health, float maxHealth, float secondsSinceDamage, bool dead);

    struct Bar {
        const SceneObject* enemy;
        float above;  // metres over the enemy's position the bar floats
        float fill;   // health left, 0..1
        float alpha;  // opacity()
    };
    // The bars shown this frame (gathered after the frame's updates).
    const std::vector<Bar>& bars() const { return bars_; }

    EnemyHealthBars() { raycastTarget = false; }
    void lateUpdate() override;
    void quads(Vec2 lo, Vec2 hi, std::vector<Quad>& out) override;

    static void describe(Fields<EnemyHealthBars>& f) {
        f.field("enemyTag", &EnemyHealthBars::enemyTag)
            .field("size", &EnemyHealthBars::size)
            .field("border", &EnemyHealthBars::border)
            .field("overHead", &EnemyHealthBars::overHead)
            .field("range", &EnemyHealthBars::range)
            .field("fillColor", &EnemyHealthBars::fillColor)
            .field("lostColor", &EnemyHealthBars::lostColor)
            .field("frameColor", &EnemyHealthBars::frameColor);
    }

private:
    struct Seen {
        float health;     // at the last look
        float sinceDrop;  // game seconds since the health last fell
    };
    std::vector<Bar> bars_;
    // Each enemy looked at in the last frame (and in this one), in address
    // order: thousands of enemies every frame cost no allocation.
    std::vector<std::pair<const SceneObject*, Seen>> seen_, seenNext_;
};

}  // namespace mecha
