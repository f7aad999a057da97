#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace kf::server {

// The fields the gate reads from an ENet connection request: a datagram for no peer
// yet (peer id 0xFFF) whose first command is CONNECT. ENet acts on nothing else in
// such a datagram, and on nothing at all in one too short for its command.
struct ConnectRequest {
    std::uint32_t connectId = 0;  // ENet's id of this attempt, as ENetPeer::connectID holds it; the same in resends
    std::uint32_t data = 0;       // the user data of enet_host_connect: the client's cookie

    // Nothing when the datagram is not a connection request ENet would act on.
    static std::optional<ConnectRequest> parse(std::span<const std::uint8_t> datagram);
};

}  // namespace kf::server
