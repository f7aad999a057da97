#include "duel/RematchRequest.h"

#include "duel/DuelRematch.h"
#include "duel/RefusalLog.h"
#include "platform/core/Engine.h"
#include "platform/netscene/NetworkView.h"

namespace keepfall::duel {

void RematchRequest::RequestRematch() {
    const auto* view = object().get<kf::NetworkView>();
    // The master's own castle speaks for the master, who presses here, not over the wire.
    if (!view || view->isMine()) {
        RefusalLog::of(engine()).refuse("RequestRematch/castle",
                                        "\"RequestRematch\" ignored: it comes through the client's castle");
        return;
    }
    if (DuelRematch* rematch = scene().findObjectOfType<DuelRematch>()) rematch->ClientAsked();
}

void RematchRequest::addRemoteOperations(kf::net::RemoteOperations& ops) {
    ops.add("RequestRematch", [this] { RequestRematch(); });
}

}  // namespace keepfall::duel
