#pragma once
// Files named on the command line or found in the assets are read only when
// they are plain files of a bounded size. A FIFO with no writer would block
// the open or the read for ever, a device such as /dev/zero never ends, and a
// huge (or sparse) file would be read whole into memory; each is refused at
// once, with a message that names the path.
#include <cstddef>
#include <string>

namespace mecha {

// Empty when `path` is a regular file (after symbolic links) of at most
// maxBytes; otherwise why not, naming the path and what it should have been
// ("PATH: is a FIFO (named pipe), not a script"). With missingOk a path that
// does not exist passes. Never opens the path.
std::string whyNotRegularFile(const std::string& path, size_t maxBytes, const char* what = "a regular file",
                              bool missingOk = false);

// Reads a regular file of at most maxBytes whole into out. False, with why
// naming the path, for anything else; it never blocks on what it opens, and
// reads no more than maxBytes + 1 bytes of a file that grows meanwhile.
bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why,
                     const char* what = "a regular file");

}  // namespace mecha
