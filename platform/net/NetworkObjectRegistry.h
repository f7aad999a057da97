#pragma once
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/net/NetworkObject.h"

namespace kf::net {

// This player's networked objects by network id, and the ids it hands out for
// the objects it creates (its actor's range, so ids never clash between players).
class NetworkObjectRegistry {
public:
    bool add(NetworkObject object);  // false when the id is taken
    NetworkObject* find(NetworkId id);
    const NetworkObject* find(NetworkId id) const;
    std::optional<NetworkObject> remove(NetworkId id);
    std::vector<NetworkObject> removeIf(const std::function<bool(const NetworkObject&)>& matches);
    // Ids of the actor's created objects, in id order.
    std::vector<NetworkId> createdBy(ActorNumber actor) const;

    // A free id in the actor's range, or kNoNetworkId when all are taken.
    NetworkId allocateId(ActorNumber actor);

private:
    std::map<NetworkId, NetworkObject> objects_;
    NetworkId nextLocal_ = 1;
};

}  // namespace kf::net
