#pragma once
// What every benchmark program reports from: each benchmark's adjusted real and
// CPU time per iteration (in the benchmark's own unit) and its counters, kept for
// the "figure: NAME = VALUE UNIT" lines printed after the run. Colour codes only
// on a terminal, so figure lines in a log or a pipe start clean.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameComponents.h"
#include "platform/log/Log.h"

namespace mecha::bench {

// How many times a benchmark with a goal is repeated; its figure is the median.
inline constexpr int kRepeats = 5;

class Collect : public ::benchmark::ConsoleReporter {
public:
    Collect() : ConsoleReporter(isatty(1) ? OO_Defaults : OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& r : runs) {
            time[r.benchmark_name()] = r.GetAdjustedRealTime();
            cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
            for (auto& [k, c] : r.counters) counters[k] = c.value;
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                std::string key = r.run_name.function_name;
                if (!r.run_name.args.empty()) key += "/" + r.run_name.args;
                realRuns[key].push_back(r.GetAdjustedRealTime());
                cpuRuns[key].push_back(r.GetAdjustedCPUTime());
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The CPU time of a program's only (or first by name) benchmark, 0 when none ran.
    double firstCpu() const { return cpuRuns.empty() ? 0 : middle(cpuRuns.begin()->second); }
    // The median over a benchmark's repetitions (its name as registered, with
    // its arguments: "city_2000_meshes_cpu/4"), 0 when it did not run.
    double medianCpu(const std::string& name) const { return find(cpuRuns, name); }
    double medianReal(const std::string& name) const { return find(realRuns, name); }
    std::map<std::string, double> time;
    std::map<std::string, double> cpu;
    std::map<std::string, double> counters;
    std::map<std::string, std::vector<double>> realRuns, cpuRuns;

private:
    static double middle(std::vector<double> v) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
    }
    static double find(const std::map<std::string, std::vector<double>>& m, const std::string& name) {
        auto it = m.find(name);
        return it == m.end() ? 0 : middle(it->second);
    }
};

// Every benchmark program starts the same way: all component types known, the
// log quiet (it would interleave with the tables), the library's flags read.
// The repetitions of all of a program's benchmarks run in random interleaving
// (unless the command line says otherwise), so that a stretch of load from
// another program lands on a benchmark and on its baseline alike.
inline void initialize(int& argc, char** argv) {
    registerAllComponents();
    logcapture::setEcho(false);
    static std::vector<char*> args;
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.assign(argv, argv + argc);
    bool given = false;
    for (char* a : args) given = given || std::string_view(a).starts_with("--benchmark_enable_random_interleaving");
    if (!given) args.insert(args.begin() + 1, interleave.data());
    int n = int(args.size());
    ::benchmark::Initialize(&n, args.data());
    argc = n;
    for (int i = 0; i < n; ++i) argv[i] = args[size_t(i)];
}

}  // namespace mecha::bench
