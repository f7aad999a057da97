/*
 * Waits out an object's lifetime in a routine, then has the master destroy it over the network.
 */
#include "duel/MultiplayerDelete.h"

#include "platform/core/Engine.h"
#include "platform/netscene/NetworkSystem.h"

namespace keepfall::duel {

void MultiplayerDelete::start() { startRoutine(removeWhenDue()); }

kf::Routine MultiplayerDelete::removeWhenDue() {
    co_await kf::seconds(lifetime);
    kf::NetworkSystem* network = kf::NetworkSystem::of(engine());
    // Asked after the wait, so whoever is master by then removes it.
    if (network && network->client().isMasterClient()) network->destroy(object());
}

}  // namespace keepfall::duel
