#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec3.hpp>

#include "protocol/WireValue.h"

namespace kf::bench {

// A duel's units as the master streams them, moving as a battle does, seeded:
// units walk from their castle across the field (±60 m in x, ±25 m in z, on
// gently uneven ground), stop to fight in the middle (standing, losing health a
// frame at a time), or reach the enemy castle and stand there attacking it. A
// quarter are shooters, whose arrow force is set when they start a fight. Units
// that die or have stood long at a castle are replaced by fresh ones at their
// own castle, at full (whole-number) health.
class DuelStreamScript {
public:
    enum class State { Walking, Fighting, Besieging };

    struct Unit {
        int side = 1;  // +1 the master's, -1 the client's: each walks toward the other's castle
        bool shooter = false;
        float health = 100.0f;
        glm::vec3 position{0.0f};
        float yaw = 0.0f;  // radians about the vertical axis
        bool attacking = false;
        glm::vec3 arrowForce{0.0f};
        State state = State::Walking;
        float stateLeft = 0.0f;  // seconds
        float damagePerSecond = 0.0f;
    };

    DuelStreamScript(int units, std::uint32_t seed);

    // One frame; the indices of units replaced by fresh ones in it.
    std::vector<std::size_t> step(float dt);

    const std::vector<Unit>& units() const { return units_; }
    // The unit stream's values, in their order: health, position, rotation,
    // attacking, and for shooters the arrow force.
    std::vector<proto::WireValue> unitStream(std::size_t unit) const;
    // The master castle's stream: both castles' strengths.
    std::vector<proto::WireValue> castleStream() const;

private:
    float uniform(float low, float high);
    bool chance(float probability);
    Unit freshUnit(int side);
    void scatter(Unit& unit);
    void startFight(Unit& unit);
    void walk(Unit& unit, float dt);
    bool fight(Unit& unit, float dt);
    bool besiege(Unit& unit, float dt);

    std::mt19937 rng_;
    std::vector<Unit> units_;
    float masterStrength_ = 6000.0f;
    float clientStrength_ = 6000.0f;
};

}  // namespace kf::bench
