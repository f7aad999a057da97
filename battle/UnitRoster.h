#pragma once
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/TargetGrid.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/ObjectRef.h"

namespace kf {
class Camera;
class Engine;
class Object;
class Scene;
}  // namespace kf

namespace keepfall {

class Character;

// Every unit of the battle, and what they share when choosing targets: a grid
// of each side's units, rebuilt at most once per change of the field.
//
// The field changes when units come or go and when physics or the agents move
// them (before and after the frame's updates); between those moments a unit's
// choice is settled once made, so a second request in the same state of the
// field is skipped. Units that die in one frame stay in the scene until its
// end, which is why a death storm re-targets each unit only once.
//
// A battle of more units than one frame's share of choices re-targets over
// the frames after the change, a share a frame at the frame's start, so a
// death never stalls a crowded frame: every unit has chosen again within a
// few frames of the latest death. Such a battle also runs the updates of the
// units that would change nothing but themselves side by side, before the
// frame's other updates; their blows land and their sounds start after, in
// roster order (Character::actsAlone).
class UnitRoster : public kf::EngineSystem {
public:
    static constexpr float kHoldDistance = 2.0f;
    static constexpr std::size_t kChoicesPerFrame = 256;

    // The engine's roster, added on first use.
    static UnitRoster& of(kf::Engine& engine);

    void add(Character& unit);
    void remove(Character& unit);
    const std::vector<Character*>& units() const { return units_; }

    // The target rule: keep a current target within 2 units; else the first
    // unit in scene order tagged `tag` within 2 units; else the nearest, the
    // first in scene order on ties. With no such unit the current one stays.
    kf::Object* chooseTarget(kf::Scene& scene, const std::string& tag, kf::Object* current, const glm::vec3& from);
    // The nearest active object tagged `tag` at most `within` from `from`, the
    // first in scene order on ties; null when none lies that near.
    kf::Object* nearestTagged(kf::Scene& scene, const std::string& tag, const glm::vec3& from,
                              float within = std::numeric_limits<float>::infinity());
    // Every unit but `except` chooses its target again: at once, or in a
    // crowded battle every unit over the next frames (see above).
    void retargetAll(const Character* except);
    // The grid of the active objects tagged `tag`, as the field stands now.
    const TargetGrid& grid(kf::Scene& scene, const std::string& tag);

    // Scene objects the units look up often, found once per scene.
    kf::Camera* mainCamera(kf::Scene& scene);
    kf::Object* manager(kf::Scene& scene);

    // The state of the field: it changes whenever a choice could.
    std::uint64_t version() const { return version_; }
    void fieldChanged() { ++version_; }

    void beforeUpdate(kf::Engine&) override;
    void afterUpdate(kf::Engine&) override { fieldChanged(); }
    void sceneUnloaded(kf::Engine&) override;

private:
    void fullPass(const Character* except);
    // Re-targets the next share of a sweep, from the cursor on in roster order.
    void sweepShare();
    // The updates of the units that act alone, side by side, then their blows and sounds.
    void actSideBySide();
    void buildGridsFor(std::size_t first, std::size_t count);

    struct TagGrid {
        std::string tag;
        TargetGrid grid;
        std::uint64_t version = 0;
    };
    kf::Engine* engine_ = nullptr;
    std::vector<Character*> units_;
    std::deque<TagGrid> grids_;  // grids stay put as tags join
    std::uint64_t version_ = 1;
    std::uint64_t passVersion_ = 0;      // the field state of the last full re-targeting pass
    std::vector<Character*> passSkipped_;  // units that pass left out
    // A sweep spread over frames: how many units are still to choose since the
    // latest change that asked for it, and where the next share starts.
    std::size_t sweepLeft_ = 0, sweepCursor_ = 0;
    kf::ObjectRef camera_, manager_;
    bool cameraLooked_ = false, cameraFound_ = false, managerLooked_ = false;
};

}  // namespace keepfall
