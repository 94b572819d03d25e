#pragma once
// Scenes the presentation benchmarks draw: a city of N meshes and an interface
// of N elements, built in code on the current engine.
#include <algorithm>
#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "platform/host/Runtime.h"

#include "platform/render/RenderComponents.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Widgets.h"
#include "world/Patrolligpoints.h"

namespace mecha::bench {

// The whole runtime, headless, with no asset folder: for scenes built in code.
inline std::unique_ptr<Runtime> emptyRuntime() {
    RuntimeOptions o;
    o.assetDir = "/nonexistent";
    o.registerGameTypes = registerAllComponents;
    std::string error;
    return Runtime::create(std::move(o), error);
}

// Towers with roofs, roads and street lamps on a grid, a camera looking over
// them from street height and a shadow-casting sun: `meshes` renderers in all.
// Each mesh hangs `depth` levels below the top, counting the city object (the
// game's city places its lamps' poles at /City/Block_1_2/Lamp0/Pole: depth 4).
inline void buildCity(Engine& e, int meshes, int depth = 4) {
    SceneObject* sun = e.create("Sun");
    sun->setLocalRotation(Quat::euler(48, -35, 0));
    addComponent<DirectionalLight>(sun, "DirectionalLight");
    SceneObject* cam = e.create("Camera");
    cam->setLocalPosition({0, 12, -40});
    cam->setLocalRotation(Quat::euler(12, 20, 0));
    addComponent<Camera>(cam, "Camera")->farClip = 500;
    SceneObject* city = e.create("City");
    const char* shapes[] = {"box", "box", "box", "cylinder", "sphere", "wedge"};
    const int side = 45;
    // Groups of 16 meshes share one chain of plain objects under the city.
    SceneObject* group = city;
    for (int i = 0; i < meshes; ++i) {
        if (i % 16 == 0) {
            group = city;
            for (int d = 2; d < depth; ++d) group = e.create("G" + std::to_string(i / 16), group);
        }
        SceneObject* o = e.create("M" + std::to_string(i), group);
        int gx = i % side - side / 2, gz = i / side - side / 2;
        float h = float(4 + (i * 7919) % 37);
        o->setLocalPosition({float(gx) * 9, h / 2, float(gz) * 9});
        o->setLocalScale({6, h, 6});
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

// A world of about `objects` objects that is the same city at any size: blocks
// of sixteen objects (the block, fourteen towers, one turning sign) on a
// square grid, a camera at the middle of its south edge looking across it with
// its far plane a fixed fraction of the city's width (so a fixed share of the
// meshes is in view and in the draw lists at every size), a shadow-casting
// sun, and the level's interface: one canvas with 24 elements.
inline void buildScalingWorld(Engine& e, int objects) {
    SceneObject* sun = e.create("Sun");
    sun->setLocalRotation(Quat::euler(48, -35, 0));
    addComponent<DirectionalLight>(sun, "DirectionalLight");
    buildInterface(e, 24);
    const int blocks = std::max(1, (objects - 27) / 16);
    int side = 1;
    while (side * side < blocks) ++side;
    const float spacing = 24, width = float(side) * spacing;
    SceneObject* cam = e.create("Camera");
    cam->setLocalPosition({width / 2, 14, -10});
    cam->setLocalRotation(Quat::euler(8, 0, 0));
    auto* camera = addComponent<Camera>(cam, "Camera");
    camera->farClip = std::max(60.0f, width * 0.7f);
    SceneObject* city = e.create("City");
    const char* shapes[] = {"box", "box", "box", "cylinder", "wedge", "box", "sphere"};
    for (int b = 0; b < blocks; ++b) {
        SceneObject* block = e.create("Block" + std::to_string(b), city);
        block->setLocalPosition({float(b % side) * spacing, 0, float(b / side) * spacing});
        for (int i = 0; i < 15; ++i) {
            SceneObject* o = e.create("M" + std::to_string(i), block);
            auto* mr = addComponent<MeshRenderer>(o, "MeshRenderer");
            if (i == 14) {  // the sign above the block, turning
                o->setLocalPosition({0, 22, 0});
                o->setLocalScale({3, 1, 0.2f});
                mr->color = {0.9f, 0.3f, 0.2f, 1};
                mr->emission = 0.6f;
                auto* s = addComponent<Spinner>(o, "Spinner");
                s->axis = {0, 1, 0};
                s->degreesPerSecond = 45;
                continue;
            }
            const int k = b * 15 + i;
            const float h = float(4 + (k * 7919) % 29);
            o->setLocalPosition({float(i % 4) * 5 - 7.5f, h / 2, float(i / 4) * 5 - 7.5f});
            o->setLocalScale({4, h, 4});
            mr->shape = shapes[k % 7];
            mr->pattern = k % 3 == 0 ? "windows" : "plain";
            mr->color = {0.5f + float(k % 5) * 0.1f, 0.6f, 0.7f, 1};
        }
    }
}

}  // namespace mecha::bench
