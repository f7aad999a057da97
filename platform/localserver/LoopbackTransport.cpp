/*
 * Forwards a client's calls to its endpoint in the hub and counts the messages both ways. Sending
 * reaches the room core during the call, while answers are picked up by service.
 */
#include "platform/localserver/LoopbackTransport.h"

#include "platform/localserver/LoopbackHub.h"

namespace kf::net {

LoopbackTransport::~LoopbackTransport() { hub_.detach(endpoint_); }

void LoopbackTransport::connect(const std::string&, std::uint16_t) { hub_.open(endpoint_); }

void LoopbackTransport::disconnect() { hub_.close(endpoint_); }

void LoopbackTransport::send(proto::Channel channel, std::span<const std::uint8_t> bytes) {
    traffic_.bytesSent += bytes.size();
    ++traffic_.datagramsSent;
    hub_.deliver(endpoint_, channel, bytes);
}

void LoopbackTransport::service(std::vector<TransportEvent>& events) {
    // The caller's list may already hold events, so only those appended by this drain are counted.
    const std::size_t first = events.size();
    hub_.drain(endpoint_, events);
    for (std::size_t i = first; i < events.size(); ++i) {
        if (events[i].kind != TransportEvent::Kind::Received) continue;
        traffic_.bytesReceived += events[i].bytes.size();
        ++traffic_.datagramsReceived;
    }
}

}  // namespace kf::net
