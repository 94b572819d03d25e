#include "world/StoryPortraits.h"

#include <cmath>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Sprites.h"

namespace mecha {
namespace {
using namespace ui::painter;

// A speaker's portrait for the story panel: a disc in `disc`, then each layer
// painted over the last inside it, each a shape in its own colour, and a thin
// rim; the picture keeps its colours, so the scene draws it untinted.
struct Layer {
    Sdf shape;
    Color color;
};
Bitmap portrait(int size, Color disc, const std::vector<Layer>& layers) {
    return paint(size, [&](float fx, float fy, float px) {
        Rgba c{disc.r, disc.g, disc.b, cover(circle(fx, fy, 0.98f) / px) * disc.a};
        for (const Layer& l : layers) {
            float k = cover(l.shape(fx, fy) / px);
            c.r += (l.color.r - c.r) * k;
            c.g += (l.color.g - c.g) * k;
            c.b += (l.color.b - c.b) * k;
        }
        // A thin light rim keeps the disc's edge clear of the dark panel behind.
        float rim = 0.8f * cover((std::fabs(circle(fx, fy, 0.93f)) - 0.035f) / px);
        c.r += (1 - c.r) * rim;
        c.g += (1 - c.g) * rim;
        c.b += (1 - c.b) * rim;
        return c;
    });
}


float gearShape(float x, float y, float r) {
    float a = std::atan2(y, x), d = std::sqrt(x * x + y * y);
    float teeth = r * (0.8f + 0.2f * std::clamp(std::cos(a * 8) * 3, -1.0f, 1.0f));
    return std::max(d - teeth, r * 0.35f - d);
}


// The story's speakers, one portrait each. The people are drawn as the city's
// people are built (round heads, block bodies); the gang as its robots are
// (gunmetal, a magenta glow), so a portrait says at once whose side speaks.
void drawPortraits() {
    ui::SpriteBatch batch;
    auto add = [&](const char* name, std::function<Bitmap()> paint) { batch.add(name, std::move(paint)); };
    const Color skin{0.96f, 0.8f, 0.66f, 1}, ink{0.12f, 0.11f, 0.14f, 1};
    const Color gunmetal{0.34f, 0.35f, 0.4f, 1}, black{0.12f, 0.12f, 0.15f, 1};
    const Color magenta{0.9f, 0.16f, 0.68f, 1}, glowEye{1.0f, 0.45f, 0.92f, 1};
    auto face = [](float x, float y) { return circle(x, y - 0.1f, 0.33f); };
    auto neck = [](float x, float y) { return box(x, y + 0.32f, 0.1f, 0.12f); };
    // 李博士: the scientist, black bob, round glasses, white lab coat.
    add("portrait_doctor", [&] { return portrait(192, {0.16f, 0.55f, 0.6f, 1}, {
        {[](float x, float y) { return std::min(circle(x, y - 0.1f, 0.42f), box(x, y + 0.08f, 0.42f, 0.24f)); }, ink},
        {[](float x, float y) { return box(x, y + 0.98f, 0.64f - 0.18f, 0.44f) - 0.18f; }, {0.95f, 0.96f, 0.98f, 1}},
        {[](float x, float y) { return triangle(x, y, -0.2f, -0.46f, 0.2f, -0.46f, 0, -0.86f); }, {0.3f, 0.5f, 0.85f, 1}},
        {neck, skin},
        {face, skin},
        {[](float x, float y) { return std::max(circle(x, y - 0.12f, 0.36f), -(y - 0.2f)); }, ink},
        {[](float x, float y) {
             float lenses = std::min(std::fabs(circle(x + 0.14f, y - 0.06f, 0.1f)), std::fabs(circle(x - 0.14f, y - 0.06f, 0.1f)));
             return std::min(lenses - 0.025f, segment(x, y, -0.04f, 0.07f, 0.04f, 0.07f, 0.02f));
         }, {0.18f, 0.2f, 0.3f, 1}},
        {[](float x, float y) { return segment(x, y, -0.07f, -0.14f, 0.07f, -0.14f, 0.022f); }, {0.78f, 0.36f, 0.38f, 1}},
    }); });
    // 线人: the informant, hat pulled down, dark glasses, coat collar up.
    add("portrait_informant", [&] { return portrait(192, {0.62f, 0.42f, 0.2f, 1}, {
        {[](float x, float y) { return box(x, y + 0.98f, 0.66f - 0.16f, 0.44f) - 0.16f; }, {0.62f, 0.5f, 0.32f, 1}},
        {[](float x, float y) {
             return std::min(triangle(x, y, -0.36f, -0.3f, -0.04f, -0.62f, -0.3f, -0.82f),
                             triangle(x, y, 0.36f, -0.3f, 0.04f, -0.62f, 0.3f, -0.82f));
         }, {0.48f, 0.37f, 0.22f, 1}},
        {neck, skin},
        {face, skin},
        {[](float x, float y) { return std::min(box(x, y - 0.22f, 0.54f, 0.05f), box(x, y - 0.42f, 0.32f - 0.05f, 0.17f) - 0.05f); },
         {0.2f, 0.2f, 0.24f, 1}},
        {[](float x, float y) { return box(x, y - 0.3f, 0.3f, 0.035f); }, {0.55f, 0.2f, 0.16f, 1}},
        {[](float x, float y) {
             return std::min(std::min(box(x + 0.14f, y - 0.04f, 0.11f, 0.06f) - 0.02f, box(x - 0.14f, y - 0.04f, 0.11f, 0.06f) - 0.02f),
                             box(x, y - 0.06f, 0.06f, 0.015f));
         }, ink},
        {[](float x, float y) { return segment(x, y, -0.06f, -0.2f, 0.06f, -0.18f, 0.02f); }, {0.6f, 0.35f, 0.3f, 1}},
    }); });
    // 无线电: the command centre's voice, a handset sending.
    add("portrait_radio", [&] { return portrait(192, {0.16f, 0.38f, 0.8f, 1}, {
        {[](float x, float y) {
             float waves = 1e3f;
             for (float r : {0.5f, 0.72f}) waves = std::min(waves, std::fabs(circle(x, y - 0.1f, r)) - 0.045f);
             return std::max(waves, 0.45f - std::fabs(x) + std::fabs(y - 0.1f) * 0.5f);
         }, {1, 1, 1, 1}},
        {[](float x, float y) { return box(x - 0.12f, y - 0.56f, 0.045f, 0.22f); }, black},
        {[](float x, float y) { return box(x, y + 0.12f, 0.24f - 0.06f, 0.5f) - 0.06f; }, {0.2f, 0.22f, 0.28f, 1}},
        {[](float x, float y) { return box(x, y - 0.16f, 0.14f, 0.1f); }, {0.45f, 0.95f, 0.6f, 1}},
        {[](float x, float y) {
             float slots = 1e3f;
             for (int i = 0; i < 3; ++i) slots = std::min(slots, box(x, y + 0.12f + 0.14f * float(i), 0.13f, 0.025f));
             return slots;
         }, {0.55f, 0.58f, 0.66f, 1}},
    }); });
    // 看守: one of the gang's guards, gunmetal helmet, single horn, magenta eye.
    add("portrait_guard", [&] { return portrait(192, {0.13f, 0.14f, 0.19f, 1}, {
        {[](float x, float y) { return box(x, y + 0.96f, 0.62f - 0.12f, 0.44f) - 0.12f; }, gunmetal},
        {[](float x, float y) { return std::min(circle(x + 0.6f, y + 0.5f, 0.24f), circle(x - 0.6f, y + 0.5f, 0.24f)); }, magenta},
        {[](float x, float y) { return box(x, y + 0.5f, 0.2f, 0.12f) - 0.04f; }, {0.72f, 0.1f, 0.52f, 1}},
        {[](float x, float y) { return triangle(x, y, -0.1f, 0.36f, 0.1f, 0.36f, 0, 0.66f); }, magenta},
        {[](float x, float y) { return box(x, y - 0.04f, 0.34f - 0.06f, 0.36f) - 0.06f; }, gunmetal},
        {[](float x, float y) { return box(x, y - 0.06f, 0.24f, 0.055f); }, glowEye},
        {[](float x, float y) { return box(x, y + 0.22f, 0.18f, 0.03f); }, black},
    }); });
    // 首领: the gang's boss, black horned helmet, a wide glowing visor, the black gear on his chest.
    add("portrait_boss", [&] { return portrait(192, {0.34f, 0.1f, 0.4f, 1}, {
        {[](float x, float y) { return box(x, y + 0.96f, 0.7f - 0.14f, 0.46f) - 0.14f; }, black},
        {[](float x, float y) { return std::min(box(x + 0.6f, y + 0.46f, 0.22f, 0.14f), box(x - 0.6f, y + 0.46f, 0.22f, 0.14f)) - 0.06f; },
         gunmetal},
        {[](float x, float y) { return gearShape(x, y + 0.7f, 0.24f); }, {1.0f, 0.78f, 0.2f, 1}},
        {[](float x, float y) {
             return std::min(triangle(x, y, -0.36f, 0.06f, -0.12f, 0.3f, -0.6f, 0.68f),
                             triangle(x, y, 0.36f, 0.06f, 0.12f, 0.3f, 0.6f, 0.68f));
         }, magenta},
        {[](float x, float y) { return box(x, y - 0.02f, 0.36f - 0.08f, 0.38f) - 0.08f; }, {0.18f, 0.18f, 0.22f, 1}},
        {[](float x, float y) {
             return triangle(x, y, -0.3f, 0.1f, 0.3f, 0.1f, 0, -0.04f);
         }, glowEye},
        {[](float x, float y) {
             float teeth = 1e3f;
             for (int i = -2; i <= 2; ++i) teeth = std::min(teeth, box(x - 0.1f * float(i), y + 0.22f, 0.03f, 0.07f));
             return teeth;
         }, {0.6f, 0.62f, 0.68f, 1}},
    }); });
    batch.addAll();
}

}  // namespace

void drawStoryPortraits() {
    static bool done = false;  // the sprite table keeps them for the process
    if (done) return;
    done = true;
    drawPortraits();
}

}  // namespace mecha
