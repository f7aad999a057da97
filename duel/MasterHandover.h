#pragma once

namespace kf {
class Engine;
}

namespace keepfall::duel {

// The client carrying the battle on when the master's connection drops: the
// room makes it the master and passes it every battle object but the other
// player's castle, and this player becomes the battle's authority from what
// it mirrored. Every unit runs from where its last stream showed it, with its
// health; its target and any order are chosen again, as it cannot know them.
// Both castles' parts stand as the master's last summary had them, the kills
// are the summary's, the clock runs on as it ran here, and the old master's
// gold and bomb charge are counted on from the summary's (BattleSummary).
// The old master, back within the grace, is an ordinary returning player.
class MasterHandover {
public:
    // On a player that has just become the room's master in a battle under way.
    static void takeOver(kf::Engine& engine);
    // The room's creator (its first player) is the master, as at every start:
    // the red side is the master's. After a handover it is the client's, so
    // that each player's units keep their colour.
    static bool creatorIsMaster(kf::Engine& engine);
};

}  // namespace keepfall::duel
