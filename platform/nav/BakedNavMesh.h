#pragma once
#include <functional>
#include <memory>
#include <optional>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <glm/glm.hpp>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavSettings.h"
#include "platform/nav/TileCacheParts.h"

namespace kf {

// A baked navigation mesh: the walkable ground cut into tiles, kept in a
// tile cache so that obstacles can be added and removed, each change
// rebuilding only the tiles it touches.
class BakedNavMesh {
public:
    // nullptr (after logging why) when the ground gives no mesh.
    static std::unique_ptr<BakedNavMesh> bake(const NavTriangles& ground, const NavSettings& settings);
    ~BakedNavMesh();
    BakedNavMesh(const BakedNavMesh&) = delete;
    BakedNavMesh& operator=(const BakedNavMesh&) = delete;

    dtNavMesh& mesh() { return *mesh_; }
    dtNavMeshQuery& query() { return *query_; }
    const dtQueryFilter& filter() const { return filter_; }

    // 0 when the cache is full.
    dtObstacleRef addObstacle(const ObstacleBox& box);
    void removeObstacle(dtObstacleRef ref);
    // Rebuilds up to maxTiles tiles that obstacle changes touched; true when none is left.
    bool rebuildTiles(int maxTiles);

    std::optional<glm::vec3> nearestPoint(const glm::vec3& point, const glm::vec3& halfExtents) const;

    // The box the mesh was baked in.
    const glm::vec3& boundsMin() const { return boundsMin_; }
    const glm::vec3& boundsMax() const { return boundsMax_; }

private:
    BakedNavMesh() = default;
    bool build(const NavTriangles& ground, const NavSettings& settings);
    dtStatus request(const std::function<dtStatus()>& change);

    PlainLayerCodec codec_;
    WalkableMeshProcess meshProcess_;
    dtTileCacheAlloc alloc_;
    dtNavMesh* mesh_ = nullptr;
    dtTileCache* cache_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    glm::vec3 boundsMin_{0.0f};
    glm::vec3 boundsMax_{0.0f};
};

}  // namespace kf
