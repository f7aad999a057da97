/*
 * Counts messages and payload bytes by channel on their way through a wrapped transport, and shows
 * each sent message to the watcher before passing it on.
 */
#include "bench/net/wire/CountingTransport.h"

namespace kf::bench {

void CountingTransport::send(proto::Channel channel, std::span<const std::uint8_t> bytes) {
    Count& count = counts_.sent[static_cast<std::size_t>(channel)];
    ++count.messages;
    count.bytes += bytes.size();
    if (watcher_) watcher_(channel, bytes);
    inner_->send(channel, bytes);
}

void CountingTransport::service(std::vector<net::TransportEvent>& events) {
    // The caller's vector may already hold events; starting at its old size counts just the ones
    // appended here.
    const std::size_t first = events.size();
    inner_->service(events);
    for (std::size_t i = first; i < events.size(); ++i) {
        if (events[i].kind != net::TransportEvent::Kind::Received) continue;
        Count& count = counts_.received[static_cast<std::size_t>(events[i].channel)];
        ++count.messages;
        count.bytes += events[i].bytes.size();
    }
}

}  // namespace kf::bench
