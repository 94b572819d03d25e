// Scene and template text through the loader, against the real asset folder
// (every game component registered, the real templates): a load either gives
// objects or a LoadError, never a crash. The first byte picks scene or template.
// With FUZZ_LIVE=1 in the environment the objects are also brought to life and
// run three frames, so the values reach the components' hooks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/GameComponents.h"
#include "app/Harness.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneLoader.h"

using namespace mecha;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Harness* h = [] {
        logcapture::setEcho(false);
        return new Harness(MECHA_ASSET_DIR);
    }();
    if (size == 0) return 0;
    const bool isTemplate = data[0] & 1;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        auto scene = compileSceneText(MECHA_ASSET_DIR, "fuzz.json", text, isTemplate);
        // Fields are filled on dormant objects: no component hook runs.
        auto objects = instantiateData(h->engine(), *scene, nullptr, nullptr);
        static const bool live = std::getenv("FUZZ_LIVE") != nullptr;
        if (live) {
            h->engine().bringToLife(objects);
            h->frames(3);
        }
        for (auto* o : objects)
            if (!o->parent()) h->engine().destroy(o);
        h->frames(1);
    } catch (const LoadError&) {
    }
    logcapture::clear();
    return 0;
}
