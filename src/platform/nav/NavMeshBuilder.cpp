#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace mecha {

void NavGeometry::addBox(const float c[8][3]) {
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

uint64_t NavGeometry::hash(const NavBuildSettings& s) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(verts.data(), verts.size() * sizeof(float));
    mix(tris.data(), tris.size() * sizeof(int));
    mix(&s, sizeof s);
    return h;
}

namespace {
struct Freer {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using Owned = std::unique_ptr<T, Freer>;
}  // namespace

NavMeshData buildNavMeshData(const NavGeometry& g, const NavBuildSettings& s) {
    NavMeshData out;
    const int nv = int(g.verts.size() / 3), nt = int(g.tris.size() / 3);
    if (nt == 0) {
        out.error = "no static geometry to walk on";
        return out;
    }
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = int(s.minRegion / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(g.verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        out.error = "heightfield";
        return out;
    }
    std::vector<unsigned char> areas(size_t(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
        out.error = "rasterize";
        return out;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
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
    if (!rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        out.error = "detail";
        return out;
    }
    // Detour's default filter passes polygons with any flag set.
    for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams p;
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
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    std::memcpy(p.bmin, mesh->bmin, sizeof p.bmin);
    std::memcpy(p.bmax, mesh->bmax, sizeof p.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (mesh->npolys == 0 || !dtCreateNavMeshData(&p, &data, &size)) {
        out.error = mesh->npolys == 0 ? "no walkable surface" : "detour data";
        return out;
    }
    out.bytes.assign(data, data + size);
    dtFree(data);
    out.polygons = mesh->npolys;
    return out;
}

}  // namespace mecha
