// The cold start in a window: from starting the game's process to the main
// menu's first frame on screen (the game says when with --report-start), as a
// player starts it. The first launch has empty caches (ours and the GL
// driver's: a fresh XDG_CACHE_HOME) and a fresh store; the launches after it
// keep the caches, each with a store of its own, and the figure is their
// median. Needs a display (scripts/run-benchmarks brings a virtual one).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Robust.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kLaunches = 5;

int64_t wallNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Seconds from the spawn to the first frame shown; negative when the game did not say.
double launch(const std::string& game, const std::string& prefs, const std::string& cache) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_addclose(&files, out[0]);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("XDG_CACHE_HOME=")) env.push_back(*e);
    env.push_back("XDG_CACHE_HOME=" + cache);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{game, "--scene", "MainMenu", "--frames", "1", "--report-start", "--prefs", prefs};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int64_t t0 = wallNs();
    const int spawned = posix_spawn(&pid, game.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    const std::string key = "start: first frame shown at ";
    const size_t at = text.find(key);
    if (at == std::string::npos) return -1;
    return double(std::atoll(text.c_str() + at + key.size()) - t0) * 1e-9;
}

}  // namespace

int main(int, char** argv) {
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const std::string game = (here / "mecha").string();
    if (!std::getenv("DISPLAY") || !fs::exists(game)) {
        std::printf("cold_start: needs %s and a display; skipped\n", game.c_str());
        return 0;
    }
    char made[] = "/tmp/mecha-cold-start-XXXXXX";
    if (!mkdtemp(made)) return 1;
    const fs::path dir = made;
    const std::string cache = (dir / "cache").string();
    const double first = launch(game, (dir / "first.sqlite").string(), cache);
    std::vector<double> later;
    std::string each;
    for (int i = 0; i < kLaunches; ++i) {
        const double s = launch(game, (dir / ("p" + std::to_string(i) + ".sqlite")).string(), cache);
        if (s < 0) break;
        later.push_back(s);
        each += (each.empty() ? "" : " ") + std::to_string(int(s * 1000 + 0.5));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (first < 0 || int(later.size()) != kLaunches) {
        std::printf("cold_start: %s did not report its first frame\n", argv[0]);
        return 1;
    }
    std::printf("cold start launches after the first (ms): %s\n", each.c_str());
    std::printf("figure: cold_start_window_first_launch = %.3f s (empty caches and store)\n", first);
    std::printf("figure: cold_start_window = %.3f s (goal <= 0.25; median of %d launches after the first)\n",
                mecha::bench::median(later), kLaunches);
    return 0;
}
