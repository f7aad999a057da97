#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

#include <enet/enet.h>

#include "link/DatagramScreen.h"

namespace kf::link {

// The client's half of the connection gate (see ConnectionGate): asks the server for a
// cookie, has ENet's connection request carry it, and notices a "server full" answer.
// Times its resends on ENet's clock, as ENet times its own.
class GateClient final : public DatagramScreen {
public:
    static constexpr std::uint32_t kResendMs = 250;

    explicit GateClient(ENetHost& host);

    // Starts asking `server` for a cookie, forgetting the answers of any earlier attempt.
    void ask(const ENetAddress& server);
    // Asks again when no cookie has come for a while; call before each service of the host.
    void keepAsking();
    const std::optional<std::uint32_t>& cookie() const { return cookie_; }
    bool serverFull() const { return serverFull_; }
    // True while one of the host's connections to the server waits for the server's
    // answer. The server lets a cookie open one handshake at a time, so a host that
    // opens several connections opens each once the last has been answered.
    bool opening() const;
    // An ENet connection to the server that carries the cookie; null before a cookie came,
    // while another is opening, or when the host has no free peer.
    ENetPeer* connect(std::size_t channels);

protected:
    bool screen(ENetHost& host) override;

private:
    void sendRequest();

    ENetHost& host_;
    ENetAddress server_{};
    bool asking_ = false;
    std::uint32_t askedAtMs_ = 0;
    std::optional<std::uint32_t> cookie_;
    bool serverFull_ = false;
};

}  // namespace kf::link
