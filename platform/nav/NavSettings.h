#pragma once

namespace kf {

// How the crowd trades accuracy for time. See docs/ENGINE_SERVICES.md for the
// measured effect of each setting.
struct CrowdTuning {
    // Obstacle avoidance sampling: 0 none (agents only push apart), 1 low, 2 medium, 3 high.
    int avoidanceQuality = 1;
    // Neighbours and walls are looked for within this many agent radii.
    float queryRangeRadii = 4.0f;
    // Shortcuts along the path are looked for within this many agent radii.
    float pathOptimizationRadii = 12.0f;
    // Agents push each other apart (on top of avoidance).
    bool separation = true;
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
    int maxObstacles = 1024;
    // The crowd holds at most this many agents; more are left standing (and logged).
    int maxAgents = 2048;
    CrowdTuning crowd;
};

}  // namespace kf
