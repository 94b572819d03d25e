// The holiday calendar's reader on a document at its cap, the worst shape for
// a scan that restarts: 64 KiB of entry openings that no brace ever closes,
// and 64 KiB of ordinary entries.
#include <benchmark/benchmark.h>

#include "Figures.h"

#include <cstdio>
#include <string>

#include "publisher/AreaAdMgr.h"

using namespace mecha;

namespace {

// Each opening is 10 bytes, so at a cap of 65536 the loop stops after 6553 of them, at 65530
// bytes.
std::string unclosed() {
    std::string doc;
    while (doc.size() + 10 <= AreaAdMgr::kMaxCalendarBytes) doc += R"({"holiday")";
    return doc;
}

// The 3 in the loop's bound covers the comma before a member and the two closing braces, so the
// finished document stays within the cap. Every member repeats the same key.
std::string entries() {
    const std::string member = R"("10-01":{"holiday":true,"name":"国庆节","wage":3,"date":"2024-10-01","rest":1})";
    std::string doc = R"({"code":0,"holiday":{)" + member;
    while (doc.size() + member.size() + 3 <= AreaAdMgr::kMaxCalendarBytes) doc += "," + member;
    return doc + "}}";
}

void calendar_64k_unclosed(benchmark::State& state) {
    const std::string doc = unclosed();
    for (auto _ : state) {
        std::string why;
        // The result is not checked here; DoNotOptimize only keeps the call from being optimised
        // away.
        benchmark::DoNotOptimize(AreaAdMgr::ReadCalendar(doc, why));
    }
}
BENCHMARK(calendar_64k_unclosed)->Unit(benchmark::kMicrosecond)->Repetitions(bench::kRepeats);

void calendar_64k_entries(benchmark::State& state) {
    const std::string doc = entries();
    for (auto _ : state) {
        std::string why;
        auto list = AreaAdMgr::ReadCalendar(doc, why);
        // A rejected or empty calendar would give a meaningless time, so it is reported as an
        // error.
        if (!list || list->specialDays.empty()) state.SkipWithError("calendar not read");
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(calendar_64k_entries)->Unit(benchmark::kMicrosecond)->Repetitions(bench::kRepeats);

}  // namespace

int main(int argc, char** argv) {
    bench::initialize(argc, argv);
    bench::Collect collect;
    ::benchmark::RunSpecifiedBenchmarks(&collect);
    // These names must match the registered functions; dividing by 1000 turns their microseconds
    // into milliseconds.
    for (const char* name : {"calendar_64k_unclosed", "calendar_64k_entries"})
        std::printf("figure: %s = %.3f ms (goal < 200 ms; median of 5)\n", name, collect.medianReal(name) / 1000);
    return 0;
}
