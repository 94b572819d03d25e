#pragma once
// Navigation: the navmesh of the loaded level and the crowd of agents that walk
// it (Recast builds, Detour plans and steers).
//
// The mesh is built when a scene has loaded, from the static solid colliders the
// physics world holds: solid boxes as they are, spheres and capsules by their
// bounding boxes. A build takes tens of milliseconds for a city block, so finished
// builds are kept for the rest of the run by their geometry: reloading a level
// reuses its mesh. With a cache folder set they are also kept on disk, one
// file per geometry, so a level is built once per install. Each build or reuse
// is logged with its time.
//
// The crowd steps on every physics step (0.02 s of game time), before the
// physics world (the runtime steps them in that order), so kinematic bodies on
// agents follow them in the same step. Its capacity is set at each build from
// the scene: every agent it holds, active or not (waves that come later), and
// never fewer than kMinCrowd. An agent the crowd refuses (more than that join
// later) stands still, says so in one log line, and its setDestination
// answers false.
//
// Ownership: like PhysicsWorld, one per engine, made and stepped by the runtime
// (platform/host/Runtime.h). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/scene/Engine.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace mecha {

class NavMeshAgent;

class NavWorld final : public Subsystem {
public:
    static constexpr int kMinCrowd = 512;  // agents the crowd holds at least
    static constexpr float kMaxAgentRadius = 2.0f;  // metres

    explicit NavWorld(Engine& engine, NavBuildSettings settings = {});
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    static NavWorld* current();

    void sceneLoaded() override { buildFromScene(); }
    void sceneUnloading() override { clear(); }
    void physicsStep(float dt) override;
    void render() override;
    void deliver() override;
    // As PhysicsWorld::setRenderSmoothing, for agents: shown ahead along their
    // velocity for the game time since the last step.
    void setRenderSmoothing(bool on) { smoothing_ = on; }

    // Builds from the static colliders now (tests and tools that build a level
    // in code call this). False, with a logged reason, when nothing walkable.
    bool buildFromScene();
    bool build(const NavGeometry& geometry);
    void clear();
    bool hasMesh() const { return mesh_ != nullptr; }
    double lastBuildMs() const { return lastBuildMs_; }  // real milliseconds, 0 when reused
    // Where the last mesh came from.
    enum class Source { None, Memory, Shipped, Disk, Built };
    Source lastSource() const { return lastSource_; }
    bool lastBuildReused() const { return lastReused_; }
    int polygonCount() const { return polygons_; }
    // Forget the builds kept in memory (the benchmark measures cold builds).
    static void clearCache();
    // Where builds are kept between runs (created when missing); empty: not on
    // disk. Files are named navmesh-<geometry hash>.bin; a damaged one is rebuilt.
    static void setCacheDir(std::string dir);
    // Builds that ship with the game (assets/navmesh, written by the
    // bake_navmesh tool), read before the cache folder and never written; a
    // damaged or stale one is built instead. Empty: none.
    static void setShippedDir(std::string dir);
    // The desktop's per-user cache: $XDG_CACHE_HOME (or ~/.cache)/mecha-city/navmesh;
    // empty when neither is known. The phone build passes its app cache folder instead.
    static std::string defaultCacheDir();

    // Nearest point on the mesh within `range` metres (horizontally, 2 m
    // vertically); false when there is none.
    bool nearestPoint(Vec3 p, Vec3* out, float range = 2.0f) const;
    // Straight-line corners of the path from `from` to `to` (both snapped to
    // the mesh); false when no path reaches.
    bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>* corners) const;
    // A length no path between the two is shorter than, found without the
    // search: the straight line between the ends findPath snaps to the mesh,
    // or between `from` and `to` themselves (as findPath's callers count a
    // walk that no path reaches), whichever is shorter.
    float pathLengthAtLeast(Vec3 from, Vec3 to) const;

    dtCrowd* crowd() { return crowd_; }
    int crowdCapacity() const { return capacity_; }  // 0 without a mesh
    void add(NavMeshAgent& a);
    void remove(NavMeshAgent& a);
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

    static NavGeometry gatherStaticGeometry();

private:
    Engine* engine_;
    NavBuildSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::vector<NavMeshAgent*> agents_;
    bool smoothing_ = false;
    double simulated_ = 0;
    std::vector<ObjectRef> shown_;  // objects drawn shifted this frame
    double lastBuildMs_ = 0;
    bool lastReused_ = false;
    Source lastSource_ = Source::None;
    int polygons_ = 0;
    int capacity_ = 0;
};

}  // namespace mecha
