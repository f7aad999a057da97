/*
 * Puts delay, jitter, loss and reordering, drawn from a seeded generator, between an owner and the
 * transport it wraps. Outgoing messages wait in out_ until flush() or service() finds them due and
 * passes them to the wrapped transport; what that transport delivers waits in in_ until service()
 * hands it to the owner. Both ways use the same hold() and release(), timed by the owner's clock.
 * A cut empties both ways, and the next service() reports the loss.
 */
#include "platform/net/FaultyTransport.h"

#include <algorithm>

namespace kf::net {

namespace {
constexpr double kMicros = 1e6;
}  // namespace

FaultyTransport::FaultyTransport(std::unique_ptr<Transport> inner, NetworkFaults faults,
                                 std::function<std::int64_t()> nowMicros)
    : inner_(std::move(inner)), faults_(faults), now_(std::move(nowMicros)), random_(faults.seed) {}

// Keeps the top 53 bits of the draw, as many as a double holds exactly, and scales them by 2^-53.
// The result lies in [0, 1), so a share of 0 never strikes and a share of 1 strikes every time.
double FaultyTransport::uniform() { return double(random_() >> 11) * 0x1.0p-53; }

std::int64_t FaultyTransport::delayMicros() {
    // Spread evenly either way: a delay of 0.05 s with a jitter of 0.02 s gives 30 to 70 ms. A
    // jitter larger than the delay is cut off at zero below.
    const double jitter = (uniform() * 2.0 - 1.0) * faults_.jitterSeconds;
    return std::int64_t(std::max(0.0, faults_.delaySeconds + jitter) * kMicros);
}

void FaultyTransport::hold(Way& way, TransportEvent event) {
    const std::int64_t now = now_();
    const std::int64_t roundTrip = std::int64_t(2.0 * faults_.delaySeconds * kMicros);
    const bool lost = uniform() < faults_.loss;
    if (event.kind == TransportEvent::Kind::Received && event.channel == proto::Channel::Stream) {
        if (lost) return;
        const std::int64_t heldBack = uniform() < faults_.reorder ? roundTrip : 0;
        way.stream.push_back({now + delayMicros() + heldBack, std::move(event)});
        return;
    }
    // Sent again after the sender's wait for an acknowledgement, and never overtaking.
    const std::int64_t due = std::max(way.lastReliableDue, now + delayMicros() + (lost ? roundTrip : 0));
    // Due times on the reliable queue therefore never decrease, which lets release() look only at
    // its front.
    way.lastReliableDue = due;
    way.reliable.push_back({due, std::move(event)});
}

void FaultyTransport::release(Way& way, std::int64_t now, const std::function<void(TransportEvent&)>& deliver) {
    while (!way.reliable.empty() && way.reliable.front().dueMicros <= now) {
        deliver(way.reliable.front().event);
        way.reliable.pop_front();
    }
    // The stream in the order it falls due, which is not the order it was sent in.
    std::stable_sort(way.stream.begin(), way.stream.end(),
                     [](const Held& a, const Held& b) { return a.dueMicros < b.dueMicros; });
    // After the sort, what is due forms a prefix; datagrams due at the same moment keep their
    // sending order.
    const auto due = std::find_if(way.stream.begin(), way.stream.end(), [&](const Held& h) { return h.dueMicros > now; });
    for (auto it = way.stream.begin(); it != due; ++it) deliver(it->event);
    way.stream.erase(way.stream.begin(), due);
}

void FaultyTransport::connect(const std::string& host, std::uint16_t port) {
    // Resets the queues and lastReliableDue, so nothing held for an earlier connection reaches the
    // new one.
    out_ = {};
    in_ = {};
    if (lineDown()) heldAttempt_ = Attempt{host, port};
    else inner_->connect(host, port);
}

void FaultyTransport::cut(double seconds) {
    cutUntil_ = now_() + std::int64_t(seconds * kMicros);
    out_ = {};
    in_ = {};
    if (!connected_) return;
    connected_ = false;
    // The owner hears of the loss through lost_; the wrapped transport's own Disconnected comes
    // later, and service() drops it so that the loss is not reported twice.
    swallowInnerClose_ = true;
    inner_->disconnect();
    lost_.push_back({TransportEvent::Kind::Disconnected, {}, {}, DisconnectCause::ConnectionLost});
}

void FaultyTransport::disconnect() {
    if (lineDown()) {
        // Nothing can go out; the attempt waiting for the line is given up.
        heldAttempt_.reset();
        lost_.push_back({TransportEvent::Kind::Disconnected, {}, {}, DisconnectCause::ClientRequest});
        return;
    }
    // What was sent still goes out first, as the transport promises.
    release(out_, INT64_MAX, [&](TransportEvent& e) { inner_->send(e.channel, e.bytes); });
    inner_->disconnect();
}

void FaultyTransport::send(proto::Channel channel, std::span<const std::uint8_t> bytes) {
    if (lineDown()) return;
    TransportEvent e;
    // Marked Received although it is going out, because hold() applies loss and reordering of the
    // stream channel to that kind only.
    e.kind = TransportEvent::Kind::Received;
    e.channel = channel;
    e.bytes.assign(bytes.begin(), bytes.end());
    hold(out_, std::move(e));
}

void FaultyTransport::sendDue() {
    bool sent = false;
    release(out_, now_(), [&](TransportEvent& e) {
        inner_->send(e.channel, e.bytes);
        sent = true;
    });
    if (sent) inner_->flush();
}

void FaultyTransport::flush() { sendDue(); }

void FaultyTransport::service(std::vector<TransportEvent>& events) {
    for (TransportEvent& e : lost_) deliverToOwner(e, events);
    lost_.clear();
    const bool down = lineDown();
    if (!down && heldAttempt_) {
        inner_->connect(heldAttempt_->host, heldAttempt_->port);
        heldAttempt_.reset();
    }
    sendDue();
    arrived_.clear();
    inner_->service(arrived_);
    for (TransportEvent& e : arrived_) {
        if (swallowInnerClose_ && e.kind == TransportEvent::Kind::Disconnected) {
            swallowInnerClose_ = false;
            continue;
        }
        // While the line is down, arrivals are dropped, connection events included.
        if (!down) hold(in_, std::move(e));
    }
    release(in_, now_(), [&](TransportEvent& e) { deliverToOwner(e, events); });
}

void FaultyTransport::deliverToOwner(TransportEvent& event, std::vector<TransportEvent>& events) {
    if (event.kind == TransportEvent::Kind::Connected) connected_ = true;
    if (event.kind == TransportEvent::Kind::Disconnected) connected_ = false;
    events.push_back(std::move(event));
}

}  // namespace kf::net
