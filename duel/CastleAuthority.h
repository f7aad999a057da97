#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace kf {
class Object;
class Prefab;
}  // namespace kf

namespace keepfall::duel {

class CastleMultiplayer;

// What the master decides through a duel castle: every unit's and bomb's
// creation, the damage to the castle's parts and their fall, the strengths
// both castles stand at and the kills. On the client the same calls only
// mirror the master's word. A view of the castle, made where it is needed.
class CastleAuthority {
public:
    explicit CastleAuthority(CastleMultiplayer& castle) : castle_(castle) {}

    void spawnUnit(const glm::vec3& position, bool masterClient, int selected) const;
    void spawnBomb(const glm::vec3& spawnPosition, const std::string& targetTag) const;
    void attackCastle(kf::Object& castlePart, float damage) const;
    void checkCastle(int castlePartIndex) const;
    void destroyCastlePart(std::int32_t castlePartIndex) const;
    void collectCastleStrengths(bool initialization) const;
    void destroyUnit(kf::Object& unit, const std::string& type, const kf::Prefab* dieEffect) const;
    void unitKilled(const std::string& tag, const std::string& type) const;
    void killNotification(const std::string& unitType) const;

private:
    CastleMultiplayer& castle_;
};

}  // namespace keepfall::duel
