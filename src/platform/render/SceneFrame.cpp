#include "platform/render/SceneFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/RenderComponents.h"
#include "platform/scene/SceneObject.h"

namespace mecha {
namespace {

// How far the shadow map's projection reaches towards and away from the sun
// from the shadowed region's centre, metres.
constexpr float kShadowDepth = 200;

// Radius of the shape's bounding sphere at unit scale.
constexpr float kRadius[kShapeCount] = {0.87f, 1.12f, 0.5f, 1.0f, 7.08f, 0.87f, 0.71f};

struct Planes {
    float p[6][4];
    void fromMatrix(const Mat4& m) {
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float* pl = p[i * 2 + s];
                float sign = s ? -1.f : 1.f;
                // A point is inside when -w <= x <= w in clip space, so row 3 plus row 0 gives one
                // plane and row 3 minus row 0 its opposite, both facing inward.
                for (int k = 0; k < 4; ++k) pl[k] = m.at(3, k) + sign * m.at(i, k);
                // Unit normals turn the plane equation into a distance in world units, which
                // sphereVisible can compare with a radius.
                float len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
                for (int k = 0; k < 4; ++k) pl[k] /= len;
            }
    }
    // Errs towards drawing: a sphere just outside a corner of the view can still pass.
    bool sphereVisible(Vec3 c, float r) const {
        for (const auto& pl : p)
            if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) return false;
        return true;
    }
};

// Orders the instances nearest to `eye` first, equally near ones in the order
// they were gathered. The sort is on 8-byte keys (the squared distance's bits,
// which order as integers for a positive float, above the instance's index),
// by radix in three passes: its cost per instance does not grow with the
// list, as a comparison sort's does, and it moves 8 bytes per step instead of
// a 96-byte instance. Main thread only (its buffers are kept from frame to frame).
void sortNearestFirst(std::vector<MeshInstance>& list, Vec3 eye) {
    const size_t n = list.size();
    if (n < 2) return;
    static std::vector<uint64_t> keys, spare;
    static std::vector<MeshInstance> sorted;
    keys.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const MeshInstance& m = list[i];
        const float dx = m.model[12] - eye.x, dy = m.model[13] - eye.y, dz = m.model[14] - eye.z;
        const float d2 = dx * dx + dy * dy + dz * dz;
        uint32_t bits;
        std::memcpy(&bits, &d2, sizeof bits);
        if (!(d2 >= 0)) bits = 0x7fffffffu;  // NaN: last
        keys[i] = uint64_t(bits) << 32 | uint64_t(i);
    }
    if (n < 256) {
        std::sort(keys.begin(), keys.end());
    } else {
        // Least significant digit first, 11 + 11 + 10 bits of the distance (its
        // sign bit is always clear); each pass is stable, so the index order
        // of equal distances survives.
        spare.resize(n);
        constexpr int kShift[3] = {32, 43, 54};
        constexpr uint32_t kMask[3] = {0x7ff, 0x7ff, 0x3ff};
        for (int p = 0; p < 3; ++p) {
            uint32_t counts[2048] = {};
            for (uint64_t k : keys) ++counts[(k >> kShift[p]) & kMask[p]];
            uint32_t at = 0;
            for (uint32_t& c : counts) {
                const uint32_t here = c;
                c = at;
                at += here;
            }
            for (uint64_t k : keys) spare[counts[(k >> kShift[p]) & kMask[p]]++] = k;
            keys.swap(spare);
        }
    }
    sorted.resize(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = list[keys[i] & 0xffffffffu];
    list.swap(sorted);
}

}  // namespace

static_assert(int(Pattern::Panels) + 1 == kPatternCount);

int SceneFrame::drawCalls() const {
    int n = hasCamera ? 1 : 0;  // sky
    const auto patterns = [](const std::vector<MeshInstance>& list) {
        bool seen[kPatternCount] = {};
        for (const MeshInstance& m : list) seen[std::clamp(int(m.params[2]), 0, kPatternCount - 1)] = true;
        return int(std::count(seen, seen + kPatternCount, true));
    };
    for (int s = 0; s < kShapeCount; ++s) {
        n += patterns(view_[s]);
        n += 2 * patterns(faded_[s]);  // its depth, then its colour
        n += shadows && !shadow_[s].empty();
    }
    return n;
}

void buildSceneFrame(SceneFrame& f, float aspect) {
    for (int s = 0; s < kShapeCount; ++s) {
        f.view_[s].clear();
        f.faded_[s].clear();
        f.shadow_[s].clear();
    }
    f.meshes = f.culled = 0;
    const RenderSettings& rs = RenderSettings::current();
    f.skyTop = rs.skyTop;
    f.skyHorizon = rs.skyHorizon;
    f.ambient = rs.ambient;
    f.groundAmbient = rs.groundAmbient;
    f.fog = rs.fog;
    f.fogColor = rs.fogColor;
    f.fogStart = rs.fogStart;
    f.fogEnd = std::max(rs.fogEnd, rs.fogStart + 0.01f);
    f.night = std::clamp(rs.night, 0.0f, 1.0f);

    Camera* cam = Camera::main();
    f.hasCamera = cam != nullptr;
    if (!cam) return;
    SceneObject& co = cam->object();
    f.cameraPos = co.drawnPosition();
    Vec3 fwd = co.forward();
    f.view = Mat4::view(f.cameraPos, co.right(), co.up(), fwd);
    f.proj = Mat4::perspective(cam->fieldOfView * kDegToRad, aspect, cam->nearClip, cam->farClip);
    f.viewProj = f.proj * f.view;

    DirectionalLight* light = DirectionalLight::main();
    f.shadows = false;
    float shadowR = 0;
    // The shadow map's box in the light's view: x and y within shadowR of the
    // snapped centre, z over the depth range of its projection.
    Mat4 lightView;
    Vec3 boxCenter, shadowCenter;
    if (light) {
        f.toLight = -light->object().forward();
        f.lightColor = Vec3{light->color.r, light->color.g, light->color.b} * light->intensity;
        f.shadows = light->shadows;
        shadowR = f.shadowExtent = std::max(light->shadowDistance, 5.0f) * 0.5f;
        // The shadowed region: a sphere ahead of the camera, snapped to whole
        // shadow-map texels in light space so edges do not crawl as the camera moves.
        shadowCenter = f.cameraPos + fwd * shadowR;
        Vec3 up = std::fabs(f.toLight.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        lightView = Mat4::lookAt({0, 0, 0}, -f.toLight, up);
        Vec3 c = lightView.transformPoint(shadowCenter);
        float texel = 2 * shadowR / float(kShadowMapSize);
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        Mat4 proj = Mat4::ortho(c.x - shadowR, c.x + shadowR, c.y - shadowR, c.y + shadowR, -c.z - kShadowDepth, -c.z + kShadowDepth);
        f.lightViewProj = proj * lightView;
        boxCenter = c;
    } else {
        f.toLight = Vec3{0.3f, 0.8f, 0.2f}.normalized();
        f.lightColor = {0.9f, 0.9f, 0.9f};
    }

    Planes planes;
    planes.fromMatrix(f.viewProj);
    // The dense list of bounds kept beside the renderers: a mesh out of view
    // and out of the shadow costs one read of it, and only meshes that moved
    // (or are drawn) visit their renderer and object, scattered over the heap.
    // So the cost per mesh stays what it is for a small city.
    std::vector<MeshRenderer::Gathered>& gathered = MeshRenderer::gathered();
    const size_t count = gathered.size();
    // A mesh casts when it stands near the shadowed region and its bounds
    // reach into the map's box (outside that box it darkens nothing the view
    // shows, and the map's fill and vertices are spent on nothing else).
    // Near, because the map covers only the region: a tower a street or two
    // towards a low sun throws its shade over all of it, which would bury the
    // robot's, the cars' and the trees' own shadows (what the player reads
    // the ground by) and end in a hard edge at the region's rim that slides
    // with the camera. (The light's view turns about the origin: its rows
    // are its axes.)
    const float shadowReach = shadowR * 1.45f;
    const Vec3 lx{lightView.at(0, 0), lightView.at(0, 1), lightView.at(0, 2)};
    const Vec3 ly{lightView.at(1, 0), lightView.at(1, 1), lightView.at(1, 2)};
    const Vec3 lz{lightView.at(2, 0), lightView.at(2, 1), lightView.at(2, 2)};
    const auto castsInto = [&](Vec3 center, float radius) {
        if (distance(center, shadowCenter) >= shadowReach + radius) return false;
        const float reach = shadowR + radius;
        return std::fabs(dot(lx, center) - boxCenter.x) < reach && std::fabs(dot(ly, center) - boxCenter.y) < reach &&
               std::fabs(dot(lz, center) - boxCenter.z) < kShadowDepth + radius;
    };
    struct Candidate {
        uint32_t index;
        bool inView, nearShadow;
    };
    static std::vector<Candidate> candidates;  // main thread only; kept to spare allocations
    candidates.clear();
    for (size_t i = 0; i < count; ++i) {
        if (i + 8 < count && gathered[i + 8].stale) __builtin_prefetch(gathered[i + 8].object);
        MeshRenderer::Gathered& g = gathered[i];
        if (g.stale) [[unlikely]] {
            const SceneObject& o = *g.object;
            g.gone = o.destroying();
            g.center = o.drawnPosition();  // drawn: smoothing's offset included
            const Vec3 scale = o.lossyScale();
            g.radius = kRadius[int(g.renderer->shapeKind())] *
                       std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
            g.stale = false;
        }
        if (g.gone) continue;
        ++f.meshes;
        const bool inView = planes.sphereVisible(g.center, g.radius);
        const bool nearShadow = f.shadows && castsInto(g.center, g.radius);
        if (!inView && !nearShadow) {
            ++f.culled;
            continue;
        }
        candidates.push_back({uint32_t(i), inView, nearShadow});
    }
    // Then the meshes that may be drawn, each asked for a few meshes ahead:
    // their renderers and objects lie all over the heap, and a large city's
    // arrive from memory while the ones before them are built.
    const size_t drawable = candidates.size();
    for (size_t k = 0; k < drawable; ++k) {
        if (k + 6 < drawable) {
            const MeshRenderer::Gathered& ahead = gathered[candidates[k + 6].index];
            __builtin_prefetch(ahead.renderer);
            __builtin_prefetch(ahead.object);
        }
        const MeshRenderer::Gathered& g = gathered[candidates[k].index];
        const bool inView = candidates[k].inView;
        const Vec3 pos = g.center;
        MeshRenderer* mr = g.renderer;
        const bool casts = candidates[k].nearShadow && mr->castShadows;
        if (!inView && !casts) {
            ++f.culled;
            continue;
        }
        SceneObject& o = *g.object;
        const Vec3 scale = o.lossyScale();
        const int shape = int(mr->shapeKind());
        MeshInstance inst;
        Mat4 m = Mat4::trs(pos, o.rotation(), scale);
        std::copy(m.m, m.m + 16, inst.model);
        inst.color[0] = mr->color.r; inst.color[1] = mr->color.g; inst.color[2] = mr->color.b; inst.color[3] = std::clamp(mr->opacity, 0.0f, 1.0f);
        inst.params[0] = std::clamp(mr->shininess, 0.0f, 1.0f);
        inst.params[1] = std::clamp(mr->emission, 0.0f, 1.0f);
        inst.params[2] = float(mr->patternKind());
        inst.params[3] = float(o.ref().index % 997);
        if (inView && inst.color[3] > 0.002f) (inst.color[3] < 1 ? f.faded_ : f.view_)[shape].push_back(inst);
        else ++f.culled;
        if (casts) f.shadow_[shape].push_back(inst);
    }
    // Nearest first within each draw: what is hidden behind a near mesh fails
    // the depth test before its pixels are shaded.
    for (auto& list : f.view_) sortNearestFirst(list, f.cameraPos);
}

}  // namespace mecha
