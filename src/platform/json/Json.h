#pragma once
// The one JSON reader for everything the game reads from outside: scene and
// template files, the build list, downloaded feeds and replies. Values are
// nlohmann::json; this header only decides what text gets that far.
//
// A text is refused, with a message that says where, when
//   - it is longer than `maxBytes` (checked before anything is parsed),
//   - arrays and objects nest deeper than `maxDepth` (a deep value overflows
//     the stack when it is later copied, compared or dumped),
//   - it holds a NUL byte anywhere (JSON has no place for one: outside a
//     string it is not a token, inside one it must be written \u0000; the
//     library would otherwise take a NUL for the end of the text and keep
//     what came before it),
//   - it is not one complete JSON value with only white space around it
//     (RFC 8259: no comments, no trailing commas, strings in valid UTF-8).
// Messages look like "line 3, column 14: syntax error ..." (lines and columns
// count from 1, columns in bytes); the caller puts the file name or address in
// front. Never throws. Any thread.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mecha {

struct JsonLimits {
    size_t maxBytes = size_t(8) << 20;  // [Limit: >= 1] whole text, bytes
    int maxDepth = 64;                  // [Limit: >= 1] arrays and objects inside each other
};

struct JsonResult {
    nlohmann::json value;  // null when refused
    std::string error;     // empty when the text was read
    bool ok() const { return error.empty(); }
};

JsonResult parseJson(std::string_view text, const JsonLimits& limits = {});

}  // namespace mecha
