#pragma once
// The QA bot: plays levels the way a player does, with nothing but the
// player's inputs — taps and a thumb on the on-screen controls (pointer
// events at the elements' places on the screen) and keys (F to strike,
// Space to jump). It reads the scene to decide where to go: the enemies, the
// key, maps and police zones that bring more enemies, health packs, and a
// path on the level's navmesh around what stands in the way. It uses the
// hero's forms as a player does: a long trip with nobody near goes in the car
// form (the to-car button, then the wheel and the pedals along the path,
// back to the robot near the goal), and now and then a middling one in the
// air (a jump, the fly toggle, the down arrow to land), stamina allowing.
// When the eye-protection reminder pauses the game, it closes it with the
// reminder's own button and plays on.
//
// One level (`first` 0): the level stored under "CurrentLevel", from the
// level scene. A range: from the first scene of the build list through the
// menu, the shop, level select and the loading screens, every level in turn.
// Each won level prints
//     autoplay: level N completed in S s, coins C
// (S: seconds of mission time used; C: the coin balance after it). A lost
// level prints the reason and the run ends with status 1.
//
// A novice (`novice`) plays as a newcomer does: each tap, key and push of the
// stick reaches the game 0.4 s after the bot saw what called for it; it never
// sprints; every third blow misses (thrown before the robot is in reach:
// when it stands in a fight it steps back out of reach to throw it); it plays
// the robot with the least health (robots::kWeakest, stored as the chosen
// robot before each level); and it fires a special power only when the
// power's button shows, as every run of the bot does.
#include <iosfwd>

namespace mecha {

class Runtime;

// A novice's reaction time, in seconds: from seeing to doing.
inline constexpr double kNoviceReaction = 0.4;

struct AutoplayOptions {
    int first = 0, last = 0;  // 0: the stored current level only
    bool novice = false;
};

// Runs frames of 1/60 s on the runtime (whose first scene is loaded) until the
// bot is done. Returns the process status: 0 when every level was won.
int runAutoplay(Runtime& runtime, const AutoplayOptions& options, std::ostream& out);

}  // namespace mecha
