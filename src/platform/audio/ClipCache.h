#pragma once
// The clips a build makes, kept on disk: every sound is synthesised in code,
// and the two long tracks take half a second of a process's start (seconds
// under a sanitizer or an emulator). A later process of the same build reads
// them back instead. The file is named by a key of what the synthesiser's
// output depends on (CMakeLists.txt makes it from its source, the compiler
// and the flags), so changed code always makes its sounds anew. A file that
// is damaged, cut short or of another layout reads as missing.
#include <map>
#include <string>

#include "platform/audio/Clip.h"

namespace mecha::audio {

using ClipMap = std::map<std::string, Clip, std::less<>>;

namespace clipcache {

// The file of this key under $XDG_CACHE_HOME (or ~/.cache)/mecha-city/sounds;
// empty when there is no such folder to use.
std::string defaultPath(const std::string& key);
// Every clip with its role and samples (takes are the caller's to link);
// false, and `out` untouched, for a missing or unreadable file.
bool read(const std::string& path, ClipMap& out);
// Written whole under a name of its own, then renamed into place, so a reader
// (another test process) never sees half a file; the folder keeps the files
// of the last few builds only.
bool write(const std::string& path, const ClipMap& clips);

}  // namespace clipcache
}  // namespace mecha::audio
