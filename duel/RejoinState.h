#pragma once
#include <cstdint>
#include <vector>

#include "platform/net/NetTypes.h"

namespace kf {
class Engine;
}

namespace keepfall::duel {

// What a client back in its battle after a dropped connection needs from the
// master beyond what the room gives it again (both castles, every unit, then
// the units' and the castles' streams): the battle clock, the kills, its own
// gold and bomb charge from the master's accounts, and the castle parts that
// have fallen. The master gathers it; the returning client takes it on.
struct RejoinState {
    float battleDuration = 0.0f;
    std::int32_t masterKills = 0, clientKills = 0;
    float clientGold = 0.0f;
    float clientBombCharge = 0.0f;
    std::vector<std::int32_t> masterPartsDown, clientPartsDown;

    // On the master, from its castles and its accounts of the client.
    static RejoinState gather(kf::Engine& engine);
    // The arguments of "ResumeGame", in its order.
    std::vector<kf::net::WireValue> args() const;
    // On the returning client, onto its castles.
    void apply(kf::Engine& engine) const;
};

}  // namespace keepfall::duel
