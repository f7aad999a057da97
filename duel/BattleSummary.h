#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/netscene/NetworkBehaviour.h"

namespace keepfall::duel {

class CastleMultiplayer;

// What the client could not know of the battle by itself, carried in the
// stream of the master's own castle (three a second): both kill counts, the
// master's own gold and bomb charge, and the strength of every part of both
// castles. On the client's copy of the master's castle it keeps the last it
// heard, for the client to carry the battle on should the master go.
class BattleSummary : public kf::ComponentOf<BattleSummary>, public kf::NetworkBehaviour {
public:
    bool heard = false;  // a summary has come
    std::int32_t masterKills = 0, clientKills = 0;
    float masterGold = 0.0f, masterBombCharge = 0.0f;
    std::vector<float> masterParts, clientParts;  // in each castle's part order

    bool writeStream(kf::net::StreamWriter& writer) override;
    void readStream(kf::net::StreamReader& reader, const kf::net::CallInfo& info) override;
};

}  // namespace keepfall::duel
