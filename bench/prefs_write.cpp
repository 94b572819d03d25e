// Cost of one committed Prefs::setInt on a file store, against the floor: a raw
// SQLite INSERT OR REPLACE of the same row, same table, same open flags and
// pragmas. Both are an fsync of the WAL; the store should add next to nothing.
//
// Disk timing drifts, so both run several repetitions in random interleaving
// and the figures use each one's median.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

namespace {
namespace fs = std::filesystem;

constexpr const char* kKey = "settings/volume";
constexpr int kWarmup = 50;
constexpr int kIterations = 50;
constexpr int kRepetitions = 31;

// A fresh folder per run so no run reads another's WAL.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "mecha-prefs-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

void prefsWrite(benchmark::State& state) {
    TempDir dir;
    auto store = mecha::Prefs::open((dir.path / "prefs.sqlite").string());
    if (!store->persistent()) {
        state.SkipWithError("store fell back to memory");
        return;
    }
    int value = 0;
    // The row exists and the WAL is past its first growth: every timed write
    // replaces the row, like the game's nth save of a setting.
    for (int i = 0; i < kWarmup; ++i) store->setInt(kKey, value++);
    // A new value each time: writing the value a key holds is skipped by design.
    for (auto _ : state) store->setInt(kKey, value++);
}

void rawSqliteWrite(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    const std::string path = (dir.path / "raw.sqlite").string();
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                              nullptr) == SQLITE_OK &&
              sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                           "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                           nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1,
                                 SQLITE_PREPARE_PERSISTENT, &st, nullptr) == SQLITE_OK;
    auto put = [&](int v) {
        sqlite3_bind_text(st, 1, kKey, -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 2, v);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    };
    int value = 0;
    for (int i = 0; ok && i < kWarmup; ++i) ok = put(value++);
    if (!ok) {
        state.SkipWithError(sqlite3_errmsg(db));
    } else {
        for (auto _ : state)
            if (!put(value++)) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Keeps the console output and collects each repetition's time per write, in µs.
class Collector : public benchmark::ConsoleReporter {
public:
    // A reporter passed in ignores --benchmark_color; colour codes in a file or a
    // pipe would also land in front of the figure lines that scripts read.
    Collector() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    std::map<std::string, std::vector<double>> us;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred && r.iterations > 0)
                us[r.run_name.function_name].push_back(r.real_accumulated_time / static_cast<double>(r.iterations) * 1e6);
        ConsoleReporter::ReportRuns(runs);
    }
    double median(const std::string& name) const {
        auto it = us.find(name);
        if (it == us.end() || it->second.empty()) return -1;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
};

}  // namespace

int main(int argc, char** argv) {
    mecha::logcapture::setEcho(false);
    for (auto [name, fn] : {std::pair{"prefs_write", &prefsWrite}, std::pair{"raw_sqlite_write", &rawSqliteWrite}})
        benchmark::RegisterBenchmark(name, fn)
            ->Iterations(kIterations)
            ->Repetitions(kRepetitions)
            ->UseRealTime()  // the time is spent waiting on fsync, not on the CPU
            ->Unit(benchmark::kMicrosecond);

    // Interleave the repetitions of the two unless told otherwise, so a slow
    // stretch of the disk lands on both.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    const bool given = std::any_of(args.begin(), args.end(), [](const char* a) {
        return std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
    });
    if (!given) args.insert(args.begin() + 1, interleave.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;

    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const double prefs = collector.median("prefs_write");
    const double raw = collector.median("raw_sqlite_write");
    if (prefs > 0) std::printf("figure: prefs_write = %.1f us\n", prefs);
    if (prefs > 0 && raw > 0)
        std::printf("figure: prefs_write_vs_raw_sqlite = %.2f ratio (goal <= 1.2)\n", prefs / raw);
    return 0;
}
