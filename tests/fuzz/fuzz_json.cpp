// Any text through the shared JSON reader (scenes, build list, downloaded
// feeds): a value within the limits or a message, never a crash or a deep
// value that would overflow the stack when dumped.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/json/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    mecha::JsonResult r = mecha::parseJson(text, {size_t(1) << 20, 32});
    if (r.ok()) {
        (void)r.value.dump();  // recursive: safe only because depth is capped
        if (text.find('\0') != std::string_view::npos) __builtin_trap();
    } else if (r.error.empty() || !r.value.is_null()) {
        __builtin_trap();
    }
    return 0;
}
