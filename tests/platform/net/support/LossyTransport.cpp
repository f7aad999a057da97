/*
 * Passes on the inner transport's events, leaving out chosen stream messages.
 */
#include "tests/platform/net/support/LossyTransport.h"

namespace kf::net::test {

void LossyTransport::service(std::vector<TransportEvent>& events) {
    std::vector<TransportEvent> arrived;
    inner_->service(arrived);
    for (auto& event : arrived) {
        const bool stream = event.kind == TransportEvent::Kind::Received && event.channel == proto::Channel::Stream;
        // Lost messages are counted too: lose({2, 3}) drops the second and third stream arrivals.
        if (stream && lost_.contains(++arrivals_)) continue;
        if (stream) sizes_.push_back(event.bytes.size());
        events.push_back(std::move(event));
    }
}

}  // namespace kf::net::test
