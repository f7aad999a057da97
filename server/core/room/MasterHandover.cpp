/*
 * Moves a room's authority and objects away from a player whose connection dropped or who no
 * longer holds them. The room is changed directly, and the ids of objects that changed hands for
 * good are returned; messages then packs such a list into encoded packets, and sending them is
 * left to the caller.
 */
#include "server/core/room/MasterHandover.h"

#include <algorithm>

#include "protocol/ProtocolLimits.h"

namespace kf::server {

namespace {
// The player present with the lowest actor number other than `except`, or 0.
std::int32_t firstPresentBut(const Room& room, std::int32_t except) {
    // Zero stands for nobody yet, so actor numbers must not be zero. With seats 3, 1 and 2 present
    // and 1 excepted, first becomes 3 and then 2.
    std::int32_t first = 0;
    for (const Seat& seat : room.seats())
        if (!seat.away && seat.actor != except && (first == 0 || seat.actor < first)) first = seat.actor;
    return first;
}

// The list is a snapshot, so changing owners does not disturb a loop over it. It holds pointers
// into the room, which must stay valid while objects are passed.
std::vector<const proto::ObjectCreated*> objectsOf(const Room& room, std::int32_t owner) {
    std::vector<const proto::ObjectCreated*> held;
    for (const proto::ObjectCreated* object : room.objectsInCreationOrder())
        if (object->owner == owner) held.push_back(object);
    return held;
}
}  // namespace

std::vector<std::int32_t> MasterHandover::passAuthority(Room& room, std::int32_t awayMaster) {
    const std::int32_t heir = firstPresentBut(room, awayMaster);
    // With nobody present to take over, or when the away player is not the master, the room is
    // left untouched.
    if (heir == 0 || room.master() != awayMaster) return {};
    room.setMaster(heir);
    const std::vector<const proto::ObjectCreated*> held = objectsOf(room, awayMaster);
    // Everything goes over first; then the away seat takes back, oldest first,
    // what it may hold as a player other than the master.
    std::vector<std::int32_t> passed;
    for (const proto::ObjectCreated* object : held) room.passObject(object->networkId, heir);
    for (const proto::ObjectCreated* object : held) {
        // Asked anew for each object, so the room's counts must follow every pass. If two copies
        // are allowed and three were held, the oldest two go back and the third stays with the
        // heir and is reported.
        if (room.creationRefusal(awayMaster, object->templateName)) passed.push_back(object->networkId);
        else room.passObject(object->networkId, awayMaster);
    }
    return passed;
}

// Hands over whatever the actor still owns to the present master. Does nothing while the actor is
// master itself or the room has none, as there is nobody to receive it.
std::vector<std::int32_t> MasterHandover::passRemaining(Room& room, std::int32_t actor) {
    std::vector<std::int32_t> passed;
    if (room.master() == actor || room.master() == 0) return passed;
    for (const proto::ObjectCreated* object : objectsOf(room, actor)) {
        passed.push_back(object->networkId);
        room.passObject(object->networkId, room.master());
    }
    return passed;
}

std::vector<proto::Bytes> MasterHandover::messages(std::int32_t from, std::int32_t to,
                                                   const std::vector<std::int32_t>& ids) {
    std::vector<proto::Bytes> out;
    // Splits the ids into runs of at most kMaxObjectsPassed, in order: two full runs and one id
    // over make three messages, the last with a single object. An empty list makes none.
    for (std::size_t first = 0; first < ids.size(); first += proto::kMaxObjectsPassed) {
        proto::ObjectsPassed message{from, to, {}};
        const std::size_t end = std::min(ids.size(), first + proto::kMaxObjectsPassed);
        for (std::size_t i = first; i < end; ++i) message.objects.push_back({ids[i]});
        out.push_back(proto::encode(message));
    }
    return out;
}

}  // namespace kf::server
