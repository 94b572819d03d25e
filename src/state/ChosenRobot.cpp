/*
 * Turns the stored robot index into visibility: one index drives both lists, and without robots
 * the cars stay untouched.
 */
#include "state/ChosenRobot.h"

#include "state/StoredChoice.h"

namespace mecha {

void ChosenRobot::awake() {
    if (robots.empty()) return;
    const size_t chosen = size_t(currentRobotInRange(int(robots.size())));
    for (size_t i = 0; i < robots.size(); ++i) show(robots[i], i == chosen);
    for (size_t i = 0; i < cars.size(); ++i) show(cars[i], i == chosen);
}

}  // namespace mecha
