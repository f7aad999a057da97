#include "platform/netscene/NetworkView.h"


#include "platform/core/Object.h"
#include "platform/net/NetLog.h"
#include "platform/netscene/NetworkBehaviour.h"
#include "platform/netscene/NetworkSystem.h"

namespace kf {

bool NetworkView::rpc(std::string_view operation, net::CallTarget target, std::vector<net::WireValue> args) const {
    NetworkSystem* network = NetworkSystem::of(engine());
    if (!network) {
        net::netLog().error("rpc '{}' from '{}': this engine has no room service", operation, object().name());
        return false;
    }
    return network->client().rpc(networkId(), operation, target, std::move(args));
}

net::CallResult NetworkView::deliver(std::string_view operation, std::span<const net::WireValue> args,
                                     const net::CallInfo&) {
    if (!operationsAdded_) {
        operationsAdded_ = true;
        // One table for the object: added last to first, so that where two
        // behaviours offer one name, the first in component order keeps it.
        const std::vector<NetworkBehaviour*> behaviours = object().getAll<NetworkBehaviour>();
        for (auto behaviour = behaviours.rbegin(); behaviour != behaviours.rend(); ++behaviour)
            (*behaviour)->addRemoteOperations(operations_);
    }
    return operations_.invoke(operation, args);
}

bool NetworkView::writeStream(net::StreamWriter& writer) {
    bool wrote = false;
    for (NetworkBehaviour* behaviour : object().getAll<NetworkBehaviour>()) wrote = behaviour->writeStream(writer) || wrote;
    return wrote;
}

void NetworkView::readStream(net::StreamReader& reader, const net::CallInfo& info) {
    for (NetworkBehaviour* behaviour : object().getAll<NetworkBehaviour>()) behaviour->readStream(reader, info);
}

void NetworkView::onDestroy() {
    // Gone here by other means than the room service (its scene unloaded, a
    // plain destroy): the owner takes it out of the room too, so the others
    // and later joiners do not keep a copy of an object that no longer exists.
    NetworkSystem* network = NetworkSystem::of(engine());
    if (!network || !isMine() || !network->client().findObject(networkId())) return;
    network->client().destroy(networkId());
}

}  // namespace kf
