#pragma once
#include <memory>

#include "platform/localserver/LoopbackHub.h"
#include "platform/net/Transport.h"

namespace keepfall::duel {

// A loopback transport that keeps its in-process room server alive: an
// engine's services go in no set order, and its client may outlast the
// component that made the server.
class HubTransport final : public kf::net::Transport {
public:
    explicit HubTransport(std::shared_ptr<kf::net::LoopbackHub> hub);

    void connect(const std::string& host, std::uint16_t port) override { line_->connect(host, port); }
    void disconnect() override { line_->disconnect(); }
    void send(kf::proto::Channel channel, std::span<const std::uint8_t> bytes) override { line_->send(channel, bytes); }
    void flush() override { line_->flush(); }
    void service(std::vector<kf::net::TransportEvent>& events) override { line_->service(events); }
    kf::net::TransportTraffic traffic() const override { return line_->traffic(); }

private:
    std::shared_ptr<kf::net::LoopbackHub> hub_;  // first: it outlives the line
    std::unique_ptr<kf::net::Transport> line_;
};

}  // namespace keepfall::duel
