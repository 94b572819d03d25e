#pragma once
// The QA bot's play of one level (app/Autoplay.h): it closes the briefing and
// the story panels, then fights. Each frame it picks a goal (the nearest
// enemy, the key, a health pack when hurt, a power bottle when its power is
// used, and when nobody is left what brings more enemies), follows the
// navmesh's path to it, strikes whoever is in reach, and travels the way a
// player would: the car for a long trip with nobody near, now and then the
// air for a middling one, on foot for the rest and every fight. It reports a
// won level and goes on to the next of its range, or says why it lost.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Math.h"

namespace mecha {

class Engine;
class HeroCharacter;
class HeroController;
class LevelController;
class SceneObject;

namespace bot {

class Fingers;

// What the bot looks for in a level, gathered once when it starts (hidden
// groups too: they show later) and filtered by what is live each frame.
struct Sights {
    std::vector<ObjectRef> enemies, keys, maps, police, health, bottles;
    void gather(Engine& e);
};

// How a frame in the level ended the run: status -1 while it goes on, 0 when
// every level of the range is won, 1 with the reason when the bot lost.
struct Outcome {
    int status = -1;
    std::string why;
};

class LevelPlay {
public:
    LevelPlay(Engine& engine, Fingers& fingers, const AutoplayOptions& options, std::ostream& out, int firstLevel)
        : e_(engine), f_(fingers), opt_(options), out_(out), next_(firstLevel) {}

    // The level scene has loaded.
    void begin();
    // One frame in the level.
    Outcome step(long long frame);

    int nextLevel() const { return next_; }
    double missionSeconds() const { return played_; }

private:
    struct Goal {
        SceneObject* object = nullptr;
        bool enemy = false;
    };

    Outcome won();
    Outcome lost();
    Goal choose(Vec3 from, const HeroController& hero);
    const char* powerButton() const;
    bool powerReady() const { return powerButton() != nullptr; }
    int enemiesWithin(Vec3 at, float r) const;
    const SceneObject* nearestEnemy(Vec3 at) const;
    bool pressable(const char* path) const;
    bool stalled(Vec3 at, double seconds);
    Vec3 pathCorner(Vec3 at, SceneObject* goal, float ahead, double every);
    void fight(long long frame);
    bool travel(HeroCharacter& hero, Vec3 at);
    void drive(SceneObject& car);

    Engine& e_;
    Fingers& f_;
    AutoplayOptions opt_;
    std::ostream& out_;
    int next_ = 1, level_ = 1;

    LevelController* lc_ = nullptr;
    bool continued_ = false, won_ = false, reported_ = false;
    float startTime_ = 0, used_ = 0;
    double played_ = 0, levelStart_ = 0, nextStrike_ = 0;
    std::vector<Vec3> path_;
    ObjectRef pathFor_;
    Sights sights_;
    double nextPath_ = 0, progressAt_ = 0, dodgeUntil_ = 0;
    Vec3 lastPos_, dodge_;
    float trip_ = 0;  // metres of path to the goal
    ObjectRef hero_;  // the robot, kept while it is folded away
    double folding_ = 0, nextFold_ = 0, takeoff_ = 0, nextFlight_ = 0;
    long long blows_ = 0;       // strikes pressed, misses included
    double holdingSince_ = -1;  // a novice holding back (out of reach) to miss, since then
    const SceneObject* closest_ = nullptr;  // the nearest enemy, its distance and how fast that shrinks
    float gap_ = 0, closing_ = 0;
    double gapAt_ = 0;
};

}  // namespace bot
}  // namespace mecha
