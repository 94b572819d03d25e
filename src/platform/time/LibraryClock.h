#pragma once
// Time spent inside the physics and navigation libraries' own calls (Bullet,
// Recast/Detour), so a benchmark can set our overhead against theirs.
// Main thread only; seconds of real time, summed since the last reset().
#include <chrono>

namespace mecha::libclock {

struct Totals {
    double bullet = 0;  // seconds
    double detour = 0;  // seconds (Detour queries and crowd, Recast builds)
};
Totals& totals();
inline void reset() { totals() = {}; }

// Adds the lifetime of the scope to one of the totals.
class Scope {
public:
    explicit Scope(double& into) : into_(into), start_(std::chrono::steady_clock::now()) {}
    ~Scope() { into_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    double& into_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace mecha::libclock
