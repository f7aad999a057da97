#pragma once
#include <cstdint>
#include <span>

#include "protocol/Channel.h"
#include "protocol/DisconnectCode.h"

namespace kf::server {

// A connection as the room core knows it; never reused for another connection.
using PeerId = std::uint32_t;

// Where the room core's output goes: the ENet server or the in-process loopback.
// Neither call may call back into the core.
class Outbox {
public:
    virtual ~Outbox() = default;
    virtual void send(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) = 0;
    // Cuts the peer off; the core has already forgotten it.
    virtual void disconnect(PeerId peer, proto::DisconnectCode code) = 0;
};

}  // namespace kf::server
