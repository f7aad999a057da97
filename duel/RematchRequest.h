#pragma once
#include "platform/core/Component.h"
#include "platform/netscene/NetworkBehaviour.h"

namespace keepfall::duel {

// On the duel castle: the client's REMATCH press travels to the master through
// the client's own castle, so that the master knows whose press it is.
class RematchRequest : public kf::ComponentOf<RematchRequest>, public kf::NetworkBehaviour {
public:
    void RequestRematch();
    void addRemoteOperations(kf::net::RemoteOperations& ops) override;
};

}  // namespace keepfall::duel
