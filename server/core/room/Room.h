#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "protocol/ServerMessages.h"
#include "server/core/room/CreationAllowances.h"
#include "server/core/room/LobbyKey.h"
#include "server/core/room/Outbox.h"

namespace kf::server {

using RoomId = std::uint64_t;

struct Seat {
    PeerId peer = 0;
    std::int32_t actor = 0;
    std::string nickname;
    bool away = false;  // the connection dropped; the seat is kept for the player's return
};

// One room: its seats, its master, the scene its master loaded and the networked
// objects its players created and have not removed.
class Room {
public:
    Room(RoomId id, std::string name, LobbyKey key, std::uint8_t maxPlayers, CreationAllowances allowances);

    RoomId id() const { return id_; }
    const std::string& name() const { return name_; }
    const LobbyKey& key() const { return key_; }
    std::uint8_t maxPlayers() const { return maxPlayers_; }
    // An unlisted room (a private one) is never offered to a random join.
    bool listed() const { return listed_; }
    void unlist() { listed_ = false; }

    // False when the seats are taken or the room has handed out every actor number.
    bool hasFreeSeat() const;
    bool empty() const { return seats_.empty(); }
    // Seats a player and returns its actor number; the first player becomes master.
    std::int32_t seat(PeerId peer, std::string nickname);
    // Frees the actor's seat, drops its objects and, if it was master, makes the
    // remaining player with the lowest actor number master.
    void unseat(std::int32_t actor);
    Seat* findSeat(std::int32_t actor);
    // The player's connection dropped and its seat is kept, with its objects and,
    // for the master, the room's authority: the battle waits for its return.
    void markAway(std::int32_t actor);
    // The player is back on a new connection, in its kept seat.
    void seatAgain(std::int32_t actor, PeerId peer);
    bool anyonePresent() const;
    // The room's authority passes to the actor (see MasterHandover).
    void setMaster(std::int32_t actor) { master_ = actor; }
    // The object belongs to `owner` from now on, its id unchanged.
    void passObject(std::int32_t networkId, std::int32_t owner);
    const std::vector<Seat>& seats() const { return seats_; }
    std::int32_t master() const { return master_; }

    const std::string& scene() const { return scene_; }
    void setScene(std::string scene) { scene_ = std::move(scene); }

    // Why the actor may not create an object of the template here, or nothing when it
    // may. The master of the moment may create anything: it is the room's authority.
    std::optional<proto::CreationRefusal> creationRefusal(std::int32_t actor, std::string_view templateName) const;
    const proto::ObjectCreated* findObject(std::int32_t networkId) const;
    void addObject(proto::ObjectCreated object);
    void removeObject(std::int32_t networkId);
    std::size_t objectCount() const { return objects_.size(); }
    // In the order they were created, as a joining player must build them.
    std::vector<const proto::ObjectCreated*> objectsInCreationOrder() const;

private:
    struct LiveObject {
        std::uint64_t sequence;
        proto::ObjectCreated created;
    };

    RoomId id_;
    std::string name_;
    LobbyKey key_;
    std::uint8_t maxPlayers_;
    bool listed_ = true;
    std::vector<Seat> seats_;
    std::int32_t master_ = 0;
    std::int32_t nextActor_ = 1;
    std::string scene_;
    CreationAllowances allowances_;
    std::unordered_map<std::int32_t, LiveObject> objects_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace kf::server
