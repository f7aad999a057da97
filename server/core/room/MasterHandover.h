#pragma once
#include <cstdint>
#include <vector>

#include "protocol/MessageCodec.h"
#include "server/core/room/Room.h"

namespace kf::server {

// The room's authority when its master's connection drops with a seat kept:
// it passes to the player still present (the lowest actor number), and with
// it the away master's objects, but for what the room's creation policy lets
// a player other than the master hold (in the duel its own castle), which the
// seat keeps for its return as an ordinary player. Network ids never change,
// so a returning player's copies line up with everyone else's.
class MasterHandover {
public:
    // Passes the authority of the away master on; the ids of the objects that
    // went with it, in creation order. Nothing when nobody else is present.
    static std::vector<std::int32_t> passAuthority(Room& room, std::int32_t awayMaster);
    // Every object the actor still holds passes to the room's master: the seat
    // of a master that never came back is freed, and the authority that took
    // its battle over plays on with what stood.
    static std::vector<std::int32_t> passRemaining(Room& room, std::int32_t actor);
    // ObjectsPassed messages naming the ids, as many as they take.
    static std::vector<proto::Bytes> messages(std::int32_t from, std::int32_t to, const std::vector<std::int32_t>& ids);
};

}  // namespace kf::server
