#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "battle/Strategy.h"
#include "platform/core/Random.h"

namespace kf {
class Engine;
class Object;
class ScriptedInput;
}  // namespace kf

namespace keepfall {

class CharacterManager;

struct AutoplayOptions {
    double seconds = 1200.0;       // battle time after which a battle still going is reported as running
    std::uint64_t seed = 1;        // the player's own choices
    double step = 1.0 / 60.0;      // frame length
    Strategy strategy = Strategy::Careful;
};

// A built-in player for the campaign battle (see Strategy). It reads the scene
// and acts only through the input a person gives: the start button, the unit
// buttons, clicks on the ground, the bomb, the selection box and move orders.
class AutoPlayer {
public:
    AutoPlayer(kf::Engine& engine, kf::ScriptedInput& input, std::uint64_t seed, Strategy strategy);

    // Looks at the battle and queues the input of the coming frames.
    void think();

private:
    bool busy() const;
    void clickAt(glm::vec2 pixel, int button = 0);
    void clickObject(const kf::Object& element);
    void clickWorld(const glm::vec3& point);
    bool pressStart();
    bool useBomb();
    bool defendCastle();
    bool deploy();
    int chooseUnit(const CharacterManager& forces, const std::vector<int>& built);
    int pickByValue(const CharacterManager& forces, const std::vector<int>& built);
    std::optional<glm::vec3> deployPoint();
    std::optional<glm::vec3> bombTarget() const;
    std::optional<glm::vec2> freeScreenPoint(const glm::vec3& world) const;
    // The front of the own castle (the largest x of its parts), if any part stands.
    std::optional<float> castleFront() const;
    // The enemy nearest to the own castle, if one is within `reach` of its front.
    std::optional<glm::vec3> threat(float reach) const;

    kf::Engine& engine_;
    kf::ScriptedInput& input_;
    kf::Random random_;
    Strategy strategy_;
    std::uint64_t readyFrame_ = 0;  // the next frame an action may start
    std::int64_t nextOrderTicks_ = 0;  // game time of the next move order allowed
    int wantedUnit_ = -1;
    std::optional<glm::vec3> pendingBomb_;
};

// Plays the loaded battle scene to its end, or until `seconds` of battle
// time, and reports it: level, result, battle time, kills, gold, both
// castles' strength, units alive per side and frames simulated.
nlohmann::json runAutoplay(kf::Engine& engine, kf::ScriptedInput& input, const AutoplayOptions& options);

}  // namespace keepfall
