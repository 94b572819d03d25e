// The sprite table, in three parts:
//   built-ins    the interface's icons, panels and one-image buttons, drawn
//                with the painter at start
//   files        sprites/NAME.png or .jpg, decoded on first use
//   the table    addSprite, pictures with textures of their own, lookups
#include "platform/ui/Sprites.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Painter.h"

namespace mecha::ui {
namespace {
using namespace painter;

std::map<std::string, Sprite, std::less<>>& table() {
    static std::map<std::string, Sprite, std::less<>> t;
    return t;
}
std::map<std::string, bool, std::less<>>& failed() {
    static std::map<std::string, bool, std::less<>> f;
    return f;
}

// Colours a drawn square icon: each pixel the base colour times a shade of
// its place (x right, y up, both -1 to 1), kept under white.
template <class Shade>
void tint(Bitmap& b, float r, float g, float bl, Shade shade) {
    const float half = float(b.width) / 2;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const float s = shade((float(x) + 0.5f) / half - 1, 1 - (float(y) + 0.5f) / half);
            uint8_t* p = b.at(x, y);
            p[0] = uint8_t(std::min(255.0f, r * s));
            p[1] = uint8_t(std::min(255.0f, g * s));
            p[2] = uint8_t(std::min(255.0f, bl * s));
        }
}

float fist(float x, float y) {
    // A fist seen from the front: four fingers curled side by side, their
    // knuckles rounded, over the thumb folded across them and the back of the
    // hand below; thin gaps keep them apart at any size.
    float fingers = 1e3f;
    for (int i = 0; i < 4; ++i) fingers = std::min(fingers, box(x + 0.54f - 0.36f * float(i), y - 0.32f, 0.03f, 0.22f) - 0.12f);
    float thumb = box(x + 0.1f, y + 0.14f, 0.48f, 0.04f) - 0.1f;
    float back = box(x + 0.04f, y + 0.54f, 0.4f, 0.2f) - 0.12f;
    float gap = segment(x, y, -0.5f, -0.04f, 0.8f, -0.04f, 0.035f);
    return std::max(std::min(std::min(fingers, back), std::max(thumb, -gap)), -gap);
}

// A jet seen from above, nose up: the take-off button's "fly".
float jet(float x, float y) {
    float body = segment(x, y, 0, -0.62f, 0, 0.8f, 0.13f);
    const float wx[6] = {0, 0.92f, 0.92f, 0, -0.92f, -0.92f}, wy[6] = {0.38f, -0.12f, -0.3f, -0.02f, -0.3f, -0.12f};
    const float tx[3] = {0, 0.42f, -0.42f}, ty[3] = {-0.42f, -0.8f, -0.8f};
    return std::min(body, std::min(polygon(x, y, wx, wy, 6), polygon(x, y, tx, ty, 3)));
}

// A car seen from the side, facing right: body, cabin, two wheels.
float carSide(float x, float y) {
    float body = box(x, y + 0.02f, 0.88f, 0.24f) - 0.06f;
    float cabin = box(x + 0.05f, y - 0.32f, 0.42f, 0.18f) - 0.06f;
    // Wheels stand out from the body with a thin gap around them.
    float wheels = std::min(circle(x + 0.5f, y + 0.3f, 0.2f), circle(x - 0.5f, y + 0.3f, 0.2f));
    return std::min(std::max(std::min(body, cabin), -(wheels - 0.07f)), wheels);
}

// A solid arrow pointing up: a head over a stem.
float upArrow(float x, float y) {
    const float hx[3] = {-0.72f, 0, 0.72f}, hy[3] = {0.02f, 0.8f, 0.02f};
    return std::min(polygon(x, y, hx, hy, 3), box(x, y + 0.38f, 0.24f, 0.42f));
}

// A round on-screen button drawn whole in one picture, for the controls that
// must be a single image (the hero switches their image on and off, and with
// it their presses): a disc in `disc`, the white ring of the other round
// buttons, and a white icon in its middle half. Coloured here, so the scene
// draws it untinted.
Bitmap roundButton(int size, Color disc, const Sdf& icon) {
    return paint(size, [&](float fx, float fy, float px) {
        float d = cover(circle(fx, fy, 0.98f) / px);
        float ring = 0.58f * cover((std::fabs(circle(fx, fy, 0.86f)) - 0.12f) / px);
        float mark = cover(icon(fx * 2, fy * 2) * 0.5f / px);
        // "Over" in straight alpha: the disc, then the ring, then the icon.
        Rgba c{disc.r, disc.g, disc.b, d * disc.a};
        for (float layer : {ring, mark}) {
            layer *= d;
            float out = layer + c.a * (1 - layer);
            if (out > 0) {
                float keep = c.a * (1 - layer) / out;
                c.r = c.r * keep + (1 - keep);
                c.g = c.g * keep + (1 - keep);
                c.b = c.b * keep + (1 - keep);
            }
            c.a = out;
        }
        return c;
    });
}

void drawBuiltIns() {
    SpriteBatch batch;
    auto add = [&](const char* name, std::function<Bitmap()> paint, float border = 0) {
        batch.add(name, std::move(paint), border);
    };
    // 64 px panels with a 20 px corner radius: sliced, they make any size of panel or button.
    add("panel", [&] { return drawSdf(64, [](float x, float y) { return roundBox(x, y, 1, 0.6f); }); }, 24);
    add("panel_outline", [&] { return drawSdf(64, [](float x, float y) { return std::fabs(roundBox(x, y, 0.94f, 0.55f)) - 0.06f; }); }, 24);
    // The game pad's focus: a bold rounded line (tinted by the image) edged in
    // dark on both sides, so it reads on light panels and dark ones alike.
    add("focus_frame", [&] { return paint(64, [](float fx, float fy, float px) {
        float d = std::fabs(roundBox(fx, fy, 0.7f, 0.45f));
        float line = cover((d - 0.07f) / px);
        float edge = 0.7f * cover((d - 0.14f) / px);
        float a = line + edge * (1 - line);
        float white = a > 0 ? line / a : 0;
        return Rgba{white, white, white, a};
    }); }, 24);
    add("pill", [&] { return drawSdf(64, [](float x, float y) { return roundBox(x, y, 1, 0.99f); }); }, 31);
    add("circle", [&] { return drawSdf(128, [](float x, float y) { return circle(x, y, 0.98f); }); });
    add("ring", [&] { return drawSdf(128, [](float x, float y) { return std::fabs(circle(x, y, 0.86f)) - 0.12f; }); });
    add("glow", [&] { return paint(128, [](float x, float y, float) {
        float a = std::clamp(1 - std::sqrt(x * x + y * y), 0.0f, 1.0f);
        return Rgba{1, 1, 1, a * a};
    }); });
    add("star", [&] { return drawSdf(128, [](float x, float y) { return star(x, y + 0.06f, 0.98f, 0.45f); }); });
    add("heart", [&] { return drawSdf(128, [](float x, float y) {
        y = y * 1.15f + 0.1f;
        float ax = std::fabs(x);
        // Two circles over a downward point.
        float lobes = circle(ax - 0.42f, y - 0.3f, 0.45f);
        float point = segment(ax, y, 0.7f, 0.15f, 0, -0.85f, 0) * (y < 0.15f && ax < 0.7f - (0.15f - y) * 0.8f ? -1 : 1);
        return std::min(lobes, point);
    }); });
    add("arrow_right", [&] { return drawSdf(128, [](float x, float y) {
        return std::min(segment(x, y, -0.3f, 0.6f, 0.35f, 0, 0.14f), segment(x, y, -0.3f, -0.6f, 0.35f, 0, 0.14f));
    }); });
    add("arrow_left", [&] { return drawSdf(128, [](float x, float y) {
        return std::min(segment(-x, y, -0.3f, 0.6f, 0.35f, 0, 0.14f), segment(-x, y, -0.3f, -0.6f, 0.35f, 0, 0.14f));
    }); });
    add("pause", [&] { return drawSdf(128, [](float x, float y) { return std::min(box(x - 0.32f, y, 0.16f, 0.7f), box(x + 0.32f, y, 0.16f, 0.7f)); }); });
    add("play", [&] { return drawSdf(128, [](float x, float y) {
        const float vx[3] = {-0.45f, 0.75f, -0.45f}, vy[3] = {0.75f, 0, -0.75f};
        return polygon(x, y, vx, vy, 3);
    }); });
    // A padlock: a tall shackle whose open loop shows through above a wide body
    // with a keyhole. The hole and the keyhole are what keep it from reading as
    // a bag with a handle at icon size.
    add("lock", [&] { return drawSdf(128, [](float x, float y) {
        float body = box(x, y + 0.42f, 0.64f - 0.14f, 0.46f - 0.14f) - 0.14f;
        const float cy = 0.3f, r = 0.38f, half = 0.12f;
        float arc = y > cy ? std::fabs(circle(x, y - cy, r)) - half : 1e3f;
        float legs = std::min(box(x - r, y - (cy - 0.15f), half, 0.15f), box(x + r, y - (cy - 0.15f), half, 0.15f));
        float keyhole = std::min(circle(x, y + 0.34f, 0.12f), box(x, y + 0.52f, 0.05f, 0.16f));
        return std::min(std::max(body, -keyhole), std::min(arc, legs));
    }); });
    add("gear", [&] { return drawSdf(128, [](float x, float y) {
        float a = std::atan2(y, x), r = std::sqrt(x * x + y * y);
        float teeth = 0.72f + 0.16f * std::clamp(std::cos(a * 8) * 3, -1.0f, 1.0f);
        return std::max(r - teeth, 0.28f - r);
    }); });
    add("lightning", [&] { return drawSdf(128, [](float x, float y) {
        return std::min(segment(x, y, 0.25f, 0.85f, -0.25f, 0.0f, 0.1f),
                        std::min(segment(x, y, -0.25f, 0.0f, 0.25f, 0.0f, 0.1f), segment(x, y, 0.25f, 0.0f, -0.25f, -0.85f, 0.1f)));
    }); });
    // The coin keeps its own colours: gold face, darker rim, a bright glint.
    add("coin", [&] { return [] {
        Bitmap b = drawSdf(128, [](float x, float y) { return circle(x, y, 0.98f); });
        tint(b, 250, 190, 40, [](float fx, float fy) {
            float r = std::sqrt(fx * fx + fy * fy);
            float shade = r > 0.78f ? 0.72f : (r > 0.68f ? 1.0f : 0.9f + 0.1f * fy);
            return circle(fx + 0.3f, fy - 0.35f, 0.14f) < 0 ? 1.25f : shade;
        });
        return b;
    }(); });
    // The publisher hub's own token: a cut gem in its own colours (rose crown,
    // deeper pavilion facets, a glint), so its balance never reads as the
    // game's round gold coin.
    add("gem", [&] { return [] {
        const float vx[5] = {-0.5f, 0.5f, 0.95f, 0, -0.95f}, vy[5] = {0.72f, 0.72f, 0.28f, -0.9f, 0.28f};
        Bitmap b = drawSdf(128, [&](float x, float y) { return polygon(x, y, vx, vy, 5); });
        tint(b, 220, 70, 190, [](float fx, float fy) {
            float shade = fy > 0.28f ? 1.15f : (fx < -0.25f ? 0.95f : (fx > 0.25f ? 0.7f : 0.82f));
            if (std::fabs(fy - 0.28f) < 0.035f) shade = 0.6f;  // the girdle
            return circle(fx + 0.3f, fy - 0.5f, 0.1f) < 0 ? 1.6f : shade;
        });
        return b;
    }(); });
    // Icons of the level's interface.
    add("wheel", [&] { return drawSdf(128, [](float x, float y) {
        float rim = std::fabs(circle(x, y, 0.84f)) - 0.12f;
        float hub = circle(x, y, 0.2f);
        float spokes = std::min(segment(x, y, -0.8f, 0.05f, 0.8f, 0.05f, 0.09f), segment(x, y, 0, 0, 0, -0.8f, 0.09f));
        return std::min(rim, std::min(hub, spokes));
    }); });
    add("home", [&] { return drawSdf(128, [](float x, float y) {
        const float vx[3] = {-0.85f, 0, 0.85f}, vy[3] = {0.05f, 0.8f, 0.05f};
        float roof = polygon(x, y, vx, vy, 3);
        float walls = box(x, y + 0.4f, 0.55f, 0.45f);
        float door = box(x, y + 0.6f, 0.16f, 0.26f);
        return std::max(std::min(roof, walls), -door);
    }); });
    add("restart", [&] { return drawSdf(128, [](float x, float y) {
        float a = std::atan2(y, x);
        float arc = std::fabs(circle(x, y, 0.62f)) - 0.13f;
        if (a > 0.9f && a < 1.75f) arc = 1e3f;  // the gap where the arrow head sits
        const float vx[3] = {0.05f, 0.6f, 0.1f}, vy[3] = {0.95f, 0.6f, 0.25f};
        return std::min(arc, polygon(x, y, vx, vy, 3));
    }); });
    // Quit: the power sign, a ring open at the top with a bar through the gap.
    add("power", [&] { return drawSdf(128, [](float x, float y) {
        float ring = std::fabs(circle(x, y + 0.06f, 0.62f)) - 0.12f;
        if (y > 0.1f && std::fabs(x) < 0.34f) ring = 1e3f;  // the gap the bar stands in
        return std::min(ring, segment(x, y, 0, 0.05f, 0, 0.82f, 0.12f));
    }); });
    add("clock", [&] { return drawSdf(128, [](float x, float y) {
        float face = std::fabs(circle(x, y, 0.8f)) - 0.11f;
        float hands = std::min(segment(x, y, 0, 0, 0, 0.5f, 0.08f), segment(x, y, 0, 0, 0.38f, -0.12f, 0.08f));
        return std::min(face, hands);
    }); });
    add("car", [&] { return drawSdf(128, carSide); });
    // The pick-up: a car raised over an arrow pointing up.
    add("car_lift", [&] { return drawSdf(128, [](float x, float y) {
        return std::min(carSide(x / 0.72f, (y - 0.32f) / 0.72f) * 0.72f, upArrow(x / 0.42f, (y + 0.5f) / 0.42f) * 0.42f);
    }); });
    // The throw: a car flying off nose up, speed lines behind it.
    add("car_throw", [&] { return drawSdf(128, [](float x, float y) {
        const float c = 0.94f, s = 0.34f;  // turned 20 degrees
        float cx = x - 0.18f, cy = y - 0.08f;
        float car = carSide((c * cx + s * cy) / 0.72f, (-s * cx + c * cy) / 0.72f) * 0.72f;
        float lines = 1e3f;
        for (int i = 0; i < 3; ++i) {
            float ly = 0.05f - 0.3f * float(i) + 0.12f;
            lines = std::min(lines, segment(x, y, -0.95f + 0.12f * float(i), ly, -0.62f + 0.12f * float(i), ly, 0.06f));
        }
        return std::min(car, lines);
    }); });
    add("robot", [&] { return drawSdf(128, [](float x, float y) {
        float head = box(x, y - 0.6f, 0.22f, 0.2f) - 0.03f;
        float torso = box(x, y - 0.02f, 0.42f, 0.34f) - 0.04f;
        float arms = std::min(box(x - 0.62f, y + 0.05f, 0.12f, 0.34f), box(x + 0.62f, y + 0.05f, 0.12f, 0.34f));
        float legs = std::min(box(x - 0.22f, y + 0.66f, 0.13f, 0.3f), box(x + 0.22f, y + 0.66f, 0.13f, 0.3f));
        return std::min(std::min(head, torso), std::min(arms, legs));
    }); });
    add("fist", [&] { return drawSdf(128, fist); });
    // A key standing on its bit: the bow a ring at the top, the shaft, two teeth.
    add("key", [&] { return drawSdf(128, [](float x, float y) {
        float bow = std::fabs(circle(x, y - 0.48f, 0.3f)) - 0.11f;
        float shaft = box(x, y + 0.28f, 0.1f, 0.52f);
        float teeth = std::min(box(x - 0.2f, y + 0.72f, 0.14f, 0.08f), box(x - 0.17f, y + 0.42f, 0.1f, 0.07f));
        return std::min(bow, std::min(shaft, teeth));
    }); });
    add("check", [&] { return drawSdf(128, [](float x, float y) {
        return std::min(segment(x, y, -0.6f, 0.02f, -0.18f, -0.45f, 0.15f), segment(x, y, -0.18f, -0.45f, 0.62f, 0.5f, 0.15f));
    }); });
    // The one-image buttons of the level's controls, at about their size on a
    // phone so they stay crisp there.
    add("button_attack", [&] { return roundButton(224, {0.9f, 0.28f, 0.22f, 0.94f}, fist); });
    add("button_fly", [&] { return roundButton(224, {0.1f, 0.62f, 0.92f, 0.94f}, jet); });
    add("button_fly_up", [&] { return roundButton(224, {0.18f, 0.7f, 0.4f, 0.94f}, upArrow); });
    add("button_fly_down", [&] { return roundButton(224, {0.93f, 0.55f, 0.12f, 0.94f},
                                       [](float x, float y) { return upArrow(x, -y); }); });
    add("boost", [&] { return drawSdf(128, [](float x, float y) {
        const float ax[3] = {-0.7f, 0.05f, -0.7f}, ay[3] = {0.7f, 0, -0.7f};
        const float bx[3] = {-0.05f, 0.7f, -0.05f}, by[3] = {0.7f, 0, -0.7f};
        return std::min(polygon(x, y, ax, ay, 3), polygon(x, y, bx, by, 3));
    }); });
    add("pedal", [&] { return drawSdf(128, [](float x, float y) {
        float plate = box(x, y, 0.42f, 0.78f) - 0.12f;
        float ribs = 1e3f;
        for (int i = -2; i <= 2; ++i) ribs = std::min(ribs, box(x, y - 0.26f * float(i), 0.3f, 0.045f));
        return std::max(plate, -ribs);
    }); });
    batch.addAll();
}

// A sprite's file is sprites/NAME.png (.jpg, .jpeg) and nowhere else: a name
// that would climb out of the folder names no file. Never throws: a name too
// long for the file system is simply not there.
bool spriteFile(const std::string& name, const char* ext, std::string& path) {
    if (name.empty() || name[0] == '.' || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        return false;
    path = engine().assetDir() + "/sprites/" + name + ext;
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool loadFromFile(const std::string& name) {
    if (failed().count(name) || !Engine::exists()) return false;
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        std::string path;
        if (!spriteFile(name, ext, path)) continue;
        Bitmap b;
        std::string error;
        if (loadImageFile(path, b, error) && addSprite(name, b)) return true;
        logError("sprite " + name + ": " + (error.empty() ? "the interface atlas is full" : error));
        failed()[name] = true;
        return false;
    }
    return false;
}

}  // namespace

void SpriteBatch::addAll() {
    std::vector<Bitmap> painted(jobs_.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < jobs_.size();) painted[i] = jobs_[i].paint();
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < std::min(cores, 4u); ++t) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    for (size_t i = 0; i < jobs_.size(); ++i) addSprite(jobs_[i].name, painted[i], jobs_[i].border);
    jobs_.clear();
}

bool addSprite(const std::string& name, const Bitmap& picture, float border) {
    Sprite s;
    if (!atlas().allocate(picture.width, picture.height, s.rect)) return false;
    atlas().write(s.rect, picture.rgba.data(), picture.width * 4);
    s.borderL = s.borderB = s.borderR = s.borderT = border;
    table()[name] = s;
    return true;
}

namespace {
// The game's real time, not the machine's: which pictures are dropped (and
// downloaded again) must not depend on how fast frames were made.
double pictureClock() { return Engine::exists() ? Engine::current().realTime() : 0.0; }
constexpr double kShownGrace = 2;  // seconds
constexpr double kNeverShown = -1e9;

struct PictureSlot {
    std::shared_ptr<const Bitmap> pixels;  // null while dropped
    Refetch refetch;                       // none: never dropped
    uint64_t lastUse = 0;                  // the use counter when last added or shown
    double shownAt = kNeverShown;          // when the interface last drew it
};
// Downloaded pictures, each the whole of its own texture; index texture - 1.
std::vector<PictureSlot>& pictures() {
    static std::vector<PictureSlot> p;
    return p;
}
size_t g_budget = kPictureBudget;
size_t g_held = 0;  // bytes of the droppable pictures held
uint64_t g_uses = 0;
std::vector<int> g_dropped;

size_t bytesOf(const Bitmap& b) { return size_t(b.width) * size_t(b.height) * 4; }

// Drops the least recently used droppable pictures until the budget holds,
// sparing what was drawn within the grace.
void keepBudget() {
    if (g_held <= g_budget) return;
    const double now = pictureClock();
    std::vector<size_t> order;
    for (size_t i = 0; i < pictures().size(); ++i) {
        const PictureSlot& p = pictures()[i];
        if (p.pixels && p.refetch && now - p.shownAt >= kShownGrace) order.push_back(i);
    }
    std::sort(order.begin(), order.end(), [](size_t a, size_t b) { return pictures()[a].lastUse < pictures()[b].lastUse; });
    for (size_t i : order) {
        if (g_held <= g_budget) break;
        PictureSlot& p = pictures()[i];
        g_held -= bytesOf(*p.pixels);
        p.pixels.reset();
        g_dropped.push_back(int(i + 1));
    }
}
}  // namespace

std::string addPicture(std::shared_ptr<const Bitmap> picture, Refetch refetch) {
    if (!picture || picture->empty()) {
        logError("picture with no pixels: not shown");
        return {};
    }
    Sprite s;
    s.rect = {0, 0, picture->width, picture->height};
    if (refetch) g_held += bytesOf(*picture);
    pictures().push_back({std::move(picture), std::move(refetch), ++g_uses, kNeverShown});
    s.texture = int(pictures().size());
    std::string name = "picture/" + std::to_string(s.texture);
    table()[name] = s;
    keepBudget();
    return name;
}

void setPictureBudget(size_t bytes) {
    g_budget = bytes;
    keepBudget();
}

size_t pictureBytes() { return g_held; }

bool notePictureShown(int texture) {
    if (texture <= 0 || size_t(texture) > pictures().size()) return false;
    PictureSlot& p = pictures()[size_t(texture) - 1];
    p.lastUse = ++g_uses;
    p.shownAt = pictureClock();
    if (p.pixels) return true;
    std::shared_ptr<const Bitmap> back = p.refetch ? p.refetch() : nullptr;
    if (!back || back->empty()) return false;
    // The server may have sent it at another size since: the sprite follows.
    table()["picture/" + std::to_string(texture)].rect = {0, 0, back->width, back->height};
    g_held += bytesOf(*back);
    p.pixels = std::move(back);
    keepBudget();
    return true;
}

std::vector<int> takeDroppedPictures() { return std::exchange(g_dropped, {}); }

const Bitmap* pictureTexture(int texture) {
    if (texture <= 0 || size_t(texture) > pictures().size()) return nullptr;
    return pictures()[size_t(texture) - 1].pixels.get();
}

const Sprite* findSprite(const std::string& name) {
    auto& t = table();
    if (auto it = t.find(name); it != t.end()) return &it->second;
    if (loadFromFile(name)) return &t.find(name)->second;
    return nullptr;
}

bool spriteExists(const std::string& name) {
    if (table().count(name)) return true;
    if (!Engine::exists()) return false;
    std::string path;
    for (const char* ext : {".png", ".jpg", ".jpeg"})
        if (spriteFile(name, ext, path)) return true;
    return false;
}

void registerSprites() {
    static bool done = false;
    assets::registerKind("sprite", spriteExists);
    if (done) return;
    done = true;
    drawBuiltIns();
}

}  // namespace mecha::ui
