/*
 * Packs a linked program's bytes into a self-checking cache entry, unpacks them again, and moves
 * such entries to and from disk. The key from keyOf is written into the entry by pack and compared
 * by unpack, which tells an intact entry for another driver or source from a broken one. Numbers
 * keep the machine's own byte order. The file functions carry the bytes without looking inside
 * them.
 */
#include "platform/render/ProgramCache.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mecha::programcache {
namespace {

constexpr char kMagic[4] = {'M', 'C', 'P', 'B'};
// Part of the header and of the hash behind each key, so a changed value turns away entries
// written with the old one.
constexpr uint32_t kLayout = 1;
// magic, layout, key, format, length, checksum
constexpr size_t kHeader = 4 + 4 + 8 + 4 + 4 + 8;
constexpr uint32_t kMaxBinary = 64u << 20;

uint64_t fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

template <class T>
void put(std::string& s, T v) {
    s.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
T get(const std::string& s, size_t at) {
    T v;
    // Copied rather than cast, since a field's place in the string need not be aligned for T; the
    // caller checks the length first.
    std::memcpy(&v, s.data() + at, sizeof v);
    return v;
}

}  // namespace

uint64_t keyOf(std::string_view driver, std::string_view vertex, std::string_view fragment) {
    uint64_t h = fnv(&kLayout, sizeof kLayout);
    // Lengths between the parts, so moving text from one part to the next changes the key.
    for (std::string_view part : {driver, vertex, fragment}) {
        const uint64_t n = part.size();
        h = fnv(&n, sizeof n, h);
        h = fnv(part.data(), part.size(), h);
    }
    return h;
}

std::string pack(uint64_t key, uint32_t format, const std::vector<uint8_t>& binary) {
    std::string s(kMagic, 4);
    put(s, kLayout);
    put(s, key);
    put(s, format);
    put(s, uint32_t(binary.size()));
    // Covers the 24 header bytes written so far and then the binary, so a flipped bit in the key
    // or format shows too.
    uint64_t sum = fnv(binary.data(), binary.size(), fnv(s.data(), s.size()));
    put(s, sum);
    s.append(reinterpret_cast<const char*>(binary.data()), binary.size());
    return s;
}

Read unpack(const std::string& bytes, uint64_t key, uint32_t& format, std::vector<uint8_t>& binary) {
    if (bytes.empty()) return Read::missing;
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, 4) != 0 || get<uint32_t>(bytes, 4) != kLayout)
        return Read::damaged;
    const uint32_t length = get<uint32_t>(bytes, 20);
    // The size must match exactly: a length of 100 needs 132 bytes, neither fewer nor more. This
    // also bounds the hashing below.
    if (length == 0 || length > kMaxBinary || bytes.size() != kHeader + length) return Read::damaged;
    const uint64_t sum = fnv(bytes.data() + kHeader, length, fnv(bytes.data(), kHeader - 8));
    if (sum != get<uint64_t>(bytes, kHeader - 8)) return Read::damaged;
    // Compared after the checksum, so a corrupted key field counts as damaged, not stale.
    if (get<uint64_t>(bytes, 8) != key) return Read::stale;
    format = get<uint32_t>(bytes, 16);
    binary.assign(bytes.begin() + std::ptrdiff_t(kHeader), bytes.end());
    return Read::ok;
}

bool readFile(const std::string& path, std::string& out) {
    out.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kHeader + kMaxBinary) return false;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return bool(in);
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string tmp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) return false;
    }
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

std::string defaultDir() {
    // A variable set to nothing counts as unset; it would otherwise give a path at the root.
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return std::string(x) + "/mecha-city/programs";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.cache/mecha-city/programs";
    return {};
}

}  // namespace mecha::programcache
