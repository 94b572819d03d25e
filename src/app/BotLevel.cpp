#include "app/BotLevel.h"

// Parts, in this order: what the bot looks for (Sights); the level's course
// (begin, step, won, lost); where to go (choose and what it asks: the power
// button, enemies near, a stall, the navmesh path); on foot (fight); the
// choice of travel (travel); at the wheel (drive).

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/BotFingers.h"
#include "hero/HeroCharacter.h"
#include "level/LevelController.h"
#include "level/EnemyKillTally.h"
#include "level/Objectives.h"
#include "level/level_setting.h"
#include "platform/character/CarController.h"
#include "platform/character/CharacterBase.h"
#include "platform/character/EnemyAI.h"
#include "platform/character/HeroController.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Widgets.h"
#include "scenes/ScenePaths.h"
#include "state/PrefKeys.h"
#include "world/EnemyRules.h"
#include "world/Increase_Health.h"

namespace mecha::bot {

namespace {

namespace scene = paths::MainScene;

constexpr float kPi = 3.14159265358979f;
constexpr double kLevelCap = 900;  // game seconds: a level that takes longer is stuck

// How the bot travels, by the length of the navmesh path to its goal, when no
// enemy is near: long trips in the car, some middling ones in the air, the
// rest (and every fight) on foot.
constexpr float kQuiet = 14;        // metres: no enemy this close, or it stays on foot
constexpr float kDriveTrip = 24;    // metres of path: fold into the car
constexpr float kUnfold = 12;       // metres of path left: the car unfolds
constexpr float kFlyTrip = 14;      // metres of path: take off, stamina allowing
constexpr float kLand = 7;          // metres of path left: come down
constexpr double kFlightEvery = 8;  // game seconds from one take-off to the next

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Metres along the path's corners from `at`.
float pathLength(Vec3 at, const std::vector<Vec3>& corners) {
    float len = 0;
    for (const Vec3& c : corners) {
        len += flatDistance(at, c);
        at = c;
    }
    return len;
}

}  // namespace

void Sights::gather(Engine& e) {
    *this = {};
    for (SceneObject* o : e.liveObjects()) {
        if (o->destroying()) continue;
        if (o->tag() == "Enemy" && o->get<CharacterBase>()) enemies.push_back(o->ref());
        if (o->get<key_check>()) keys.push_back(o->ref());
        if (o->get<map_get>()) maps.push_back(o->ref());
        if (o->get<police_active>()) police.push_back(o->ref());
        if (o->get<Increase_Health>()) health.push_back(o->ref());
        if (o->name().rfind("PowerBottle", 0) == 0) bottles.push_back(o->ref());
    }
}

// ------------------------------------------------------------ the level's course

void LevelPlay::begin() {
    lc_ = nullptr;
    reported_ = false;
    continued_ = false;
    won_ = false;
    startTime_ = 0;
    levelStart_ = e_.time();
    path_.clear();
    pathFor_ = {};
    nextPath_ = 0;
    lastPos_ = {};
    progressAt_ = e_.time();
    dodgeUntil_ = 0;
    hero_ = {};
    folding_ = nextFold_ = takeoff_ = nextFlight_ = 0;
    holdingSince_ = -1;
}

Outcome LevelPlay::step(long long frame) {
    if (!lc_) {
        lc_ = e_.findObjectOfType<LevelController>();
        if (!lc_) return {};
        sights_.gather(e_);
    }
    level_ = lc_->currentLevel();
    if (e_.time() - levelStart_ > kLevelCap) return {1, "level " + std::to_string(level_) + " is stuck"};

    if (live(e_.findPath(scene::kMissionCompletePanel))) return won();
    if (lc_->failed || live(e_.findPath(scene::kFailedPanel))) return lost();
    // The flag is the last level's until this level's controller has started: after Continue only.
    if (LevelController::Mission && continued_) {  // the victory plays out
        if (!won_) {
            won_ = true;
            used_ = startTime_ - level_setting::missiontime.get();
        }
        f_.releaseAll();
        return {};
    }
    if (live(e_.findPath(scene::kInstructionPanel))) {
        f_.releaseAll();
        if (e_.time() - levelStart_ > 0.5 && f_.tapOnce(scene::kInstructionContinue)) {
            continued_ = true;
            startTime_ = level_setting::missiontime.get();
        }
        return {};
    }
    if (live(e_.findPath(scene::kStoryPanel))) {
        f_.releaseAll();
        f_.tapOnce(scene::kStoryContinue, 0.3);
        return {};
    }
    fight(frame);
    return {};
}

Outcome LevelPlay::won() {
    f_.releaseAll();
    if (!reported_) {
        reported_ = true;
        if (!won_) used_ = startTime_ - level_setting::missiontime.get();
        played_ += used_;
        std::ostringstream s;
        s << std::fixed << std::setprecision(1) << "autoplay: level " << level_ << " completed in " << used_
          << " s, coins " << prefs().getInt(keys::Score, keys::ScoreDefault);
        out_ << s.str() << std::endl;
    }
    if (opt_.first == 0 || level_ >= opt_.last) {
        bool all = true;
        for (int n = std::max(opt_.first, 1); opt_.first > 0 && n <= opt_.last; ++n)
            if (prefs().getInt(keys::levelFlag(n), keys::LevelFlagDefault) != 1) {
                out_ << "autoplay: level " << n << " has no completion flag\n";
                all = false;
            }
        return {all ? 0 : 1, ""};
    }
    next_ = level_ + 1;
    f_.tapOnce(scene::kNext, 2);
    return {};
}

Outcome LevelPlay::lost() {
    f_.releaseAll();
    const auto* hero = hero_.get() ? hero_.get()->get<HeroCharacter>() : nullptr;
    const bool died = !hero || hero->dead() || hero->health <= 0;
    std::ostringstream s;
    s << "autoplay: level " << level_ << " failed: "
      << (died ? "the robot was destroyed" : "the mission time ran out") << " after "
      << std::fixed << std::setprecision(1) << (startTime_ - std::max(level_setting::missiontime.get(), 0.0f))
      << " s of mission time, " << EnemyKillTally::NOE << " kills of " << level_setting::enemies_count;
    return {1, s.str()};
}

// ------------------------------------------------------------ where to go

// The nearest enemy (or the key on the way), a health pack when hurt, and when
// nobody is left to fight, what brings more enemies.
LevelPlay::Goal LevelPlay::choose(Vec3 from, const HeroController& hero) {
    Goal best;
    float bestD = 1e9f;
    auto consider = [&](SceneObject* o, bool enemy, float bias = 0) {
        const float d = flatDistance(o->position(), from) + bias;
        if (d < bestD) {
            bestD = d;
            best = {o, enemy};
        }
    };
    auto each = [&](const std::vector<ObjectRef>& list, auto&& fn) {
        for (const ObjectRef& r : list)
            if (SceneObject* o = r.get(); live(o)) fn(o);
    };
    if (hero.health < 0.45f * hero.maxHealth) each(sights_.health, [&](SceneObject* o) { consider(o, false, -20); });
    if (best.object) return best;
    float nearestEnemy = 1e9f;
    each(sights_.enemies, [&](SceneObject* o) {
        if (o->get<CharacterBase>()->dead()) return;
        nearestEnemy = std::min(nearestEnemy, flatDistance(o->position(), from));
        consider(o, true);
    });
    // A used power comes back from its bottle: fetch one when nobody is close.
    if (nearestEnemy > 12 && nearestEnemy < 1e8f && !powerReady())
        each(sights_.bottles, [&](SceneObject* o) { consider(o, false, -8); });
    if (!LevelController::key) each(sights_.keys, [&](SceneObject* o) { consider(o, false); });
    if (best.object) return best;
    each(sights_.maps, [&](SceneObject* o) { consider(o, false); });
    each(sights_.police, [&](SceneObject* o) {
        if (auto* box = o->get<BoxCollider>(); box && box->enabled()) consider(o, false);
    });
    return best;
}

// The level's special power (the smash or the projectile), when its button shows.
const char* LevelPlay::powerButton() const {
    for (const char* p : {scene::kPower1, scene::kPower2})
        if (live(e_.findPath(p))) return p;
    return nullptr;
}

int LevelPlay::enemiesWithin(Vec3 at, float r) const {
    int n = 0;
    for (const ObjectRef& ref : sights_.enemies)
        if (SceneObject* o = ref.get(); live(o) && !o->get<CharacterBase>()->dead() && flatDistance(o->position(), at) < r)
            ++n;
    return n;
}

const SceneObject* LevelPlay::nearestEnemy(Vec3 at) const {
    const SceneObject* best = nullptr;
    float bestD = 1e9f;
    for (const ObjectRef& ref : sights_.enemies)
        if (SceneObject* o = ref.get(); live(o) && !o->get<CharacterBase>()->dead())
            if (const float d = flatDistance(o->position(), at); d < bestD) {
                bestD = d;
                best = o;
            }
    return best;
}

bool LevelPlay::pressable(const char* path) const {
    SceneObject* o = e_.findPath(path);
    auto* button = live(o) ? o->get<ui::Button>() : nullptr;
    return button && button->interactable;
}

// True once `at` has not moved 0.6 m for `seconds` of game time.
bool LevelPlay::stalled(Vec3 at, double seconds) {
    if (flatDistance(at, lastPos_) > 0.6f) {
        lastPos_ = at;
        progressAt_ = e_.time();
    }
    return e_.time() - progressAt_ > seconds;
}

// The navmesh's path to the goal, asked again every `every` seconds (often
// when going fast, or the corners are behind before it asks): sets trip_
// to its length and returns the first corner more than `ahead` metres away.
Vec3 LevelPlay::pathCorner(Vec3 at, SceneObject* goal, float ahead, double every) {
    const Vec3 to = goal->position();
    if (goal->ref() != pathFor_ || e_.time() >= nextPath_) {
        pathFor_ = goal->ref();
        nextPath_ = e_.time() + every;
        path_.clear();
        if (NavWorld* nav = NavWorld::current(); nav && nav->hasMesh()) nav->findPath(at, to, &path_);
    }
    trip_ = path_.empty() ? flatDistance(at, to) : pathLength(at, path_);
    for (const Vec3& corner : path_)
        if (flatDistance(corner, at) > ahead) return corner;
    return to;
}

// ------------------------------------------------------------ on foot

void LevelPlay::fight(long long frame) {
    if (SceneObject* car = e_.findWithTag("HeroCar")) return drive(*car);
    auto* hero = e_.findObjectOfType<HeroCharacter>();
    if (!hero || hero->dead()) return f_.releaseAll();
    hero_ = hero->object().ref();
    if (e_.time() < folding_) return f_.releaseAll();  // the fold into the car plays out
    const Vec3 at = hero->object().position();
    Goal goal = choose(at, *hero);
    if (!goal.object) return f_.releaseAll();  // a story on its way, or nothing left to do

    const float d = flatDistance(at, goal.object->position());
    // Outnumbered at close quarters: the special power.
    if (const char* power = powerButton(); power && enemiesWithin(at, 4.5f) >= 2) f_.tapOnce(power, 1);
    const float reach = std::max(hero->attackRange * 0.8f, 1.2f);

    // Strike at whoever is in reach (blows turn to the nearest), as often as the robot can.
    // A novice's every third blow misses: near an enemy it stops coming on,
    // steps back out of reach when it has to, and swings at the air. It has
    // stopped coming on for as long as its hand lags, and the nearest enemy
    // cannot close the gap in that time, so the swing finds nobody.
    const bool fumble = opt_.novice && blows_ % 3 == 2;
    const SceneObject* nearest = nearestEnemy(at);
    const float gap = nearest ? flatDistance(nearest->position(), at) : 1e9f;
    if (nearest != closest_) closing_ = 0;
    else if (e_.time() > gapAt_) closing_ += ((gap_ - gap) / float(e_.time() - gapAt_) - closing_) * 0.3f;
    closest_ = nearest;
    gap_ = gap;
    gapAt_ = e_.time();
    const bool holding = fumble && gap < hero->attackRange + (holdingSince_ >= 0 ? 6 : 5);
    if (!holding) holdingSince_ = -1;
    else if (holdingSince_ < 0) holdingSince_ = e_.time();
    // The gap shrinks as fast as it has lately, or, for an enemy that clearly
    // outruns a walk, as fast as that once it gives chase.
    const auto* chaser = nearest ? nearest->get<EnemyAI>() : nullptr;
    float outruns = chaser ? chaser->chaseSpeed - hero->walkSpeed : 0;
    if (outruns < 0.5f) outruns = 0;
    const float safe = hero->attackRange + 0.1f + std::max({closing_, outruns, 0.0f}) * float(kNoviceReaction + 0.2);
    const bool striking = fumble ? holding && e_.time() - holdingSince_ > kNoviceReaction + 0.05 && gap > safe
                                 : enemiesWithin(at, reach + 0.4f) > 0;
    if (striking && e_.time() >= nextStrike_) {
        f_.key(Key::F, true);
        nextStrike_ = e_.time() + std::max(hero->attackCooldown, 0.1f) + 0.02;
        ++blows_;
        holdingSince_ = -1;
    } else if (f_.held(Key::F)) {
        f_.key(Key::F, false);
    }
    if (holding && blows_ % 3 == 2) {
        // Pinned (a wall, a crowd): it gives up on the swing and fights on.
        if (e_.time() - holdingSince_ > 2.5) {
            ++blows_;
            holdingSince_ = -1;
        }
        return f_.steer(gap < safe + 0.3f ? std::optional<Vec3>(at - nearest->position()) : std::nullopt);
    }
    if (goal.enemy && d < reach * 0.7f) return f_.steer({});  // close enough: stand and hit

    // Walk (or fly): the navmesh's path around what stands in the way.
    Vec3 dir = pathCorner(at, goal.object, 0.8f, hero->isFlying ? 0.1 : 0.4) - at;
    if (travel(*hero, at)) return;
    // Stuck against something: jump, then sidestep for a moment.
    if (stalled(at, 1.0)) {
        f_.key(Key::Space, true);
        dodge_ = cross(Vec3{0, 1, 0}, dir) * ((frame / 120) % 2 ? 1.0f : -1.0f);
        dodgeUntil_ = e_.time() + 0.6;
        progressAt_ = e_.time();
        path_.clear();
    }
    if (f_.held(Key::Space) && e_.time() > std::max(progressAt_, takeoff_) + 0.1) f_.key(Key::Space, false);
    if (e_.time() < dodgeUntil_) dir = dir.normalized() + dodge_.normalized();
    f_.steer(dir);
}

// ------------------------------------------------------------ travel

// How to go on from here, by the trip's length when no enemy is near: folds
// into the car for a long one (true: the robot stands while it folds), jumps
// and takes off for a middling one now and then, and comes down near the goal
// or a fight.
bool LevelPlay::travel(HeroCharacter& hero, Vec3 at) {
    const bool quiet = enemiesWithin(at, kQuiet) == 0;
    if (hero.isFlying) {
        f_.hold(trip_ < kLand || !quiet ? scene::kFlyDown : "");
        return false;
    }
    f_.hold("");
    if (takeoff_ > 0) {  // jumped to take off: in the air, the fly toggle
        if (!hero.grounded() && e_.time() - takeoff_ > 0.2 && f_.tapOnce(scene::kFlyToggle, 0.3)) takeoff_ = 0;
        if (e_.time() - takeoff_ > 1) takeoff_ = 0;  // down again without flying
        return false;
    }
    if (!quiet || !hero.grounded()) return false;
    if (trip_ > kDriveTrip && e_.time() >= nextFold_) {
        if (!pressable(scene::kCarButton) || !f_.tapOnce(scene::kCarButton)) return false;  // walks on until the button takes it
        folding_ = progressAt_ = e_.time() + 1.2;
        f_.releaseAll();
        return true;
    }
    if (trip_ > kFlyTrip && e_.time() >= nextFlight_ && hero.stamina > 0.7f * hero.maxStamina) {
        f_.key(Key::Space, true);
        takeoff_ = e_.time();
        nextFlight_ = e_.time() + kFlightEvery;
    }
    return false;
}

// ------------------------------------------------------------ at the wheel

// The wheel turned towards the path ahead, the pedals held for a speed that
// takes the corners. Near the goal or a fight, or stuck, it unfolds into the
// robot.
void LevelPlay::drive(SceneObject& car) {
    f_.key(Key::F, false);
    f_.key(Key::Space, false);
    auto* hero = hero_.get() ? hero_.get()->get<HeroCharacter>() : nullptr;
    auto* wheels = car.get<CarController>();
    const Vec3 at = car.position();
    Goal goal = hero && wheels ? choose(at, *hero) : Goal{};
    const Vec3 aim = goal.object ? pathCorner(at, goal.object, 5, 0.1) : at;
    const bool stuck = stalled(at, 1.5);
    if (!goal.object || trip_ < kUnfold || enemiesWithin(at, kQuiet) > 0 || stuck) {
        f_.thumb(scene::kSteeringWheel, {});
        f_.hold("");
        if (f_.tapOnce(scene::kRobotButton)) {
            nextFold_ = e_.time() + (stuck ? 8 : 3);
            progressAt_ = e_.time();
        }
        return;
    }
    const Vec3 f = car.forward(), to = aim - at;
    const float turn = std::remainder(std::atan2(to.x, to.z) - std::atan2(f.x, f.z), 2 * kPi);
    f_.thumb(scene::kSteeringWheel, Vec2{std::clamp(turn / 0.5f, -1.0f, 1.0f), 0});
    const float want = std::abs(turn) > 0.5f ? 7.0f : trip_ < kUnfold + 10 ? 9.0f : 15.0f;  // m/s
    const float v = wheels->speed();
    f_.hold(v < want ? scene::kAccelerator : v > want + 3 ? scene::kBrake : "");
}

}  // namespace mecha::bot
