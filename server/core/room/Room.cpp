/*
 * Holds the state of one room and sends nothing: RoomCore changes it here and then tells the
 * players. Seats are found by actor number and objects by network id, and a kept seat stays in the
 * list with its away flag set. Creating, passing and removing an object also report to
 * allowances_, which creationRefusal consults for everyone but the master.
 */
#include "server/core/room/Room.h"

#include <algorithm>
#include <iterator>

#include "protocol/ProtocolLimits.h"

namespace kf::server {

Room::Room(RoomId id, std::string name, LobbyKey key, std::uint8_t maxPlayers, CreationAllowances allowances)
    : id_(id), name_(std::move(name)), key_(std::move(key)), maxPlayers_(maxPlayers),
      allowances_(std::move(allowances)) {}

// An away seat still counts as taken, so nobody else can sit in it.
bool Room::hasFreeSeat() const {
    return seats_.size() < maxPlayers_ && nextActor_ <= proto::kMaxActorNumber;
}

// The caller checks hasFreeSeat first. Numbers only go up: after actors 1 and 2, the next is 3
// even if 2 has left, so a newcomer does not inherit a former player's network id range.
std::int32_t Room::seat(PeerId peer, std::string nickname) {
    const std::int32_t actor = nextActor_++;
    seats_.push_back({peer, actor, std::move(nickname)});
    if (master_ == 0) master_ = actor;
    return actor;
}

void Room::unseat(std::int32_t actor) {
    std::erase_if(seats_, [&](const Seat& s) { return s.actor == actor; });
    std::erase_if(objects_, [&](const auto& entry) { return entry.second.created.owner == actor; });
    allowances_.ownerLeft(actor);
    if (master_ != actor) return;
    const auto lowest = std::min_element(seats_.begin(), seats_.end(),
                                         [](const Seat& a, const Seat& b) { return a.actor < b.actor; });
    // 0 means no master; the next player seated then takes the role.
    master_ = lowest == seats_.end() ? 0 : lowest->actor;
}

void Room::markAway(std::int32_t actor) {
    if (Seat* seat = findSeat(actor)) {
        seat->away = true;
        seat->peer = 0;
    }
}

void Room::seatAgain(std::int32_t actor, PeerId peer) {
    if (Seat* seat = findSeat(actor)) {
        seat->away = false;
        seat->peer = peer;
    }
}

bool Room::anyonePresent() const {
    return std::any_of(seats_.begin(), seats_.end(), [](const Seat& s) { return !s.away; });
}

// The pointer goes into seats_, so seating or unseating anyone invalidates it.
Seat* Room::findSeat(std::int32_t actor) {
    const auto it = std::find_if(seats_.begin(), seats_.end(), [&](const Seat& s) { return s.actor == actor; });
    return it == seats_.end() ? nullptr : &*it;
}

std::optional<proto::CreationRefusal> Room::creationRefusal(std::int32_t actor,
                                                            std::string_view templateName) const {
    if (actor == master_) return std::nullopt;
    return allowances_.refusal(actor, templateName);
}

const proto::ObjectCreated* Room::findObject(std::int32_t networkId) const {
    const auto it = objects_.find(networkId);
    return it == objects_.end() ? nullptr : &it->second.created;
}

// The id must be unused: replacing an object would report a second creation without a removal of
// the first. The id and the allowance are dealt with before the move empties the object.
void Room::addObject(proto::ObjectCreated object) {
    const std::int32_t id = object.networkId;
    allowances_.created(object.owner, object.templateName);
    objects_.insert_or_assign(id, LiveObject{nextSequence_++, std::move(object)});
}

// The old owner's allowance is given back before the owner changes, and the new owner's is charged
// after. The sequence stays, so the object keeps its place in the creation order.
void Room::passObject(std::int32_t networkId, std::int32_t owner) {
    const auto it = objects_.find(networkId);
    if (it == objects_.end()) return;
    proto::ObjectCreated& object = it->second.created;
    allowances_.removed(object.owner, object.templateName);
    object.owner = owner;
    allowances_.created(owner, object.templateName);
}

void Room::removeObject(std::int32_t networkId) {
    const auto it = objects_.find(networkId);
    if (it == objects_.end()) return;
    allowances_.removed(it->second.created.owner, it->second.created.templateName);
    objects_.erase(it);
}

// The map has no useful order, so the sequence numbers restore it. The pointers stay valid until
// their object is removed.
std::vector<const proto::ObjectCreated*> Room::objectsInCreationOrder() const {
    std::vector<const LiveObject*> live;
    live.reserve(objects_.size());
    for (const auto& entry : objects_) live.push_back(&entry.second);
    std::sort(live.begin(), live.end(), [](const auto* a, const auto* b) { return a->sequence < b->sequence; });
    std::vector<const proto::ObjectCreated*> ordered;
    ordered.reserve(live.size());
    std::transform(live.begin(), live.end(), std::back_inserter(ordered), [](const auto* o) { return &o->created; });
    return ordered;
}

}  // namespace kf::server
