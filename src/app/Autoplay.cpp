#include "app/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "hero/HeroCharacter.h"
#include "level/LevelController.h"
#include "level/Objectives.h"
#include "level/level_setting.h"
#include "platform/character/CarController.h"
#include "platform/character/CharacterBase.h"
#include "platform/character/HeroController.h"
#include "platform/host/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualControls.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"
#include "state/PrefKeys.h"
#include "world/EnemyRules.h"
#include "level/EnemyKillTally.h"
#include "world/Increase_Health.h"

namespace mecha {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPi = 3.14159265358979f;
constexpr int kStickFinger = 7;      // the thumb on the move stick
constexpr int kTapFinger = 8;        // taps on buttons
constexpr int kHoldFinger = 9;       // a held control: a pedal, the fly-down arrow
constexpr double kLevelCap = 900;    // game seconds: a level that takes longer is stuck
constexpr double kMenuCap = 60;      // seconds on one menu screen before giving up
const char* const kStick = "/Canvas/Controls/Sticks/MoveStick";
const char* const kWheel = "/Canvas/Controls/CarControls/SteeringWheel";
const char* const kAccelerator = "/Canvas/Controls/CarControls/Accelerator";
const char* const kBrake = "/Canvas/Controls/CarControls/Brake";
const char* const kToCar = "/Canvas/Controls/CarButton";
const char* const kToRobot = "/Canvas/Controls/CarControls/RobotButton";
const char* const kFlyToggle = "/Canvas/Controls/RobotControls/FlyButton";
const char* const kFlyDown = "/Canvas/Controls/RobotControls/FlyDown";
// The eye-protection reminder, which stays across scenes from the launch on.
const char* const kReminder = "/EyeProtection/Reminder";
const char* const kReminderClose = "/EyeProtection/Reminder/Box/OK";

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

bool active(SceneObject* o) { return o && o->activeInHierarchy() && !o->destroying(); }

// Metres along the path's corners from `at`.
float pathLength(Vec3 at, const std::vector<Vec3>& corners) {
    float len = 0;
    for (const Vec3& c : corners) {
        len += flatDistance(at, c);
        at = c;
    }
    return len;
}

// What the bot looks for in a level, gathered once when it starts (hidden
// groups too: they show later) and filtered by what is live each frame.
struct Sights {
    std::vector<ObjectRef> enemies, keys, maps, police, health, bottles;

    void gather(Engine& e) {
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
};

class Bot {
public:
    Bot(Runtime& rt, const AutoplayOptions& o, std::ostream& out)
        : rt_(rt), e_(rt.engine()), opt_(o), out_(out) {
        next_ = o.first > 0 ? o.first : prefs().getInt(keys::CurrentLevel, keys::CurrentLevelDefaultInLevel);
    }

    int run() {
        const auto began = std::chrono::steady_clock::now();
        while (status_ < 0) {
            if (e_.quitRequested()) return finish(1, "the game quit");
            if (!e_.fatalError().empty()) return finish(1, e_.fatalError());
            think();
            rt_.frame(kFrame);
            rt_.presentation().present();
            ++frames_;
        }
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (status_ == 0 && opt_.first > 0) {
            std::ostringstream s;
            s << std::fixed << std::setprecision(1) << "autoplay: levels " << opt_.first << "-" << opt_.last
              << " completed in " << played_ << " s of mission time, " << e_.time() << " s of game time, " << frames_
              << " frames in " << real << " s (" << std::setprecision(0) << e_.time() / std::max(real, 1e-3)
              << "x real time), coins " << prefs().getInt(keys::Score, keys::ScoreDefault);
            out_ << s.str() << "\n";
        }
        return status_;
    }

private:
    // ------------------------------------------------------------ input

    // A finger tap at the element's centre, as a player's: down and up.
    bool tap(const std::string& path) {
        SceneObject* o = e_.findPath(path);
        ui::ElementRect r;
        if (!active(o) || !ui::computeRect(*o, r)) return false;
        const Vec2 c = r.screenCenter();
        input().push(InputEvent::pointerDown(kTapFinger, c));
        input().push(InputEvent::pointerUp(kTapFinger, c));
        return true;
    }

    // Taps at most once in a while on a screen that has not changed yet.
    bool tapOnce(const std::string& path, double wait = 0.6) {
        if (e_.realTime() < nextTap_) return false;
        if (!tap(path)) return false;
        nextTap_ = e_.realTime() + wait;
        return true;
    }

    void key(Key k, bool down) {
        bool& held = keys_[size_t(k)];
        if (held == down) return;
        held = down;
        input().push(down ? InputEvent::keyDown(k) : InputEvent::keyUp(k));
    }

    void releaseAll() {
        steer({});
        hold(nullptr);
        key(Key::F, false);
        key(Key::Space, false);
    }

    // The thumb on the move stick: a world direction (y ignored) through the
    // camera's heading into the stick's two axes; none lifts the thumb.
    void steer(std::optional<Vec3> worldDir) {
        if (!worldDir) return thumb(kStick, {});
        Vec3 fwd{0, 0, 1}, right{1, 0, 0};
        if (SceneObject* cam = e_.findPath("/HeroCamera"); active(cam)) {
            Vec3 f = cam->forward();
            f.y = 0;
            if (f.length() > 1e-3f) {
                fwd = f.normalized();
                right = cross(Vec3{0, 1, 0}, fwd);
            }
        }
        Vec3 d = *worldDir;
        d.y = 0;
        const float len = d.length();
        thumb(kStick, len > 1e-4f ? Vec2{dot(d, right) / len, dot(d, fwd) / len} : Vec2{});
    }

    // The thumb on an on-screen stick (the move stick or the steering wheel),
    // pushed to `axes` (each -1 .. 1); none lifts it.
    void thumb(const char* path, std::optional<Vec2> axes) {
        SceneObject* stick = e_.findPath(path);
        ui::ElementRect r;
        const bool usable = axes && active(stick) && ui::computeRect(*stick, r);
        if (thumbDown_ && (!usable || thumbOn_ != path)) {
            input().push(InputEvent::pointerUp(kStickFinger, thumbAt_));
            thumbDown_ = false;
        }
        if (!usable) return;
        const Vec2 centre = (r.min + r.max) * 0.5f;
        float radius = 80;
        if (auto* js = stick->get<VirtualJoystick>()) radius = js->radius;
        const Vec2 at = r.toScreen.apply(centre + *axes * (radius * 1.05f));
        if (!thumbDown_) {
            input().push(InputEvent::pointerDown(kStickFinger, r.toScreen.apply(centre)));
            thumbDown_ = true;
            thumbOn_ = path;
        }
        input().push(InputEvent::pointerMove(kStickFinger, at));
        thumbAt_ = at;
    }

    // A finger held on one on-screen control (a pedal, the fly-down arrow);
    // nullptr or another control lifts it first.
    void hold(const char* path) {
        if (holding_ == path) return;
        if (holding_) input().push(InputEvent::pointerUp(kHoldFinger, holdAt_));
        holding_ = nullptr;
        SceneObject* o = path ? e_.findPath(path) : nullptr;
        ui::ElementRect r;
        if (!active(o) || !ui::computeRect(*o, r)) return;
        holdAt_ = r.screenCenter();
        input().push(InputEvent::pointerDown(kHoldFinger, holdAt_));
        holding_ = path;
    }

    // ------------------------------------------------------------ screens

    void think() {
        const std::string& scene = e_.sceneName();
        if (scene != scene_) {
            scene_ = scene;
            enteredAt_ = e_.realTime();
            thumbDown_ = false;
            holding_ = nullptr;
            if (scene == "MainScene") beginLevel();
        }
        // Game time that stands still (an overlay the bot cannot close) would
        // hold the level's own cap off for ever.
        if (e_.time() != lastGameTime_) {
            lastGameTime_ = e_.time();
            timeMovedAt_ = e_.realTime();
        } else if (e_.realTime() - timeMovedAt_ > kMenuCap) {
            return void(finish(1, "the game stands paused on the screen " + scene));
        }
        // Every 90 s of game time the reminder pauses whatever screen is up:
        // the thumb comes off the controls and its button closes it.
        if (active(e_.findPath(kReminder))) {
            releaseAll();
            tapOnce(kReminderClose, 0.3);
            return;
        }
        if (scene == "MainScene") return playLevel();
        releaseAll();
        if (e_.realTime() - enteredAt_ > kMenuCap) return void(finish(1, "stuck on the screen " + scene));
        if (scene == "Splash") {
            // The launch's privacy notice: the player agrees once it shows.
            if (active(e_.findPath("/Splash/policy"))) tapOnce("/Splash/policy/Box/Agree");
        } else if (scene == "MainMenu") {
            if (SceneObject* cover = e_.findPath("/Canvas/LoadingCover"); active(cover)) return;
            tapOnce("/Canvas/Menu/PlayGroup/Play");
        } else if (scene == "InappScene") {
            tapOnce("/Canvas/Play");
        } else if (scene == "LevelManager") {
            if (e_.realTime() - enteredAt_ > 0.3) tapOnce("/Canvas/Levels/Level" + std::to_string(next_), 2);
        }
        // Loading screens lead on by themselves.
    }

    // ------------------------------------------------------------ the level

    void beginLevel() {
        lc_ = nullptr;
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
    }

    void playLevel() {
        if (!lc_) {
            lc_ = e_.findObjectOfType<LevelController>();
            if (!lc_) return;
            sights_.gather(e_);
        }
        level_ = lc_->currentLevel();
        if (e_.time() - levelStart_ > kLevelCap) return void(finish(1, "level " + std::to_string(level_) + " is stuck"));

        if (active(e_.findPath("/Canvas/MissionCompletePanel"))) return levelWon();
        if (lc_->failed || active(e_.findPath("/Canvas/FailedPanel"))) return levelLost();
        // The flag is the last level's until this level's controller has started: after Continue only.
        if (LevelController::Mission && continued_) {  // the victory plays out
            if (!won_) {
                won_ = true;
                used_ = startTime_ - level_setting::missiontime.get();
            }
            return releaseAll();
        }
        if (active(e_.findPath("/Canvas/InstructionPanel"))) {
            releaseAll();
            if (e_.time() - levelStart_ > 0.5 && tapOnce("/Canvas/InstructionPanel/Box/Continue")) {
                continued_ = true;
                startTime_ = level_setting::missiontime.get();
            }
            return;
        }
        if (active(e_.findPath("/Canvas/StoryPanel"))) {
            releaseAll();
            tapOnce("/Canvas/StoryPanel/Box/Continue", 0.3);
            return;
        }
        fight();
    }

    void levelWon() {
        releaseAll();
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
            return void(finish(all ? 0 : 1, ""));
        }
        next_ = level_ + 1;
        if (tapOnce("/Canvas/MissionCompletePanel/Box/Next", 2)) reported_ = false;
    }

    void levelLost() {
        releaseAll();
        const auto* hero = hero_.get() ? hero_.get()->get<HeroCharacter>() : nullptr;
        const bool died = !hero || hero->dead() || hero->health <= 0;
        std::ostringstream s;
        s << "autoplay: level " << level_ << " failed: "
          << (died ? "the robot was destroyed" : "the mission time ran out") << " after "
          << std::fixed << std::setprecision(1) << (startTime_ - std::max(level_setting::missiontime.get(), 0.0f))
          << " s of mission time, " << EnemyKillTally::NOE << " kills of " << level_setting::enemies_count;
        finish(1, s.str());
    }

    int finish(int status, const std::string& why) {
        if (!why.empty()) out_ << (why.rfind("autoplay:", 0) == 0 ? why : "autoplay: " + why) << std::endl;
        status_ = status;
        return status;
    }

    // Where to go: the nearest enemy (or the key on the way), a health pack
    // when hurt, and when nobody is left to fight, what brings more enemies.
    struct Goal {
        SceneObject* object = nullptr;
        bool enemy = false;
    };

    Goal choose(Vec3 from, const HeroController& hero) {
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
                if (SceneObject* o = r.get(); active(o)) fn(o);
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
    const char* powerButton() const {
        for (const char* p : {"/Canvas/Controls/RobotControls/Power1", "/Canvas/Controls/RobotControls/Power2"})
            if (active(e_.findPath(p))) return p;
        return nullptr;
    }
    bool powerReady() const { return powerButton() != nullptr; }

    int enemiesWithin(Vec3 at, float r) const {
        int n = 0;
        for (const ObjectRef& ref : sights_.enemies)
            if (SceneObject* o = ref.get(); active(o) && !o->get<CharacterBase>()->dead() && flatDistance(o->position(), at) < r)
                ++n;
        return n;
    }

    bool pressable(const char* path) const {
        SceneObject* o = e_.findPath(path);
        auto* button = active(o) ? o->get<ui::Button>() : nullptr;
        return button && button->interactable;
    }

    // True once `at` has not moved 0.6 m for `seconds` of game time.
    bool stalled(Vec3 at, double seconds) {
        if (flatDistance(at, lastPos_) > 0.6f) {
            lastPos_ = at;
            progressAt_ = e_.time();
        }
        return e_.time() - progressAt_ > seconds;
    }

    // The navmesh's path to the goal, asked again every `every` seconds (often
    // when going fast, or the corners are behind before it asks): sets trip_
    // to its length and returns the first corner more than `ahead` metres away.
    Vec3 pathCorner(Vec3 at, SceneObject* goal, float ahead, double every) {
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

    void fight() {
        if (SceneObject* car = e_.findWithTag("HeroCar")) return drive(*car);
        auto* hero = e_.findObjectOfType<HeroCharacter>();
        if (!hero || hero->dead()) return releaseAll();
        hero_ = hero->object().ref();
        if (e_.time() < folding_) return releaseAll();  // the fold into the car plays out
        const Vec3 at = hero->object().position();
        Goal goal = choose(at, *hero);
        if (!goal.object) return releaseAll();  // a story on its way, or nothing left to do

        const float d = flatDistance(at, goal.object->position());
        // Outnumbered at close quarters: the special power.
        if (const char* power = powerButton(); power && enemiesWithin(at, 4.5f) >= 2) tapOnce(power, 1);
        const float reach = std::max(hero->attackRange * 0.8f, 1.2f);

        // Strike at whoever is in reach (blows turn to the nearest), as often as the robot can.
        const bool striking = enemiesWithin(at, reach + 0.4f) > 0;
        if (striking && e_.time() >= nextStrike_) {
            key(Key::F, true);
            nextStrike_ = e_.time() + std::max(hero->attackCooldown, 0.1f) + 0.02;
        } else if (keys_[size_t(Key::F)]) {
            key(Key::F, false);
        }
        if (goal.enemy && d < reach * 0.7f) return steer({});  // close enough: stand and hit

        // Walk (or fly): the navmesh's path around what stands in the way.
        Vec3 dir = pathCorner(at, goal.object, 0.8f, hero->isFlying ? 0.1 : 0.4) - at;
        if (travel(*hero, at)) return;
        // Stuck against something: jump, then sidestep for a moment.
        if (stalled(at, 1.0)) {
            key(Key::Space, true);
            dodge_ = cross(Vec3{0, 1, 0}, dir) * ((frames_ / 120) % 2 ? 1.0f : -1.0f);
            dodgeUntil_ = e_.time() + 0.6;
            progressAt_ = e_.time();
            path_.clear();
        }
        if (keys_[size_t(Key::Space)] && e_.time() > std::max(progressAt_, takeoff_) + 0.1) key(Key::Space, false);
        if (e_.time() < dodgeUntil_) dir = dir.normalized() + dodge_.normalized();
        steer(dir);
    }

    // How to go on from here, by the trip's length when no enemy is near:
    // folds into the car for a long one (true: the robot stands while it
    // folds), jumps and takes off for a middling one now and then, and comes
    // down near the goal or a fight.
    bool travel(HeroCharacter& hero, Vec3 at) {
        const bool quiet = enemiesWithin(at, kQuiet) == 0;
        if (hero.isFlying) {
            hold(trip_ < kLand || !quiet ? kFlyDown : nullptr);
            return false;
        }
        hold(nullptr);
        if (takeoff_ > 0) {  // jumped to take off: in the air, the fly toggle
            if (!hero.grounded() && e_.time() - takeoff_ > 0.2 && tapOnce(kFlyToggle, 0.3)) takeoff_ = 0;
            if (e_.time() - takeoff_ > 1) takeoff_ = 0;  // down again without flying
            return false;
        }
        if (!quiet || !hero.grounded()) return false;
        if (trip_ > kDriveTrip && e_.time() >= nextFold_) {
            if (!pressable(kToCar) || !tapOnce(kToCar)) return false;  // walks on until the button takes it
            folding_ = progressAt_ = e_.time() + 1.2;
            releaseAll();
            return true;
        }
        if (trip_ > kFlyTrip && e_.time() >= nextFlight_ && hero.stamina > 0.7f * hero.maxStamina) {
            key(Key::Space, true);
            takeoff_ = e_.time();
            nextFlight_ = e_.time() + kFlightEvery;
        }
        return false;
    }

    // At the wheel: the wheel turned towards the path ahead, the pedals held
    // for a speed that takes the corners. Near the goal or a fight, or
    // stuck, it unfolds into the robot.
    void drive(SceneObject& car) {
        key(Key::F, false);
        key(Key::Space, false);
        auto* hero = hero_.get() ? hero_.get()->get<HeroCharacter>() : nullptr;
        auto* wheels = car.get<CarController>();
        const Vec3 at = car.position();
        Goal goal = hero && wheels ? choose(at, *hero) : Goal{};
        const Vec3 aim = goal.object ? pathCorner(at, goal.object, 5, 0.1) : at;
        const bool stuck = stalled(at, 1.5);
        if (!goal.object || trip_ < kUnfold || enemiesWithin(at, kQuiet) > 0 || stuck) {
            thumb(kWheel, {});
            hold(nullptr);
            if (tapOnce(kToRobot)) {
                nextFold_ = e_.time() + (stuck ? 8 : 3);
                progressAt_ = e_.time();
            }
            return;
        }
        const Vec3 f = car.forward(), to = aim - at;
        const float turn = std::remainder(std::atan2(to.x, to.z) - std::atan2(f.x, f.z), 2 * kPi);
        thumb(kWheel, Vec2{std::clamp(turn / 0.5f, -1.0f, 1.0f), 0});
        const float want = std::abs(turn) > 0.5f ? 7.0f : trip_ < kUnfold + 10 ? 9.0f : 15.0f;  // m/s
        const float v = wheels->speed();
        hold(v < want ? kAccelerator : v > want + 3 ? kBrake : nullptr);
    }

    Runtime& rt_;
    Engine& e_;
    AutoplayOptions opt_;
    std::ostream& out_;
    int status_ = -1;
    long long frames_ = 0;
    int next_ = 1, level_ = 1;
    std::string scene_;
    double enteredAt_ = 0, nextTap_ = 0;
    double lastGameTime_ = -1, timeMovedAt_ = 0;
    bool keys_[size_t(Key::Count)] = {};
    bool thumbDown_ = false;
    const char* thumbOn_ = nullptr;
    Vec2 thumbAt_;
    const char* holding_ = nullptr;
    Vec2 holdAt_;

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
};

}  // namespace

int runAutoplay(Runtime& runtime, const AutoplayOptions& options, std::ostream& out) {
    return Bot(runtime, options, out).run();
}

}  // namespace mecha
