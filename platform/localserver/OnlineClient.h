#pragma once
#include <memory>

#include "platform/net/FaultyTransport.h"
#include "platform/net/NetworkClient.h"

namespace kf::net {

// The game's client: ENet to the configured room server, and when that is on
// loopback and nobody answers, a room server started inside the game.
// With faults, its datagrams cross a simulated bad network, timed on the real clock.
std::unique_ptr<NetworkClient> makeOnlineClient(ClientOptions options = {}, const NetworkFaults& faults = {});

}  // namespace kf::net
