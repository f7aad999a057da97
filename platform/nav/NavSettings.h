#pragma once

namespace kf {

// How the crowd trades accuracy for time. See docs/ENGINE_SERVICES.md for the
// measured effect of each setting.
struct CrowdTuning {
    // Obstacle avoidance sampling: 0 none (agents only steer apart and push
    // each other out of overlaps), 1 low, 2 medium, 3 good, 4 the library's
    // default (high).
    int avoidanceQuality = 1;
    // Each agent samples avoidance on one update in this many (spread over
    // the agents); in between it keeps its last correction on its heading.
    int avoidanceInterval = 3;
    // Neighbours and walls are looked for within this many agent radii.
    float queryRangeRadii = 4.0f;
    // Shortcuts along the path are looked for within this many radii; 0: none.
    float pathOptimizationRadii = 12.0f;
    // How hard agents steer away from neighbours within the query range; 0:
    // not at all (avoidance and pushing apart keep them from overlapping).
    float separationWeight = 0.0f;
};

struct NavSettings {
    // The agents the mesh is baked for: paths keep agentRadius from walls and
    // obstacles, pass under agentHeight, step up agentMaxClimb.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    // Voxel sizes of the bake; a tile is tileSize cells square.
    float cellSize = 0.25f;
    float cellHeight = 0.1f;
    int tileSize = 48;
    int maxObstacles = 1024;  // pieces in the tile cache: a long wall takes several
    // The crowd holds at most this many agents; more are left standing (and logged).
    int maxAgents = 2048;
    CrowdTuning crowd;
};

}  // namespace kf
