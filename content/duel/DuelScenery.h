#pragma once
#include <cstdint>
#include <string>

namespace kf {
class Scene;
}

namespace keepfall::duel {

// The country around the duel's field: one of the campaign's scenery kinds
// with its ground, scattered beyond both long edges (each player looks across
// the field from the other side) and off both ends. Everything follows from
// the seed, so both screens, which build it from the same room, show the same.
void buildDuelScenery(kf::Scene& scene, std::uint32_t seed);

// The seed both players of a room share: from the room's name.
std::uint32_t scenerySeed(const std::string& roomName);

}  // namespace keepfall::duel
