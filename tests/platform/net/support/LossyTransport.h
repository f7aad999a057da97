#pragma once
#include <memory>
#include <set>
#include <vector>

#include "platform/net/Transport.h"

namespace kf::net::test {

// A client's transport that loses the stream messages it is told to on their way
// in (numbered from 1 as they arrive) and notes the size of each that gets through.
class LossyTransport final : public Transport {
public:
    explicit LossyTransport(std::unique_ptr<Transport> inner) : inner_(std::move(inner)) {}

    void lose(std::set<int> arrivals) { lost_ = std::move(arrivals); }
    const std::vector<std::size_t>& streamSizes() const { return sizes_; }

    void connect(const std::string& host, std::uint16_t port) override { inner_->connect(host, port); }
    void disconnect() override { inner_->disconnect(); }
    void send(proto::Channel channel, std::span<const std::uint8_t> bytes) override { inner_->send(channel, bytes); }
    void flush() override { inner_->flush(); }
    void service(std::vector<TransportEvent>& events) override;
    TransportTraffic traffic() const override { return inner_->traffic(); }

private:
    std::unique_ptr<Transport> inner_;
    std::set<int> lost_;
    int arrivals_ = 0;
    std::vector<std::size_t> sizes_;
};

}  // namespace kf::net::test
