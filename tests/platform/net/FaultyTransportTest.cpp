// The bad network of the local duels: delays within the jitter, a reliable
// channel that loses nothing and keeps its order, a stream that loses and
// reorders, all decided by the seed.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "platform/net/FaultyTransport.h"

namespace kf::net {
namespace {

// The far end: what reached it (sends), and what it hands back (events).
struct Wire final : Transport {
    struct Arrival {
        std::int64_t at;
        proto::Channel channel;
        std::uint8_t tag;
    };
    const std::int64_t* now = nullptr;
    std::vector<Arrival> arrivals;
    std::vector<TransportEvent> pending;
    int connects = 0, disconnects = 0;

    TransportTraffic traffic() const override { return {}; }
    void connect(const std::string&, std::uint16_t) override {
        ++connects;
        pending.push_back({TransportEvent::Kind::Connected, {}, {}, {}});
    }
    void disconnect() override {
        ++disconnects;
        pending.push_back({TransportEvent::Kind::Disconnected, {}, {}, DisconnectCause::ClientRequest});
    }
    void send(proto::Channel channel, std::span<const std::uint8_t> bytes) override {
        arrivals.push_back({*now, channel, bytes[0]});
    }
    void flush() override {}
    void service(std::vector<TransportEvent>& events) override {
        events.insert(events.end(), pending.begin(), pending.end());
        pending.clear();
    }
};

constexpr std::int64_t kMs = 1000;
constexpr int kDatagrams = 5000;

struct Line {
    explicit Line(NetworkFaults faults) {
        auto inner = std::make_unique<Wire>();
        wire = inner.get();
        wire->now = &now;
        transport = std::make_unique<FaultyTransport>(std::move(inner), faults, [this] { return now; });
    }
    // One datagram every `everyMs` on the channel, then a second to let the last arrive.
    void sendAll(proto::Channel channel, int everyMs = 1) {
        for (int i = 0; i < kDatagrams; ++i) {
            const std::uint8_t tag = std::uint8_t(i);
            transport->send(channel, std::span(&tag, 1));
            sentAt.push_back(now);
            for (int t = 0; t < everyMs; ++t) tick();
        }
        for (int i = 0; i < 1000; ++i) tick();
    }
    void tick() {
        now += kMs;
        std::vector<TransportEvent> events;
        transport->service(events);
        for (TransportEvent& e : events) received.push_back({now, std::move(e)});
    }

    std::int64_t now = 0;
    Wire* wire = nullptr;
    std::unique_ptr<FaultyTransport> transport;
    std::vector<std::int64_t> sentAt;
    std::vector<std::pair<std::int64_t, TransportEvent>> received;
};

const NetworkFaults kBadLine{0.05, 0.02, 0.02, 0.02, 9};

TEST(FaultyTransport, TheReliableChannelLosesNothingKeepsItsOrderAndResendsWhatWasLostARoundTripLater) {
    Line line(kBadLine);
    line.sendAll(proto::Channel::Reliable, 20);  // the game's 50 sends a second at most
    ASSERT_EQ(line.wire->arrivals.size(), std::size_t(kDatagrams));
    int late = 0;
    for (int i = 0; i < kDatagrams; ++i) {
        const auto& a = line.wire->arrivals[std::size_t(i)];
        EXPECT_EQ(a.tag, std::uint8_t(i));
        const std::int64_t took = a.at - line.sentAt[std::size_t(i)];
        EXPECT_GE(took, 30 * kMs);
        if (took > 71 * kMs) ++late;
    }
    // Resent ones and the few queued behind each: more than the lost alone, far from all.
    EXPECT_GT(late, kDatagrams * 2 / 100);
    EXPECT_LT(late, kDatagrams / 4);
}

TEST(FaultyTransport, TheStreamLosesAboutTheShareAskedForAndLetsLaterDatagramsOvertake) {
    Line line(kBadLine);
    line.sendAll(proto::Channel::Stream);
    const auto& arrivals = line.wire->arrivals;
    const int lost = kDatagrams - int(arrivals.size());
    EXPECT_GT(lost, kDatagrams / 100);
    EXPECT_LT(lost, kDatagrams * 3 / 100);
    int overtaken = 0;
    for (std::size_t i = 1; i < arrivals.size(); ++i)
        if (std::uint8_t(arrivals[i].tag - arrivals[i - 1].tag) > 128) ++overtaken;
    EXPECT_GT(overtaken, 0);
}

TEST(FaultyTransport, WhatArrivesIsDelayedTooAndConnectionNoticesKeepTheirPlaceBehindTheData) {
    Line line(kBadLine);
    TransportEvent data;
    data.kind = TransportEvent::Kind::Received;
    data.bytes = {7};
    TransportEvent down;
    down.kind = TransportEvent::Kind::Disconnected;
    line.wire->pending = {data, data, down};
    line.tick();
    EXPECT_TRUE(line.received.empty());
    for (int i = 0; i < 300; ++i) line.tick();
    ASSERT_EQ(line.received.size(), 3u);
    EXPECT_GE(line.received[0].first, 30 * kMs);
    EXPECT_EQ(line.received[2].second.kind, TransportEvent::Kind::Disconnected);

    // The seed decides it all.
    Line again(kBadLine), other({0.05, 0.02, 0.02, 0.02, 10});
    for (Line* l : {&again, &other}) l->sendAll(proto::Channel::Stream);
    Line first(kBadLine);
    first.sendAll(proto::Channel::Stream);
    const auto times = [](const Line& l) {
        std::vector<std::int64_t> at;
        for (const auto& a : l.wire->arrivals) at.push_back(a.at);
        return at;
    };
    EXPECT_EQ(times(first), times(again));
    EXPECT_NE(times(first), times(other));
}

// A line cut for 5 s: the connection is lost at both ends at once (the far end
// is closed, this end hears of a lost connection, once), nothing crosses, and
// a new attempt made meanwhile goes through when the line is back.
TEST(FaultyTransport, ACutLineLosesTheConnectionAtBothEndsAndConnectsAgainOnceItIsBack) {
    Line line(NetworkFaults{});
    line.transport->connect("server", 1);
    line.tick();
    ASSERT_EQ(line.received.size(), 1u);
    EXPECT_EQ(line.received[0].second.kind, TransportEvent::Kind::Connected);

    line.transport->cut(5.0);
    EXPECT_EQ(line.wire->disconnects, 1);
    const std::uint8_t tag = 7;
    line.transport->send(proto::Channel::Reliable, std::span(&tag, 1));
    line.wire->pending.push_back({TransportEvent::Kind::Received, proto::Channel::Reliable, {9}, {}});
    line.tick();
    ASSERT_EQ(line.received.size(), 2u);
    EXPECT_EQ(line.received[1].second.kind, TransportEvent::Kind::Disconnected);
    EXPECT_EQ(line.received[1].second.cause, DisconnectCause::ConnectionLost);

    line.transport->connect("server", 1);
    while (line.now < 5000 * kMs) {
        line.tick();
        EXPECT_EQ(line.wire->connects, 1) << "connected through a dead line at " << line.now / kMs << " ms";
    }
    line.tick();
    EXPECT_EQ(line.wire->connects, 2);
    ASSERT_EQ(line.received.size(), 3u);
    EXPECT_EQ(line.received[2].second.kind, TransportEvent::Kind::Connected);
    EXPECT_TRUE(line.wire->arrivals.empty());
    line.transport->send(proto::Channel::Reliable, std::span(&tag, 1));
    line.transport->flush();
    EXPECT_EQ(line.wire->arrivals.size(), 1u);
}

}  // namespace
}  // namespace kf::net
