#pragma once
// What every benchmark program reports from: each benchmark's adjusted real and
// CPU time per iteration (in the benchmark's own unit) and its counters, kept for
// the "figure: NAME = VALUE UNIT" lines printed after the run. Colour codes only
// on a terminal, so figure lines in a log or a pipe start clean.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "platform/log/Log.h"

namespace mecha::bench {

class Collect : public ::benchmark::ConsoleReporter {
public:
    Collect() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs) {
            time[r.benchmark_name()] = r.GetAdjustedRealTime();
            cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
            for (auto& [k, c] : r.counters) counters[k] = c.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The CPU time of a program's only (or first by name) benchmark, 0 when none ran.
    double firstCpu() const { return cpu.empty() ? 0 : cpu.begin()->second; }
    std::map<std::string, double> time;
    std::map<std::string, double> cpu;
    std::map<std::string, double> counters;
};

// Every benchmark program starts the same way: all component types known, the
// log quiet (it would interleave with the tables), the library's flags read.
inline void initialize(int& argc, char** argv) {
    registerAllComponents();
    logcapture::setEcho(false);
    ::benchmark::Initialize(&argc, argv);
}

}  // namespace mecha::bench
