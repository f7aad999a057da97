/*
 * Rooms sit in two indexes: rooms_ owns each room by id, and open_ maps a lobby to the ids of its
 * listed rooms with a free seat. A random search picks an id from open_ and resolves it through
 * rooms_, so a change of seats must be followed by seatsChanged or the search works on stale data.
 * A lobby leaves open_ with its last open room, which lets openLobbies return the keys as they
 * are.
 */
#include "server/core/room/RoomDirectory.h"

#include <string>

#include "protocol/ProtocolLimits.h"

namespace kf::server {

Room& RoomDirectory::create(const LobbyKey& key, std::uint8_t maxPlayers, CreationAllowances allowances) {
    const RoomId id = nextId_;
    nextId_ += idStride_;
    auto room = std::make_unique<Room>(id, "room-" + std::to_string(id), key, maxPlayers, std::move(allowances));
    Room& ref = *room;
    rooms_.emplace(id, std::move(room));
    seatsChanged(ref);
    return ref;
}

Room& RoomDirectory::createUnlisted(const LobbyKey& key, std::string name, CreationAllowances allowances) {
    const RoomId id = nextId_++;
    auto room = std::make_unique<Room>(id, std::move(name), key, proto::kMaxSeats, std::move(allowances));
    room->unlist();
    Room& ref = *room;
    rooms_.emplace(id, std::move(room));
    return ref;
}

Room* RoomDirectory::find(RoomId id) {
    const auto it = rooms_.find(id);
    return it == rooms_.end() ? nullptr : it->second.get();
}

Room* RoomDirectory::findOpen(const LobbyKey& key) {
    const auto it = open_.find(key);
    if (it == open_.end() || it->second.empty()) return nullptr;
    // The set is sorted and ids grow as rooms are made, so its first id is the oldest open room.
    return find(*it->second.begin());
}

void RoomDirectory::seatsChanged(const Room& room) {
    if (room.listed() && room.hasFreeSeat()) {
        open_[room.key()].insert(room.id());
        return;
    }
    const auto it = open_.find(room.key());
    if (it == open_.end()) return;
    it->second.erase(room.id());
    if (it->second.empty()) open_.erase(it);
}

void RoomDirectory::remove(RoomId id) {
    const auto it = rooms_.find(id);
    if (it == rooms_.end()) return;
    // The open_ entry goes first because the lobby key is read from the room, which the last erase
    // destroys along with any reference to it.
    const auto open = open_.find(it->second->key());
    if (open != open_.end()) {
        open->second.erase(id);
        if (open->second.empty()) open_.erase(open);
    }
    rooms_.erase(it);
}

std::vector<LobbyKey> RoomDirectory::openLobbies() const {
    std::vector<LobbyKey> keys;
    keys.reserve(open_.size());
    for (const auto& [key, rooms] : open_) keys.push_back(key);
    return keys;
}

}  // namespace kf::server
