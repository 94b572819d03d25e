/*
 * Saves a map of clips as one binary file and loads it back. The layout is a magic word, a layout
 * number and a clip count, then name, role and samples for each clip, and a checksum of all before
 * it in the last 8 bytes. Writing and reading must step through the same fields in the same order,
 * so a change to either needs a new kLayout. Numbers are stored in the machine's own byte order.
 */
#include "platform/audio/ClipCache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace mecha::audio::clipcache {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[4] = {'M', 'C', 'S', 'C'};
constexpr uint32_t kLayout = 1;
constexpr uint64_t kMaxBytes = 256ull << 20;
constexpr size_t kBuildsKept = 3;

// FNV-1a over 8-byte words: the file is tens of megabytes, read at every start.
uint64_t checksum(const char* p, size_t n) {
    uint64_t h = 1469598103934665603ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    // The last 0 to 7 bytes go in one at a time: 20 bytes make two words and four single steps.
    for (; i < n; ++i) h = (h ^ uint8_t(p[i])) * 1099511628211ull;
    return h;
}

template <class T>
void put(std::string& s, T v) {
    s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

struct Reader {
    const std::string& s;
    size_t at = 0;
    template <class T>
    bool get(T& v) {
        // The offset never passes the end, so this subtraction cannot wrap; a failed read leaves
        // the offset where it was.
        if (s.size() - at < sizeof v) return false;
        std::memcpy(&v, s.data() + at, sizeof v);
        at += sizeof v;
        return true;
    }
    bool bytes(void* to, size_t n) {
        if (s.size() - at < n) return false;
        std::memcpy(to, s.data() + at, n);
        at += n;
        return true;
    }
};

}  // namespace

std::string defaultPath(const std::string& key) {
    std::string dir;
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x)
        dir = std::string(x) + "/mecha-city/sounds";
    else if (const char* h = std::getenv("HOME"); h && *h)
        dir = std::string(h) + "/.cache/mecha-city/sounds";
    return dir.empty() ? dir : dir + "/clips-" + key + ".bin";
}

bool read(const std::string& path, ClipMap& out) {
    std::error_code ec;
    const uint64_t size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
    // The checksum is taken from the last 8 bytes, so a file too short to hold it must be turned
    // away before that copy.
    if (ec || size < 16 || size > kMaxBytes) return false;
    std::string s(size, '\0');
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool whole = std::fread(s.data(), 1, s.size(), f) == s.size();
    std::fclose(f);
    uint64_t sum = 0;
    std::memcpy(&sum, s.data() + s.size() - 8, 8);
    if (!whole || std::memcmp(s.data(), kMagic, 4) != 0 || checksum(s.data(), s.size() - 8) != sum) return false;
    s.resize(s.size() - 8);
    Reader r{s, 4};
    uint32_t layout = 0, count = 0;
    if (!r.get(layout) || layout != kLayout || !r.get(count)) return false;
    ClipMap clips;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0;
        uint8_t role = 0;
        uint64_t samples = 0;
        if (!r.get(nameLength) || nameLength > 256) return false;
        std::string name(nameLength, '\0');
        // The role is checked against music because that is the last ClipRole. The sample count is
        // compared with the bytes left divided by 4, not multiplied up, so a huge count can
        // neither overflow nor cause a huge allocation.
        if (!r.bytes(name.data(), nameLength) || !r.get(role) || role > uint8_t(ClipRole::music) || !r.get(samples) ||
            samples > (s.size() - r.at) / sizeof(float))
            return false;
        Clip c;
        c.role = ClipRole(role);
        c.samples.resize(size_t(samples));
        if (!r.bytes(c.samples.data(), size_t(samples) * sizeof(float))) return false;
        clips[name] = std::move(c);
    }
    // Bytes left over after the last clip mean the count and the contents disagree.
    if (r.at != s.size()) return false;
    out = std::move(clips);
    return true;
}

bool write(const std::string& path, const ClipMap& clips) {
    std::string s(kMagic, 4);
    put(s, kLayout);
    put(s, uint32_t(clips.size()));
    for (const auto& [name, c] : clips) {
        put(s, uint32_t(name.size()));
        s += name;
        put(s, uint8_t(c.role));
        put(s, uint64_t(c.samples.size()));
        s.append(reinterpret_cast<const char*>(c.samples.data()), c.samples.size() * sizeof(float));
    }
    put(s, checksum(s.data(), s.size()));

    const fs::path file(path), dir = file.parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The process id keeps two processes writing the same key out of each other's temporary file.
    const std::string tmp = path + ".tmp" + std::to_string(getpid());
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(s.data(), 1, s.size(), f) == s.size();
    // Closing flushes the buffered bytes, so a full disk may show only here; the file is renamed
    // only after both steps succeed.
    if (std::fclose(f) != 0 || !written) {
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    // The newest few builds' files stay (the default build's and a sanitizer
    // build's, say); older ones go.
    std::vector<fs::directory_entry> kept;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".bin" && e.path().filename().string().rfind("clips-", 0) == 0) kept.push_back(e);
    std::sort(kept.begin(), kept.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        std::error_code e1, e2;
        return a.last_write_time(e1) > b.last_write_time(e2);
    });
    // Sorted newest first, so with five files the ones at 3 and 4 go. The file just written is
    // spared even if equal or odd timestamps sort it late.
    for (size_t i = kBuildsKept; i < kept.size(); ++i)
        if (kept[i].path() != file) fs::remove(kept[i].path(), ec);
    return true;
}

}  // namespace mecha::audio::clipcache
