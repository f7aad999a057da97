#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "server/core/room/Outbox.h"
#include "server/core/room/PeerSession.h"

namespace kf::server {

// The other room cores of one server (its shards), as a room core sees them: a
// search that finds no open room here may take the player to one open there.
class SearchElsewhere {
public:
    virtual ~SearchElsewhere() = default;
    // Hands the greeted peer and its search (the encoded request) to a core with an
    // open room of its lobby; false, and nothing changes, when there is none.
    virtual bool moveSearch(PeerId peer, const PeerSession& session, std::span<const std::uint8_t> request) = 0;
    // The core is about to open a room of the peer's lobby for its create-or-join:
    // unless another core has (or is opening) one, the lobby is marked open here
    // at once, so that a search on another core that comes before this core's
    // next publication meets this room instead of opening a third, and false is
    // returned; else the peer and its request go to that core (true).
    virtual bool openOrMove(PeerId peer, const PeerSession& session, std::span<const std::uint8_t> request) = 0;
    // Hands the greeted peer and its request to the core that holds the seat kept
    // (or about to be kept) for that digest, or the private room of that code;
    // false, and nothing changes, when no other core does.
    virtual bool moveToSeat(PeerId peer, const PeerSession& session, std::uint64_t digest,
                            std::span<const std::uint8_t> request) = 0;
    virtual bool moveToCode(PeerId peer, const PeerSession& session, std::string_view code,
                            std::span<const std::uint8_t> request) = 0;
};

}  // namespace kf::server
