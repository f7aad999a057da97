/*
 * Folds one status into another field by field, so that partial figures add up to a whole
 * server's.
 */
#include "server/core/host/ServerStatus.h"

namespace kf::server {

ServerStatus& ServerStatus::operator+=(const ServerStatus& o) {
    rooms += o.rooms;
    players += o.players;
    peers += o.peers;
    // The counters are added one by one, so a new one needs its own line here.
    core.messagesIn += o.core.messagesIn;
    core.messagesOut += o.core.messagesOut;
    core.messagesDropped += o.core.messagesDropped;
    core.peersCutOff += o.core.peersCutOff;
    gate.cookiesIssued += o.gate.cookiesIssued;
    gate.requestsWithoutCookie += o.gate.requestsWithoutCookie;
    gate.refusedFull += o.gate.refusedFull;
    gate.handshakesDeferred += o.gate.handshakesDeferred;
    gate.repeatsDropped += o.gate.repeatsDropped;
    gate.deferredForAddress += o.gate.deferredForAddress;
    datagramsIn += o.datagramsIn;
    datagramsOut += o.datagramsOut;
    // Adds bucket by bucket, so percentiles of the sum cover all the datagrams counted.
    relay += o.relay;
    recentRelay += o.recentRelay;
    draining = draining || o.draining;
    return *this;
}

}  // namespace kf::server
