#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/ProtocolLimits.h"
#include "server/core/host/ConnectCookies.h"
#include "server/core/room/RoomCoreConfig.h"

namespace kf::server {

struct ServerConfig {
    // Loopback unless told otherwise: a server reachable from other machines is a choice.
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = proto::kDefaultServerPort;  // 0 picks a free port
    std::size_t maxPeers = 1024;                     // ENet allows at most 4095
    // A peer that stops answering counts as gone after between this and twice this.
    std::uint32_t peerTimeoutMs = 2000;
    // A handshake left unfinished this long frees its slot (ENet alone keeps it up to 30 s).
    // One on loopback or across the world takes well under a second.
    std::uint32_t handshakeTimeoutMs = 2000;
    // A dedicated server rests this long after each busy turn, so that a turn
    // handles a batch of datagrams rather than waking for each one. Adds at most
    // this much to the relay latency; saves a pass over every peer per datagram.
    std::uint32_t batchMicros = 1000;
    // What connection cookies are keyed with; the shards of one server share it.
    ConnectCookies::Key cookieKey = ConnectCookies::randomKey();
    RoomCoreConfig core;
};

inline constexpr std::size_t kMaxEnetPeers = 4095;

}  // namespace kf::server
