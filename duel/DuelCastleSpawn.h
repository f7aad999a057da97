#pragma once

namespace kf {
class Engine;
class Prefab;
}  // namespace kf

namespace keepfall::duel {

// This player's duel castle, made on every player of the room: the master's at
// the template's place turned half round, the client's mirrored across x = 0.
void createDuelCastle(kf::Engine& engine, const kf::Prefab& castlePrefab, bool master);

}  // namespace keepfall::duel
