#include "duel/SideLook.h"

#include "frontend/settings/SideColours.h"
#include "frontend/settings/SidePaint.h"
#include "platform/core/Engine.h"
#include "platform/netscene/NetworkSystem.h"

namespace keepfall::duel {

bool onOwnSide(kf::Engine& engine, bool mastersSide) {
    const kf::NetworkSystem* network = kf::NetworkSystem::of(engine);
    return network && network->client().isMasterClient() == mastersSide;
}

void SideLook::paint(bool mastersSide) {
    paintSide(object(), pieces, tag, sideColour(engine(), onOwnSide(engine(), mastersSide)));
}

}  // namespace keepfall::duel
