/*
 * Forwards the transport calls to a hub under this transport's own endpoint, so connecting needs
 * no address and incoming events are fetched only when service drains them.
 */
#include "platform/net/LoopbackTransport.h"

#include "platform/net/LoopbackHub.h"

namespace kf::net {

LoopbackTransport::~LoopbackTransport() { hub_.detach(endpoint_); }

void LoopbackTransport::connect(const std::string&, std::uint16_t) { hub_.open(endpoint_); }

void LoopbackTransport::disconnect() { hub_.close(endpoint_); }

void LoopbackTransport::send(proto::Channel channel, std::span<const std::uint8_t> bytes) {
    hub_.deliver(endpoint_, channel, bytes);
}

void LoopbackTransport::service(std::vector<TransportEvent>& events) { hub_.drain(endpoint_, events); }

}  // namespace kf::net
