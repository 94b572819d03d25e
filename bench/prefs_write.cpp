// Cost of one committed Prefs::setInt on a file store, against the floor: a raw
// SQLite INSERT OR REPLACE of the same row, same table, same open flags and
// pragmas. Both are an fsync of the WAL; the store should add next to nothing.
//
// Disk timing drifts, and on a machine that is busy writing elsewhere it
// drifts from one write to the next: the figures come from the two writes
// taken in turns in one loop (a few of one, then as many of the other, the
// first of the two swapped each round), each round's ratio of the two, and
// the median over the rounds. The tables above them are the two alone.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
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

// The floor: the same row written with SQLite itself.
struct RawStore {
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    bool ok = false;
    RawStore() {
        const std::string path = (dir.path / "raw.sqlite").string();
        ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr) == SQLITE_OK &&
             sqlite3_exec(db,
                          "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                          "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                          nullptr, nullptr, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1,
                                SQLITE_PREPARE_PERSISTENT, &st, nullptr) == SQLITE_OK;
    }
    ~RawStore() {
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    bool put(int v) {
        sqlite3_bind_text(st, 1, kKey, -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 2, v);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    }
};

void rawSqliteWrite(benchmark::State& state) {
    RawStore raw;
    int value = 0;
    for (int i = 0; raw.ok && i < kWarmup; ++i) raw.ok = raw.put(value++);
    if (!raw.ok) {
        state.SkipWithError(sqlite3_errmsg(raw.db));
        return;
    }
    for (auto _ : state)
        if (!raw.put(value++)) {
            state.SkipWithError(sqlite3_errmsg(raw.db));
            break;
        }
}

constexpr int kRounds = 101, kPerTurn = 4;

// Per round: µs per write of the store and of the floor, side by side.
struct InTurns {
    std::vector<double> prefs, raw, ratio;
};
InTurns writesInTurns() {
    InTurns out;
    TempDir dir;
    auto store = mecha::Prefs::open((dir.path / "prefs.sqlite").string());
    RawStore raw;
    if (!store->persistent() || !raw.ok) return out;
    int value = 0;
    for (int i = 0; i < kWarmup; ++i) {
        store->setInt(kKey, value++);
        raw.put(value++);
    }
    using clock = std::chrono::steady_clock;
    auto timed = [&](auto&& write) {
        const auto t0 = clock::now();
        for (int i = 0; i < kPerTurn; ++i) write();
        return std::chrono::duration<double, std::micro>(clock::now() - t0).count() / kPerTurn;
    };
    auto prefsTurn = [&] { return timed([&] { store->setInt(kKey, value++); }); };
    auto rawTurn = [&] { return timed([&] { raw.put(value++); }); };
    for (int r = 0; r < kRounds; ++r) {
        double p = 0, q = 0;
        if (r % 2) {
            q = rawTurn();
            p = prefsTurn();
        } else {
            p = prefsTurn();
            q = rawTurn();
        }
        out.prefs.push_back(p);
        out.raw.push_back(q);
        if (q > 0) out.ratio.push_back(p / q);
    }
    return out;
}

double middle(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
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

    const InTurns turns = writesInTurns();
    const double prefs = middle(turns.prefs), raw = middle(turns.raw);
    if (prefs > 0) std::printf("figure: prefs_write = %.1f us (median of %zu rounds; SQLite alone %.1f us)\n", prefs,
                               turns.prefs.size(), raw);
    if (prefs > 0 && raw > 0)
        std::printf("figure: prefs_write_vs_raw_sqlite = %.2f ratio (goal <= 1.2; median of %zu rounds of %d writes "
                    "each, taken in turns)\n",
                    middle(turns.ratio), turns.ratio.size(), kPerTurn);
    return 0;
}
