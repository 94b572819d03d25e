// Build list text: a list of scene names or a LoadError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto names = mecha::parseBuildList(std::string(reinterpret_cast<const char*>(data), size), "build.json");
        for (auto& n : names)
            if (n.empty() || n.find('/') != std::string::npos) __builtin_trap();
    } catch (const mecha::LoadError&) {
    }
    return 0;
}
