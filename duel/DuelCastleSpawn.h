#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kf {
class Engine;
class Object;
class Prefab;
}  // namespace kf

namespace keepfall::duel {

struct DuelCastlePlace {
    glm::vec3 position;
    glm::quat rotation;
};

// Where each side's duel castle stands: the master's at the template's place
// turned half round, the client's mirrored across x = 0.
DuelCastlePlace duelCastlePlace(const kf::Prefab& castlePrefab, bool master);

// This player's duel castle, made on every player of the room at its side's place.
void createDuelCastle(kf::Engine& engine, const kf::Prefab& castlePrefab, bool master);

// On the master: its copy of the client's castle stands at the client's place,
// whatever place the client made it at (its half and what the master's units
// must reach go by where it stands). A castle made elsewhere is refused once.
void keepClientsCastleInPlace(kf::Engine& engine, kf::Object& castle);

}  // namespace keepfall::duel
