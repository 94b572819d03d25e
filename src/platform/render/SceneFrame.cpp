#include "platform/render/SceneFrame.h"

#include <algorithm>
#include <cmath>

#include "platform/render/RenderComponents.h"
#include "platform/scene/SceneObject.h"

namespace mecha {
namespace {

// Radius of the shape's bounding sphere at unit scale.
constexpr float kRadius[kShapeCount] = {0.87f, 1.12f, 0.5f, 1.0f, 7.08f, 0.87f, 0.71f};

struct Planes {
    float p[6][4];
    void fromMatrix(const Mat4& m) {
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float* pl = p[i * 2 + s];
                float sign = s ? -1.f : 1.f;
                for (int k = 0; k < 4; ++k) pl[k] = m.at(3, k) + sign * m.at(i, k);
                float len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
                for (int k = 0; k < 4; ++k) pl[k] /= len;
            }
    }
    bool sphereVisible(Vec3 c, float r) const {
        for (const auto& pl : p)
            if (pl[0] * c.x + pl[1] * c.y + pl[2] * c.z + pl[3] < -r) return false;
        return true;
    }
};

}  // namespace

int SceneFrame::drawCalls() const {
    int n = hasCamera ? 1 : 0;  // sky
    for (int s = 0; s < kShapeCount; ++s) {
        n += !view_[s].empty();
        n += 2 * !faded_[s].empty();  // its depth, then its colour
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
    Vec3 shadowCenter;
    float shadowR = 0;
    if (light) {
        f.toLight = -light->object().forward();
        f.lightColor = Vec3{light->color.r, light->color.g, light->color.b} * light->intensity;
        f.shadows = light->shadows;
        shadowR = f.shadowExtent = std::max(light->shadowDistance, 5.0f) * 0.5f;
        // The shadowed region: a sphere ahead of the camera, snapped to whole
        // shadow-map texels in light space so edges do not crawl as the camera moves.
        shadowCenter = f.cameraPos + fwd * shadowR;
        Vec3 up = std::fabs(f.toLight.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        Mat4 lv = Mat4::lookAt({0, 0, 0}, -f.toLight, up);
        Vec3 c = lv.transformPoint(shadowCenter);
        float texel = 2 * shadowR / float(kShadowMapSize);
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        Mat4 proj = Mat4::ortho(c.x - shadowR, c.x + shadowR, c.y - shadowR, c.y + shadowR, -c.z - 200, -c.z + 200);
        f.lightViewProj = proj * lv;
    } else {
        f.toLight = Vec3{0.3f, 0.8f, 0.2f}.normalized();
        f.lightColor = {0.9f, 0.9f, 0.9f};
    }

    Planes planes;
    planes.fromMatrix(f.viewProj);
    for (MeshRenderer* mr : MeshRenderer::all()) {
        SceneObject& o = mr->object();
        if (o.destroying()) continue;
        ++f.meshes;
        Vec3 pos = o.drawnPosition(), scale = o.lossyScale();  // drawn: smoothing's offset included
        int shape = int(mr->shapeKind());
        float r = kRadius[shape] * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        bool inView = planes.sphereVisible(pos, r);
        bool casts = f.shadows && mr->castShadows && distance(pos, shadowCenter) < shadowR * 1.45f + r;
        if (!inView && !casts) {
            ++f.culled;
            continue;
        }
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
    const Vec3 eye = f.cameraPos;
    auto nearer = [eye](const MeshInstance& a, const MeshInstance& b) {
        auto d2 = [eye](const MeshInstance& m) {
            const float dx = m.model[12] - eye.x, dy = m.model[13] - eye.y, dz = m.model[14] - eye.z;
            return dx * dx + dy * dy + dz * dz;
        };
        return d2(a) < d2(b);
    };
    for (auto& list : f.view_) std::sort(list.begin(), list.end(), nearer);
}

}  // namespace mecha
