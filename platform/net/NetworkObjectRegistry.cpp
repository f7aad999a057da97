/*
 * Keeps networked objects in a map ordered by network id and picks unused ids for new ones.
 * Pointers from the lookups stay valid until that entry is removed, and both removals move the
 * objects out to the caller. Picking an id does not reserve it: it counts as taken only once an
 * object is added under it.
 */
#include "platform/net/NetworkObjectRegistry.h"

#include "protocol/ProtocolLimits.h"

namespace kf::net {

bool NetworkObjectRegistry::add(NetworkObject object) {
    const NetworkId id = object.networkId;
    // When the id is taken, the entry already there stays as it was and the object passed in is
    // dropped.
    return objects_.emplace(id, std::move(object)).second;
}

NetworkObject* NetworkObjectRegistry::find(NetworkId id) {
    const auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}

const NetworkObject* NetworkObjectRegistry::find(NetworkId id) const {
    const auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
}

std::optional<NetworkObject> NetworkObjectRegistry::remove(NetworkId id) {
    const auto it = objects_.find(id);
    if (it == objects_.end()) return std::nullopt;
    NetworkObject removed = std::move(it->second);
    objects_.erase(it);
    return removed;
}

std::vector<NetworkObject> NetworkObjectRegistry::removeIf(const std::function<bool(const NetworkObject&)>& matches) {
    std::vector<NetworkObject> removed;
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (matches(it->second)) {
            removed.push_back(std::move(it->second));
            // erase returns the entry after the removed one; the old iterator is no longer valid.
            it = objects_.erase(it);
        } else {
            ++it;
        }
    }
    return removed;
}

std::vector<NetworkId> NetworkObjectRegistry::createdBy(ActorNumber actor) const {
    std::vector<NetworkId> ids;
    for (const auto& [id, object] : objects_) {
        if (!object.sceneObject && object.owner == actor) ids.push_back(id);
    }
    return ids;
}

NetworkId NetworkObjectRegistry::allocateId(ActorNumber actor) {
    const NetworkId base = actor * proto::kIdsPerActor;
    for (NetworkId tries = 1; tries < proto::kIdsPerActor; ++tries) {
        const NetworkId id = base + nextLocal_;
        // Runs from 1 to kIdsPerActor - 1 and wraps back to 1, so the base id itself is not handed
        // out.
        nextLocal_ = nextLocal_ + 1 < proto::kIdsPerActor ? nextLocal_ + 1 : 1;
        if (!objects_.contains(id)) return id;
    }
    return kNoNetworkId;
}

}  // namespace kf::net
