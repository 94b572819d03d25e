#pragma once
// Under AddressSanitizer (and the Debug build that goes with it) the game runs
// several times slower. Long sweeps (every frame of every level, many repeats)
// take a sample there: the sanitizers look for memory and undefined-behaviour
// faults, which a sample of the same paths finds as well as the whole sweep.
namespace mecha::testing {
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
}  // namespace mecha::testing
