#pragma once
#include <cstdint>

namespace keepfall::duel {

class CastleMultiplayer;

// The end of a duel battle through a castle: the master's decision sent to
// the client, and on both the result panel, the result kept for the reports
// and a still copy of what stands of each castle. A view of the castle, made
// where it is needed.
class BattleEnd {
public:
    explicit BattleEnd(CastleMultiplayer& castle) : castle_(castle) {}

    void endBattle(bool masterWon) const;
    void endBattleLocally(float duration, bool masterWon, std::int32_t masterKills, std::int32_t clientKills) const;

private:
    void keepCastleInSight() const;

    CastleMultiplayer& castle_;
};

}  // namespace keepfall::duel
