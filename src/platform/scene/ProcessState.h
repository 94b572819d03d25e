#pragma once
// Static fields that carry state across scene loads keep their app-start values
// in one place per class; each class registers how to put them back. Only the
// test harness resets process state (a fresh "run" per test); the game never does.
#include <functional>

namespace mecha::processstate {

void onReset(std::function<void()> reset);
void resetAll();

}  // namespace mecha::processstate
