#pragma once
// Scenes the presentation benchmarks draw: a city of N meshes and an interface
// of N elements, built in code on the current engine.
#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "platform/render/RenderComponents.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Widgets.h"

namespace mecha::bench {

// How many of a scene's mesh renderers sit at each depth of the hierarchy
// (1: an object at the top of the scene).
inline std::map<int, int> meshDepths() {
    std::map<int, int> depths;
    for (MeshRenderer* mr : MeshRenderer::all()) {
        int d = 0;
        for (const SceneObject* o = &mr->object(); o; o = o->parent()) ++d;
        ++depths[d];
    }
    return depths;
}

// Towers with roofs, roads and street lamps on a grid, a camera looking over
// them from street height and a shadow-casting sun: `meshes` renderers in all.
// The renderers hang at the depths `depths` gives, in the same shares (the
// real city's, so that a transform's walk up the hierarchy costs what it costs
// there); the groups between them and the city are at rest, so the picture is
// the same at any depth. Empty: all directly under the city (depth 2).
inline void buildCity(Engine& e, int meshes, const std::map<int, int>& depths = {}) {
    SceneObject* sun = e.create("Sun");
    sun->localRotation = Quat::euler(48, -35, 0);
    addComponent<DirectionalLight>(sun, "DirectionalLight");
    SceneObject* cam = e.create("Camera");
    cam->localPosition = {0, 12, -40};
    cam->localRotation = Quat::euler(12, 20, 0);
    addComponent<Camera>(cam, "Camera")->farClip = 500;
    SceneObject* city = e.create("City");
    const char* shapes[] = {"box", "box", "box", "cylinder", "sphere", "wedge"};
    const int side = 45;
    int total = 0;
    for (auto& [d, n] : depths) total += n;
    // Mesh i's depth: the shares laid end to end over the meshes.
    auto depthOf = [&](int i) {
        if (!total) return 2;
        long long at = (long long)i * total / meshes, sum = 0;
        for (auto& [d, n] : depths)
            if (at < (sum += n)) return std::max(d, 2);
        return std::max(depths.rbegin()->first, 2);
    };
    // Groups of 16 meshes share their chain of parents, as a block's parts do.
    std::map<std::pair<int, int>, SceneObject*> chains;
    auto parentFor = [&](int i, int depth) {
        SceneObject* p = city;
        for (int level = 2; level < depth; ++level) {
            SceneObject*& g = chains[{level * 1000 + depth, i / 16}];
            if (!g) g = e.create("G" + std::to_string(level) + "_" + std::to_string(i / 16), p);
            p = g;
        }
        return p;
    };
    for (int i = 0; i < meshes; ++i) {
        SceneObject* o = e.create("M" + std::to_string(i), parentFor(i, depthOf(i)));
        int gx = i % side - side / 2, gz = i / side - side / 2;
        float h = float(4 + (i * 7919) % 37);
        o->localPosition = {float(gx) * 9, h / 2, float(gz) * 9};
        o->localScale = {6, h, 6};
        auto* mr = addComponent<MeshRenderer>(o, "MeshRenderer");
        mr->shape = shapes[i % 6];
        mr->pattern = i % 3 == 0 ? "windows" : "plain";
        mr->color = {0.5f + float(i % 5) * 0.1f, 0.6f, 0.7f, 1};
        mr->awake();
        mr->onEnable();
    }
}

// A canvas of `elements` graphics: panels (sliced, filled and plain) with a
// label on every other one, laid out in a grid.
inline void buildInterface(Engine& e, int elements) {
    SceneObject* c = e.create("Canvas");
    addComponent<ui::Canvas>(c, "Canvas");
    for (int i = 0; i < elements; ++i) {
        SceneObject* o = e.create("E" + std::to_string(i), c);
        auto* rt = addComponent<ui::RectTransform>(o, "RectTransform");
        rt->anchoredPosition = {float(i % 25) * 50 - 600, float(i / 25) * 34 - 340};
        rt->sizeDelta = {48, 32};
        if (i % 2) {
            auto* t = addComponent<ui::Text>(o, "Text");
            t->text = i % 4 == 1 ? "机甲" + std::to_string(i) : "Lv " + std::to_string(i);
            t->fontSize = 16;
        } else {
            auto* img = addComponent<ui::Image>(o, "Image");
            img->sprite = {i % 6 == 0 ? "panel" : "circle"};
            img->imageType = i % 6 == 0 ? "sliced" : i % 6 == 2 ? "filled" : "simple";
            img->fillMethod = i % 12 == 2 ? "radial" : "horizontal";
            img->fillAmount = 0.6f;
        }
    }
}

}  // namespace mecha::bench
