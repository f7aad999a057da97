#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/Player.h"
#include "protocol/ServerMessages.h"

namespace kf::net {

// The client's picture of the room it is in: who sits there, who is master and
// which scene the room is on.
class ClientRoom {
public:
    void enter(const proto::JoinedRoom& joined);
    void clear();
    bool active() const { return localActor_ != 0; }

    const std::string& name() const { return name_; }
    int maxPlayers() const { return maxPlayers_; }
    ActorNumber localActor() const { return localActor_; }
    ActorNumber master() const { return master_; }
    void setMaster(ActorNumber actor) { master_ = actor; }
    const std::string& scene() const { return scene_; }
    void setScene(std::string scene) { scene_ = std::move(scene); }

    // Players ordered by actor number.
    const std::vector<Player>& players() const { return players_; }
    const Player* find(ActorNumber actor) const;
    // The player with the next higher actor number, wrapping round; null when alone.
    const Player* next(ActorNumber actor) const;
    const Player& add(const proto::PlayerInfo& info);
    std::optional<Player> remove(ActorNumber actor);
    void rename(ActorNumber actor, const std::string& nickname);

private:
    std::string name_;
    int maxPlayers_ = 0;
    ActorNumber localActor_ = 0;
    ActorNumber master_ = 0;
    std::string scene_;
    std::vector<Player> players_;
};

}  // namespace kf::net
