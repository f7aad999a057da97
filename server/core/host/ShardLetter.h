#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/Channel.h"
#include "protocol/DisconnectCode.h"
#include "server/core/room/Outbox.h"

namespace kf::server {

// What one shard of a server tells another about a player whose connection is on
// the one and whose room core is on the other.
struct ShardLetter {
    enum class Kind : std::uint8_t {
        Adopt,    // to the core's shard: the peer is yours from now on
        Deliver,  // to the core's shard: a message the peer sent
        Send,     // to the connection's shard: a message for the peer
        Cut,      // to the connection's shard: cut the peer off with code
        Gone,     // to the core's shard: the peer's connection ended
    };
    Kind kind = Kind::Deliver;
    PeerId peer = 0;
    std::size_t from = 0;  // the shard that posted it
    proto::Channel channel = proto::Channel::Reliable;
    proto::DisconnectCode code{};
    std::vector<std::uint8_t> bytes;
};

}  // namespace kf::server
