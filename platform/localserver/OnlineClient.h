#pragma once
#include <memory>

#include "platform/net/FaultyTransport.h"
#include "platform/net/NetworkClient.h"

namespace kf::net {

// How the game reaches its room server: ENet over UDP, or a WebSocket to the server's
// WebSocket listener (a page's only way: browsers send no UDP).
enum class RoomTransport { Enet, WebSocket };

#ifdef __EMSCRIPTEN__
inline constexpr RoomTransport kPlatformRoomTransport = RoomTransport::WebSocket;
#else
inline constexpr RoomTransport kPlatformRoomTransport = RoomTransport::Enet;
#endif

// The game's client: ENet to the configured room server, and when that is on
// loopback and nobody answers, a room server started inside the game. Over WebSocket
// there is no such fallback: the game's own server listens for ENet only, and a page
// cannot listen at all.
// With faults, its datagrams cross a simulated bad network, timed on the real clock.
std::unique_ptr<NetworkClient> makeOnlineClient(ClientOptions options = {}, const NetworkFaults& faults = {},
                                                RoomTransport transport = kPlatformRoomTransport);

}  // namespace kf::net
