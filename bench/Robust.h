#pragma once
// Figures that hold on a busy machine. A figure with a goal is never one run of
// one loop: the measured loop and its baseline take turns inside one outer
// loop (so a burst of load from another build lands on both), each turn is
// timed in this thread's CPU time (time spent waiting for a core is not ours),
// and the figure is the median over the turns. "Worst frame" figures are the
// 99th percentile of many frames instead of the single worst one, which on a
// shared machine is whichever frame the scheduler chose to delay.
#include <time.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace mecha::bench {

// Seconds of CPU time this thread has used.
inline double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
inline double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The value below which `q` (0..1) of the samples lie (nearest rank); 0 for none.
inline double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double rank = std::ceil(q * double(v.size()));
    const size_t i = rank < 1 ? 0 : std::min(v.size() - 1, size_t(rank) - 1);
    return v[i];
}
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Runs the bodies in turns: round after round, each body `calls` times in a
// row, timed in this thread's CPU time. Per body, its seconds per call in each
// round; a body and its baseline side by side in one round saw the same load.
inline std::vector<std::vector<double>> inTurns(int rounds, int calls,
                                                const std::vector<std::function<void()>>& bodies) {
    std::vector<std::vector<double>> out(bodies.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t b = 0; b < bodies.size(); ++b) {
            const double t0 = threadCpuSeconds();
            for (int i = 0; i < calls; ++i) bodies[b]();
            out[b].push_back((threadCpuSeconds() - t0) / calls);
        }
    return out;
}
// The median over rounds of a[i] / b[i].
inline double medianRatio(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (b[i] > 0) r.push_back(a[i] / b[i]);
    return median(r);
}

}  // namespace mecha::bench
