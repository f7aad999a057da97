#pragma once

namespace kf {
class Engine;
class Object;
class Scene;
}  // namespace kf

namespace keepfall {


// The ground with its walk area, both castles, the enemy spawn points, the
// cameras, the sun and the markers of the campaign battle.
void buildBattlefield(kf::Engine& engine);

// Its pieces that the duel's battlefield shares: the ground tagged "Battle
// ground" with its walk area, the sun, the move-target marker "target" and
// the bomb marker "Bomb range" (a spot light shining down from 75 up).
kf::Object& buildBattleGround(kf::Scene& scene);
void buildSun(kf::Scene& scene);
kf::Object& buildMoveTargetMarker(kf::Scene& scene);
kf::Object& buildBombMarker(kf::Scene& scene);
// The battle's view of the field, the campaign's and each duel player's: a main
// camera on `view`, placed and aimed as the battle's tuning says, that widens
// its view on a narrow or tall window until both castles show.
void addBattleCamera(kf::Object& view);

}  // namespace keepfall
