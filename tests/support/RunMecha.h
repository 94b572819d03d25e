#pragma once
// The game's binary run as a player or a build script runs it, for tests of
// what it prints and how it exits.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace mecha::test {

struct RunResult {
    int status = -1;         // the exit status; 128 + the signal when one killed it; -1 when it did not start
    bool signalled = false;  // a signal ended it (a crash, not a refusal)
    std::string out;         // standard output and standard error, interleaved
};

// Runs MECHA_BINARY with `args` (shell words). A run that does not stop by
// itself is cut off (status 124), not waited for.
inline RunResult runMecha(const std::string& args) {
    std::string cmd = "timeout 60 " + std::string(MECHA_BINARY) + " " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    int status = pclose(p);
    r.signalled = !WIFEXITED(status);
    r.status = r.signalled ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return r;
}

}  // namespace mecha::test
