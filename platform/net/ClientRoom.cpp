/*
 * Holds the room's roster sorted by actor number, an order that add() maintains and next() relies
 * on. enter() replaces the whole picture from a join message; the other methods then apply single
 * changes to it.
 */
#include "platform/net/ClientRoom.h"

#include <algorithm>

namespace kf::net {

void ClientRoom::enter(const proto::JoinedRoom& joined) {
    clear();
    name_ = joined.roomName;
    maxPlayers_ = joined.maxPlayers;
    // Must be set before the players are added, because add() compares against it to mark the
    // local player.
    localActor_ = joined.actor;
    master_ = joined.masterActor;
    scene_ = joined.scene;
    for (const auto& info : joined.players) add(info);
}

void ClientRoom::clear() { *this = ClientRoom{}; }

const Player* ClientRoom::find(ActorNumber actor) const {
    const auto it = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.actorNumber == actor; });
    return it == players_.end() ? nullptr : &*it;
}

// With actors 1, 3 and 5, next(3) is 5 and next(5) wraps to 1. The given actor need not be
// present: next(4) is 5.
const Player* ClientRoom::next(ActorNumber actor) const {
    const auto later = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.actorNumber > actor; });
    const Player* candidate = later != players_.end() ? &*later : (players_.empty() ? nullptr : &players_.front());
    return candidate && candidate->actorNumber != actor ? candidate : nullptr;
}

// The returned reference lasts only until the roster next changes.
const Player& ClientRoom::add(const proto::PlayerInfo& info) {
    const auto at = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.actorNumber > info.actor; });
    return *players_.insert(at, Player{info.actor, info.nickname, info.actor == localActor_});
}

std::optional<Player> ClientRoom::remove(ActorNumber actor) {
    const auto it = std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.actorNumber == actor; });
    if (it == players_.end()) return std::nullopt;
    // Moved out first, since erase() overwrites or destroys this slot.
    Player gone = std::move(*it);
    players_.erase(it);
    return gone;
}

void ClientRoom::rename(ActorNumber actor, const std::string& nickname) {
    for (auto& player : players_) {
        if (player.actorNumber == actor) player.nickname = nickname;
    }
}

}  // namespace kf::net
