#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/net/NetTypes.h"
#include "platform/net/RemoteCall.h"
#include "platform/net/RemoteOperations.h"
#include "platform/net/SceneBridge.h"

namespace kf {

class NetworkSystem;

// Marks the root of a networked object: its network id and owner, and the
// way in for remote calls and its state stream. Objects created through the
// room service get it from the service; a scene object that is the same on
// every player (a match controller) carries one with a fixed `sceneId`.
class NetworkView : public ComponentOf<NetworkView> {
public:
    // Scene data: 1 .. 999999 for an object that is part of its scene on every
    // player; 0 for objects the service creates.
    net::NetworkId sceneId = net::kNoNetworkId;

    NetworkView() = default;
    // A copy is a new object: it shares no identity or operations with the original.
    NetworkView(const NetworkView& other) : ComponentOf<NetworkView>(other), sceneId(other.sceneId) {}
    NetworkView& operator=(const NetworkView&) = delete;

    net::NetworkId networkId() const { return identity_.networkId; }
    net::ActorNumber owner() const { return identity_.owner; }
    // This player owns the object (scene objects belong to no player).
    bool isMine() const { return identity_.ownedLocally; }

    // A remote call through this object; false (logged) when it cannot be sent.
    bool rpc(std::string_view operation, net::CallTarget target, std::vector<net::WireValue> args = {}) const;

    // The service's side, through NetworkSystem.
    void setIdentity(const net::NetworkIdentity& identity) { identity_ = identity; }
    net::CallResult deliver(std::string_view operation, std::span<const net::WireValue> args,
                            const net::CallInfo& info);
    bool writeStream(net::StreamWriter& writer);
    void readStream(net::StreamReader& reader, const net::CallInfo& info);

    void onDestroy() override;

private:
    net::NetworkIdentity identity_;
    net::RemoteOperations operations_;
    bool operationsAdded_ = false;
};

}  // namespace kf
