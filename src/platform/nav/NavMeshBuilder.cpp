/*
 * Turns collected level geometry into the byte block Detour loads as a navmesh. buildNavMeshData
 * first has checkExtent refuse input that would not fit a grid, then voxelizes the boxes and
 * triangles into one heightfield, filters and shrinks the walkable surface, and traces it into
 * regions, contours and polygons. Each stage feeds the next, so their order is fixed, and the
 * first failure ends the build with a text in the result's error. NavGeometry::hash gives callers
 * a key that changes with the geometry, the settings or the builder version.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace mecha {

void NavGeometry::addBox(const float c[8][3]) {
    std::array<float, 24> b;
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k) b[size_t(i * 3 + k)] = c[i][k];
    boxes.push_back(b);
}

void NavGeometry::addBoxTriangles(const float c[8][3]) {
    // Taken before the corners are appended, since the faces index from it. With 8 vertices
    // already stored base is 8, and the top face {2, 6, 7, 3} becomes the triangles 10, 14, 15 and
    // 10, 15, 11.
    int base = int(verts.size() / 3);
    for (int i = 0; i < 8; ++i) verts.insert(verts.end(), c[i], c[i] + 3);
    // Faces wound counter-clockwise seen from outside (Recast takes a face as
    // walkable when its normal points up).
    static const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                    {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
    }
}

// Owner names are left out: the build uses them for error texts alone, so renaming an object does
// not change the key.
uint64_t NavGeometry::hash(const NavBuildSettings& s) const {
    // Bump when the build itself changes, so builds kept on disk are redone.
    constexpr uint32_t kBuilderVersion = 2;
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(verts.data(), verts.size() * sizeof(float));
    mix(tris.data(), tris.size() * sizeof(int));
    mix(boxes.data(), boxes.size() * sizeof(boxes[0]));
    mix(&s, sizeof s);
    mix(&kBuilderVersion, sizeof kBuilderVersion);
    return h;
}

namespace {
// Recast objects must go back through Recast's own free functions. One overload per type lets a
// single deleter serve them all, and the early returns of the build then release whatever exists
// so far.
struct Freer {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using Owned = std::unique_ptr<T, Freer>;

bool upright(const std::array<float, 24>& b) {
    // Bottom corners (y bit clear) share one height, top corners another.
    for (int i = 0; i < 8; ++i)
        if (std::abs(b[size_t(i * 3 + 1)] - b[size_t((i & ~2) * 3 + 1)] - ((i & 2) ? b[7] - b[1] : 0)) > 1e-3f) return false;
    return b[7] > b[1];
}

// An upright box is solid from its bottom to its top in every cell its
// footprint covers: whole columns go in as single spans. Cheaper than
// rasterizing its faces, and nothing can stand inside it.
void addSolidBox(rcContext* ctx, rcHeightfield& hf, const std::array<float, 24>& b, int mergeClimb) {
    // Corner numbers are bit patterns: bit 0 steps along the first footprint edge, bit 1 goes up
    // and bit 2 steps along the second edge. Corners 0, 1, 4 and 5 therefore form the bottom.
    const float x0 = b[0], z0 = b[2];
    const float ex[2] = {b[3] - x0, b[5] - z0};    // corner 1 - corner 0
    const float ez[2] = {b[12] - x0, b[14] - z0};  // corner 4 - corner 0
    const float lx = ex[0] * ex[0] + ex[1] * ex[1], lz = ez[0] * ez[0] + ez[1] * ez[1];
    if (lx <= 0 || lz <= 0) return;
    // Half a cell of margin, so thin posts still block a cell.
    const float mu = hf.cs * 0.5f / std::sqrt(lx), mv = hf.cs * 0.5f / std::sqrt(lz);
    float minx = x0, maxx = x0, minz = z0, maxz = z0;
    for (int i : {1, 4, 5}) {
        minx = std::min(minx, b[size_t(i * 3)]);
        maxx = std::max(maxx, b[size_t(i * 3)]);
        minz = std::min(minz, b[size_t(i * 3 + 2)]);
        maxz = std::max(maxz, b[size_t(i * 3 + 2)]);
    }
    // Cells outside the grid are cut off; a box ending exactly on the far border would otherwise
    // index one cell too many. The heightfield's height is its cell count along z, not its
    // vertical size.
    const int ix0 = std::max(0, int(std::floor((minx - hf.bmin[0]) / hf.cs)));
    const int ix1 = std::min(hf.width - 1, int(std::floor((maxx - hf.bmin[0]) / hf.cs)));
    const int iz0 = std::max(0, int(std::floor((minz - hf.bmin[2]) / hf.cs)));
    const int iz1 = std::min(hf.height - 1, int(std::floor((maxz - hf.bmin[2]) / hf.cs)));
    // Heights become steps above the grid floor, rounded outward: with 0.2 m steps, 0.3 m to 1.1 m
    // gives the span 1 to 6. The bottom stops one below the maximum so that the top always has
    // room to be at least one step higher.
    const int smin = std::clamp(int(std::floor((b[1] - hf.bmin[1]) / hf.ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
    const int smax = std::clamp(int(std::ceil((b[7] - hf.bmin[1]) / hf.ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
    for (int iz = iz0; iz <= iz1; ++iz) {
        for (int ix = ix0; ix <= ix1; ++ix) {
            float dx = hf.bmin[0] + (float(ix) + 0.5f) * hf.cs - x0;
            float dz = hf.bmin[2] + (float(iz) + 0.5f) * hf.cs - z0;
            // The cell centre is projected onto both footprint edges, giving 0 at corner 0 and 1
            // at the far end. This keeps the test right for a box turned about the vertical, where
            // the cell range above covers more than the footprint.
            float u = (dx * ex[0] + dz * ex[1]) / lx, v = (dx * ez[0] + dz * ez[1]) / lz;
            if (u < -mu || u > 1 + mu || v < -mv || v > 1 + mv) continue;
            rcAddSpan(ctx, hf, ix, iz, (unsigned short)smin, (unsigned short)smax, RC_WALKABLE_AREA, mergeClimb);
        }
    }
}
}  // namespace

namespace {
// Why the geometry cannot be built, if it cannot: a corner that is not a
// number or lies too far out, or a grid too big, naming the object.
std::string checkExtent(const NavGeometry& g, const NavBuildSettings& s) {
    auto owner = [&g](size_t box) {
        return box < g.owners.size() && !g.owners[box].empty() ? "object '" + g.owners[box] + "'"
                                                                : "box " + std::to_string(box);
    };
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    float farthest = -1;
    std::string farthestName = "a triangle";
    // Checks one point and widens the bounds by it. The name comes as a callback, so the text is
    // built only for an error or a new farthest point.
    auto take = [&](const float* p, const std::function<std::string()>& who) -> std::string {
        for (int k = 0; k < 3; ++k) {
            if (!std::isfinite(p[k]) || std::abs(p[k]) > kMaxNavCoordinate) {
                char m[160];
                std::snprintf(m, sizeof m, " reaches %g m from the origin, beyond the %g m a navmesh covers",
                              double(p[k]), double(kMaxNavCoordinate));
                return who() + m;
            }
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
            // Height is skipped because the grid's cell count depends on x and z alone.
            if (k != 1 && std::abs(p[k]) > farthest) {
                farthest = std::abs(p[k]);
                farthestName = who();
            }
        }
        return {};
    };
    for (size_t b = 0; b < g.boxes.size(); ++b)
        for (int i = 0; i < 8; ++i)
            if (auto e = take(g.boxes[b].data() + i * 3, [&] { return owner(b); }); !e.empty()) return e;
    for (size_t v = 0; v + 2 < g.verts.size(); v += 3)
        if (auto e = take(&g.verts[v], [] { return std::string("a triangle"); }); !e.empty()) return e;
    // Written as a negated comparison so that a NaN is refused too, and placed before the
    // divisions by the cell size.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0)) return "cell sizes must be above zero";
    // Counted in doubles, so an enormous level is refused here instead of overflowing the integer
    // grid size later. A level of 300 x 200 m with 0.25 m cells needs 1200 x 800, or 960000 cells.
    const double w = std::ceil((double(hi[0]) - lo[0]) / s.cellSize), h = std::ceil((double(hi[2]) - lo[2]) / s.cellSize);
    if (w > kMaxNavCellsPerSide || h > kMaxNavCellsPerSide || w * h > double(kMaxNavCells)) {
        char m[240];
        std::snprintf(m, sizeof m, "the level spans %.0f x %.0f m, more than a navmesh of %d x %d cells of %g m (%lld in all) covers; farthest out: ",
                      double(hi[0]) - lo[0], double(hi[2]) - lo[2], kMaxNavCellsPerSide, kMaxNavCellsPerSide,
                      double(s.cellSize), kMaxNavCells);
        return m + farthestName;
    }
    return {};
}
}  // namespace

// An empty error means success, with bytes and polygons filled in; on failure they are left
// untouched.
NavMeshData buildNavMeshData(const NavGeometry& g, const NavBuildSettings& s) {
    NavMeshData out;
    out.error = checkExtent(g, s);
    if (!out.error.empty()) return out;
    // Tilted boxes (a ramp, a fallen sign) go in as faces.
    NavGeometry faces;
    // Copied because boxes that are not solid columns append their faces, and the caller's
    // geometry is const.
    faces.verts = g.verts;
    faces.tris = g.tris;
    std::vector<const std::array<float, 24>*> solids;
    for (const auto& b : g.boxes) {
        if (upright(b)) {
            solids.push_back(&b);
        } else {
            float c[8][3];
            for (int i = 0; i < 8; ++i)
                for (int k = 0; k < 3; ++k) c[i][k] = b[size_t(i * 3 + k)];
            faces.addBoxTriangles(c);
        }
    }
    const int nv = int(faces.verts.size() / 3), nt = int(faces.tris.size() / 3);
    if (nt == 0 && solids.empty()) {
        out.error = "no static geometry to walk on";
        return out;
    }
    // Recast's own logging and timers are off, so a failed stage is reported only through
    // out.error.
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    // Metres become whole cells, rounded to the cautious side: height and radius up, climb down.
    // With 0.2 m cells both ways, 1.7 m of height needs 9 cells, a climb of 0.5 m allows 2 and a
    // radius of 0.5 m takes 3.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region limits are areas, so they divide by the cell size squared: at 0.25 m the 20 m² merge
    // limit is 320 cells.
    cfg.minRegionArea = int(s.minRegion / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(20.0f / (cfg.cs * cfg.cs));
    // Six is also the most vertices Detour accepts in a polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    for (int k = 0; k < 3; ++k) {
        cfg.bmin[k] = 1e30f;
        cfg.bmax[k] = -1e30f;
    }
    auto grow = [&cfg](const float* p) {
        for (int k = 0; k < 3; ++k) {
            cfg.bmin[k] = std::min(cfg.bmin[k], p[k]);
            cfg.bmax[k] = std::max(cfg.bmax[k], p[k]);
        }
    };
    for (int i = 0; i < nv; ++i) grow(&faces.verts[size_t(i * 3)]);
    for (const auto* b : solids)
        for (int i = 0; i < 8; ++i) grow(b->data() + i * 3);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        out.error = "heightfield";
        return out;
    }
    for (const auto* b : solids) addSolidBox(&ctx, *solid, *b, cfg.walkableClimb);
    if (nt > 0) {
        // Starts at zero, meaning not walkable, because the marking call sets only the triangles
        // that are flat enough.
        std::vector<unsigned char> areas(size_t(nt), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, faces.verts.data(), nv, faces.tris.data(), nt, areas.data());
        if (!rcRasterizeTriangles(&ctx, faces.verts.data(), nv, faces.tris.data(), areas.data(), nt, *solid,
                                  cfg.walkableClimb)) {
            out.error = "rasterize";
            return out;
        }
    }
    // This filter can make spans walkable again, so it runs before the two that take walkability
    // away; run last, it could undo their work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    // The erosion pulls the walkable area back from walls and edges by the agent's radius, so a
    // path for the agent's centre leaves room for its body.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        out.error = "compact heightfield";
        return out;
    }
    solid.reset();  // the biggest buffer, no longer needed
    // Stays false for a partition value the switch does not handle, which then ends in the error
    // below.
    bool regions = false;
    switch (s.partition) {
        case NavBuildSettings::Partition::Watershed:
            // The watershed split reads the distance field, so that has to be built first.
            regions = rcBuildDistanceField(&ctx, *chf) &&
                      rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavBuildSettings::Partition::Layers:
            regions = rcBuildLayerRegions(&ctx, *chf, 0, cfg.minRegionArea);
            break;
        case NavBuildSettings::Partition::Monotone:
            regions = rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
    }
    if (!regions) {
        out.error = "regions";
        return out;
    }
    Owned<rcContourSet> contours(rcAllocContourSet());
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        out.error = "contours";
        return out;
    }
    Owned<rcPolyMesh> mesh(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) {
        out.error = "polygons";
        return out;
    }
    Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Samples heights from the compact heightfield, which is why chf must live until here.
    if (!rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        out.error = "detail";
        return out;
    }
    // Detour's default filter passes polygons with any flag set.
    for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams p;
    // Zeroing leaves the off-mesh links empty and the tile coordinates at 0: the level is one
    // tile.
    std::memset(&p, 0, sizeof p);
    p.verts = mesh->verts;
    p.vertCount = mesh->nverts;
    p.polys = mesh->polys;
    p.polyAreas = mesh->areas;
    p.polyFlags = mesh->flags;
    p.polyCount = mesh->npolys;
    p.nvp = mesh->nvp;
    p.detailMeshes = detail->meshes;
    p.detailVerts = detail->verts;
    p.detailVertsCount = detail->nverts;
    p.detailTris = detail->tris;
    p.detailTriCount = detail->ntris;
    // These three are in metres, unlike the cell counts in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    // The mesh vertices are stored as whole cells from this corner, so Detour needs the same
    // bounds and cell sizes to place them.
    std::memcpy(p.bmin, mesh->bmin, sizeof p.bmin);
    std::memcpy(p.bmax, mesh->bmax, sizeof p.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // An empty mesh is tested first to get its own message and never reaches Detour.
    if (mesh->npolys == 0 || !dtCreateNavMeshData(&p, &data, &size)) {
        out.error = mesh->npolys == 0 ? "no walkable surface" : "detour data";
        return out;
    }
    // Detour allocated the block, so it is copied into the result and then released with Detour's
    // own free.
    out.bytes.assign(data, data + size);
    dtFree(data);
    out.polygons = mesh->npolys;
    return out;
}

}  // namespace mecha
