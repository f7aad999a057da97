#pragma once

namespace kf {
class Engine;
class Prefab;
}  // namespace kf

namespace keepfall::duel {

class DuelLeavePanel;
class GameUI;
class InitializeGame;

// The duel battle's interface in the campaign HUD's look, laid out on a
// 1280 by 720 canvas that scales with the screen: both castles' strengths,
// gold, the unit-type row, kill notices, the bomb and selection buttons, the
// warnings, the result panel (its button returns to the menu through the
// match controller) and the start banner with both names. The markers in
// the world (move target, bomb) are the caller's to set.
GameUI& buildDuelHud(kf::Engine& engine, InitializeGame& game);
// The back key's panel ("Resume", "Surrender") and the surrender question,
// over everything else of the battle.
DuelLeavePanel& buildLeavePanel(kf::Engine& engine, GameUI& ui);
// A unit-type button: the campaign's (picture, outline, the "Stats" caption
// on hover) with its price always shown below it ("Price tag").
const kf::Prefab& makeDuelUnitButtonTemplate(kf::Engine& engine);
// One kill notice; it removes itself after a few seconds.
const kf::Prefab& makeKillNoticeTemplate(kf::Engine& engine);

}  // namespace keepfall::duel
