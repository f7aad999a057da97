/*
 * Shares ownership of the hub, which must not be null, and draws its line from it.
 */
#include "duel/HubTransport.h"

#include <utility>

namespace keepfall::duel {

// The line comes from hub_, as the parameter has already been moved from.
HubTransport::HubTransport(std::shared_ptr<kf::net::LoopbackHub> hub)
    : hub_(std::move(hub)), line_(hub_->makeTransport()) {}

}  // namespace keepfall::duel
