#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <vector>
#include <string>

#include "server/core/room/Room.h"

namespace kf::server {

// Every room of the server, and per lobby the rooms a random join can fill.
class RoomDirectory {
public:
    RoomDirectory(RoomId firstId, RoomId idStride) : nextId_(firstId), idStride_(idStride) {}

    // Names the room after its id.
    Room& create(const LobbyKey& key, std::uint8_t maxPlayers, CreationAllowances allowances);
    // A two-seat room of that name that random joins never see.
    Room& createUnlisted(const LobbyKey& key, std::string name, CreationAllowances allowances);
    Room* find(RoomId id);
    // The oldest room of the lobby with a free seat.
    Room* findOpen(const LobbyKey& key);
    // Call after seating or unseating, so random joins see the room as it is.
    void seatsChanged(const Room& room);
    void remove(RoomId id);
    std::size_t size() const { return rooms_.size(); }
    std::vector<LobbyKey> openLobbies() const;

private:
    std::map<RoomId, std::unique_ptr<Room>> rooms_;
    std::map<LobbyKey, std::set<RoomId>> open_;
    RoomId nextId_;
    RoomId idStride_;
};

}  // namespace kf::server
