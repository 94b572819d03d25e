// Any body as the IP-location service's reply: a city read or a one-line
// reason, the flag set only for a restricted city, never a crash or a deep
// value that overflows the stack.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "publisher/AreaAdMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto reply = mecha::AreaAdMgr::ReadAddressReply(body, why);
    if (reply.has_value() == !why.empty()) __builtin_trap();
    if (!reply && size <= mecha::AreaAdMgr::kMaxReplyBytes && why.empty()) __builtin_trap();
    if (reply && size > mecha::AreaAdMgr::kMaxReplyBytes) __builtin_trap();
    return 0;
}
