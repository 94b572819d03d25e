// The hero stays in view in the narrow streets: over the QA bot's runs of all
// twenty levels, with the three robots in turn (it walks, drives the car form
// on long trips and flies now and then), every frame's ray from the drawing
// camera to the hero's chest (the follow camera's look point) is clear of the
// level's buildings, and the camera's eye is never inside one. Nor does
// anything drawn solid cross it: props (lamp posts, trees, signs, crates, the
// cage) and enemies must be faded by the camera when they stand between. And
// the camera never looks down steeper than 70 degrees on foot or in the car.
// Counted per follow camera: the robot's, the car's, and the robot's in
// flight. Prints the counts as figures, like the benchmarks. Under the
// sanitizers the sweep takes every seventh level (the first, the cage's and a
// key's), which runs the same code.
//
// Enemies are no walls (the camera does not pull in for every passer-by), so
// the same line may cross an enemy's drawn body: blocked. That part must then
// be drawn see-through, at most half opaque, or the hero counts as hidden.
// The bot faces whoever it fights, so its runs seldom put a soldier between;
// a second run in every level has the soldiers chase the hero from behind and
// clinch with it, as a player who runs past them meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>
#include <sstream>
#include <string>

#include "Chase.h"
#include "app/Autoplay.h"
#include "app/Harness.h"
#include "hero/HeroCharacter.h"
#include "platform/character/CharacterBase.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/Engine.h"
#include "scenes/ScenePaths.h"
#include "support/Sanitized.h"

using namespace mecha;

namespace {

// Whether the segment from `a` to `b` passes through the box of one of the
// body's drawn parts; `solid` tells whether such a part is drawn more than
// half opaque (the hero does not show through it).
bool throughBody(const SceneObject& body, Vec3 a, Vec3 b, bool& solid) {
    bool through = false;
    solid = false;
    for (MeshRenderer* m : body.getAllInChildren<MeshRenderer>())
        if (m->nearSegment(a, b)) {
            through = true;
            solid |= m->opacity > 0.5f;
        }
    return through;
}

enum Form { Robot, Car, Flight, kForms };
const char* const kFormNames[kForms] = {"robot", "car", "flight"};

// The levels a sweep runs: all of them, or a sample under the sanitizers.
std::vector<int> sweptLevels() {
    std::vector<int> out;
    for (int n = 1; n <= levels::kLevelCount; n += mecha::testing::kSanitizedBuild ? 7 : 1) out.push_back(n);
    return out;
}

// Steeper than this, looking down, the player loses the street ahead.
constexpr float kMaxPitchDegrees = 70;

// Whether a mesh drawn solid, other than the hero's own, crosses the segment.
bool solidMeshAcross(Vec3 a, Vec3 b, const SceneObject& hero, std::string* what) {
    const Vec3 mid = lerp(a, b, 0.5f);
    const float half = distance(a, b) * 0.5f;
    for (MeshRenderer* m : MeshRenderer::all()) {
        if (m->opacity <= 0.5f) continue;
        const SceneObject& part = m->object();
        const Vec3 s = part.lossyScale();
        // A cheap first test: the mesh's bounding sphere against the segment's.
        if (distance(part.position(), mid) > half + 5 * (std::fabs(s.x) + std::fabs(s.y) + std::fabs(s.z))) continue;
        if (part.isWithin(&hero) || !m->nearSegment(a, b)) continue;
        if (what) *what = part.path();
        return true;
    }
    return false;
}

struct Counts {
    long frames = 0, hidden = 0, inside = 0, blocked = 0, hiddenByEnemy = 0, jumps = 0;
    long hiddenAny = 0, steep = 0;
    void add(const Counts& o) {
        hiddenAny += o.hiddenAny;
        steep += o.steep;
        frames += o.frames;
        hidden += o.hidden;
        inside += o.inside;
        blocked += o.blocked;
        hiddenByEnemy += o.hiddenByEnemy;
        jumps += o.jumps;
    }
};

// Looks after every frame's late updates (in the render turn), when the
// cameras have moved for the frame.
class HeroVisibility final : public Subsystem {
public:
    void render() override {
        Camera* cam = Camera::main();
        if (!cam) return;
        auto* follow = cam->object().get<FollowCamera>();
        SceneObject* hero = follow ? follow->target.get() : nullptr;
        PhysicsWorld* world = PhysicsWorld::current();
        if (!hero || !hero->activeInHierarchy() || !world) return;
        // The camera showing a cage as it opens looks away from the hero on purpose.
        if (FollowCamera::showingNow() > 0) return;
        auto* robot = hero->get<HeroCharacter>();
        Counts& c = form[robot ? (robot->isFlying ? Flight : Robot) : Car];
        ++c.frames;
        Vec3 from = cam->object().position();
        Vec3 to = hero->position() + Vec3{0, follow->lookHeight, 0};
        // A cut: the camera moved a good deal more than its target did in one frame.
        // (A blow's shake is meant to jolt it.)
        if (lastCam_ == &cam->object() && FollowCamera::shakeNow() == 0 &&
            ((from - lastFrom_) - (to - lastTo_)).length() > 0.25f)
            ++c.jumps;
        lastCam_ = &cam->object();
        lastFrom_ = from;
        lastTo_ = to;
        Vec3 d = to - from;
        // A thin sweep (1 cm) rather than a ray, counting the static colliders
        // that stop the camera: an enemy or a car passing between is not a
        // wall, and a tree trunk is see-through (its drawn trunk counts below).
        const bool walled = world->sphereCast(from, 0.01f, d, d.length(), nullptr, hero, true, true);
        c.hidden += walled;
        if (!robot || !robot->isFlying) {
            const float pitch = std::atan2(d.y, std::hypot(d.x, d.z)) / kDegToRad;
            if (pitch > kMaxPitchDegrees) {
                ++c.steep;
                if (steepAt.empty()) steepAt = hero->path() + " at " + std::to_string(pitch) + " degrees";
            }
        }
        // A living enemy's drawn body across the line to the hero's chest or to
        // its middle (its hips), each stopped short of the hero's own bulk (a
        // fist landing on the hero is no cover). The dead fall and lie down.
        const Vec3 middle = hero->position() + Vec3{0, follow->lookHeight * 0.5f, 0};
        const Vec3 ends[2] = {to - d.normalized() * 0.5f, middle - (middle - from).normalized() * 0.5f};
        bool solid = false, blocked = false;
        for (CharacterBase* other : CharacterBase::all()) {
            const SceneObject& body = other->object();
            if (body.tag() != "Enemy" || !body.activeInHierarchy() || other->dead() ||
                distance(body.position(), to) > d.length() + 3)
                continue;
            for (Vec3 end : ends) {
                bool s = false;
                if (throughBody(body, from, end, s)) {
                    blocked = true;
                    solid |= s;
                }
            }
        }
        c.blocked += blocked;
        c.hiddenByEnemy += solid;
        // Anything drawn solid on the line to the chest, short of the hero's
        // own bulk: a building, a prop, an enemy, a car.
        std::string what;
        if (walled || solidMeshAcross(from, ends[0], *hero, &what)) {
            ++c.hiddenAny;
            if (!walled) ++hiddenBy[what.substr(0, what.find('/', 1))];
            if (hiddenAt.empty()) hiddenAt = walled ? "a wall" : what;
        }
        // The eye in a wall, or so close that the near clip plane cuts it open.
        for (Collider* near : world->overlapSphere(from, cam->nearClip))
            if (!near->isTrigger && !near->attachedRigidbody() && near->blocksCamera) {
                ++c.inside;
                break;
            }
    }
    Counts form[kForms];
    std::string hiddenAt, steepAt;          // the first of each, for the message
    std::map<std::string, long> hiddenBy;   // frames hidden by a drawn mesh, by the top of its path

private:
    const SceneObject* lastCam_ = nullptr;
    Vec3 lastFrom_, lastTo_;
};

}  // namespace

TEST(CameraVisibility, TheHeroIsInViewInEveryFrameOfEveryLevel) {
    Counts form[kForms];
    std::string worst;
    std::map<std::string, long> hiddenBy;
    const std::vector<int> swept = sweptLevels();
    for (int n : swept) {
        Harness h;
        prefs().setInt("CurrentLevel", n);
        prefs().setInt("CurrentItemInPlay", n % 3);  // each robot and its car, slim and wide
        ASSERT_TRUE(h.load("MainScene")) << h.engine().fatalError();
        HeroVisibility probe;
        h.engine().addSubsystem(&probe);
        std::ostringstream out;
        if (runAutoplay(h.runtime(), {}, out) != 0) std::printf("%s", out.str().c_str());  // its frames still count
        h.engine().removeSubsystem(&probe);
        for (const auto& [top, frames] : probe.hiddenBy) hiddenBy[top] += frames;
        for (int f = 0; f < kForms; ++f) {
            form[f].add(probe.form[f]);
            const Counts& p = probe.form[f];
            if (p.hidden || p.inside || p.hiddenAny || p.steep)
                worst += " level " + std::to_string(n) + " " + kFormNames[f] + ": " + std::to_string(p.hidden) +
                         " hidden by walls, " + std::to_string(p.hiddenAny) + " by anything (first: " +
                         probe.hiddenAt + "), " + std::to_string(p.inside) + " inside, " + std::to_string(p.steep) +
                         " steep (first: " + probe.steepAt + ");";
        }
    }
    Counts all;
    std::string each;
    for (int f = 0; f < kForms; ++f) {
        all.add(form[f]);
        each += std::string(f ? ", " : "") + kFormNames[f] + " " + std::to_string(form[f].hidden) + " of " +
                std::to_string(form[f].frames);
    }
    std::printf("figure: camera_hero_hidden_frames = %ld frames of %ld (goal 0): %s\n", all.hidden, all.frames,
                each.c_str());
    std::printf("figure: camera_inside_collider_frames = %ld frames of %ld (goal 0)\n", all.inside, all.frames);
    std::string by;
    for (const auto& [top, frames] : hiddenBy) by += " " + top + " " + std::to_string(frames) + ";";
    std::printf("figure: camera_hero_hidden_any_frames = %ld frames of %ld in %zu levels (goal 0): walls %ld;%s\n",
                all.hiddenAny, all.frames, swept.size(), all.hidden, by.c_str());
    std::printf("figure: camera_steep_frames = %ld frames of %ld on foot or in the car (goal 0)\n", all.steep,
                form[Robot].frames + form[Car].frames);
    std::printf("figure: camera_hero_hidden_by_enemy_frames = %ld frames of %ld blocked by an enemy, of %ld "
                "(goal: at most 2 %% of the blocked)\n",
                all.hiddenByEnemy, all.blocked, all.frames);
    // Every camera had a real share of the runs: the bot walks most, drives
    // the long trips and flies now and then.
    const long levels = long(swept.size());
    EXPECT_GT(form[Robot].frames, levels * 600);
    EXPECT_GT(form[Car].frames, levels * 75);
    EXPECT_GT(form[Flight].frames, levels * 30);
    EXPECT_EQ(all.hidden, 0) << worst;
    EXPECT_EQ(all.inside, 0) << worst;
    EXPECT_EQ(all.hiddenAny, 0) << worst;
    EXPECT_EQ(all.steep, 0) << worst;
    // A soldier beside the hero can swing an arm across the line faster than
    // it fades: a frame or two now and then.
    EXPECT_LE(all.hiddenByEnemy * 50, all.blocked);
}

TEST(CameraVisibility, SoldiersChasingTheHeroFromBehindDoNotHideIt) {
    Counts all;
    int levels = 0;
    const std::vector<int> swept = sweptLevels();
    for (int n : swept) {
        mecha::test::LevelInPlay l(n, n % 3);
        if (!mecha::test::standAheadOfASoldier(l)) continue;
        ++levels;
        // The hero walks on and stops, and the soldiers catch up and fight it
        // from behind. It does not die of it.
        auto* robot = l->engine().findWithTag("Player")->get<HeroCharacter>();
        robot->maxHealth = robot->health = 1e6f;
        l->seconds(0.4);  // the camera swings round behind them
        HeroVisibility probe;
        l->engine().addSubsystem(&probe);
        input().setVirtualAxis("Vertical", 1);
        l->seconds(2.5);
        input().setVirtualAxis("Vertical", 0);
        l->seconds(5);
        l->engine().removeSubsystem(&probe);
        all.add(probe.form[Robot]);
    }
    std::printf("figure: camera_chase_hero_hidden_by_enemy_frames = %ld frames of %ld blocked by an enemy, of %ld "
                "in %d levels (goal 0)\n",
                all.hiddenByEnemy, all.blocked, all.frames, levels);
    std::printf("figure: camera_chase_jump_frames = %ld frames of %ld (goal 0)\n", all.jumps, all.frames);
    EXPECT_GE(levels * 4, int(swept.size()) * 3);
    EXPECT_GT(all.blocked, all.frames / 2);  // the run does put soldiers between
    EXPECT_EQ(all.hiddenByEnemy, 0);
    EXPECT_EQ(all.jumps, 0);  // and the camera holds its line
}
