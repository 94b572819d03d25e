// Agents on a navmesh built from static colliders: they walk around walls at
// their speed, halt and stay halted, and keep clear of each other.
#include "platform/GameplayFixture.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "support/TempAssets.h"

#include <filesystem>
#include <fstream>

namespace mecha::test {
namespace {

class Agents : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        box("Wall", {0, 1.5f, 0}, {1, 3, 20});  // stands between x < 0 and x > 0
        ASSERT_TRUE(nav->buildFromScene());
    }
    NavMeshAgent* agent(Vec3 at, float speed = 4) {
        SceneObject* o = engine->create("Agent");
        o->setLocalPosition(at);
        auto* a = o->add<NavMeshAgent>();
        a->speed = speed;
        return a;
    }
};

TEST_F(Agents, WalksAroundTheWallToItsDestinationAtItsSpeed) {
    NavMeshAgent* a = agent({-5, 0, 0});
    ASSERT_TRUE(a->onNavMesh());
    ASSERT_TRUE(a->setDestination({5, 0, 0}));
    std::vector<Vec3> path;
    ASSERT_TRUE(nav->findPath({-5, 0, 0}, {5, 0, 0}, &path));
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += distance(path[i - 1], path[i]);
    EXPECT_GT(length, 20.0f);  // around the end of the wall, not through it
    EXPECT_NEAR(a->remainingDistance(), length, 1.0f);
    float maxSpeed = 0;
    int stepsTaken = 0;
    while (!a->arrived() && stepsTaken < 1000) {
        steps(1);
        ++stepsTaken;
        maxSpeed = std::max(maxSpeed, a->velocity().length());
        ASSERT_FALSE(std::abs(a->object().position().x) < 0.5f && std::abs(a->object().position().z) < 10);
    }
    EXPECT_TRUE(a->arrived());
    Vec3 end = a->object().position();
    EXPECT_LT(distance({end.x, 0, end.z}, {5, 0, 0}), 0.15f);
    EXPECT_NEAR(end.y, 0, 0.25f);  // on the mesh, within a voxel of the ground
    EXPECT_LE(maxSpeed, 4.0f + 1e-3f);
    // Not much slower than top speed along the path (it accelerates and brakes).
    EXPECT_LT(stepsTaken * 0.02f, length / 4.0f + 2.0f);
}

TEST_F(Agents, HaltedAgentStaysHaltedUntilResumed) {
    NavMeshAgent* a = agent({-5, 0, -12});
    a->setDestination({-5, 0, 12});
    steps(25);
    Vec3 before = a->object().position();
    EXPECT_GT(before.z, -11.0f);
    a->isStopped = true;
    steps(1);
    Vec3 halted = a->object().position();
    EXPECT_LT(distance(halted, before), 0.1f);  // no sliding after the halt
    a->setDestination({-5, 0, -15});             // a new destination does not resume it
    steps(50);
    EXPECT_EQ(a->object().position(), halted);
    EXPECT_EQ(a->velocity(), Vec3{});
    EXPECT_NEAR(a->remainingDistance(), distance(halted, a->destination()), 1e-4f);
    a->resume();
    steps(50);
    EXPECT_LT(a->object().position().z, halted.z - 2.0f);
}

TEST_F(Agents, AgentsWalkingAtEachOtherKeepApart) {
    NavMeshAgent* a = agent({-15, 0, 5});
    NavMeshAgent* b = agent({-5, 0, 5});
    a->setDestination({-5, 0, 5});
    b->setDestination({-15, 0, 5});
    float closest = 100;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        closest = std::min(closest, distance(a->object().position(), b->object().position()));
    }
    EXPECT_GT(closest, 0.8f);  // radii 0.5 each
    EXPECT_LT(distance(a->object().position(), {-5, 0, 5}), 0.5f);
    EXPECT_LT(distance(b->object().position(), {-15, 0, 5}), 0.5f);
}

TEST_F(Agents, BuildsAreKeptInMemoryAndOnDiskAndADamagedFileIsRebuilt) {
    EXPECT_TRUE(nav->buildFromScene());
    EXPECT_TRUE(nav->lastBuildReused());
    EXPECT_TRUE(logcapture::contains("navmesh: reused the build of this level"));

    test::TempAssets dir;
    NavWorld::setCacheDir(dir.dir() + "/nav");
    struct Case {
        const char* name;
        void (*prepare)(const std::string& folder);
        bool reused;
    } cases[] = {
        {"first run builds and keeps it", [](const std::string&) {}, false},
        {"next run loads it", [](const std::string&) {}, true},
        {"damaged file", [](const std::string& folder) {
             for (auto& f : std::filesystem::directory_iterator(folder)) std::ofstream(f.path()) << "not a navmesh";
         }, false},
        {"rebuilt file loads again", [](const std::string&) {}, true},
        {"file cut short after its header", [](const std::string& folder) {
             for (auto& f : std::filesystem::directory_iterator(folder))
                 std::filesystem::resize_file(f.path(), std::filesystem::file_size(f.path()) / 2);
         }, false},
        {"and rebuilt again", [](const std::string&) {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavWorld::clearCache();  // as a new run would start
        c.prepare(dir.dir() + "/nav");
        ASSERT_TRUE(nav->buildFromScene());
        EXPECT_EQ(nav->lastBuildReused(), c.reused);
        EXPECT_GT(nav->polygonCount(), 0);
    }
    NavWorld::setCacheDir("");
    NavMeshAgent* a = agent({-5, 0, 0});
    EXPECT_TRUE(a->setDestination({5, 0, 0}));
}

TEST_F(Agents, ShippedBuildsAreReadFirstAndADamagedOneIsBuiltInstead) {
    test::TempAssets dir;
    // What the game ships: a build kept by an earlier run, moved into a read-only folder.
    NavWorld::setCacheDir(dir.dir() + "/made");
    NavWorld::clearCache();
    ASSERT_TRUE(nav->buildFromScene());
    NavWorld::setCacheDir("");
    NavWorld::setShippedDir(dir.dir() + "/made");
    NavWorld::clearCache();
    ASSERT_TRUE(nav->buildFromScene());
    EXPECT_EQ(nav->lastSource(), NavWorld::Source::Shipped);
    for (auto& f : std::filesystem::directory_iterator(dir.dir() + "/made"))
        std::filesystem::resize_file(f.path(), std::filesystem::file_size(f.path()) - 7);
    NavWorld::clearCache();
    ASSERT_TRUE(nav->buildFromScene());
    EXPECT_EQ(nav->lastSource(), NavWorld::Source::Built);
    EXPECT_GT(nav->polygonCount(), 0);
    NavWorld::setShippedDir("");
}


// A level of many patrols: the crowd holds every agent of the scene (at least
// NavWorld::kMinCrowd), so none of them stands still; one that joins a full
// crowd says so in one log line and its destinations are refused.
TEST_F(Agents, TheCrowdHoldsEveryAgentOfTheLevelAndAFullOneSaysSo) {
    std::vector<NavMeshAgent*> all;
    for (float x = -19; x < -1.5f && all.size() < 600; x += 0.8f)
        for (float z = -19; z < 15.5f && all.size() < 600; z += 0.8f) {
            NavMeshAgent* a = agent({x, 0, z}, 3);
            a->radius = 0.2f;
            all.push_back(a);
        }
    ASSERT_EQ(all.size(), 600u);
    ASSERT_TRUE(nav->buildFromScene());
    EXPECT_GE(nav->crowdCapacity(), 600);
    std::vector<Vec3> from;
    for (NavMeshAgent* a : all) {
        const Vec3 at = a->object().position();
        from.push_back(at);
        EXPECT_TRUE(a->onNavMesh()) << at.x << ", " << at.z;
        EXPECT_TRUE(a->setDestination(at + Vec3{0, 0, 3}));  // all one way, as a column marches
    }
    steps(40);
    int still = 0;
    for (size_t i = 0; i < all.size(); ++i) still += distance(all[i]->object().position(), from[i]) < 0.2f;
    EXPECT_EQ(still, 0) << "of " << all.size() << " patrols";

    logcapture::clear();
    NavMeshAgent* late = agent({10, 0, 0});
    EXPECT_FALSE(late->onNavMesh());
    EXPECT_FALSE(late->setDestination({10, 0, 5}));
    EXPECT_FALSE(late->setDestination({10, 0, -5}));
    steps(20);
    EXPECT_EQ(late->object().position(), (Vec3{10, 0, 0}));
    int said = 0;
    for (const LogEntry& line : logcapture::lines()) said += line.text.find("the crowd is full") != std::string::npos;
    EXPECT_EQ(said, 1);
    // Room made: the next destination takes it in.
    engine->destroy(&all.back()->object());
    steps(1);
    EXPECT_TRUE(late->setDestination({10, 0, 5}));
    EXPECT_TRUE(late->onNavMesh());
}

}  // namespace
}  // namespace mecha::test
