#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "duel/DuelLevel.h"
#include "platform/core/Random.h"

namespace kf {
class Engine;
class Object;
class ScriptedInput;
}  // namespace kf

namespace keepfall::duel {

class CastleMultiplayer;

// A built-in duel player for one side. It reads the battle as a person sees
// it and acts only through the input a person gives: the unit buttons and
// clicks on its own half, the bomb button and a click on an enemy crowd, and
// from time to time the selection button, a drag box round its units and a
// secondary click that sends them at the enemy castle. Its level sets what a
// person would differ in: how quickly it acts, which units it buys, and
// whether it bombs crowds and gives orders.
class DuelPlayer {
public:
    DuelPlayer(kf::Engine& engine, kf::ScriptedInput& input, std::uint64_t seed, DuelLevel level = DuelLevel::Normal);

    // Looks at the battle and queues the input of the coming frames.
    void think();
    // Units this player has deployed.
    int deployed() const { return deployed_; }
    // Still carrying out its last action.
    bool busy() const;
    // A click in the middle of a shown interface element; false when it is not shown.
    bool clickObject(const kf::Object* element);

    // What one level does (duel/DuelPlayer.cpp).
    struct Style;

private:
    void press(std::uint64_t frame, glm::vec2 pixel, int button);
    void clickAt(glm::vec2 pixel, int button = 0);
    bool clickWorld(const glm::vec3& point, int button = 0);
    std::optional<glm::vec2> freeScreenPoint(const glm::vec3& world) const;
    bool useBomb(CastleMultiplayer& own);
    bool orderMove(CastleMultiplayer& own);
    bool deploy(CastleMultiplayer& own);
    void confirmDeploy(const CastleMultiplayer& own);
    std::optional<glm::vec3> bombTarget(const CastleMultiplayer& own) const;
    std::optional<glm::vec3> enemyFront(const CastleMultiplayer& own) const;
    const std::string& ownUnitTag(const CastleMultiplayer& own) const;
    const std::string& enemyUnitTag(const CastleMultiplayer& own) const;
    int chooseUnit(const CastleMultiplayer& own);
    int pickByWorth(const CastleMultiplayer& own, const std::vector<int>& built);

    kf::Engine& engine_;
    kf::ScriptedInput& input_;
    const Style& style_;
    kf::Random random_;
    std::uint64_t readyFrame_ = 0;  // the next frame an action may start
    std::uint64_t nextOrderFrame_ = 0;
    int wantedUnit_ = -1;
    std::optional<glm::vec3> pendingBomb_;
    int deployed_ = 0;
    // A deploy click on its way: the gold before it and the frame it is pressed in.
    std::optional<float> goldBeforeDeploy_;
    std::uint64_t deployFrame_ = 0;
};

}  // namespace keepfall::duel
