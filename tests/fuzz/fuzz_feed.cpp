// Any bytes as the cross-promotion feed (first byte even) or the alternate
// feed (odd), read the way the feed components read them: never a crash or an
// exception, and every pass's lists stay aligned with the entries it listed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "crosspromo/Feed.h"

using namespace mecha::crosspromo;

namespace {
void check(const FeedPass& pass, size_t keys) {
    if (pass.values.size() != keys) __builtin_trap();
    size_t listed = 0;
    for (bool own : pass.own) listed += !own;
    for (auto& v : pass.values)
        if (v.size() != listed) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool alternate = data[0] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view own = "com.mechacity.robot";
    FeedDocument doc = readFeedDocument(text, alternate ? std::nullopt : std::optional(own));
    if (doc.ok() != doc.error.empty()) __builtin_trap();
    if (alternate) {
        check(readFeedPass(doc, std::nullopt, {"icon", "linkofgame"}), 2);
        return 0;
    }
    check(readFeedPass(doc, own, {"icon", "linkofgame"}, true), 2);
    check(readFeedPass(doc, own, {"image"}), 1);
    check(readFeedPass(doc, own, {"fullimage", "GameName"}), 2);
    check(readFeedPass(doc, own, {"image", "linkofgame"}), 2);
    check(readFeedPass(doc, own, {"icon"}), 1);
    return 0;
}
