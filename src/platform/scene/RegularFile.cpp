/*
 * Decides whether a path is a regular file within a size limit and reads such a file whole. Both
 * entry points send their stat result through judge, so they refuse the same things in the same
 * words. The reading one opens first and judges the open descriptor, then counts the bytes again
 * as they arrive, because the size from the stat can be out of date by then.
 */
#include "platform/scene/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mecha {
namespace {

// What a stat says about a path that is not a regular file of the size asked.
std::string judge(const std::string& path, const struct stat& st, size_t maxBytes, const char* what) {
    const char* kind = S_ISDIR(st.st_mode)    ? "is a folder"
                       : S_ISFIFO(st.st_mode) ? "is a FIFO (named pipe)"
                       : S_ISSOCK(st.st_mode) ? "is a socket"
                       : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "is a device"
                       : S_ISREG(st.st_mode)  ? nullptr
                                              : "is not a regular file";
    if (kind) return path + ": " + kind + ", not " + what;
    // A file of exactly maxBytes passes; only a larger one is refused.
    if (uint64_t(st.st_size) > maxBytes)
        return path + ": is " + std::to_string(uint64_t(st.st_size)) + " bytes, more than the " +
               std::to_string(maxBytes) + " it may hold";
    return {};
}

}  // namespace

std::string whyNotRegularFile(const std::string& path, size_t maxBytes, const char* what, bool missingOk) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Only ENOENT is excused: a path blocked by permissions, or running through something that
        // is not a folder, still gets its message.
        if (missingOk && errno == ENOENT) return {};
        return path + ": " + std::strerror(errno);
    }
    return judge(path, st, maxBytes, what);
}

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why, const char* what) {
    // O_NONBLOCK: opening a FIFO waits for a writer otherwise. What was opened
    // is judged by its descriptor, so a path swapped after a check is caught.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = path + ": cannot open the file (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = path + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    // On success this also empties whatever text the caller had in why, which the final return
    // relies on.
    why = judge(path, st, maxBytes, what);
    if (!why.empty()) {
        ::close(fd);
        return false;
    }
    out.clear();
    out.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any byte came, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = path + ": " + std::strerror(errno);
            break;
        }
        if (n == 0) break;
        // Checked before appending, so out never holds more than maxBytes.
        if (out.size() + size_t(n) > maxBytes) {
            why = path + ": grew past the " + std::to_string(maxBytes) + " bytes it may hold while being read";
            break;
        }
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return why.empty();
}

}  // namespace mecha
