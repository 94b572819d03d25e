#pragma once
// A bare engine (no facilities) holding one interface scene written inline as
// JSON; tests drive input and layout themselves. place() puts the same kind of
// inline scene into a runtime's engine (picture tests).
#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Layout.h"

namespace mecha::testing {

class UiScene {
public:
    explicit UiScene(const std::string& objectsJson, int width = 1280, int height = 720) {
        registerAllComponents();
        ui::setScreenSize(width, height);
        engine_ = std::make_unique<Engine>("/nonexistent");
        place(*engine_, objectsJson);
    }
    static void place(Engine& engine, const std::string& objectsJson) {
        auto data = compileSceneText("/nonexistent", "inline.json", "{\"objects\": " + objectsJson + "}", false);
        engine.bringToLife(instantiateData(engine, *data, nullptr, nullptr));
    }
    ~UiScene() { ui::setScreenSize(1280, 720); }
    Engine& engine() { return *engine_; }
    SceneObject* find(const std::string& path) { return engine_->findPath(path); }
    void frame() { engine_->frame(1.0f / 60); }

private:
    std::unique_ptr<Engine> engine_;
};

}  // namespace mecha::testing
