#include "platform/json/Json.h"

namespace mecha {
namespace {

std::string at(std::string_view text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's messages start with "[json.exception.parse_error.101] parse
// error at line 1, column 4: ..."; keep what a person reads.
std::string plain(const char* what) {
    std::string_view m = what;
    if (m.starts_with("[json.exception.")) {
        size_t close = m.find("] ");
        if (close != std::string_view::npos) m.remove_prefix(close + 2);
    }
    if (m.starts_with("parse error at ")) m.remove_prefix(15);
    else if (m.starts_with("parse error: ")) m.remove_prefix(13);
    return std::string(m);
}

// One linear pass before the library sees the text: NUL bytes and nesting
// depth, both of which the library does not stop on itself.
std::string scan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') return at(text, i) + ": a NUL byte, which JSON text never holds";
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return at(text, i) + ": arrays and objects nested deeper than " + std::to_string(maxDepth) + " levels";
        } else if (c == ']' || c == '}') {
            --depth;  // unbalanced text is the parser's to report
        }
    }
    return {};
}

}  // namespace

JsonResult parseJson(std::string_view text, const JsonLimits& limits) {
    JsonResult r;
    if (text.size() > limits.maxBytes) {
        r.error = "the text is " + std::to_string(text.size()) + " bytes, more than the " +
                  std::to_string(limits.maxBytes) + " we read";
        return r;
    }
    r.error = scan(text, limits.maxDepth);
    if (!r.ok()) return r;
    try {
        r.value = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        r.value = nullptr;
        r.error = plain(e.what());
        if (r.error.empty()) r.error = "not valid JSON";
    } catch (const std::exception& e) {  // out of memory on a big but allowed text
        r.value = nullptr;
        r.error = e.what();
    }
    return r;
}

}  // namespace mecha
