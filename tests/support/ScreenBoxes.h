#pragma once
// Where things land on the screen, from the layout and the camera alone (no
// drawing): the screen box of an interface element, and of the meshes under a
// scene object as the main camera sees them at a screen shape's aspect.
#include <algorithm>
#include <string>

#include "platform/render/Mat4.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Layout.h"

namespace mecha::test {

struct ScreenBox {
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    float nearest = 1e9f;  // the camera depth of the nearest corner (meshes)
    bool behind = false;   // a corner lies behind the camera
    bool empty() const { return lo.x >= hi.x || lo.y >= hi.y; }
    float area() const { return empty() ? 0 : (hi.x - lo.x) * (hi.y - lo.y); }
    void add(Vec2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    void add(const ScreenBox& o) {
        if (o.empty()) return;
        add(o.lo);
        add(o.hi);
        nearest = std::min(nearest, o.nearest);
        behind = behind || o.behind;
    }
    ScreenBox clippedTo(const ScreenBox& o) const {
        ScreenBox b = *this;
        b.lo = {std::max(lo.x, o.lo.x), std::max(lo.y, o.lo.y)};
        b.hi = {std::min(hi.x, o.hi.x), std::min(hi.y, o.hi.y)};
        return b;
    }
    bool overlaps(const ScreenBox& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

inline ScreenBox elementBox(const SceneObject& o) {
    ScreenBox b;
    ui::ElementRect r;
    if (ui::computeRect(o, r)) r.screenBounds(b.lo, b.hi);
    return b;
}

// The main camera on a w x h screen.
struct CameraView {
    Mat4 viewProj;
    Vec3 eye, forward;
    int w = 0, h = 0;
    bool valid = false;
    CameraView(int width, int height) : w(width), h(height) {
        Camera* cam = Camera::main();
        if (!cam) return;
        SceneObject& co = cam->object();
        eye = co.position();
        forward = co.forward();
        viewProj = Mat4::perspective(cam->fieldOfView * kDegToRad, float(w) / float(h), cam->nearClip, cam->farClip) *
                   Mat4::view(eye, co.right(), co.up(), forward);
        valid = true;
    }
    // The box around one mesh's shape (its corners, or those of its bounding box).
    ScreenBox mesh(const MeshRenderer& m) const {
        ScreenBox b;
        Vec3 half = m.shape == "cylinder" || m.shape == "capsule" ? Vec3{0.5f, 1, 0.5f}
                    : m.shape == "plane"                           ? Vec3{5, 0, 5}
                                                                   : Vec3{0.5f, 0.5f, 0.5f};
        for (int i = 0; i < 8; ++i) {
            Vec3 local{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
            Vec3 world = m.object().transformPoint(local);
            float depth = dot(world - eye, forward);
            b.nearest = std::min(b.nearest, depth);
            if (depth <= 0.05f) {
                b.behind = true;
                continue;
            }
            Vec3 ndc = viewProj.transformPoint(world);
            b.add({(ndc.x + 1) * 0.5f * float(w), (ndc.y + 1) * 0.5f * float(h)});
        }
        return b;
    }
    // Every shown mesh under `o`.
    ScreenBox meshes(const SceneObject& o) const {
        ScreenBox b;
        for (MeshRenderer* m : o.getAllInChildren<MeshRenderer>()) b.add(mesh(*m));
        return b;
    }
};

}  // namespace mecha::test
