/*
 * Keeps one generator per use name, built on first request from the run's seed and then reused, so
 * later draws continue its sequence. Setting the seed or a process-state reset drops them all, and
 * the next request rebuilds from the seed.
 */
#include "platform/scene/Determinism.h"

#include <map>
#include <string>

#include "platform/scene/ProcessState.h"

namespace mecha::run {
namespace {

constexpr uint64_t kDefaultSeed = 1;

struct State {
    uint64_t seed = kDefaultSeed;
    std::map<std::string, std::mt19937, std::less<>> streams;
    bool fixedOrder = false;
};
State& state() {
    static State s;
    return s;
}

// Only the generators go on a reset; the seed and fixedOrder keep their values.
const bool g_streamsReset = [] {
    processstate::onReset([] { state().streams.clear(); });
    return true;
}();

// splitmix64: spreads a seed and a use's name over the generator's seed.
uint64_t mix(uint64_t z) {
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t nameHash(std::string_view s) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a: fixed across builds and machines
    for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

}  // namespace

void setSeed(uint64_t seed) {
    state().seed = seed;
    state().streams.clear();
}

uint64_t seed() { return state().seed; }

uint64_t freshSeed() {
    std::random_device device;
    return (uint64_t(device()) << 32) ^ device();
}

std::mt19937& random(std::string_view use) {
    auto& streams = state().streams;
    auto it = streams.find(use);
    if (it == streams.end()) {
        const uint64_t s = mix(state().seed ^ mix(nameHash(use)));
        // seed_seq keeps 32 bits of each value, so s goes in as two halves.
        std::seed_seq seq{uint32_t(s), uint32_t(s >> 32)};
        it = streams.emplace(std::string(use), std::mt19937(seq)).first;
    }
    // Adding other uses never moves a map entry, so the reference holds until the streams are
    // cleared.
    return it->second;
}

void setFixedOrder(bool fixed) { state().fixedOrder = fixed; }
bool fixedOrder() { return state().fixedOrder; }

}  // namespace mecha::run
