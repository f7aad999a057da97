/*
 * Bakes ground triangles into a tiled navigation mesh and keeps it current as obstacles come and
 * go. Each tile is voxelised with Recast and stored as layers in the tile cache, from which the
 * Detour mesh tiles are built. Obstacle changes are only queued in the cache; rebuildTiles applies
 * them to the mesh. The cache, mesh and query are created in build and live as long as the object.
 */
#include "platform/nav/BakedNavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <DetourCommon.h>
#include <Recast.h>
#include <spdlog/spdlog.h>

namespace kf {

namespace {

// Layers are walkable levels stacked above each other in one tile. Those beyond this limit are
// left out of the mesh.
constexpr int kMaxLayersPerTile = 8;
constexpr int kExpectedLayersPerTile = 4;
constexpr int kQueryNodes = 4096;

// Recast's voxel settings for one tile.
rcConfig tileConfig(const NavSettings& s, const NavTriangles& ground) {
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never more capable
    // than the real one. With cells 0.3 high, a height of 2.0 becomes 7 cells and a climb of 0.8
    // becomes 2.
    c.walkableHeight = int(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = int(std::floor(s.agentMaxClimb / c.ch));
    c.walkableRadius = int(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = int(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.tileSize = s.tileSize;
    // The border lets a tile see the ground around it, so that erosion and filtering near its edge
    // agree with the nebouring tile. The 3 extra cells are padding beyond the agent's radius.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + c.borderSize * 2;
    c.height = c.tileSize + c.borderSize * 2;
    // Head room above the highest ground for the agents standing on it.
    const glm::vec3 lo = ground.min - glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 hi = ground.max + glm::vec3(0.0f, s.agentHeight, 0.0f);
    std::memcpy(c.bmin, &lo.x, sizeof c.bmin);
    std::memcpy(c.bmax, &hi.x, sizeof c.bmax);
    return c;
}

// Owns Recast's intermediate data for one tile.
struct TileWork {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    ~TileWork() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeHeightfieldLayerSet(layers);
    }
};

// Rasterises the ground into the tile at (tx, ty) and hands its layers to the cache.
bool addTileLayers(dtTileCache& cache, dtTileCacheCompressor& codec, const rcConfig& base, const NavTriangles& ground,
                   int tx, int ty) {
    // False turns off Recast's logging and timers; failures are reported by build.
    rcContext ctx(false);
    rcConfig c = base;
    const float tileWorld = float(c.tileSize) * c.cs;
    const float border = float(c.borderSize) * c.cs;
    // The tile's own square, widened by the border on all sides. Recast is y-up, so ty counts
    // along z, and the vertical range stays that of the whole ground.
    c.bmin[0] = base.bmin[0] + float(tx) * tileWorld - border;
    c.bmin[2] = base.bmin[2] + float(ty) * tileWorld - border;
    c.bmax[0] = base.bmin[0] + float(tx + 1) * tileWorld + border;
    c.bmax[2] = base.bmin[2] + float(ty + 1) * tileWorld + border;

    // Frees the intermediate data on every return below.
    TileWork w;
    if (!w.solid || !w.compact || !w.layers) return false;
    if (!rcCreateHeightfield(&ctx, *w.solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch)) return false;
    const int vertexCount = int(ground.vertices.size() / 3);
    const int triangleCount = int(ground.indices.size() / 3);
    // Marking writes only the triangles that are flat enough, so steep ones keep the 0 set here,
    // which means unwalkable.
    std::vector<unsigned char> areas(std::size_t(triangleCount), 0);
    rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, ground.vertices.data(), vertexCount, ground.indices.data(),
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, ground.vertices.data(), vertexCount, ground.indices.data(), areas.data(),
                              triangleCount, *w.solid, c.walkableClimb))
        return false;
    // This filter must run before the ledge filter, because it can make spans walkable again that
    // the ledge filter has ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *w.solid);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *w.solid);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *w.solid);
    if (!rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *w.solid, *w.compact)) return false;
    // Shrinks the ground by the agent's radius, so that a path for the agent's centre keeps its
    // body clear of walls and edges.
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *w.compact)) return false;
    if (!rcBuildHeightfieldLayers(&ctx, *w.compact, c.borderSize, c.walkableHeight, *w.layers)) return false;

    // A tile without walkable ground has no layers; it adds nothing and still counts as success.
    for (int i = 0; i < std::min(w.layers->nlayers, kMaxLayersPerTile); ++i) {
        const rcHeightfieldLayer& layer = w.layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        header.ty = ty;
        header.tlayer = i;
        dtVcopy(header.bmin, layer.bmin);
        dtVcopy(header.bmax, layer.bmax);
        header.width = (unsigned char)layer.width;
        header.height = (unsigned char)layer.height;
        header.minx = (unsigned char)layer.minx;
        header.maxx = (unsigned char)layer.maxx;
        header.miny = (unsigned char)layer.miny;
        header.maxy = (unsigned char)layer.maxy;
        header.hmin = (unsigned short)layer.hmin;
        header.hmax = (unsigned short)layer.hmax;
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&codec, &header, layer.heights, layer.areas, layer.cons, &data, &size)))
            return false;
        // The flag hands the buffer to the cache, which frees it with the tile. Ownership passes
        // only on success, so a refused buffer is freed here.
        if (dtStatusFailed(cache.addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
            dtFree(data);
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<BakedNavMesh> BakedNavMesh::bake(const NavTriangles& ground, const NavSettings& settings) {
    if (ground.empty()) return nullptr;
    // The constructor is private, so std::make_unique cannot be used.
    std::unique_ptr<BakedNavMesh> baked(new BakedNavMesh());
    if (!baked->build(ground, settings)) return nullptr;
    return baked;
}

// Also runs after a build that stopped halfway; the free functions accept the pointers that are
// still null. The query goes first because it refers to the mesh.
BakedNavMesh::~BakedNavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeTileCache(cache_);
    dtFreeNavMesh(mesh_);
}

bool BakedNavMesh::build(const NavTriangles& ground, const NavSettings& settings) {
    // The tile and its border on both sides must fit in 255 cells, as layer headers hold sizes in
    // single bytes. A radius of 0.5 on 0.3 cells takes 2 cells, so the border is 5 and the largest
    // tile is 245.
    if (settings.tileSize < 8 || settings.tileSize > 255 - 2 * (int(std::ceil(settings.agentRadius / settings.cellSize)) + 3)) {
        spdlog::error("navigation: tile size {} must be 8 or more and leave room for the border in 255 cells",
                      settings.tileSize);
        return false;
    }
    const rcConfig config = tileConfig(settings, ground);
    boundsMin_ = {config.bmin[0], config.bmin[1], config.bmin[2]};
    boundsMax_ = {config.bmax[0], config.bmax[1], config.bmax[2]};
    int gridW = 0, gridH = 0;
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &gridW, &gridH);
    // Rounds up so a partly filled last tile is kept: 100 cells in tiles of 48 give (100 + 47) /
    // 48 = 3.
    const int tilesW = (gridW + config.tileSize - 1) / config.tileSize;
    const int tilesH = (gridH + config.tileSize - 1) / config.tileSize;

    dtTileCacheParams cacheParams{};
    dtVcopy(cacheParams.orig, config.bmin);
    cacheParams.cs = config.cs;
    cacheParams.ch = config.ch;
    cacheParams.width = config.tileSize;
    cacheParams.height = config.tileSize;
    // The cache takes the agent's sizes in world units, not in the voxel counts of the Recast
    // configuration.
    cacheParams.walkableHeight = settings.agentHeight;
    cacheParams.walkableRadius = settings.agentRadius;
    cacheParams.walkableClimb = settings.agentMaxClimb;
    cacheParams.maxSimplificationError = config.maxSimplificationError;
    // The room is shared by all tiles, so one may hold more than the expected number of layers if
    // others hold fewer. Running out makes addTile, and with it the bake, fail.
    cacheParams.maxTiles = tilesW * tilesH * kExpectedLayersPerTile;
    cacheParams.maxObstacles = settings.maxObstacles;

    // Polygon references are 32 bits: tile bits and polygon bits share 22 of them.
    const int tileBits = std::min(int(dtIlog2(dtNextPow2(unsigned(tilesW * tilesH * kExpectedLayersPerTile)))), 14);
    dtNavMeshParams meshParams{};
    dtVcopy(meshParams.orig, config.bmin);
    meshParams.tileWidth = float(config.tileSize) * config.cs;
    meshParams.tileHeight = float(config.tileSize) * config.cs;
    // For 100 grid tiles, 400 expected layers round up to 512, which takes 9 bits and leaves 13,
    // or 8192 polygons per tile. At the cap of 14 tile bits, 256 polygons remain.
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (22 - tileBits);

    cache_ = dtAllocTileCache();
    mesh_ = dtAllocNavMesh();
    query_ = dtAllocNavMeshQuery();
    // The order matters: allocations are checked before use, and the query is set up on an
    // initialised mesh. The cache keeps pointers to members of this object, so the object must
    // stay where it is.
    if (!cache_ || !mesh_ || !query_ || dtStatusFailed(cache_->init(&cacheParams, &alloc_, &codec_, &meshProcess_)) ||
        dtStatusFailed(mesh_->init(&meshParams)) || dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
        spdlog::error("navigation: out of memory setting up a {} by {} tile mesh", tilesW, tilesH);
        return false;
    }
    for (int ty = 0; ty < tilesH; ++ty)
        for (int tx = 0; tx < tilesW; ++tx)
            if (!addTileLayers(*cache_, codec_, config, ground, tx, ty)) {
                spdlog::error("navigation: baking tile ({}, {}) failed", tx, ty);
                return false;
            }
    for (int ty = 0; ty < tilesH; ++ty)
        for (int tx = 0; tx < tilesW; ++tx) cache_->buildNavMeshTilesAt(tx, ty, mesh_);
    // Queries through this filter see only polygons that carry the walkable flag.
    filter_.setIncludeFlags(kNavWalkable);
    filter_.setExcludeFlags(0);
    return true;
}

dtStatus BakedNavMesh::request(const std::function<dtStatus()>& change) {
    // The change may run twice, so it must have no effect when the queue refuses it.
    dtStatus status = change();
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        // The cache's request queue is full: work it off, then ask again.
        while (!rebuildTiles(std::numeric_limits<int>::max())) {
        }
        status = change();
    }
    return status;
}

dtObstacleRef BakedNavMesh::addObstacle(const ObstacleBox& box) {
    dtObstacleRef ref = 0;
    // The box is turned by yaw about the vertical axis. The call only queues it, so the mesh stays
    // as it was until rebuildTiles runs.
    if (dtStatusFailed(request([&] { return cache_->addBoxObstacle(&box.center.x, &box.halfExtents.x, box.yaw, &ref); })))
        return 0;
    return ref;
}

void BakedNavMesh::removeObstacle(dtObstacleRef ref) {
    request([&] { return cache_->removeObstacle(ref); });
}

bool BakedNavMesh::rebuildTiles(int maxTiles) {
    bool upToDate = false;
    // Each update rebuilds at most one tile, which makes maxTiles a limit on the work per call.
    // With a limit of 0 the cache is not asked and the answer is false.
    for (int i = 0; i < maxTiles && !upToDate; ++i) cache_->update(0.0f, mesh_, &upToDate);
    return upToDate;
}

std::optional<glm::vec3> BakedNavMesh::nearestPoint(const glm::vec3& point, const glm::vec3& halfExtents) const {
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    // Finding no polygon in the search box still counts as success in Detour and leaves the
    // reference 0, so both are checked before the point is used.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, &filter_, &ref, &nearest.x)) || !ref)
        return std::nullopt;
    return nearest;
}

}  // namespace kf
