#pragma once
// The level scene indexes its robot list and its level list with stored
// values ("CurrentItemInPlay", "CurrentLevel"). A stored value can lie outside
// them: the next-level shortcut stores one past the last level, and an old or
// damaged store may hold anything. The rule, the same for every reader in the
// level scene:
//   - a level number below 1 plays level 1, above the last level the last one;
//   - a robot index outside the list plays robot 0, the robot every player owns.
// Nothing is written back: the store keeps what it holds.
namespace mecha {

// The level number to play, 1..levelCount. [levelCount >= 1]
int currentLevelInRange(int levelCount);
// The robot index to play, 0..robotCount-1. [robotCount >= 1]
int currentRobotInRange(int robotCount);

}  // namespace mecha
