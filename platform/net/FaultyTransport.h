#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <random>
#include <vector>

#include "platform/net/Transport.h"

namespace kf::net {

// What a real network does to datagrams, each way.
struct NetworkFaults {
    double delaySeconds = 0.0;   // one way: half the round trip
    double jitterSeconds = 0.0;  // each datagram's delay varies by up to this, either way
    double loss = 0.0;           // share of datagrams lost
    double reorder = 0.0;        // share of stream datagrams held back another round trip
    std::uint64_t seed = 1;

    bool any() const { return delaySeconds > 0.0 || jitterSeconds > 0.0 || loss > 0.0 || reorder > 0.0; }
};

// A transport behind a bad network, seeded, for tests and local duels. Both
// ways, each datagram is delayed; on the stream channel a lost one is gone
// and one held back arrives after later ones; on the reliable channel a lost
// one is sent again a round trip later and the order holds, as the real
// transport's reliable channel does. Connection events keep their place
// behind the reliable data. Time is the owner's clock, read at each call.
class FaultyTransport final : public Transport {
public:
    FaultyTransport(std::unique_ptr<Transport> inner, NetworkFaults faults, std::function<std::int64_t()> nowMicros);

    void connect(const std::string& host, std::uint16_t port) override;
    void disconnect() override;
    void send(proto::Channel channel, std::span<const std::uint8_t> bytes) override;
    void flush() override;
    void service(std::vector<TransportEvent>& events) override;
    // What the wrapped transport carried (datagrams this one lost never reached it).
    TransportTraffic traffic() const override { return inner_->traffic(); }

    // The line goes dead for `seconds` from now: nothing crosses it either way,
    // and both ends count the connection lost at once, as they would once a
    // real one timed out. An attempt to connect meanwhile goes through once
    // the line is back.
    void cut(double seconds);

private:
    struct Held {
        std::int64_t dueMicros;
        TransportEvent event;
    };
    // One direction: its reliable datagrams in order, its stream datagrams in any order.
    struct Way {
        std::deque<Held> reliable;
        std::vector<Held> stream;
        std::int64_t lastReliableDue = 0;
    };

    double uniform();
    std::int64_t delayMicros();
    void hold(Way& way, TransportEvent event);
    void release(Way& way, std::int64_t now, const std::function<void(TransportEvent&)>& deliver);
    void sendDue();
    bool lineDown() const { return now_() < cutUntil_; }
    void deliverToOwner(TransportEvent& event, std::vector<TransportEvent>& events);

    std::unique_ptr<Transport> inner_;
    NetworkFaults faults_;
    std::function<std::int64_t()> now_;
    std::mt19937_64 random_;
    Way out_, in_;
    std::vector<TransportEvent> arrived_;
    std::int64_t cutUntil_ = 0;
    bool connected_ = false;           // as the owner knows it
    bool swallowInnerClose_ = false;   // the wrapped transport's close of a cut connection is no news
    std::vector<TransportEvent> lost_;  // the cut's news, for the next service
    struct Attempt {
        std::string host;
        std::uint16_t port = 0;
    };
    std::optional<Attempt> heldAttempt_;
};

}  // namespace kf::net
