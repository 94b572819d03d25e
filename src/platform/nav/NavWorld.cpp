/*
 * Turns a level's static colliders into a Detour navmesh, answers point and path queries on it,
 * and steps a crowd of agents over it. A build looks for finished tile data by geometry hash in
 * memory, then among shipped files, then in the disk cache, and runs the builder when all three
 * miss. The mesh, query and crowd are created together by build and dropped together by clear, so
 * the queries test just query_ before using the crowd's filter. Agents stay registered across
 * rebuilds: clear makes them leave the crowd and a successful build makes them join the new one.
 */
#include "platform/nav/NavWorld.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/log/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/time/LibraryClock.h"
#include "platform/physics/PhysicsWorld.h"

namespace mecha {
namespace {
NavWorld* g_nav = nullptr;

// Shared by every NavWorld and kept when one is destroyed; entries stay until clearCache.
std::unordered_map<uint64_t, NavMeshData>& buildCache() {
    static std::unordered_map<uint64_t, NavMeshData> cache;
    return cache;
}

std::string& cacheDir() {
    static std::string dir;
    return dir;
}

std::string& shippedDir() {
    static std::string dir;
    return dir;
}

// The key is padded to 16 hex digits, so key 255 gives /navmesh-00000000000000ff.bin.
std::string fileIn(const std::string& dir, uint64_t key) {
    char name[64];
    std::snprintf(name, sizeof name, "/navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return dir + name;
}
std::string cacheFile(uint64_t key) { return fileIn(cacheDir(), key); }

// A kept build in `dir`, if there is one that Detour would take.
bool readCached(const std::string& dir, uint64_t key, NavMeshData* out) {
    if (dir.empty()) return false;
    std::ifstream in(fileIn(dir, key), std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION || h.polyCount <= 0) return false;
    // Detour lays the tile out from the header's counts and never looks at the
    // length it is given: a file cut short would be read past its end.
    if (h.vertCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
        h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0)
        return false;
    // Rounds up to a multiple of four, as Detour pads each section of a tile: 5 becomes 8, and 8
    // stays 8.
    auto align4 = [](size_t n) { return (n + 3) & ~size_t(3); };
    size_t expected = align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * size_t(h.vertCount)) +
                      align4(sizeof(dtPoly) * size_t(h.polyCount)) + align4(sizeof(dtLink) * size_t(h.maxLinkCount)) +
                      align4(sizeof(dtPolyDetail) * size_t(h.detailMeshCount)) +
                      align4(sizeof(float) * 3 * size_t(h.detailVertCount)) + align4(4 * size_t(h.detailTriCount)) +
                      align4(sizeof(dtBVNode) * size_t(h.bvNodeCount)) +
                      align4(sizeof(dtOffMeshConnection) * size_t(h.offMeshConCount));
    // An exact match is required, so a file with extra bytes at the end is turned down as well as
    // a short one.
    if (bytes.size() != expected) return false;
    out->bytes = std::move(bytes);
    // The file holds just the tile bytes, so the polygon count is restored from its header.
    out->polygons = h.polyCount;
    return true;
}

// Failure here costs nothing but the saved copy: build goes on with the data it already has in
// memory.
void writeCached(uint64_t key, const NavMeshData& data) {
    if (cacheDir().empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(cacheDir(), ec);
    // Written aside and renamed, so a run stopped half way leaves no torn file.
    std::string path = cacheFile(key), tmp = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename, so buffered bytes reach the
        // temporary file first.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.bytes.data()), std::streamsize(data.bytes.size()));
        if (!out) {
            logError("navmesh: could not keep the build in " + cacheDir());
            return;
        }
    }
    std::filesystem::rename(tmp, path, ec);
}
}  // namespace

void NavWorld::setCacheDir(std::string dir) { cacheDir() = std::move(dir); }
void NavWorld::setShippedDir(std::string dir) { shippedDir() = std::move(dir); }

// A variable that is set but empty counts as unset. With neither known the result is empty, which
// turns the disk cache off.
std::string NavWorld::defaultCacheDir() {
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return std::string(x) + "/mecha-city/navmesh";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.cache/mecha-city/navmesh";
    return {};
}

NavWorld* NavWorld::current() { return g_nav; }
void NavWorld::clearCache() { buildCache().clear(); }

// Picks up agents that were enabled before this world existed. No crowd exists yet, so add just
// registers them and they join at the first successful build. Starting simulated_ at the engine's
// time keeps render from measuring its lead from zero.
NavWorld::NavWorld(Engine& engine, NavBuildSettings settings) : engine_(&engine), settings_(settings) {
    g_nav = this;
    simulated_ = engine.time();
    for (auto* o : engine.liveObjects())
        if (o->activeInHierarchy())
            for (auto* a : o->getAll<NavMeshAgent>())
                if (a->isActiveAndEnabled() && !a->world_) add(*a);
}

// Agents leave while the crowd still exists, then lose their pointer to this world. The global is
// reset only if it still points here, since a later NavWorld may have replaced it.
NavWorld::~NavWorld() {
    clear();
    for (auto* a : agents_) a->world_ = nullptr;
    agents_.clear();
    if (g_nav == this) g_nav = nullptr;
}

// Adds one box and one owner path per collider, so both lists share an index. Without a physics
// world the result is empty, which build treats as a level with no mesh.
NavGeometry NavWorld::gatherStaticGeometry() {
    NavGeometry g;
    PhysicsWorld* physics = PhysicsWorld::current();
    if (!physics) return g;
    for (Collider* c : physics->staticColliders()) {
        SceneObject& o = c->object();
        Vec3 s = o.lossyScale();
        Vec3 half;
        if (auto* b = dynamic_cast<BoxCollider*>(c)) {
            half = mecha::scale(b->size, s) * 0.5f;
        } else if (auto* sp = dynamic_cast<SphereCollider*>(c)) {
            float r = sp->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            half = {r, r, r};
        } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
            float r = cap->radius * std::max(std::abs(s.x), std::abs(s.z));
            // The half height never drops below the radius: radius 0.5 with height 0.6 at scale 1
            // gives 0.5, not 0.3.
            half = {r, std::max(r, cap->height * std::abs(s.y) * 0.5f), r};
        } else {
            continue;
        }
        Vec3 centre = mecha::scale(c->center, s);
        Quat r = o.rotation();
        Vec3 p = o.position();
        float corners[8][3];
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the sign on x, y and z, so i = 5 is the corner at +x,
            // -y, +z.
            Vec3 local = centre + Vec3{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z};
            Vec3 w = p + r.rotate(local);
            corners[i][0] = w.x;
            corners[i][1] = w.y;
            corners[i][2] = w.z;
        }
        g.addBox(corners);
        g.owners.push_back(o.path());
    }
    return g;
}

bool NavWorld::buildFromScene() { return build(gatherStaticGeometry()); }

bool NavWorld::build(const NavGeometry& geometry) {
    clear();
    if (geometry.boxes.empty() && geometry.tris.empty()) {
        // Menus and loading screens: nothing to walk, nothing wrong.
        logLine("navmesh: none for this scene (no static colliders)");
        return false;
    }
    auto start = std::chrono::steady_clock::now();
    // The settings go into the hash too, so a build is looked up by both geometry and settings.
    uint64_t key = geometry.hash(settings_);
    auto& cache = buildCache();
    auto it = cache.find(key);
    lastReused_ = it != cache.end();
    bool fromDisk = false, shipped = false;
    if (!lastReused_) {
        NavMeshData data;
        shipped = readCached(shippedDir(), key, &data);
        fromDisk = shipped || readCached(cacheDir(), key, &data);
        if (!fromDisk) {
            {
                libclock::Scope timed(libclock::totals().detour);
                data = buildNavMeshData(geometry, settings_);
            }
            if (!data.error.empty()) {
                logError("navmesh: not built: " + data.error);
                return false;
            }
            writeCached(key, data);
        }
        // Data read from disk also enters the memory cache, so the next load of this level skips
        // the file. A failed build returned earlier and is not remembered.
        it = cache.emplace(key, std::move(data)).first;
    }
    const NavMeshData& data = it->second;
    // Detour writes links into the tile memory and, with DT_TILE_FREE_DATA, frees it with dtFree.
    // Each mesh therefore gets its own dtAlloc copy and the cached bytes stay unchanged.
    auto* copy = static_cast<unsigned char*>(dtAlloc(int(data.bytes.size()), DT_ALLOC_PERM));
    std::memcpy(copy, data.bytes.data(), data.bytes.size());
    mesh_ = dtAllocNavMesh();
    if (dtStatusFailed(mesh_->init(copy, int(data.bytes.size()), DT_TILE_FREE_DATA))) {
        // A failed init has not taken ownership of the copy, so it is freed here.
        dtFree(copy);
        logError("navmesh: Detour refused the data");
        clear();
        return false;
    }
    query_ = dtAllocNavMeshQuery();
    // Limits a search to 2048 nodes; one that runs out yields a partial path, which findPath
    // rejects.
    query_->init(mesh_, 2048);
    // Room for every agent the scene holds, the hidden waves too: a crowd
    // that fills up leaves the rest standing.
    int agents = 0;
    for (SceneObject* o : engine_->liveObjects())
        if (!o->destroying()) agents += int(o->getAll<NavMeshAgent>().size());
    // A scene with 40 agents gets room for 512, one with 700 gets 700.
    capacity_ = std::max(kMinCrowd, agents);
    crowd_ = dtAllocCrowd();
    crowd_->init(capacity_, kMaxAgentRadius, mesh_);
    // Avoidance type 0: cheap, for crowds in open streets; 1: finer, for few agents.
    dtObstacleAvoidanceParams low{};
    low.velBias = 0.5f;
    low.weightDesVel = 2.0f;
    low.weightCurVel = 0.75f;
    low.weightSide = 0.75f;
    low.weightToi = 2.5f;
    low.horizTime = 2.5f;
    low.gridSize = 33;
    low.adaptiveDivs = 5;
    low.adaptiveRings = 2;
    low.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &low);
    // Keeps the weights, horizon and ring count of type 0, and raises the divisions from 5 to 7
    // and the depth from 1 to 2.
    dtObstacleAvoidanceParams fine = low;
    fine.adaptiveDivs = 7;
    fine.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(1, &fine);
    polygons_ = data.polygons;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    lastBuildMs_ = lastReused_ || fromDisk ? 0 : ms;
    lastSource_ = lastReused_ ? Source::Memory : shipped ? Source::Shipped : fromDisk ? Source::Disk : Source::Built;
    // Widened to cover disk loads only after lastSource_ is chosen; done earlier, a disk load
    // would be reported as Memory. The log branches below test the file flags first for the same
    // reason.
    lastReused_ = lastReused_ || fromDisk;
    char line[200];
    if (shipped)
        std::snprintf(line, sizeof line, "navmesh: shipped with the game, loaded in %.1f ms (%d polygons)", ms, polygons_);
    else if (fromDisk)
        std::snprintf(line, sizeof line, "navmesh: reused the build kept on disk, loaded in %.1f ms (%d polygons)", ms,
                      polygons_);
    else if (lastReused_)
        std::snprintf(line, sizeof line, "navmesh: reused the build of this level (%d polygons)", polygons_);
    else
        std::snprintf(line, sizeof line, "navmesh: built in %.1f ms (%d polygons from %zu boxes, %zu triangles)",
                      lastBuildMs_, polygons_, geometry.boxes.size(), geometry.tris.size() / 3);
    logLine(line);
    for (auto* a : agents_) a->join(*this);
    return true;
}

// Agents leave before the crowd is freed, and the crowd and query go before the mesh they point
// to. Detour's free functions accept null, so this can run before any build or twice in a row.
void NavWorld::clear() {
    for (auto* a : agents_) a->leave();
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    crowd_ = nullptr;
    query_ = nullptr;
    mesh_ = nullptr;
    polygons_ = 0;
    capacity_ = 0;
}

void NavWorld::render() {
    if (!smoothing_ || !crowd_) return;
    // Time since the last step, held between zero and one fixed step. At time 10.013 with
    // simulated_ at 10.000 the lead is 0.013 s, so an agent moving at 3 m/s is drawn 0.039 m
    // ahead.
    float lead = float(std::clamp(engine_->time() - simulated_, 0.0, double(Engine::kFixedDeltaTime)));
    if (lead <= 0) return;
    for (auto* a : agents_) {
        Vec3 v = a->velocity();
        if (v.length() * lead < 1e-4f) continue;
        addDrawOffset(a->object(), v * lead, shown_);
    }
}

// Takes back the offsets render added, using the list it left in shown_.
void NavWorld::deliver() { clearDrawOffsets(shown_); }

// The clock advances even without a crowd, so the lead is right once a mesh appears. Separate
// loops let every agent prepare before the crowd moves them all in one update, and read results
// only after it.
void NavWorld::physicsStep(float dt) {
    simulated_ += dt;
    if (!crowd_) return;
    for (auto* a : agents_) a->beforeStep();
    {
        libclock::Scope timed(libclock::totals().detour);
        crowd_->update(dt, nullptr);
    }
    for (auto* a : agents_) a->afterStep(dt);
}

// Adding twice does nothing. Without a crowd the agent waits in the list for build to join it.
void NavWorld::add(NavMeshAgent& a) {
    if (a.world_ == this) return;
    agents_.push_back(&a);
    a.world_ = this;
    if (crowd_) a.join(*this);
}

void NavWorld::remove(NavMeshAgent& a) {
    if (a.world_ != this) return;
    a.leave();
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
    a.world_ = nullptr;
}

bool NavWorld::nearestPoint(Vec3 p, Vec3* out, float range) const {
    if (!query_) return false;
    libclock::Scope timed(libclock::totals().detour);
    const float ext[3] = {range, 2.0f, range};
    dtPolyRef ref = 0;
    float pt[3];
    // Detour reports success even when no polygon lies in the search box, so the reference must be
    // checked as well.
    if (dtStatusFailed(query_->findNearestPoly(&p.x, ext, crowd_->getFilter(0), &ref, pt)) || !ref) return false;
    if (out) *out = {pt[0], pt[1], pt[2]};
    return true;
}

float NavWorld::pathLengthAtLeast(Vec3 from, Vec3 to) const {
    const float straight = distance(from, to);
    if (!query_) return straight;
    libclock::Scope timed(libclock::totals().detour);
    // Must match the extents in findPath: the lower bound holds because both snap the ends to the
    // same points.
    const float ext[3] = {2.0f, 2.0f, 2.0f};
    const dtQueryFilter* filter = crowd_->getFilter(0);
    dtPolyRef a = 0, b = 0;
    Vec3 pa, pb;
    query_->findNearestPoly(&from.x, ext, filter, &a, &pa.x);
    query_->findNearestPoly(&to.x, ext, filter, &b, &pb.x);
    if (!a || !b) return straight;
    // The path's corners run from pa to pb: their sum is at least the line.
    return std::min(straight, distance(pa, pb));
}

bool NavWorld::findPath(Vec3 from, Vec3 to, std::vector<Vec3>* corners) const {
    if (!query_) return false;
    libclock::Scope timed(libclock::totals().detour);
    const float ext[3] = {2.0f, 2.0f, 2.0f};
    const dtQueryFilter* filter = crowd_->getFilter(0);
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    query_->findNearestPoly(&from.x, ext, filter, &a, pa);
    query_->findNearestPoly(&to.x, ext, filter, &b, pb);
    if (!a || !b) return false;
    constexpr int kMax = 256;
    dtPolyRef polys[kMax];
    int n = 0;
    query_->findPath(a, b, pa, pb, filter, polys, &n, kMax);
    // Detour returns the nearest it could get when the goal is out of reach, so only a path ending
    // in b counts. A route needing more than 256 polygons is cut off and fails here too.
    if (n == 0 || polys[n - 1] != b) return false;
    // A null corners asks only whether a path exists. On failure the caller's vector is left as it
    // was.
    if (corners) {
        float straight[kMax * 3];
        unsigned char flags[kMax];
        dtPolyRef refs[kMax];
        int ns = 0;
        // Reduces the polygon corridor to its turning points, three floats each, so corner 2 sits
        // at indices 6 to 8.
        query_->findStraightPath(pa, pb, polys, n, straight, flags, refs, &ns, kMax);
        corners->clear();
        for (int i = 0; i < ns; ++i) corners->push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    }
    return true;
}

}  // namespace mecha
