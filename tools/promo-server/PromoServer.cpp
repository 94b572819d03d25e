/*
 * Draws the games' pictures from signed-distance shapes and FreeType text, packs them as PNGs, and
 * serves them over HTTP beside JSON feeds that point at them. The constructor renders the pictures
 * up front; start() then registers one catch-all GET handler, binds, and listens on its own thread
 * until stop() ends open responses and joins it. The handler counts the request, peels a leading
 * mode segment off the path, builds a body for what remains, and lets the mode decide how that
 * body is delivered. Handlers run on pool threads, so mutex_ guards the counters and the lazily
 * made large pictures; the pictures from construction are only read by then.
 */
#include "PromoServer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <httplib.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

namespace mecha::promo {
namespace {

// In the order of the emblems they get: a robot head, a car, a jet, again.
const char* const kNames[] = {"机甲格斗场", "机器人飞车", "天空机甲战", "泰坦机器人", "极速赛车英雄", "喷气变形冲刺"};

// ------------------------------------------------------------------ pictures

struct Canvas {
    int w, h;
    // RGBA bytes, rows top to bottom with no padding; filled with 255, so a new canvas is opaque
    // white.
    std::vector<uint8_t> px;
    Canvas(int w_, int h_) : w(w_), h(h_), px(size_t(w_) * h_ * 4, 255) {}
    // Colours and alpha run from 0 to 1. Pixels outside the canvas are dropped, so shapes and
    // glyphs may hang over an edge. The stored alpha byte is left alone, which keeps the canvas
    // opaque: black at a = 0.5 over 255 gives 127.
    void blend(int x, int y, float r, float g, float b, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
        uint8_t* p = &px[(size_t(y) * w + x) * 4];
        a = std::min(a, 1.0f);
        p[0] = uint8_t(p[0] + (r * 255 - p[0]) * a);
        p[1] = uint8_t(p[1] + (g * 255 - p[1]) * a);
        p[2] = uint8_t(p[2] + (b * 255 - p[2]) * a);
    }
    // Fills where the signed distance (pixels, negative inside) is below 0,
    // with a one-pixel soft edge.
    void shape(const std::function<float(float, float)>& sdf, float r, float g, float b, float alpha = 1) {
        // Evaluates the distance at each pixel of the canvas, so a small shape costs as much as a
        // large one.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Half a pixel is added to measure from the pixel's centre.
                float d = sdf(x + 0.5f, y + 0.5f);
                // Coverage is 0.5 - d: full at d = -0.5, half on the outline, none from d = 0.5.
                // The d < 1 test only skips pixels that would get nothing.
                if (d < 1) blend(x, y, r, g, b, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
            }
    }
};

struct Rgb {
    float r, g, b;
};
// h counts turns and must not be negative; whole turns drop out. accentOf(3) passes h = 1.19,
// which becomes 0.19 * 6 = 1.14: sector 1 with f = 0.14, giving about (0.895, 1, 0.25).
Rgb hsv(float h, float s, float v) {
    h = std::fmod(h, 1.0f) * 6;
    int i = int(h);
    float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

// Signed distance to a rounded box with centre (cx, cy), half-extents hx and hy, and corner radius
// r, which must not exceed them. The box is shrunk by r, measured, and grown back. With
// half-extents 10, r = 2 and a point 13 to the right of the centre, dx = 5 and dy = -8, so the
// result is 5 + 0 - 2 = 3.
float box(float x, float y, float cx, float cy, float hx, float hy, float r) {
    float dx = std::fabs(x - cx) - (hx - r), dy = std::fabs(y - cy) - (hy - r);
    float ox = std::max(dx, 0.0f), oy = std::max(dy, 0.0f);
    // The root is the distance outside the shrunken box; the min term is nonzero only inside it,
    // where it supplies the negative depth.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f) - r;
}
float disc(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

void gradient(Canvas& c, Rgb top, Rgb bottom) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // Mostly vertical with a slight slant to the right. The weights add up to 1 and both
            // fractions stay below 1, so t never passes the bottom colour.
            float t = (float(y) / c.h) * 0.8f + (float(x) / c.w) * 0.2f;
            uint8_t* p = &c.px[(size_t(y) * c.w + x) * 4];
            p[0] = uint8_t(255 * (top.r + (bottom.r - top.r) * t));
            p[1] = uint8_t(255 * (top.g + (bottom.g - top.g) * t));
            p[2] = uint8_t(255 * (top.b + (bottom.b - top.b) * t));
            p[3] = 255;
        }
    // Diagonal speed stripes.
    for (int k = 0; k < 5; ++k) {
        // At mid-height the stripes sit at 15, 35, 55, 75 and 95 percent of the width; each leans
        // 0.6 pixels left for every pixel down.
        float off = c.w * (0.15f + 0.2f * k);
        c.shape([&](float x, float y) { return std::fabs((x - off) + (y - c.h * 0.5f) * 0.6f) - c.h * 0.03f; }, 1, 1, 1, 0.07f);
    }
}

// The game's emblem, centred at (cx, cy) with half-size s: a robot head, a car or a jet.
void emblem(Canvas& c, int kind, float cx, float cy, float s, Rgb accent) {
    // Shapes are painted back to front, so the order of the calls decides what covers what. Sizes
    // are fractions of s, which lets one drawing serve the banner, the icon and the full image.
    const Rgb dark{0.08f, 0.09f, 0.13f};
    switch (kind % 3) {
    case 0:  // robot head
        c.shape([&](float x, float y) { return box(x, y, cx, cy, s * 0.8f, s * 0.7f, s * 0.18f); }, 0.92f, 0.93f, 0.96f);
        c.shape([&](float x, float y) { return box(x, y, cx, cy - s * 0.05f, s * 0.62f, s * 0.25f, s * 0.1f); }, dark.r, dark.g, dark.b);
        // The min of two distances is the union of their shapes, so both eyes take a single pass
        // over the canvas.
        c.shape([&](float x, float y) { return std::min(disc(x, y, cx - s * 0.3f, cy - s * 0.05f, s * 0.12f), disc(x, y, cx + s * 0.3f, cy - s * 0.05f, s * 0.12f)); },
                accent.r, accent.g, accent.b);
        c.shape([&](float x, float y) { return std::min(box(x, y, cx, cy - s * 0.85f, s * 0.04f, s * 0.18f, 0), disc(x, y, cx, cy - s * 1.02f, s * 0.09f)); }, 0.92f, 0.93f, 0.96f);
        c.shape([&](float x, float y) { return box(x, y, cx, cy + s * 0.45f, s * 0.35f, s * 0.06f, s * 0.05f); }, dark.r, dark.g, dark.b);
        break;
    case 1:  // car
        c.shape([&](float x, float y) { return box(x, y, cx, cy + s * 0.1f, s * 1.0f, s * 0.28f, s * 0.12f); }, accent.r, accent.g, accent.b);
        c.shape([&](float x, float y) { return box(x, y, cx - s * 0.05f, cy - s * 0.25f, s * 0.55f, s * 0.2f, s * 0.15f); }, accent.r * 0.8f, accent.g * 0.8f, accent.b * 0.8f);
        c.shape([&](float x, float y) { return box(x, y, cx - s * 0.05f, cy - s * 0.24f, s * 0.45f, s * 0.12f, s * 0.08f); }, 0.75f, 0.9f, 1.0f);
        for (float wx : {-0.6f, 0.6f}) {
            c.shape([&](float x, float y) { return disc(x, y, cx + s * wx, cy + s * 0.4f, s * 0.24f); }, dark.r, dark.g, dark.b);
            c.shape([&](float x, float y) { return disc(x, y, cx + s * wx, cy + s * 0.4f, s * 0.1f); }, 0.8f, 0.8f, 0.85f);
        }
        break;
    default: {  // jet
        // Works in units of s with v growing downwards, so the nose is at negative v. Here max
        // intersects half-planes and min joins wing and body.
        auto tri = [&](float x, float y) {
            float u = (x - cx) / s, v = (y - cy) / s;
            // The wing is a band whose centre line rises from v = 0.25 at the middle to v = 0.01
            // at u = 0.8, cut off near |u| = 0.9.
            float wing = std::max(std::fabs(u) - (0.9f - std::fabs(v + 0.1f) * 0.2f), std::fabs(v - 0.25f + std::fabs(u) * 0.3f) - 0.16f);
            // The half-width is 0.16 up to v = -0.3, then narrows towards the nose: at v = -0.95
            // the factor is 1 - 0.65 * 1.4 = 0.09.
            float body = std::max(std::fabs(u) - 0.16f * (1 - std::max(0.0f, -v - 0.3f) * 1.4f), std::fabs(v) - 0.95f);
            // Scaled back to pixels, because shape() reads the value as a pixel distance for its
            // soft edge.
            return std::min(wing, body) * s;
        };
        c.shape(tri, 0.92f, 0.93f, 0.96f);
        c.shape([&](float x, float y) { return disc(x, y, cx, cy - s * 0.35f, s * 0.09f); }, accent.r, accent.g, accent.b);
        c.shape([&](float x, float y) { return box(x, y, cx, cy + s * 1.02f, s * 0.1f, s * 0.12f, s * 0.05f); }, 1.0f, 0.55f, 0.1f);
    }
    }
}

// Game names in the interface font, when there is one; pictures without text otherwise.
class TextPen {
public:
    // Any failure here leaves face_ null, which width() and draw() take as "no font": they return
    // 0 and draw nothing, and the pictures still get made.
    TextPen() {
        std::string path;
        try {
            path = ui::Font::locate();
        } catch (...) {
            return;
        }
        if (FT_Init_FreeType(&lib_) != 0) return;
        if (FT_New_Face(lib_, path.c_str(), 0, &face_) != 0) face_ = nullptr;
    }
    ~TextPen() {
        // The face goes first, because closing the library also destroys the faces opened from it.
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    // Adds up the advances, which FreeType gives in 64ths of a pixel. Glyphs that fail to load add
    // nothing and kerning is ignored, just as in draw(), so the measured width matches what is
    // drawn.
    float width(const std::string& s, int px) {
        if (!face_) return 0;
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(px));
        float w = 0;
        for (uint32_t ch : ui::decodeUtf8(s))
            if (FT_Load_Char(face_, ch, FT_LOAD_DEFAULT) == 0) w += face_->glyph->advance.x / 64.0f;
        return w;
    }
    // Draws UTF-8 text (the names are Chinese) with its baseline at y, starting at x.
    void draw(Canvas& c, const std::string& s, float x, float y, int px, Rgb col, float shadow = 0) {
        if (!face_) return;
        FT_Set_Pixel_Sizes(face_, 0, FT_UInt(px));
        for (uint32_t ch : ui::decodeUtf8(s)) {
            if (FT_Load_Char(face_, ch, FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = face_->glyph;
            for (unsigned r = 0; r < g->bitmap.rows; ++r)
                for (unsigned q = 0; q < g->bitmap.width; ++q) {
                    // Rows are stepped by pitch, not width, since a bitmap row may be padded.
                    float a = g->bitmap.buffer[r * g->bitmap.pitch + q] / 255.0f;
                    // bitmap_top counts upwards from the baseline while canvas rows count
                    // downwards, hence the subtraction.
                    int gx = int(x) + g->bitmap_left + int(q), gy = int(y) - g->bitmap_top + int(r);
                    // The shadow falls down and to the right, on pixels this loop reaches later,
                    // so the glyph's own colour ends up on top of it.
                    if (shadow > 0) c.blend(gx + int(shadow), gy + int(shadow), 0, 0, 0, a * 0.45f);
                    c.blend(gx, gy, col.r, col.g, col.b, a);
                }
            x += g->advance.x / 64.0f;
        }
    }

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

// Fixed hue steps per game, 0.37 turns here and 0.29 for the backgrounds, set neighbouring games
// apart. Game 1 gets accent hue 0.45 on a background running from 0.87 to 0.91.
Rgb accentOf(int i) { return hsv(0.08f + 0.37f * i, 0.75f, 1.0f); }
Rgb topOf(int i) { return hsv(0.58f + 0.29f * i, 0.7f, 0.55f); }
Rgb bottomOf(int i) { return hsv(0.62f + 0.29f * i, 0.85f, 0.18f); }

std::string banner(TextPen& pen, int i) {
    Canvas c(600, 200);
    gradient(c, topOf(i), bottomOf(i));
    emblem(c, i, 110, 100, 70, accentOf(i));
    std::string name = PromoServer::gameName(i);
    // Shrinks the name until it fits 380 pixels, so that it ends by x = 585 of 600, but stops at
    // size 20. Without a font the width is 0 and the size stays 46.
    int size = 46;
    while (size > 20 && pen.width(name, size) > 380) size -= 2;
    pen.draw(c, name, 205, 100, size, {1, 1, 1}, 3);
    pen.draw(c, "应用宝 · 免费下载", 207, 150, 24, accentOf(i));
    return encodePng(c.w, c.h, c.px);
}

std::string icon(int i) {
    Canvas c(256, 256);
    gradient(c, topOf(i), bottomOf(i));
    // Centred 6 pixels below the middle: the robot's antenna reaches 1.11 * 82 = 91 pixels up, its
    // chin only 57 down.
    emblem(c, i, 128, 134, 82, accentOf(i));
    return encodePng(c.w, c.h, c.px);
}

std::string fullImage(TextPen& pen, int i) {
    Canvas c(1280, 720);
    gradient(c, topOf(i), bottomOf(i));
    // A city skyline along the bottom.
    for (int b = 0; b < 24; ++b) {
        // The remainder scatters the heights over 120 to 289 pixels yet repeats from run to run.
        // Buildings are 48 wide and 56 apart, leaving 8-pixel gaps.
        float x = b * 56.0f + 20, hgt = 120 + float((b * 7919 + i * 31) % 170);
        c.shape([&](float px, float py) { return box(px, py, x, 720 - hgt / 2, 24, hgt / 2, 2); }, 0.05f, 0.06f, 0.1f, 0.85f);
    }
    emblem(c, i, 640, 330, 190, accentOf(i));
    std::string name = PromoServer::gameName(i);
    pen.draw(c, name, 640 - pen.width(name, 72) / 2, 640, 72, {1, 1, 1}, 4);
    return encodePng(c.w, c.h, c.px);
}

// A PNG whose header claims 100000 x 100000 pixels, followed by a token of
// data: a decoder that trusts the header would ask for 40 GB.
std::string giantPng() {
    // A PNG opens with an 8-byte signature and the IHDR chunk: length at 8, type at 12, data from
    // 16 to 28, checksum at 29. The offsets below rest on that layout.
    std::string s = encodePng(1, 1, {255, 0, 0, 255});
    // PNG integers are big-endian: 100000 is written as 00 01 86 a0.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) s[at + k] = char((v >> (24 - 8 * k)) & 0xff);
    };
    put32(16, 100000);  // IHDR width
    put32(20, 100000);  // IHDR height
    // Fix the IHDR checksum so the lie is well formed.
    uint32_t crc = 0xffffffffu;
    // The checksum covers the chunk's type and its 13 data bytes, but not its length.
    for (size_t k = 12; k < 29; ++k) {
        crc ^= uint8_t(s[k]);
        for (int b = 0; b < 8; ++b) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    put32(29, ~crc);
    return s;
}

// The brackets balance, so the document is well formed and only its depth is unusual, at about 200
// KB.
std::string deepJson() {
    const int depth = 100000;
    std::string s = "{\"title\":\"deep\",\"games\":";
    s.append(depth, '[');
    s.append(depth, ']');
    s += "}";
    return s;
}

// Sleeps in slices of at most 20 ms, so stop() is noticed soon even during a one-second pause.
// False means the server is stopping and the caller should give up its response.
bool sleepUnlessStopping(const std::atomic<bool>& stopping, int ms) {
    for (int t = 0; t < ms && !stopping; t += 20) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(20, ms - t)));
    return !stopping;
}

}  // namespace

// Needs width * height * 4 bytes in rgba. Returns an empty string when libpng reports failure.
std::string encodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(width);
    img.height = png_uint_32(height);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, this call only works out the size needed; the second call writes the data.
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

// The first six games use the bare names, later ones add a round number: game 13 takes name 13 % 6
// = 1 with " 3" after it.
std::string PromoServer::gameName(int i) {
    std::string n = kNames[i % 6];
    if (i >= 6) n += " " + std::to_string(i / 6 + 1);
    return n;
}
std::string PromoServer::packageName(int i) { return "com.mechastudio.game" + std::to_string(i); }
// A mainland-China build links the games' pages on a Chinese app store (Tencent's 应用宝).
std::string PromoServer::storeLink(int i) { return "https://sj.qq.com/appdetail/" + packageName(i); }

PromoServer::PromoServer(ServerOptions options) : options_(std::move(options)) {
    // At least one game is needed: feed() strips a trailing comma that the loop must have written,
    // and route() divides by the number of stored pictures.
    options_.games = std::clamp(options_.games, 1, 100);
    TextPen pen;
    for (int i = 0; i < options_.games; ++i) {
        // Beyond the first few, pictures repeat: a hundred-game feed is for parsing, not for looking at.
        if (i < 6) {
            banners_.push_back(banner(pen, i));
            icons_.push_back(icon(i));
            fulls_.push_back(fullImage(pen, i));
        }
    }
}

// The listening thread must be joined before thread_ is destroyed, or the program would terminate.
PromoServer::~PromoServer() { stop(); }

std::string PromoServer::manyFeed(const std::string& base) const {
    // Compact, so that four thousand games stay within the game's 1 MiB cap.
    std::string s = "{\"title\":\"Many\",\"games\":[{\"packagename\":\"" + options_.ownPackage +
                    "\",\"BannerAd\":1,\"Interstitial\":1,\"Slider\":0}";
    // Our own entry is already in the list, so each game can simply begin with a comma.
    for (int i = 0; i < kManyGames; ++i) {
        const std::string n = std::to_string(i);
        s += ",{\"packagename\":\"m." + n + "\",\"GameName\":\"G" + n + "\",\"icon\":\"" + base + "/img/icon/" + n +
             ".png\",\"image\":\"" + base + "/img/banner/" + n + ".png\",\"fullimage\":\"" + base + "/img/full/" + n +
             ".png\",\"linkofgame\":\"https://m.cn/" + n + "\"}";
    }
    return s + "]}";
}

std::string PromoServer::feed(const std::string& base) const {
    // Our own entry second, with its switches as a string and as numbers, the
    // way the studio's feed carries them.
    std::string s = "{\n  \"title\": \"Mecha Studio Games\",\n  \"games\": [\n";
    for (int i = 0; i < options_.games; ++i) {
        std::string n = std::to_string(i);
        s += "    {\"packagename\": \"" + packageName(i) + "\", \"GameName\": \"" + gameName(i) + "\", \"icon\": \"" + base +
             "/img/icon/" + n + ".png\", \"image\": \"" + base + "/img/banner/" + n + ".png\", \"fullimage\": \"" + base +
             "/img/full/" + n + ".png\", \"linkofgame\": \"" + storeLink(i) +
             "\", \"BannerAd\": 1, \"Interstitial\": 1, \"Slider\": 0},\n";
        if (i == 0)
            s += "    {\"packagename\": \"" + options_.ownPackage +
                 "\", \"BannerAd\": \"1\", \"Interstitial\": 1, \"Slider\": \"0\"},\n";
    }
    // JSON allows no comma after the last element.
    s.erase(s.size() - 2);  // the last ",\n"
    s += "\n  ]\n}\n";
    return s;
}

std::string PromoServer::alternateFeed(const std::string& base) const {
    std::string s = "{\"title\": \"Mecha Studio Picks\", \"games\": [";
    for (int i = 0; i < options_.games; ++i) {
        if (i) s += ", ";
        s += "{\"icon\": \"" + base + "/img/icon/" + std::to_string(i) + ".png\", \"linkofgame\": \"" + storeLink(i) + "\"}";
    }
    return s + "]}\n";
}

bool PromoServer::start(int port) {
    // A second call while running succeeds without looking at the port asked for.
    if (server_) return true;
    server_ = std::make_unique<httplib::Server>();
    // Slow and endless answers hold a thread each; leave room for a benchmark's fifty.
    server_->new_task_queue = [] { return new httplib::ThreadPool(72); };
    server_->set_keep_alive_max_count(100);
    route();
    // An earlier stop() leaves this true, which would end paced and endless bodies at once after a
    // restart.
    stopping_ = false;
    // Binding happens on the caller's thread, so failure can be returned and url() is valid before
    // the first request arrives.
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) {
        server_.reset();
        port_ = 0;
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that is already listening.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void PromoServer::stop() {
    if (!server_) return;
    // Raised before the server is stopped, because the body callbacks poll it; an endless response
    // would otherwise keep its worker busy and hold up the join.
    stopping_ = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

// Counts are kept by the path as received, mode included: /slow/getIp and /getIp are separate
// entries. They carry on across a stop() and start().
int PromoServer::hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

int PromoServer::totalHits() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return total_;
}

void PromoServer::route() {
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        {
            // Held only for the counting, which comes before any redirect or 404, so those
            // requests count too.
            std::lock_guard<std::mutex> lock(mutex_);
            ++hits_[req.path];
            ++total_;
        }
        // Split off a leading misbehaviour segment.
        std::string path = req.path, mode, imageMode;
        static const char* const kModes[] = {"slow", "trickle", "huge", "reset", "error", "missing", "wrongtype", "malformed",
                                             "deep", "wrongkind", "giant", "ownonly", "many"};
        // The search starts past the leading slash. "/slow/img/icon/2.png" splits into mode "slow"
        // and path "/img/icon/2.png"; "/getIp" has no second slash and stays whole, and an unknown
        // first segment such as "games" is left in place.
        size_t second = path.find('/', 1);
        if (second != std::string::npos) {
            std::string first = path.substr(1, second - 1);
            bool known = std::find(std::begin(kModes), std::end(kModes), first) != std::end(kModes);
            if (first.rfind("images-", 0) == 0) {
                imageMode = first.substr(7);
                path = path.substr(second);
            } else if (known) {
                mode = first;
                path = path.substr(second);
            }
        }
        // Redirects: one that comes back here, one that tries to leave http.
        if (path == "/moved" || path.rfind("/moved/", 0) == 0) {
            // Six characters are "/moved", so "/moved/games/getjson" leads to "/games/getjson". A
            // mode in front has already been removed and is not carried into the target.
            res.set_redirect(path == "/moved" ? "/" : path.substr(6), 302);
            return;
        }
        if (path == "/to-file") {
            res.set_redirect("file:///etc/hostname", 302);
            return;
        }
        // Picture addresses inherit the mode of the feed. Under /images-slow/ the mode itself is
        // empty, so the feed arrives normally while its pictures point to /slow/.
        const std::string base = url() + (mode.empty() ? (imageMode.empty() ? "" : "/" + imageMode) : "/" + mode);

        std::string body, type;
        bool isFeed = path == "/games/getjson", isAlt = path == "/things/bJK7.json";
        if (isFeed || isAlt) {
            type = "application/json";
            body = isFeed ? feed(base) : alternateFeed(base);
            if (mode == "ownonly") body = "{\"title\": \"Only us\", \"games\": [{\"packagename\": \"" + options_.ownPackage +
                                          "\", \"BannerAd\": 1, \"Interstitial\": 0, \"Slider\": 1}]}";
            if (mode == "malformed") body = body.substr(0, body.size() / 2);
            if (mode == "deep") body = deepJson();
            if (mode == "wrongkind") body = "{\"title\": [1, 2], \"games\": {\"packagename\": 7}}";
            // Only the main feed grows; the alternate feed under /many/ keeps its usual list.
            if (mode == "many" && isFeed) body = manyFeed(base);
        } else if (path == "/getIp") {
            // The publisher's IP-location service, for --ip-host.
            type = "application/json";
            body = "{\"code\":0,\"data\":{\"country\":\"中国\",\"province\":\"\",\"city\":\"" + options_.city +
                   "\",\"ip\":\"127.0.0.1\",\"server_time\":1727746200}}";
            if (mode == "malformed") body = body.substr(0, body.size() / 2);
            if (mode == "deep") body = deepJson();
            if (mode == "wrongkind") body = "{\"code\":0,\"data\":\"" + options_.city + "\"}";
        } else if (path.rfind("/img/", 0) == 0) {
            std::string rest = path.substr(5);  // kind/N.png
            size_t slash = rest.find('/');
            // atoi stops at the dot, so "icon/12.png" gives 12. Without a slash n is -1, which the
            // range check turns into a 404.
            int n = slash == std::string::npos ? -1 : std::atoi(rest.c_str() + slash + 1);
            std::string kind = slash == std::string::npos ? "" : rest.substr(0, slash);
            const std::vector<std::string>* set = kind == "banner" ? &banners_ : kind == "icon" ? &icons_ : kind == "full" ? &fulls_ : nullptr;
            if (mode == "many" && set && n >= 0 && n < kManyGames) {
                // Every game its own address; the pixels of a few, large, repeat.
                std::lock_guard<std::mutex> lock(mutex_);
                // Built on the first such request, under the lock because several workers may
                // arrive together. Each picture decodes to 768 * 768 * 4 bytes, about 2.25 MiB.
                if (large_.empty())
                    for (int k = 0; k < 4; ++k) {
                        std::vector<uint8_t> px(size_t(768) * 768 * 4);
                        for (size_t p = 0; p < px.size(); p += 4) {
                            const size_t x = (p / 4) % 768, y = (p / 4) / 768;
                            // The casts wrap at 256, which makes repeating bands; the k * 60
                            // offset in red sets the four pictures apart.
                            px[p] = uint8_t(x * 3 + size_t(k) * 60), px[p + 1] = uint8_t(y * 2), px[p + 2] = uint8_t(x ^ y);
                            px[p + 3] = 255;
                        }
                        large_.push_back(encodePng(768, 768, px));
                    }
                body = large_[size_t(n) % large_.size()];
                res.set_content(body, "image/png");
                return;
            }
            // Checked against the games listed, not the pictures stored, so each listed game has a
            // picture.
            if (!set || n < 0 || n >= options_.games) {
                res.status = 404;
                res.set_content("no such picture\n", "text/plain");
                return;
            }
            type = "image/png";
            // Games past the sixth reuse the stored pictures: game 7 gets picture 7 % 6 = 1.
            body = (*set)[size_t(n) % set->size()];
            if (mode == "giant") body = giantPng();
        } else {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
            return;
        }

        // Unknown paths have already returned their 404, so these modes apply only to documents
        // that exist.
        if (mode == "error") {
            res.status = 500;
            res.set_content("<html><body>Internal Server Error</body></html>", "text/html");
        } else if (mode == "missing") {
            res.status = 404;
            res.set_content("<html><body>Not Found</body></html>", "text/html");
        } else if (mode == "wrongtype") {
            res.set_content("<html><body><h1>Welcome</h1><p>This is not the document you asked for.</p></body></html>", "text/html");
        } else if (mode == "slow" || mode == "trickle") {
            // Bytes per step and the pause before it in milliseconds. A 1 MiB body in trickle mode
            // takes 256 steps, so at least 2.56 s.
            const size_t step = mode == "slow" ? 1 : 4096;
            const int pause = mode == "slow" ? 1000 : 10;
            // The provider runs after this handler has returned, so the body moves into shared
            // storage that the callback keeps alive.
            auto data = std::make_shared<std::string>(std::move(body));
            res.set_content_provider(data->size(), type, [this, data, step, pause](size_t offset, size_t, httplib::DataSink& sink) {
                if (!sleepUnlessStopping(stopping_, pause)) return false;
                size_t n = std::min(step, data->size() - offset);
                return sink.write(data->data() + offset, n);
            });
        } else if (mode == "huge") {
            // Chunked, so no length is announced, and the callback never marks the body as done:
            // it ends when the client leaves or the server stops.
            res.set_chunked_content_provider(type, [this](size_t, httplib::DataSink& sink) {
                static const std::string chunk(64 * 1024, ' ');
                if (stopping_) return false;
                return sink.write(chunk.data(), chunk.size());
            });
        } else if (mode == "reset") {
            auto data = std::make_shared<std::string>(std::move(body));
            // The full size is announced but only half is sent. For 1000 bytes the first call
            // writes 500; the next, at offset 500, returns false and so breaks off the response.
            res.set_content_provider(data->size(), type, [data](size_t offset, size_t, httplib::DataSink& sink) {
                // Half the promised body, then the connection goes down.
                if (offset >= data->size() / 2) return false;
                return sink.write(data->data() + offset, data->size() / 2 - offset);
            });
        } else {
            // Also reached by the modes that have already altered the body, such as malformed,
            // deep and giant.
            res.set_content(body, type);
        }
    });
}

}  // namespace mecha::promo
