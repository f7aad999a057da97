#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/net/Transport.h"

namespace kf::bench {

// Messages through a transport, counted by channel, above whatever the transport
// adds; every message also goes to an optional watcher (to read what was sent).
class CountingTransport final : public net::Transport {
public:
    struct Count {
        std::uint64_t messages = 0;
        std::uint64_t bytes = 0;
    };
    struct Counts {
        std::array<Count, proto::kChannelCount> sent{};
        std::array<Count, proto::kChannelCount> received{};
    };
    using Watcher = std::function<void(proto::Channel, std::span<const std::uint8_t>)>;

    explicit CountingTransport(std::unique_ptr<net::Transport> inner) : inner_(std::move(inner)) {}

    void watchSent(Watcher watcher) { watcher_ = std::move(watcher); }
    const Counts& counts() const { return counts_; }

    void connect(const std::string& host, std::uint16_t port) override { inner_->connect(host, port); }
    void disconnect() override { inner_->disconnect(); }
    void send(proto::Channel channel, std::span<const std::uint8_t> bytes) override;
    void flush() override { inner_->flush(); }
    void service(std::vector<net::TransportEvent>& events) override;
    net::TransportTraffic traffic() const override { return inner_->traffic(); }

private:
    std::unique_ptr<net::Transport> inner_;
    Watcher watcher_;
    Counts counts_;
};

}  // namespace kf::bench
