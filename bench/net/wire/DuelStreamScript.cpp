/*
 * Plays a battle frame by frame from one seeded generator, so the same seed, unit count and steps
 * give the same battle. The constructor drops the units into the middle of it; step then takes
 * each through walking, fighting and besieging. A unit that is gone is overwritten in its own
 * slot, so indices stay valid for the whole run. The stream methods turn the current state into
 * values and change nothing.
 */
#include "bench/net/wire/DuelStreamScript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

namespace kf::bench {

namespace {

constexpr float kCastleX = 55.0f;
constexpr float kFieldHalfWidth = 25.0f;
constexpr float kWalkSpeed = 3.5f;
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
constexpr std::array kStartHealths{100.0f, 120.0f, 160.0f, 250.0f, 400.0f};

float groundHeight(float x, float z) { return 0.05f + 0.3f * std::sin(0.11f * x) * std::cos(0.07f * z); }

// Facing the enemy castle: the master's units walk toward -x, the client's toward +x.
float forwardYaw(int side) { return side > 0 ? -90.0f * kDegree : 90.0f * kDegree; }

}  // namespace

DuelStreamScript::DuelStreamScript(int units, std::uint32_t seed) : rng_(seed) {
    for (int i = 0; i < units; ++i) {
        // Even slots are the master's and odd ones the client's, so an odd count gives the master
        // one more.
        Unit unit = freshUnit(i % 2 == 0 ? 1 : -1);
        scatter(unit);
        units_.push_back(unit);
    }
}

// The random choices all draw from rng_ in call order: adding, dropping or moving one draw changes
// the rest of the battle for a given seed.
float DuelStreamScript::uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng_); }

bool DuelStreamScript::chance(float probability) { return uniform(0.0f, 1.0f) < probability; }

DuelStreamScript::Unit DuelStreamScript::freshUnit(int side) {
    Unit unit;
    unit.side = side;
    unit.shooter = chance(0.25f);
    unit.health = kStartHealths[std::uniform_int_distribution<std::size_t>(0, kStartHealths.size() - 1)(rng_)];
    unit.position = {side * kCastleX, 0.0f, uniform(-15.0f, 15.0f)};
    unit.position.y = groundHeight(unit.position.x, unit.position.z);
    unit.yaw = forwardYaw(side);
    return unit;
}

// A battle under way: 40 % walking (half of them hurt before), 45 % fighting, 15 % at a castle.
void DuelStreamScript::scatter(Unit& unit) {
    const float roll = uniform(0.0f, 1.0f);
    unit.position.x = uniform(-kCastleX, kCastleX);
    unit.position.z = uniform(-kFieldHalfWidth, kFieldHalfWidth);
    if (roll < 0.4f) {
        if (chance(0.5f)) unit.health *= uniform(0.3f, 0.95f);
    } else if (roll < 0.85f) {
        unit.position.x = uniform(-10.0f, 10.0f);
        startFight(unit);
        unit.health *= uniform(0.4f, 1.0f);
    } else {
        unit.position.x = -unit.side * kCastleX;
        unit.state = State::Besieging;
        // The minimum is below the 20 seconds that walk gives, so replacements at the castles can
        // begin soon after the start.
        unit.stateLeft = uniform(5.0f, 60.0f);
        unit.attacking = true;
        unit.damagePerSecond = chance(0.3f) ? uniform(3.0f, 8.0f) : 0.0f;
    }
    unit.yaw = unit.state == State::Walking ? forwardYaw(unit.side) : uniform(-180.0f, 180.0f) * kDegree;
    unit.position.y = groundHeight(unit.position.x, unit.position.z);
}

void DuelStreamScript::startFight(Unit& unit) {
    unit.state = State::Fighting;
    unit.stateLeft = uniform(4.0f, 15.0f);
    unit.damagePerSecond = uniform(3.0f, 12.0f);
    unit.attacking = true;
    unit.yaw += uniform(-60.0f, 60.0f) * kDegree;  // turned toward its target
    if (unit.shooter) {
        // Only a shooter starting a fight gets a new force; it keeps the last one between fights
        // and has zero before the first. At 10 m with no rise the force is {0, 120, 550}.
        const float distance = uniform(4.0f, 15.0f);
        const float rise = uniform(-0.6f, 0.6f);
        unit.arrowForce = {0.0f, 12.0f * distance + 45.0f * rise, 55.0f * distance};
    }
}

std::vector<std::size_t> DuelStreamScript::step(float dt) {
    std::vector<std::size_t> replaced;
    for (std::size_t i = 0; i < units_.size(); ++i) {
        Unit& unit = units_[i];
        bool gone = false;
        switch (unit.state) {
        case State::Walking: walk(unit, dt); break;
        case State::Fighting: gone = fight(unit, dt); break;
        case State::Besieging: gone = besiege(unit, dt); break;
        }
        if (gone) {
            // The fresh unit keeps the side of the old one, so the balance of sides never changes.
            // It first moves in the next step.
            unit = freshUnit(unit.side);
            replaced.push_back(i);
        }
    }
    return replaced;
}

void DuelStreamScript::walk(Unit& unit, float dt) {
    // A path-following agent's heading wanders a little and keeps it on the field.
    unit.yaw += uniform(-1.0f, 1.0f) * kDegree;
    const float drift = unit.position.z / kFieldHalfWidth;
    // The side flips the sign because the two sides walk opposite ways. At z = 25 a master's unit
    // turns from -90 to -90.3 degrees and a client's from 90 to 90.3; both cosines are then
    // negative, so z shrinks for either.
    unit.yaw += -drift * unit.side * 0.3f * kDegree;
    unit.position.x += std::sin(unit.yaw) * kWalkSpeed * dt;
    unit.position.z += std::cos(unit.yaw) * kWalkSpeed * dt;
    unit.position.y = groundHeight(unit.position.x, unit.position.z);
    // Scaling by dt keeps the rate near one fight per two seconds at any frame length: at 60
    // frames a second the chance is 1/120 a frame.
    if (std::abs(unit.position.x) < 10.0f && chance(0.5f * dt)) startFight(unit);
    // Position times side falls as either side advances, so one test serves both: the siege starts
    // below x = -50 for the master's units and above x = 50 for the client's.
    if (unit.position.x * unit.side < -kCastleX + 5.0f) {
        unit.state = State::Besieging;
        unit.stateLeft = uniform(20.0f, 60.0f);
        unit.attacking = true;
        unit.damagePerSecond = chance(0.3f) ? uniform(3.0f, 8.0f) : 0.0f;
    }
}

bool DuelStreamScript::fight(Unit& unit, float dt) {
    unit.health -= unit.damagePerSecond * dt;
    unit.stateLeft -= dt;
    if (unit.health <= 0.0f) return true;
    if (unit.stateLeft <= 0.0f) {
        unit.state = State::Walking;
        unit.attacking = false;
        // Without this the unit would walk on in the direction it fought in, as walk corrects the
        // heading by only a fraction of a degree a frame.
        unit.yaw = forwardYaw(unit.side);
    }
    return false;
}

// Each besieger takes 10 strength a second from the castle opposite its own side. The unit is gone
// when it dies or when its time runs out, whichever comes first.
bool DuelStreamScript::besiege(Unit& unit, float dt) {
    unit.health -= unit.damagePerSecond * dt;
    unit.stateLeft -= dt;
    (unit.side > 0 ? clientStrength_ : masterStrength_) -= 10.0f * dt;
    return unit.health <= 0.0f || unit.stateLeft <= 0.0f;
}

std::vector<proto::WireValue> DuelStreamScript::unitStream(std::size_t index) const {
    const Unit& unit = units_[index];
    std::vector<proto::WireValue> values{unit.health, unit.position, glm::angleAxis(unit.yaw, glm::vec3(0.0f, 1.0f, 0.0f)),
                                         unit.attacking};
    if (unit.shooter) values.emplace_back(unit.arrowForce);
    return values;
}

std::vector<proto::WireValue> DuelStreamScript::castleStream() const {
    // The running strengths may fall below zero in a long siege; they are clamped here, on the way
    // out, and nothing ends the battle.
    return {std::max(masterStrength_, 0.0f), std::max(clientStrength_, 0.0f)};
}

}  // namespace kf::bench
