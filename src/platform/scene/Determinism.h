#pragma once
// What makes one run of the game play out the same way every time it is given
// the same inputs: the run's own random generators, drawn from one seed, and
// whether work done on other threads is taken at a fixed point of the frame
// rather than whenever it happens to finish.
//
//   // a patrol picks its next waypoint
//   std::uniform_int_distribution<int> pick(0, n - 1);
//   number = pick(run::random("patrol"));
//
// Each use names its own generator, drawn from the seed and the name, so one
// use drawing more often never shifts what another draws. A player's run takes
// a fresh seed at launch (the app, which also writes it into a recording); the
// bot, tests and replays give theirs. The generators start again from the seed
// when it is set and on every process-state reset (the test harness's runs).
//
// Fixed order: a run that must be reproduced (the bot, a recording, a replay)
// waits for a background reading at the first frame that asks for it instead
// of polling until the thread is done, so the frame it lands in never depends
// on the machine's load.
//
// Main thread only.
#include <chrono>
#include <cstdint>
#include <future>
#include <random>
#include <string_view>

namespace mecha::run {

void setSeed(uint64_t seed);
uint64_t seed();
// From the system's entropy: a new seed for a player's run.
uint64_t freshSeed();
// The generator of one use of randomness in this run.
std::mt19937& random(std::string_view use);

void setFixedOrder(bool fixed);
bool fixedOrder();

// Whether a background reading is done: polled once a frame, or in fixed
// order waited for where it is first asked about.
template <class T>
bool settled(std::future<T>& reading) {
    if (fixedOrder()) {
        reading.wait();
        return true;
    }
    return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace mecha::run
