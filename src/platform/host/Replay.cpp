#include "platform/host/Replay.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/log/BuildId.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Quality.h"
#include "platform/scene/ProcessState.h"

namespace mecha::replay {

namespace {

constexpr char kMagic[8] = {'M', 'E', 'C', 'H', 'A', 'R', 'E', 'C'};
enum ChunkType : uint8_t { kHeader = 'H', kSecond = 'S', kEnd = 'E' };
// A chunk's payload is never larger than this: a longer length field is damage.
constexpr uint32_t kMaxChunk = 64u << 20;

// ------------------------------------------------------------------ bytes

uint32_t crc32(const uint8_t* p, size_t n) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

struct Out {
    std::string b;
    void u8(uint8_t v) { b.push_back(char(v)); }
    void var(uint64_t v) {
        while (v >= 0x80) {
            u8(uint8_t(v) | 0x80);
            v >>= 7;
        }
        u8(uint8_t(v));
    }
    void zig(int64_t v) { var((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    void fixed(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) u8(uint8_t(v >> (8 * i)));
    }
    void f32(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        fixed(u, 4);
    }
    void f64(double d) {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        fixed(u, 8);
    }
    void str(std::string_view s) {
        var(s.size());
        b.append(s);
    }
};

struct In {
    const uint8_t* p;
    const uint8_t* end;
    bool bad = false;
    explicit In(std::string_view s) : p(reinterpret_cast<const uint8_t*>(s.data())), end(p + s.size()) {}
    bool done() const { return p >= end; }
    uint8_t u8() {
        if (p >= end) {
            bad = true;
            return 0;
        }
        return *p++;
    }
    uint64_t var() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t c = u8();
            v |= uint64_t(c & 0x7f) << shift;
            if (!(c & 0x80)) return v;
        }
        bad = true;
        return v;
    }
    int64_t zig() {
        uint64_t v = var();
        return int64_t(v >> 1) ^ -int64_t(v & 1);
    }
    uint64_t fixed(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint64_t(u8()) << (8 * i);
        return v;
    }
    float f32() {
        uint32_t u = uint32_t(fixed(4));
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    double f64() {
        uint64_t u = fixed(8);
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    std::string str() {
        uint64_t n = var();
        if (n > uint64_t(end - p)) {
            bad = true;
            p = end;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(p), size_t(n));
        p += n;
        return s;
    }
};

std::string chunk(uint8_t type, const std::string& payload) {
    Out o;
    o.u8(type);
    o.fixed(payload.size(), 4);
    o.b += payload;
    o.fixed(crc32(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()), 4);
    return o.b;
}

// ------------------------------------------------------------------ records

void putEvent(Out& o, const InputEvent& e) {
    using T = InputEvent::Type;
    o.u8(uint8_t(e.type));
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp: o.u8(uint8_t(e.key)); break;
        case T::PointerDown:
        case T::PointerMove:
        case T::PointerUp:
            o.zig(e.pointer);
            o.f32(e.pos.x);
            o.f32(e.pos.y);
            break;
        case T::Wheel:
            o.f32(e.pos.x);
            o.f32(e.pos.y);
            o.f32(e.wheel);
            break;
        case T::Resize:
            o.var(uint64_t(std::max(e.width, 0)));
            o.var(uint64_t(std::max(e.height, 0)));
            break;
        case T::Quit: break;
        case T::PadDown:
        case T::PadUp:
            o.zig(e.pad);
            o.u8(uint8_t(e.padButton));
            break;
        case T::PadAxisMove:
            o.zig(e.pad);
            o.u8(uint8_t(e.padAxis));
            o.f32(e.value);
            break;
        case T::PadRemoved: o.zig(e.pad); break;
    }
}

bool getEvent(In& in, InputEvent& e) {
    using T = InputEvent::Type;
    uint8_t type = in.u8();
    if (type > uint8_t(T::PadRemoved)) return false;
    e = {};
    e.type = T(type);
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp: {
            uint8_t k = in.u8();
            if (k >= uint8_t(Key::Count)) return false;
            e.key = Key(k);
            break;
        }
        case T::PointerDown:
        case T::PointerMove:
        case T::PointerUp:
            e.pointer = int(in.zig());
            e.pos.x = in.f32();
            e.pos.y = in.f32();
            break;
        case T::Wheel:
            e.pos.x = in.f32();
            e.pos.y = in.f32();
            e.wheel = in.f32();
            break;
        case T::Resize:
            e.width = int(in.var());
            e.height = int(in.var());
            break;
        case T::Quit: break;
        case T::PadDown:
        case T::PadUp: {
            e.pad = int(in.zig());
            uint8_t b = in.u8();
            if (b >= uint8_t(PadButton::Count)) return false;
            e.padButton = PadButton(b);
            break;
        }
        case T::PadAxisMove: {
            e.pad = int(in.zig());
            uint8_t a = in.u8();
            if (a >= uint8_t(PadAxis::Count)) return false;
            e.padAxis = PadAxis(a);
            e.value = in.f32();
            break;
        }
        case T::PadRemoved: e.pad = int(in.zig()); break;
    }
    return !in.bad;
}

void putOutside(Out& o, const Outside& x) {
    o.u8(uint8_t(x.kind));
    switch (x.kind) {
        case Outside::Kind::Message:
            o.str(x.message.object);
            o.str(x.message.method);
            o.str(x.message.text);
            break;
        case Outside::Kind::Text:
            o.var(x.request);
            o.zig(x.text.status);
            o.str(x.text.error);
            o.str(x.text.body);
            break;
        case Outside::Kind::Image: {
            o.var(x.request);
            o.zig(x.image.status);
            o.str(x.image.error);
            o.u8(x.image.placeholder);
            const Bitmap* b = x.image.image.get();
            o.u8(b != nullptr);
            if (b) {
                o.var(uint64_t(b->width));
                o.var(uint64_t(b->height));
                o.str(std::string_view(reinterpret_cast<const char*>(b->rgba.data()), b->rgba.size()));
            }
            break;
        }
        case Outside::Kind::Action:
            o.var(x.action.size());
            for (const std::string& w : x.action) o.str(w);
            break;
    }
}

bool getOutside(In& in, Outside& x) {
    uint8_t kind = in.u8();
    if (kind > uint8_t(Outside::Kind::Action)) return false;
    x = {};
    x.kind = Outside::Kind(kind);
    switch (x.kind) {
        case Outside::Kind::Message:
            x.message.object = in.str();
            x.message.method = in.str();
            x.message.text = in.str();
            break;
        case Outside::Kind::Text:
            x.request = in.var();
            x.text.status = long(in.zig());
            x.text.error = in.str();
            x.text.body = in.str();
            break;
        case Outside::Kind::Image: {
            x.request = in.var();
            x.image.status = long(in.zig());
            x.image.error = in.str();
            x.image.placeholder = in.u8() != 0;
            if (in.u8()) {
                auto b = std::make_shared<Bitmap>();
                b->width = int(in.var());
                b->height = int(in.var());
                std::string px = in.str();
                if (px.size() != size_t(b->width) * size_t(b->height) * 4) return false;
                b->rgba.assign(px.begin(), px.end());
                x.image.image = std::move(b);
            }
            break;
        }
        case Outside::Kind::Action: {
            const uint64_t n = in.var();
            if (n > uint64_t(in.end - in.p)) return false;
            for (uint64_t i = 0; i < n && !in.bad; ++i) x.action.push_back(in.str());
            break;
        }
    }
    return !in.bad;
}

// A frame: one flags byte (the time changed, input, things from outside), then what they say.
void putFrame(Out& o, const Frame& f, float& lastDt) {
    uint8_t flags = (f.dt != lastDt ? 1 : 0) | (f.input.empty() ? 0 : 2) | (f.outside.empty() ? 0 : 4);
    o.u8(flags);
    if (flags & 1) o.f32(f.dt);
    lastDt = f.dt;
    if (flags & 2) {
        o.var(f.input.size());
        for (const InputEvent& e : f.input) putEvent(o, e);
    }
    if (flags & 4) {
        o.var(f.outside.size());
        for (const Outside& x : f.outside) putOutside(o, x);
    }
}

bool getFrame(In& in, Frame& f, float& lastDt) {
    uint8_t flags = in.u8();
    if (flags > 7) return false;
    f.dt = (flags & 1) ? in.f32() : lastDt;
    lastDt = f.dt;
    if (flags & 2) {
        uint64_t n = in.var();
        if (n > uint64_t(in.end - in.p)) return false;
        f.input.resize(size_t(n));
        for (auto& e : f.input)
            if (!getEvent(in, e)) return false;
    }
    if (flags & 4) {
        uint64_t n = in.var();
        if (n > uint64_t(in.end - in.p)) return false;
        f.outside.resize(size_t(n));
        for (auto& x : f.outside)
            if (!getOutside(in, x)) return false;
    }
    return !in.bad;
}

std::string headerPayload(const Header& h) {
    Out o;
    o.var(h.version);
    o.str(h.buildId);
    o.fixed(h.seed, 8);
    o.var(h.args.size());
    for (auto& a : h.args) o.str(a);
    o.str(h.firstScene);
    o.zig(h.wallClockMs);
    o.zig(h.zoneOffset);
    o.var(uint64_t(h.width));
    o.var(uint64_t(h.height));
    o.var(h.store.size());
    for (auto& r : h.store) {
        o.str(r.key);
        o.u8(r.isInt);
        o.str(r.value);
    }
    return o.b;
}

bool getHeader(In& in, Header& h, std::string& error) {
    h.version = uint32_t(in.var());
    if (h.version != kVersion) {
        error = "a recording of format version " + std::to_string(h.version) + "; this build reads version " +
                std::to_string(kVersion);
        return false;
    }
    h.buildId = in.str();
    h.seed = in.fixed(8);
    uint64_t n = in.var();
    for (uint64_t i = 0; i < n && !in.bad; ++i) h.args.push_back(in.str());
    h.firstScene = in.str();
    h.wallClockMs = in.zig();
    h.zoneOffset = int(in.zig());
    h.width = int(in.var());
    h.height = int(in.var());
    n = in.var();
    for (uint64_t i = 0; i < n && !in.bad; ++i) {
        StoreRow r;
        r.key = in.str();
        r.isInt = in.u8() != 0;
        r.value = in.str();
        h.store.push_back(std::move(r));
    }
    if (in.bad) error = "the header is damaged";
    return !in.bad;
}

// A checkpoint's change in the file: u8 0 and the bytes, or u8 1, the length
// and the bytes deflated (zlib), which most scene loads shrink several times.
// One deflate stream, reset for each checkpoint: zlib's state is a few
// hundred kilobytes, and making it anew each second takes it from (and gives
// it back to) the heap the game's frames share. The bytes are compress2's.
class Deflater {
public:
    Deflater() { ready_ = deflateInit(&z_, 6) == Z_OK; }
    ~Deflater() {
        if (ready_) deflateEnd(&z_);
    }
    bool run(const std::string& raw, std::string& out) {
        if (!ready_ || deflateReset(&z_) != Z_OK) return false;
        out.resize(deflateBound(&z_, uLong(raw.size())));
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
        z_.avail_in = uInt(raw.size());
        z_.next_out = reinterpret_cast<Bytef*>(out.data());
        z_.avail_out = uInt(out.size());
        if (deflate(&z_, Z_FINISH) != Z_STREAM_END) return false;
        out.resize(out.size() - z_.avail_out);
        return true;
    }

private:
    z_stream z_{};
    bool ready_ = false;
};

std::string packed(const std::string& raw) {
    Out o;
    if (raw.size() >= 128) {
        static Deflater deflater;
        std::string z;
        if (deflater.run(raw, z) && z.size() < raw.size()) {
            o.u8(1);
            o.var(raw.size());
            o.str(z);
            return o.b;
        }
    }
    o.u8(0);
    o.str(raw);
    return o.b;
}

bool unpacked(In& in, std::string& out) {
    const uint8_t method = in.u8();
    if (method == 0) {
        out = in.str();
        return !in.bad;
    }
    const uint64_t size = in.var();
    const std::string z = in.str();
    if (method != 1 || in.bad || size > kMaxChunk * 16ull) return false;
    out.assign(size_t(size), '\0');
    uLongf got = uLongf(size);
    return uncompress(reinterpret_cast<Bytef*>(out.data()), &got, reinterpret_cast<const Bytef*>(z.data()),
                      uLong(z.size())) == Z_OK && got == size;
}

std::string secondPayload(uint64_t first, const std::string& frames, uint64_t count, const Checkpoint* cp) {
    Out o;
    o.var(first);
    o.var(count);
    o.b += frames;
    o.u8(cp != nullptr);
    if (cp) {
        o.f64(cp->second);
        o.fixed(cp->hash, 8);
        o.b += packed(cp->delta);
    }
    return o.b;
}

// A recording written at once; false and `error` naming the path when it cannot be.
bool writeWhole(const std::string& path, const std::string& data, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    if (std::fclose(f) != 0 || !ok) {
        error = path + ": the recording could not be written";
        return false;
    }
    return true;
}

}  // namespace

// ------------------------------------------------------------------ build id

std::string buildId() { return programBuildId(); }

// ------------------------------------------------------------------ files

bool read(const std::string& path, Recording& out, std::string& error) {
    out = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::string data;
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    std::fclose(f);
    if (data.size() < 8 || std::memcmp(data.data(), kMagic, 8) != 0) {
        error = path + ": not a recording of this game";
        return false;
    }
    size_t at = 8;
    bool haveHeader = false;
    float lastDt = 0;
    while (at + 9 <= data.size()) {
        const uint8_t type = uint8_t(data[at]);
        In len(std::string_view(data).substr(at + 1, 4));
        const uint64_t size = len.fixed(4);
        if (size > kMaxChunk || at + 5 + size + 4 > data.size()) break;  // cut off mid-chunk
        const std::string_view payload = std::string_view(data).substr(at + 5, size);
        In crcIn(std::string_view(data).substr(at + 5 + size, 4));
        if (uint32_t(crcIn.fixed(4)) != crc32(reinterpret_cast<const uint8_t*>(payload.data()), payload.size()))
            break;  // a chunk written only in part
        at += 5 + size + 4;
        In in(payload);
        if (type == kHeader) {
            if (!getHeader(in, out.header, error)) {
                error = path + ": " + error;
                return false;
            }
            haveHeader = true;
        } else if (type == kSecond && haveHeader) {
            const uint64_t first = in.var(), count = in.var();
            if (first != out.frames.size() || count > size) break;
            std::vector<Frame> frames;
            frames.resize(size_t(count));
            bool good = true;
            for (auto& fr : frames) good = good && getFrame(in, fr, lastDt);
            Checkpoint cp;
            const bool hasCheckpoint = good && in.u8();
            if (hasCheckpoint) {
                cp.frame = first + count - 1;
                cp.second = in.f64();
                cp.hash = in.fixed(8);
                good = unpacked(in, cp.delta);
            }
            if (!good || in.bad) break;
            for (auto& fr : frames) out.frames.push_back(std::move(fr));
            if (hasCheckpoint) out.checkpoints.push_back(std::move(cp));
        } else if (type == kEnd) {
            out.ended = true;
            break;
        } else {
            break;
        }
    }
    if (!haveHeader) {
        error = path + ": the recording has no whole header";
        return false;
    }
    return true;
}

bool write(const std::string& path, const Recording& r, std::string& error) {
    std::string data(kMagic, 8);
    data += chunk(kHeader, headerPayload(r.header));
    // One chunk per checkpoint (and one for frames after the last).
    size_t frame = 0;
    float lastDt = 0;
    auto emit = [&](size_t upTo, const Checkpoint* cp) {
        Out frames;
        for (size_t i = frame; i < upTo; ++i) putFrame(frames, r.frames[i], lastDt);
        data += chunk(kSecond, secondPayload(frame, frames.b, upTo - frame, cp));
        frame = upTo;
    };
    for (const Checkpoint& cp : r.checkpoints) emit(size_t(cp.frame) + 1, &cp);
    if (frame < r.frames.size()) emit(r.frames.size(), nullptr);
    if (r.ended) data += chunk(kEnd, {});
    return writeWhole(path, data, error);
}

// ------------------------------------------------------------------ state

namespace {

// The fields of an object a checkpoint keeps, in this order.
constexpr const char* kFieldNames[] = {
    "position.x", "position.y", "position.z", "rotation.x", "rotation.y", "rotation.z", "rotation.w",
    "scale.x",    "scale.y",    "scale.z",    "active",     "velocity.x", "velocity.y", "velocity.z",
    "angularVelocity.x", "angularVelocity.y", "angularVelocity.z"};
constexpr int kFields = 17;
constexpr int kFirstBodyField = 11;  // velocities: bodies alone have them

struct Values {
    float v[kFields] = {};
    uint32_t has = 0;  // bit per field (bodies alone have velocities)
};

// body: the object's rigid body (its first), or nullptr.
Values valuesOf(const SceneObject& o, const Rigidbody* body) {
    Values r;
    const Vec3 p = o.localPosition(), s = o.localScale();
    const Quat q = o.localRotation();
    const float base[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z, o.activeSelf() ? 1.0f : 0.0f};
    std::memcpy(r.v, base, sizeof base);
    r.has = (1u << 11) - 1;
    if (body) {
        const Vec3 v = body->velocity(), w = body->angularVelocity();
        const float more[] = {v.x, v.y, v.z, w.x, w.y, w.z};
        std::memcpy(r.v + 11, more, sizeof more);
        r.has |= ((1u << 6) - 1) << 11;
    }
    return r;
}

uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// FNV-1a, a 32-bit word at a time for the objects' numbers (most of the
// state) and a byte at a time for texts.
struct Hash {
    uint64_t h = 0xcbf29ce484222325ull;
    void word(uint32_t w) { h = (h ^ w) * 0x100000001b3ull; }
    void add(const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    }
    void add(std::string_view s) {
        add(s.data(), s.size());
        add("\0", 1);
    }
};

std::string floatText(float f) { return processstate::shortest(f); }

// An object's id and fields as one number: a product per word with no chain
// between them (the walk over every object stays bound by memory, not by a
// multiply after each word), then mixed whole.
uint64_t objectHash(uint32_t id, const Values& v) {
    uint64_t h = (uint64_t(id) + 0x9e3779b97f4a7c15ull) * 0xbf58476d1ce4e5b9ull ^ uint64_t(v.has) * 0x94d049bb133111ebull;
    for (int f = 0; f < kFields; ++f)
        h += (uint64_t(bitsOf(v.v[f])) + 0x2545f4914f6cdd1dull * uint64_t(f + 1)) * (0x9fb21c651e98df25ull + 2 * uint64_t(f));
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

}  // namespace

struct StateDigest::Impl {
    struct Slot {
        uint32_t generation = 0, engine = 0;
        uint32_t id = 0;  // 0: empty
        uint64_t seen = 0;
        uint64_t hash = 0;  // objectHash of `last`
        Values last;
    };
    std::vector<Slot> slots;
    // Each object's rigid body in this take, by the object's slot: read from
    // the bodies' own list rather than by walking every object's components.
    struct BodyMark {
        uint64_t epoch = 0;
        const Rigidbody* body = nullptr;
    };
    std::vector<BodyMark> bodies;
    uint32_t nextId = 1;
    uint64_t epoch = 0;
    std::vector<std::string> statics;  // by registration order of named holders
    std::map<std::string, std::string> store;  // key -> kind letter + value
    // For naming a difference: every object's path and slot by id, and what
    // the last take found before its changes ("id field", "static name",
    // "store key" -> the text before).
    // Paths end to end in one text, with where each ends: a run sees hundreds
    // of thousands of objects, and a string each would be as many blocks on
    // the heap beside the game's own, for as long as the run lasts.
    std::string pathText;
    std::vector<size_t> pathEnd{0};  // id -> the end of its path in pathText (id 0: none)
    size_t pathCount() const { return pathEnd.size(); }
    std::string pathOf(size_t id) const { return pathText.substr(pathEnd[id - 1], pathEnd[id] - pathEnd[id - 1]); }
    std::vector<uint32_t> slotOf{0};
    // Objects' fields are kept as numbers, made text only when a difference is named.
    struct Prior {
        uint32_t id;
        uint8_t field;
        bool had;
        float value;
    };
    std::vector<Prior> priorFields;
    std::map<std::string, std::string> before;  // the rest: objects gone, statics, store keys
    std::vector<std::pair<uint32_t, uint8_t>> fresh;  // the last take's new objects: id, check byte
};

StateDigest::StateDigest() : impl_(std::make_unique<Impl>()) {}
StateDigest::~StateDigest() = default;

namespace {
std::string fieldKey(uint32_t id, int f) { return std::to_string(id) + " " + kFieldNames[f]; }
}  // namespace

// The change: objects seen before that changed or went (an empty mask), the
// new objects (their first number, their count and a check byte each: a new
// object's place comes from the scene it was made by, which the same build
// makes the same way), then named statics, then store keys.
Checkpoint StateDigest::take(Engine& engine) {
    Impl& m = *impl_;
    ++m.epoch;
    m.before.clear();
    m.priorFields.clear();
    m.fresh.clear();
    Hash hash;
    Out objs, fresh;
    uint64_t objCount = 0;
    const uint32_t firstFresh = m.nextId;
    auto gone = [&](Impl::Slot& slot) {
        objs.var(uint64_t(slot.id) << 1);
        objs.var(0);
        ++objCount;
        m.before[std::to_string(slot.id) + " (the object)"] = "present";
    };
    for (const Rigidbody* body : engine.allOfType<Rigidbody>()) {
        const uint32_t index = body->object().ref().index;
        if (index >= m.bodies.size()) m.bodies.resize(index + 1);
        Impl::BodyMark& mark = m.bodies[index];
        // An object's first body, in the order its components were attached.
        if (mark.epoch == m.epoch && mark.body) {
            for (const auto& c : body->object().components())
                if (c.get() == mark.body || c.get() == body) {
                    mark.body = static_cast<const Rigidbody*>(c.get());
                    break;
                }
            continue;
        }
        mark = {m.epoch, body};
    }
    const std::vector<SceneObject*>& objects = engine.liveObjects();
    for (size_t k = 0; k < objects.size(); ++k) {
        // The walk is bound by fetching each object (and its slot here) from
        // memory: the objects a little ahead are asked for while this one is
        // read, and the slots of the nearer ones, whose numbers are in by then.
        if (k + 16 < objects.size()) {
            const SceneObject* ahead = objects[k + 16];
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->localPosition());
            __builtin_prefetch(&ahead->localScale());
        }
        if (k + 8 < objects.size()) {
            const uint32_t index = objects[k + 8]->ref().index;
            if (index < m.slots.size()) {
                __builtin_prefetch(&m.slots[index]);
                __builtin_prefetch(reinterpret_cast<const char*>(&m.slots[index]) + 64);
            }
        }
        SceneObject* o = objects[k];
        if (!o || o->destroying()) continue;
        const ObjectRef ref = o->ref();
        if (ref.index >= m.slots.size()) m.slots.resize(ref.index + 1);
        Impl::Slot& slot = m.slots[ref.index];
        const Impl::BodyMark* mark = ref.index < m.bodies.size() ? &m.bodies[ref.index] : nullptr;
        const Values v = valuesOf(*o, mark && mark->epoch == m.epoch ? mark->body : nullptr);
        if (slot.id == 0 || slot.generation != ref.generation || slot.engine != ref.engine) {
            if (slot.id != 0) gone(slot);  // the slot's old object went without a checkpoint seeing it go
            slot = {};
            slot.id = m.nextId++;
            slot.generation = ref.generation;
            slot.engine = ref.engine;
            slot.seen = m.epoch;
            slot.last = v;
            slot.hash = objectHash(slot.id, v);
            const size_t from = m.pathText.size();
            m.pathText += o->path();
            m.pathEnd.push_back(m.pathText.size());
            m.slotOf.push_back(ref.index);
            Hash one;
            one.add(std::string_view(m.pathText).substr(from));
            one.word(v.has);
            for (int f = 0; f < kFields; ++f)
                if (v.has >> f & 1) one.word(bitsOf(v.v[f]));
            fresh.u8(uint8_t(one.h));
            m.fresh.emplace_back(slot.id, uint8_t(one.h));
            hash.word(slot.id);
            hash.word(uint32_t(one.h));
            hash.word(uint32_t(one.h >> 32));
            continue;
        }
        slot.seen = m.epoch;
        // Most of a city stands still: the same bits, the same hash, nothing to say.
        const bool still = v.has == slot.last.has && std::memcmp(v.v, slot.last.v, sizeof v.v) == 0;
        if (!still) slot.hash = objectHash(slot.id, v);
        hash.word(uint32_t(slot.hash));
        hash.word(uint32_t(slot.hash >> 32));
        if (still) continue;
        uint32_t changed = 0;
        for (int f = 0; f < kFields; ++f)
            if ((v.has >> f & 1) && (!(slot.last.has >> f & 1) || bitsOf(slot.last.v[f]) != bitsOf(v.v[f])))
                changed |= 1u << f;
        objs.var(uint64_t(slot.id) << 1);
        const bool body = v.has >> kFirstBodyField & 1;
        objs.var(uint64_t(changed) << 2 | uint64_t(body) << 1 | 1);  // the low bit set: a live object
        for (int f = 0; f < kFields; ++f)
            if (changed >> f & 1) {
                objs.f32(v.v[f]);
                m.priorFields.push_back({slot.id, uint8_t(f), bool(slot.last.has >> f & 1), slot.last.v[f]});
            }
        slot.last = v;
        ++objCount;
    }
    for (Impl::Slot& slot : m.slots)
        if (slot.id != 0 && slot.seen != m.epoch) {
            gone(slot);
            slot = {};
        }

    Out statics;
    uint64_t staticCount = 0;
    size_t i = 0;
    processstate::forEachNamed([&](const processstate::Entry& e) {
        std::string text = e.text();
        hash.add(e.name());
        hash.add(text);
        if (i >= m.statics.size()) m.statics.emplace_back("\x01");  // never a value's text
        if (m.statics[i] != text) {
            statics.str(e.name());
            statics.str(text);
            m.before["static " + e.name()] = m.statics[i] == "\x01" ? "absent" : m.statics[i];
            m.statics[i] = std::move(text);
            ++staticCount;
        }
        ++i;
    });

    Out store;
    uint64_t storeCount = 0;
    std::map<std::string, std::string> now;
    prefs().forEach([&](const std::string& key, Prefs::Kind kind, const std::string& value) {
        // The window's measured quality is the machine's speed, not play: a
        // headless replay never measures it.
        if (key == kQualityKey || key == kMeasuredQualityKey) return;
        now[key] = (kind == Prefs::Kind::Int ? "i" : "s") + value;
    });
    for (auto& [key, value] : now) {
        hash.add(key);
        hash.add(value);
        auto it = m.store.find(key);
        if (it == m.store.end() || it->second != value) {
            store.str(key);
            store.str(value);
            m.before["store " + key] = it == m.store.end() ? "absent" : it->second.substr(1);
            ++storeCount;
        }
    }
    for (auto& [key, value] : m.store)
        if (!now.count(key)) {
            store.str(key);
            store.str("");  // gone
            m.before["store " + key] = value.substr(1);
            ++storeCount;
        }
    m.store = std::move(now);

    Checkpoint cp;
    Out d;
    d.var(objCount);
    d.b += objs.b;
    d.var(firstFresh);
    d.str(fresh.b);
    d.var(staticCount);
    d.b += statics.b;
    d.var(storeCount);
    d.b += store.b;
    cp.delta = std::move(d.b);
    cp.hash = hash.h;
    cp.second = std::floor(engine.time());
    return cp;
}

namespace {

// A checkpoint's change read back: keys as the digest's `before` names them.
struct Read {
    std::vector<std::pair<std::string, std::string>> changes;  // in order: key, value ("absent" when gone)
    uint32_t firstFresh = 0;
    std::string fresh;  // a check byte per new object
    std::string value(const std::string& key) const {
        for (auto& [k, v] : changes)
            if (k == key) return v;
        return {};
    }
    bool has(const std::string& key) const {
        for (auto& c : changes)
            if (c.first == key) return true;
        return false;
    }
};

Read readDelta(const std::string& delta) {
    Read r;
    In in(delta);
    uint64_t n = in.var();
    for (uint64_t k = 0; k < n && !in.bad; ++k) {
        const uint32_t id = uint32_t(in.var() >> 1);
        const uint64_t mask = in.var();
        if (mask == 0) {
            r.changes.emplace_back(std::to_string(id) + " (the object)", "absent");
            continue;
        }
        for (int f = 0; f < kFields; ++f)
            if (mask >> (f + 2) & 1) r.changes.emplace_back(fieldKey(id, f), floatText(in.f32()));
    }
    r.firstFresh = uint32_t(in.var());
    r.fresh = in.str();
    n = in.var();
    for (uint64_t k = 0; k < n && !in.bad; ++k) {
        std::string name = in.str();
        r.changes.emplace_back("static " + name, in.str());
    }
    n = in.var();
    for (uint64_t k = 0; k < n && !in.bad; ++k) {
        std::string key = in.str(), value = in.str();
        r.changes.emplace_back("store " + key, value.empty() ? "absent" : value.substr(1));
    }
    return r;
}

}  // namespace

std::string StateDigest::firstDifference(const std::string& recorded, const std::string& replayed) const {
    const Impl& m = *impl_;
    const Read rec = readDelta(recorded), rep = readDelta(replayed);
    // A key names "id field" for objects: said with the object's path.
    auto name = [&](const std::string& key) {
        const size_t space = key.find(' ');
        const std::string head = key.substr(0, space);
        if (head == "static" || head == "store") return key;
        const size_t id = size_t(std::stoul(head));
        return (id > 0 && id < m.pathCount() ? m.pathOf(id) : "object #" + head) + key.substr(space);
    };
    std::map<std::pair<uint32_t, int>, std::string> priorField;
    for (const Impl::Prior& p : m.priorFields) priorField[{p.id, p.field}] = p.had ? floatText(p.value) : "absent";
    // Either run's value: its change, or else the value both had before.
    auto before = [&](const std::string& key) {
        auto it = m.before.find(key);
        if (it != m.before.end()) return it->second;
        const size_t space = key.find(' ');
        const std::string head = key.substr(0, space), field = key.substr(space + 1);
        if (head == "store" || head == "static") return std::string("absent");
        const size_t id = size_t(std::stoul(head));
        for (int f = 0; f < kFields; ++f)
            if (field == kFieldNames[f])
                if (auto p = priorField.find({uint32_t(id), f}); p != priorField.end()) return p->second;
        // Unchanged in the replay: its value now.
        if (id >= m.slotOf.size()) return std::string("absent");
        const Impl::Slot& slot = m.slots[m.slotOf[id]];
        if (slot.id != id) return std::string("absent");
        if (field == "(the object)") return std::string("present");
        for (int f = 0; f < kFields; ++f)
            if (field == kFieldNames[f]) return slot.last.has >> f & 1 ? floatText(slot.last.v[f]) : "absent";
        return std::string("absent");
    };
    auto valueOf = [&](const Read& r, const std::string& key) { return r.has(key) ? r.value(key) : before(key); };
    std::vector<std::string> keys;
    for (const Read* r : {&rep, &rec})
        for (auto& c : r->changes) keys.push_back(c.first);
    // Objects that went or changed, in the replay's order, come first.
    for (const std::string& key : keys) {
        if (key.rfind("static ", 0) == 0 || key.rfind("store ", 0) == 0) continue;
        const std::string a = valueOf(rec, key), b = valueOf(rep, key);
        if (a != b) return name(key) + " recorded " + a + ", replayed " + b;
    }
    // The objects made in this second: the same count, each the same.
    const size_t common = std::min(rec.fresh.size(), rep.fresh.size());
    for (size_t i = 0; i < common; ++i)
        if (rec.fresh[i] != rep.fresh[i]) {
            const size_t id = rep.firstFresh + i;
            return (id > 0 && id < m.pathCount() ? m.pathOf(id) : "a new object") +
                   " (the object) recorded another (its path or place at its start), replayed this one";
        }
    if (rec.fresh.size() != rep.fresh.size())
        return "the objects made in this second: recorded " + std::to_string(rec.fresh.size()) + ", replayed " +
               std::to_string(rep.fresh.size());
    for (const std::string& key : keys) {
        const std::string a = valueOf(rec, key), b = valueOf(rep, key);
        if (a != b) return name(key) + " recorded " + a + ", replayed " + b;
    }
    return "the checksum (the changes read the same)";
}

// ------------------------------------------------------------------ recorder

namespace {

// What a fatal signal writes: set on the main thread, read by the handler.
struct CrashFile {
    char path[4096];
    char said[4200];  // the line for stderr
    size_t saidLength;
    std::atomic<const std::string*> image{nullptr};
};
CrashFile g_crash;
std::atomic<bool> g_crashHandlers{false};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_before[5];  // what each signal did before: it still does, after the file is written

void writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w <= 0) {
            if (w < 0 && errno == EINTR) continue;
            return;
        }
        p += w;
        n -= size_t(w);
    }
}

// Only calls safe in a signal handler: open, write, close. Then the signal
// does what it did before (the default, or a sanitizer's report): a fault
// comes again when the handler returns to the instruction that made it; a
// signal sent (raise, abort, kill) is sent again, to be taken on return.
void onFatalSignal(int sig, siginfo_t* info, void*) {
    if (const std::string* image = g_crash.image.exchange(nullptr)) {
        const int fd = ::open(g_crash.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            writeAll(fd, image->data(), image->size());
            ::close(fd);
            writeAll(2, g_crash.said, g_crash.saidLength);
        }
    }
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == sig) ::sigaction(sig, &g_before[i], nullptr);
    if (!info || info->si_code <= 0) ::raise(sig);
}

void installCrashHandlers() {
    if (g_crashHandlers.exchange(true)) return;
    // A stack of its own: a stack overflow's SIGSEGV has none left to run on.
    static char altStack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa{};
    sa.sa_sigaction = onFatalSignal;
    sa.sa_flags = SA_ONSTACK | SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) ::sigaction(kFatalSignals[i], &sa, &g_before[i]);
}

}  // namespace

Recorder::Recorder(Runtime& runtime, Header header, std::string path)
    : runtime_(runtime), header_(std::move(header)), path_(std::move(path)) {
    headerChunk_ = chunk(kHeader, headerPayload(header_));
    keeping_ = path_.empty();
    if (!path_.empty()) {
        file_ = std::fopen(path_.c_str(), "wb");
        if (!file_) {
            error_ = path_ + ": " + std::strerror(errno);
        } else {
            std::fwrite(kMagic, 1, 8, file_);
            std::fwrite(headerChunk_.data(), 1, headerChunk_.size(), file_);
            std::fflush(file_);
        }
    }
    runtime_.setFrameWatcher(this);
    input().setDeliverHook([this](std::deque<InputEvent>& q) { current_.input.assign(q.begin(), q.end()); });
    NativeHost::setDeliveryTap([this](const CallbackMessage& m) {
        Outside x;
        x.kind = Outside::Kind::Message;
        x.message = m;
        current_.outside.push_back(std::move(x));
    });
    runtime_.downloads().setAnswerTap([this](uint64_t request, const net::Response* text, const net::ImageResponse* image) {
        Outside x;
        x.request = request;
        if (text) {
            x.kind = Outside::Kind::Text;
            x.text = *text;
        } else {
            x.kind = Outside::Kind::Image;
            x.image = *image;
        }
        current_.outside.push_back(std::move(x));
    });
    // The first checkpoint holds the whole state before the first frame.
    lastSecond_ = (long long)std::floor(runtime_.engine().time());
    digest_.take(runtime_.engine());
}

Recorder::~Recorder() {
    if (crashArmed_) g_crash.image.store(nullptr);  // the bytes go with this recorder
    runtime_.setFrameWatcher(nullptr);
    input().setDeliverHook(nullptr);
    NativeHost::setDeliveryTap(nullptr);
    runtime_.downloads().setAnswerTap(nullptr);
    if (file_) std::fclose(file_);
}

void Recorder::noteAction(std::vector<std::string> words) { actions_.push_back(std::move(words)); }

void Recorder::beforeFrame(float& realDt) {
    current_ = {};
    current_.dt = realDt;
    for (auto& words : actions_) {
        Outside x;
        x.kind = Outside::Kind::Action;
        x.action = std::move(words);
        current_.outside.push_back(std::move(x));
    }
    actions_.clear();
}

void Recorder::afterFrame() {
    Out frame;
    putFrame(frame, current_, lastDt_);
    pending_ += frame.b;
    ++chunkFrames_;
    ++frameIndex_;
    const long long second = (long long)std::floor(runtime_.engine().time());
    if (second > lastSecond_) {
        lastSecond_ = second;
        Checkpoint cp = digest_.take(runtime_.engine());
        flushChunk(&cp);
    } else if (chunkFrames_ >= 60) {
        flushChunk(nullptr);  // game time standing still (a pause): the frames are kept all the same
    }
}

void Recorder::flushChunk(const Checkpoint* cp) {
    if (chunkFrames_ == 0 && !cp) return;
    Second s;
    s.first = chunkFirst_;
    s.count = chunkFrames_;
    s.chunk = chunk(kSecond, secondPayload(chunkFirst_, pending_, chunkFrames_, cp));
    if (file_) {
        std::fwrite(s.chunk.data(), 1, s.chunk.size(), file_);
        std::fflush(file_);
    }
    chunkFirst_ += chunkFrames_;
    chunkFrames_ = 0;
    if (keeping_) {
        s.frames = std::move(pending_);
        keep(std::move(s));
    }
    pending_.clear();
}

void Recorder::keep(Second s) {
    if (outgrown_) return;
    recent_.push_back(std::move(s));
    while (recent_.size() > kRecentSeconds) {
        // Out of the last minute: its frames stay, its checkpoint goes.
        const Second& old = recent_.front();
        older_ += chunk(kSecond, secondPayload(old.first, old.frames, old.count, nullptr));
        recent_.pop_front();
    }
    size_t kept = older_.size();
    for (const Second& r : recent_) kept += r.chunk.size();
    if (kept > kMaxKept) {
        // A run that long keeps nothing more: no crash file beats a wrong one.
        outgrown_ = true;
        if (crashArmed_) g_crash.image.store(nullptr);
        older_.clear();
        older_.shrink_to_fit();
        recent_.clear();
        return;
    }
    if (crashArmed_) publishCrashImage();
}

void Recorder::publishCrashImage() {
    // The image not shown is made anew, then shown: a signal in between finds
    // the previous second's whole file.
    const int next = shown_ == 0 ? 1 : 0;
    std::string& image = images_[next];
    image.assign(kMagic, 8);
    image += headerChunk_;
    image += older_;
    for (const Second& r : recent_) image += r.chunk;
    g_crash.image.store(&image);
    shown_ = next;
}

void Recorder::writeOnCrash(const std::string& path) {
    if (!keeping_ || path.size() >= sizeof g_crash.path) return;
    std::memcpy(g_crash.path, path.c_str(), path.size() + 1);
    const std::string said = "mecha: the game crashed; its last " + std::to_string(kRecentSeconds) +
                             " s are in the replay " + path + " (send it with your report)\n";
    g_crash.saidLength = std::min(said.size(), sizeof g_crash.said);
    std::memcpy(g_crash.said, said.data(), g_crash.saidLength);
    crashArmed_ = true;
    if (!outgrown_) publishCrashImage();
    installCrashHandlers();
}

void Recorder::finish() {
    if (finished_) return;
    finished_ = true;
    flushChunk(nullptr);
    std::string end = chunk(kEnd, {});
    if (file_) {
        std::fwrite(end.data(), 1, end.size(), file_);
        if (std::fflush(file_) != 0 && error_.empty()) error_ = path_ + ": the recording could not be written";
    }
}

bool Recorder::writeKept(const std::string& path, std::string& error) const {
    if (!keeping_ || outgrown_) {
        error = keeping_ ? "the run outgrew what is kept of it" : "the run is written to its own file";
        return false;
    }
    std::string data(kMagic, 8);
    data += headerChunk_;
    data += older_;
    for (const Second& r : recent_) data += r.chunk;
    // The frames of the second under way, without a checkpoint: the replay
    // plays them all, to this frame.
    if (chunkFrames_ > 0) data += chunk(kSecond, secondPayload(chunkFirst_, pending_, chunkFrames_, nullptr));
    data += chunk(kEnd, {});
    return writeWhole(path, data, error);
}

// ------------------------------------------------------------------ player

Player::Player(Runtime& runtime, const Recording& recording, ActionHandler onAction)
    : runtime_(runtime), rec_(recording), onAction_(std::move(onAction)) {
    runtime_.setFrameWatcher(this);
    // The frame's events are the recorded ones, whatever the window sends.
    input().setDeliverHook([this](std::deque<InputEvent>& q) {
        for (const InputEvent& e : q) windowClosed_ = windowClosed_ || e.type == InputEvent::Type::Quit;
        q.clear();
        if (next_ < rec_.frames.size()) q.assign(rec_.frames[next_].input.begin(), rec_.frames[next_].input.end());
    });
    // Both runs take the whole state once before the first frame, and then
    // once a second of game time: the checkpoints are the changes from there.
    lastSecond_ = (long long)std::floor(runtime_.engine().time());
    digest_.take(runtime_.engine());
}

Player::~Player() {
    runtime_.setFrameWatcher(nullptr);
    input().setDeliverHook(nullptr);
}

void Player::beforeFrame(float& realDt) {
    if (next_ >= rec_.frames.size()) return;
    const Frame& f = rec_.frames[next_];
    realDt = f.dt;
    // What came from outside reaches the game where it did: a scenario's
    // actions before the frame, the rest in the inbox's turn.
    for (const Outside& x : f.outside) {
        if (x.kind == Outside::Kind::Action) {
            if (onAction_) onAction_(x.action);
            continue;
        }
        Runtime* rt = &runtime_;
        runtime_.inbox().post([rt, x] {
            switch (x.kind) {
                case Outside::Kind::Message:
                    rt->engine().sendMessage(x.message.object, x.message.method, x.message.text);
                    break;
                case Outside::Kind::Text: rt->downloads().answerText(x.request, x.text); break;
                case Outside::Kind::Image: rt->downloads().answerImage(x.request, x.image); break;
                case Outside::Kind::Action: break;
            }
        });
    }
}

void Player::afterFrame() {
    const uint64_t frame = next_++;
    // The state is taken when the recorder took it, whether or not the file
    // kept that checkpoint (a crash file keeps only its last minute's).
    const long long second = (long long)std::floor(runtime_.engine().time());
    const bool due = second > lastSecond_;
    const bool kept = nextCheckpoint_ < rec_.checkpoints.size() && rec_.checkpoints[nextCheckpoint_].frame == frame;
    if (!due && !kept) return;
    if (due) lastSecond_ = second;
    Checkpoint got = digest_.take(runtime_.engine());
    if (!kept) return;
    const Checkpoint& want = rec_.checkpoints[nextCheckpoint_++];
    if (got.hash == want.hash && got.delta == want.delta) {
        ++matched_;
        return;
    }
    diverged_ = true;
    divergedFrame_ = frame;
    divergedSecond_ = want.second;
    difference_ = digest_.firstDifference(want.delta, got.delta);
}

std::string Player::verdict() const {
    if (diverged_) {
        char second[32];
        std::snprintf(second, sizeof second, "%.0f", divergedSecond_);
        return "replay: diverged at frame " + std::to_string(divergedFrame_ + 1) + " (second " + second +
               "): first difference " + difference_;
    }
    return "replay: identical, " + std::to_string(next_) + " frames, " + std::to_string(matched_) + " checkpoints";
}

}  // namespace mecha::replay
