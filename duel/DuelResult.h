#pragma once
#include <cstdint>

namespace keepfall::duel {

class CastleMultiplayer;

// A battle's result as this player's result panel shows it, with the field as
// it stood at that moment. The castles and units leave with the room a frame
// later (on the client the master's castle can go in the same delivery as the
// result), so whatever reports on the match reads these figures, not them.
struct DuelResult {
    bool master = false;  // this player's role in the battle
    bool won = false;
    float duration = 0.0f;  // the master's battle clock
    std::int32_t ownKills = 0, opponentKills = 0;
    // On the master its own count; on the client the fallen castle at 0 and
    // the other as of the master's last castle packet (three a second, so a
    // third of a second old unless one was lost), never the client's guess
    // between packets.
    float ownStrength = 0.0f, opponentStrength = 0.0f;
    float ownStrengthStart = 0.0f, opponentStrengthStart = 0.0f;
    int masterUnits = 0, clientUnits = 0;  // on the field

    // The result EndBattleLocally shows on the master's castle (the master's
    // own, or the client's copy of it).
    static DuelResult at(const CastleMultiplayer& mastersCastle, float duration, bool masterWon,
                         std::int32_t masterKills, std::int32_t clientKills);
};

}  // namespace keepfall::duel
