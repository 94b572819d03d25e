#pragma once
// Linked shader programs kept on disk between runs (glGetProgramBinary and
// glProgramBinary; OpenGL ES 3.0 has both), so a second start skips compiling
// and linking. One file per program: a header naming what it was made from
// (the driver's strings and the program's whole source, as a 64-bit hash),
// the driver's binary format, the binary's length and checksum, then the
// binary. A file made by another driver or from other source is made again;
// a damaged one (cut short, flipped bits) is ignored with a log line and made
// again. No GL here: the renderer hands the bytes in and out.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mecha::programcache {

// What a program binary is valid for: the driver (vendor, renderer, version
// strings) and the program's stage sources, version lines included.
uint64_t keyOf(std::string_view driver, std::string_view vertex, std::string_view fragment);

std::string pack(uint64_t key, uint32_t format, const std::vector<uint8_t>& binary);

enum class Read { ok, missing, damaged, stale };
// ok: format and binary filled. stale: an intact entry made for another key.
Read unpack(const std::string& bytes, uint64_t key, uint32_t& format, std::vector<uint8_t>& binary);

// The file's bytes (missing: false); writes go through a temporary file and
// a rename, so a run stopped mid-write leaves the old entry or none.
bool readFile(const std::string& path, std::string& out);
bool writeFile(const std::string& path, const std::string& bytes);

// $XDG_CACHE_HOME/mecha-city/programs (or ~/.cache/...); empty without either.
std::string defaultDir();

}  // namespace mecha::programcache
