/*
 * Walks the canvases from rootCanvases() and appends vertices, indices and draw commands to a
 * UiFrame. Builder goes depth first, a parent's graphics before its children's, so later output
 * lies on top; image, text and quads turn each graphic into geometry through quad or radial.
 * setClip and useTexture must run before the geometry they apply to, because open() starts a
 * command at the current end of the index list and closeCommand() fills in its count afterwards.
 * buildUi clears the frame, walks, closes the last command and now and then prunes the text cache,
 * which is static and so outlives the Builder made for each frame.
 */
#include "platform/ui/UiMesh.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "platform/log/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Widgets.h"

namespace mecha::ui {

// Clamps each channel before scaling, and the added 0.5 rounds to nearest: {1, 0.5, 0, 1} gives
// 255, 128, 0, 255, packed as 0xFF0080FF.
uint32_t packColor(Color c) {
    auto b = [](float f) { return uint32_t(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f); };
    return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
}

namespace {

// With on false the numbers mean nothing. With on true, a width or height of zero or less is an
// empty clip, and walk skips the whole subtree.
struct Clip {
    bool on = false;
    int x = 0, y = 0, w = 0, h = 0;
};

// Text layouts kept from frame to frame while their label does not change.
struct CachedText {
    std::string text;
    int pixelSize = 0;
    // Box size in font pixels, that is canvas units times k in text(), so a change of window scale
    // also makes the entry stale.
    float boxW = 0, boxH = 0, lineSpacing = 1;
    bool wrap = false;
    std::string alignment;
    TextBlock block;
    // Value of Builder::frame_ when the label was last drawn. At frame 240 an entry last used at
    // 119 is erased and one used at 120 stays.
    uint64_t usedFrame = 0;
};

class Builder {
public:
    Builder(UiFrame& out, Vec2 screen) : out_(out), screen_(screen) {}

    void canvas(Canvas& c) { walk(c.object(), canvasRect(c, screen_), Clip{}); }
    void finish() { closeCommand(); }

private:
    // The clip is passed by value, so a mask narrows it for its own object and descendants but not
    // for siblings.
    void walk(SceneObject& o, const ElementRect& rect, Clip clip) {
        if (o.get<Mask>()) clip = intersect(clip, rect);
        if (clip.on && (clip.w <= 0 || clip.h <= 0)) return;
        setClip(clip);
        for (auto& comp : o.components()) {
            if (!comp->enabled()) continue;
            // A rise in the element count is how the walk learns that a component counted as
            // drawn, without each draw method having to report it.
            const int before = out_.elements;
            if (auto* img = componentAs<Image>(comp.get())) image(o, *img, rect);
            else if (auto* txt = componentAs<Text>(comp.get())) text(*txt, rect);
            else if (auto* qg = componentAs<QuadGraphic>(comp.get())) quads(*qg, rect);
            if (out_.recordObjects && out_.elements != before) out_.drawnObjects.push_back(&o);
        }
        for (SceneObject* k : o.children()) {
            if (!k->activeInHierarchy() || k->destroying()) continue;
            auto* rt = k->get<RectTransform>();
            // A child without a RectTransform takes its parent's rectangle, so plain grouping
            // objects do not disturb layout.
            walk(*k, rt ? childRect(rect, *k, *rt) : rect, clip);
            // The child may have left its own mask's clip in clip_. Putting ours back costs
            // nothing when it did not change, as open() then returns early.
            setClip(clip);
        }
    }

    Clip intersect(Clip c, const ElementRect& r) {
        if (!r.toScreen.axisAligned()) return c;  // turned masks do not clip
        Vec2 lo, hi;
        r.screenBounds(lo, hi);
        // Rounds outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to
        // 21, a width of 11.
        int x0 = int(std::floor(lo.x)), y0 = int(std::floor(lo.y)), x1 = int(std::ceil(hi.x)), y1 = int(std::ceil(hi.y));
        if (c.on) {
            x0 = std::max(x0, c.x); y0 = std::max(y0, c.y);
            x1 = std::min(x1, c.x + c.w); y1 = std::min(y1, c.y + c.h);
        }
        // Rectangles that do not meet give a negative size: 0 to 10 against 20 to 30 yields x0 =
        // 20, x1 = 10 and w = -10, which walk treats as empty.
        return {true, x0, y0, x1 - x0, y1 - y0};
    }

    void setClip(const Clip& c) {
        clip_ = c;
        open();
    }
    void useTexture(int texture) {
        if (texture == texture_) return;
        texture_ = texture;
        open();
    }

    // A new command when the clip rectangle or the texture changes.
    void open() {
        const Clip& c = clip_;
        if (!out_.commands.empty()) {
            UiDrawCmd& cur = out_.commands.back();
            // The rectangle is compared only when clipping is on, since its numbers have no effect
            // otherwise.
            if (cur.texture == texture_ && cur.clip == c.on &&
                (!c.on || (cur.x == c.x && cur.y == c.y && cur.w == c.w && cur.h == c.h)))
                return;
            // The count is stale until the command is closed, so closing must come before the test
            // that drops a command without indices.
            closeCommand();
            if (cur.indexCount == 0) out_.commands.pop_back();
        }
        UiDrawCmd cmd;
        cmd.firstIndex = uint32_t(out_.indices.size());
        cmd.clip = c.on;
        cmd.x = c.x; cmd.y = c.y; cmd.w = c.w; cmd.h = c.h;
        cmd.texture = texture_;
        out_.commands.push_back(cmd);
    }

    void closeCommand() {
        if (out_.commands.empty()) return;
        UiDrawCmd& cur = out_.commands.back();
        // Counted from firstIndex rather than added up, so closing the same command twice does no
        // harm.
        cur.indexCount = uint32_t(out_.indices.size()) - cur.firstIndex;
    }

    // A quad from local corners (lo, hi) with atlas pixel corners (uvLo, uvHi).
    void quad(const Affine2& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, uint32_t color) {
        // Indices count from the start of the frame's vertex list, not from the current command.
        uint32_t base = uint32_t(out_.vertices.size());
        auto v = [&](float x, float y, float u, float vv) {
            Vec2 p = m.apply({x, y});
            out_.vertices.push_back({p.x, p.y, u, vv, color});
        };
        // Atlas rows run top to bottom, local y runs up: the top edge takes uvLo.y.
        v(lo.x, lo.y, uvLo.x, uvHi.y);
        v(hi.x, lo.y, uvHi.x, uvHi.y);
        v(hi.x, hi.y, uvHi.x, uvLo.y);
        v(lo.x, hi.y, uvLo.x, uvLo.y);
        // Two triangles sharing the diagonal from corner 0 to corner 2; base 8 gives 8 9 10 and 8
        // 10 11.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out_.indices.push_back(base + i);
    }

    static Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

    void image(SceneObject& o, const Image& img, const ElementRect& rect) {
        Color c = img.color;
        // Only an enabled Button on the same object tints the image.
        if (auto* b = o.get<Button>(); b && b->enabled()) c = mul(c, b->tint());
        // Alpha this low would pack to 0 anyway. The image is then not counted as an element
        // either.
        if (c.a <= 0.001f) return;
        uint32_t color = packColor(c);
        const Sprite* s = img.sprite ? findSprite(img.sprite.name) : nullptr;
        if (s && s->texture > 0) {
            // A downloaded picture wholly outside its mask (a banner scrolled
            // out of its list) is not shown, so it does not hold its place in
            // the memory budget; one dropped for the budget draws nothing until
            // it is back (asking for it is what brings it back).
            if (clip_.on && rect.toScreen.axisAligned()) {
                Vec2 lo, hi;
                rect.screenBounds(lo, hi);
                // Touching edges count as outside, as no pixel is shared.
                if (hi.x <= float(clip_.x) || lo.x >= float(clip_.x + clip_.w) || hi.y <= float(clip_.y) ||
                    lo.y >= float(clip_.y + clip_.h)) {
                    // Still counted, and so recorded under recordObjects, although no geometry is
                    // added.
                    ++out_.elements;
                    return;
                }
            }
            if (!notePictureShown(s->texture)) return;
        }
        AtlasRect ar = s ? s->rect : atlas().white();
        useTexture(s ? s->texture : 0);
        // Half a texel in, so bilinear filtering never reads the gutter.
        Vec2 uvLo{float(ar.x) + 0.5f, float(ar.y) + 0.5f}, uvHi{float(ar.x + ar.w) - 0.5f, float(ar.y + ar.h) - 0.5f};
        // Both corners on one point make every vertex sample the same white texel, whatever the
        // shape or fill.
        if (!s) uvLo = uvHi = {1, 1};
        Vec2 lo = rect.min, hi = rect.max;
        if (img.preserveAspect && s && ar.h > 0) {
            float want = float(ar.w) / float(ar.h), w = hi.x - lo.x, h = hi.y - lo.y;
            // Shrinks the longer side and centres the result: a 50x50 sprite in a 200x100
            // rectangle has want = 1 and w / h = 2, so nw = 100 and lo.x moves in by 50.
            if (w / h > want) { float nw = h * want; lo.x += (w - nw) / 2; hi.x = lo.x + nw; }
            else { float nh = w / want; lo.y += (h - nh) / 2; hi.y = lo.y + nh; }
        }
        // Counted before the fill is looked at, so a bar at fillAmount 0 is an element without
        // geometry.
        ++out_.elements;
        switch (img.fill()) {
            case Image::Fill::None:
                if (img.imageType == "sliced" && s && (s->borderL > 0 || s->borderT > 0)) sliced(rect.toScreen, lo, hi, *s, uvLo, uvHi, color);
                else quad(rect.toScreen, lo, hi, uvLo, uvHi, color);
                break;
            case Image::Fill::Horizontal: {
                float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
                if (f <= 0) return;
                // Position and u are cut by the same fraction, so the picture is uncovered rather
                // than squeezed: 0.25 of a 200-wide bar draws 50 units with the first quarter of
                // the sprite.
                quad(rect.toScreen, lo, {lo.x + (hi.x - lo.x) * f, hi.y}, uvLo, {uvLo.x + (uvHi.x - uvLo.x) * f, uvHi.y}, color);
                break;
            }
            case Image::Fill::Vertical: {
                float f = std::clamp(img.fillAmount, 0.0f, 1.0f);
                if (f <= 0) return;
                // Grows from the bottom, which is uvHi.y because v runs down. With v from 0 to 100
                // and f = 0.25 the top edge takes v = 75.
                quad(rect.toScreen, lo, {hi.x, lo.y + (hi.y - lo.y) * f}, {uvLo.x, uvHi.y - (uvHi.y - uvLo.y) * f}, uvHi, color);
                break;
            }
            case Image::Fill::Radial: radial(rect.toScreen, lo, hi, uvLo, uvHi, img.fillAmount, img.fillClockwise, color); break;
        }
    }

    void sliced(const Affine2& m, Vec2 lo, Vec2 hi, const Sprite& s, Vec2 uvLo, Vec2 uvHi, uint32_t color) {
        float w = hi.x - lo.x, h = hi.y - lo.y;
        float l = s.borderL, r = s.borderR, b = s.borderB, t = s.borderT;
        // Borders of 20 + 20 in a width of 20 give k = 0.5, so each corner is 10 wide and the
        // middle has no width. The 1e-3 floor avoids dividing by zero when a pair of borders is 0.
        float k = std::min({1.0f, w / std::max(l + r, 1e-3f), h / std::max(b + t, 1e-3f)});  // small rectangles shrink the corners
        float xs[4] = {lo.x, lo.x + l * k, hi.x - r * k, hi.x}, ys[4] = {lo.y, lo.y + b * k, hi.y - t * k, hi.y};
        // Borders are not scaled by k here, so a shrunken corner still shows its whole picture. vs
        // starts at the bottom edge to match ys.
        float us[4] = {uvLo.x, uvLo.x + l, uvHi.x - r, uvHi.x}, vs[4] = {uvHi.y, uvHi.y - b, uvLo.y + t, uvLo.y};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                quad(m, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]}, color);
    }

    // A pie from the top centre, clockwise (or not), covering `amount` of the turn.
    void radial(const Affine2& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, float amount, bool clockwise, uint32_t color) {
        amount = std::clamp(amount, 0.0f, 1.0f);
        if (amount <= 0) return;
        Vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        auto uvAt = [&](Vec2 p) {
            float fx = (p.x - lo.x) / (hi.x - lo.x), fy = (p.y - lo.y) / (hi.y - lo.y);
            return Vec2{uvLo.x + (uvHi.x - uvLo.x) * fx, uvHi.y - (uvHi.y - uvLo.y) * fy};
        };
        // Point on the rectangle's edge in the direction of angle a (0 = up).
        auto edge = [&](float a) {
            float dx = std::sin(a) * (clockwise ? 1.f : -1.f), dy = std::cos(a);
            // Dividing by the larger component reaches the unit square's edge: at 45 degrees both
            // are 0.707, t is 1.414 and the point is (1, 1). The larger one is never below about
            // 0.707, so t stays finite. Scaling by half then puts that point on the rectangle's
            // real corner.
            float t = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
            return Vec2{c.x + dx * t * half.x, c.y + dy * t * half.y};
        };
        const float turn = 6.2831853f, end = amount * turn;
        uint32_t centre = uint32_t(out_.vertices.size());
        Vec2 cp = m.apply(c), cuv = uvAt(c);
        out_.vertices.push_back({cp.x, cp.y, cuv.x, cuv.y, color});
        // Corners sit at 45, 135, 225, 315 degrees on the unit square.
        float stops[6];
        // Room for the start, up to four corners and the end. An amount of 0.5 gives stops 0,
        // 0.785, 2.356 and 3.142, hence three triangles. A corner equal to the end is left out,
        // which avoids an empty triangle.
        int n = 0;
        stops[n++] = 0;
        for (float corner : {0.125f, 0.375f, 0.625f, 0.875f})
            if (corner * turn < end) stops[n++] = corner * turn;
        stops[n++] = end;
        for (int i = 0; i < n; ++i) {
            Vec2 p = edge(stops[i]), sp = m.apply(p), uv = uvAt(p);
            out_.vertices.push_back({sp.x, sp.y, uv.x, uv.y, color});
            // Stop i is vertex centre + i + 1, so this joins the centre, the previous stop and the
            // current one. The winding follows the fill direction and can be opposite to quad's.
            if (i > 0) for (uint32_t k : {centre, centre + uint32_t(i), centre + uint32_t(i) + 1}) out_.indices.push_back(k);
        }
    }

    void quads(QuadGraphic& g, const ElementRect& rect) {
        // The buffer is a member to reuse its memory between graphics; g.quads appends, so it must
        // be emptied first.
        quads_.clear();
        g.quads(rect.min, rect.max, quads_);
        if (quads_.empty()) return;
        ++out_.elements;
        useTexture(0);
        const Vec2 white{1, 1};  // the atlas's white texel
        for (const QuadGraphic::Quad& q : quads_)
            if (q.color.a > 0.001f) quad(rect.toScreen, q.lo, q.hi, white, white, packColor(mul(q.color, g.color)));
    }

    void text(const Text& t, const ElementRect& rect) {
        if (t.text.empty() || t.color.a <= 0.001f) return;
        Font* font = sharedFont();
        if (!font) return;
        // Under rotation with uniform scale this length is the scale alone, so turned text keeps
        // its size.
        float scale = std::sqrt(rect.toScreen.a * rect.toScreen.a + rect.toScreen.b * rect.toScreen.b);
        // Rasterises at the size seen on screen: fontSize 32 at scale 1.5 becomes 48 pixels and k
        // = 1.5.
        int px = std::clamp(int(std::lround(float(t.fontSize) * scale)), 4, 256);
        float k = float(px) / float(std::max(t.fontSize, 1));  // pixels per local unit
        Vec2 size = rect.size();
        // A new entry has pixelSize 0, which never equals px (at least 4), so it is always laid
        // out. Comparing contents also covers a new label at a reused address. Colour is not
        // compared because it is applied when drawing.
        CachedText& c = cache_[&t];
        if (c.text != t.text || c.pixelSize != px || c.boxW != size.x * k || c.boxH != size.y * k || c.wrap != t.wrap ||
            c.alignment != t.alignment || c.lineSpacing != t.lineSpacing) {
            HAlign h;
            VAlign v;
            parseAlignment(t.alignment, h, v);
            c.text = t.text; c.pixelSize = px; c.boxW = size.x * k; c.boxH = size.y * k;
            c.wrap = t.wrap; c.alignment = t.alignment; c.lineSpacing = t.lineSpacing;
            // Width 0 turns wrapping off, while boxW still serves alignment.
            c.block = layoutText(*font, t.text, px, t.wrap ? c.boxW : 0, c.boxW, c.boxH, h, v, t.lineSpacing);
        }
        c.usedFrame = frame_;
        ++out_.elements;
        uint32_t color = packColor(t.color);
        useTexture(0);  // glyphs live in the atlas
        for (const PlacedGlyph& g : c.block.glyphs) {
            // The cached block holds Glyph pointers across frames, so they must stay valid as long
            // as the entry does.
            const AtlasRect& r = g.glyph->rect;
            // Glyphs without a picture, such as a space, only advance the pen.
            if (r.w == 0) continue;
            // Snap the pen to whole pixels so unscaled text stays crisp.
            float x0 = std::round(g.x) + float(g.glyph->left), y1 = std::round(g.y) + float(g.glyph->top);
            // Layout is in font pixels with y = 0 at the top edge; dividing by k returns to canvas
            // units, which quad then transforms to the screen.
            Vec2 lo{rect.min.x + x0 / k, rect.max.y + (y1 - float(r.h)) / k};
            Vec2 hi{rect.min.x + (x0 + float(r.w)) / k, rect.max.y + y1 / k};
            quad(rect.toScreen, lo, hi, {float(r.x), float(r.y)}, {float(r.x + r.w), float(r.y + r.h)}, color);
        }
    }

    static Font* sharedFont() {
        // Set for the rest of the run after the first FontError, so the error is logged once and
        // labels are skipped from then on.
        static bool failed = false;
        if (failed) return nullptr;
        try {
            return &Font::shared();
        } catch (const FontError& e) {
            logError(e.what());
            failed = true;
            return nullptr;
        }
    }

public:
    // Keys are compared but never dereferenced, so an entry may outlive its Text until it is
    // pruned.
    static std::unordered_map<const Text*, CachedText> cache_;
    static uint64_t frame_;

private:
    UiFrame& out_;
    Vec2 screen_;
    Clip clip_;
    int texture_ = 0;
    std::vector<QuadGraphic::Quad> quads_;
};

std::unordered_map<const Text*, CachedText> Builder::cache_;
uint64_t Builder::frame_ = 0;

}  // namespace

void buildUi(UiFrame& out, Vec2 screen) {
    out.clear();
    // Advanced before the walk, so labels drawn now are stamped with this frame.
    ++Builder::frame_;
    Builder b(out, screen);
    for (Canvas* c : rootCanvases()) b.canvas(*c);
    b.finish();
    // open() drops empty commands only when another follows, so the last one is checked here, once
    // finish() has set its count.
    if (!out.commands.empty() && out.commands.back().indexCount == 0) out.commands.pop_back();
    // Labels that were not drawn for a while give their layouts back.
    if (Builder::frame_ % 120 == 0)
        std::erase_if(Builder::cache_, [](auto& kv) { return kv.second.usedFrame + 120 < Builder::frame_; });
}

}  // namespace mecha::ui
