#pragma once
#include <memory>

#include "platform/net/NetworkClient.h"

namespace kf::net {

// The game's client: ENet to the configured room server, and when that is on
// loopback and nobody answers, a room server started inside the game.
std::unique_ptr<NetworkClient> makeOnlineClient(ClientOptions options = {});

}  // namespace kf::net
