#pragma once
// The running program's identity: its GNU build id in hex, which changes
// whenever any of its code does (a program linked without one: the compile
// time of this file). Recordings carry it, and caches of what the program
// makes for itself are named by it.
#include <string>

namespace mecha {

const std::string& programBuildId();

}  // namespace mecha
