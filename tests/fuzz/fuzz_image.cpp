// PNG and JPEG bytes through the decoder: a picture of the size its header
// states, or a reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/image/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mecha::Bitmap out;
    std::string error;
    if (mecha::decodeImage(data, size, out, error, {1024, 1024})) {
        if (out.width <= 0 || out.height <= 0 || out.width > 1024 || out.height > 1024 ||
            out.rgba.size() != size_t(out.width) * size_t(out.height) * 4)
            __builtin_trap();
    } else if (error.empty() || !out.empty()) {
        __builtin_trap();
    }
    return 0;
}
