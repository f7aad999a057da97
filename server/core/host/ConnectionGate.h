#pragma once
#include <cstddef>
#include <cstdint>

#include "server/core/host/ConnectCookies.h"
#include "server/core/host/ConnectRequest.h"
#include "link/DatagramScreen.h"
#include "link/GateMessage.h"

struct _ENetAddress;

namespace kf::server {

struct GateStats {
    std::uint64_t cookiesIssued = 0;
    std::uint64_t requestsWithoutCookie = 0;  // forged or stale connection requests, dropped
    std::uint64_t refusedFull = 0;            // told "server full"
    std::uint64_t handshakesDeferred = 0;     // dropped while too many handshakes were under way
    std::uint64_t repeatsDropped = 0;         // a new attempt while the sender's address and port had one under way
    std::uint64_t deferredForAddress = 0;     // dropped while the sender's address had its most under way
};

// The server's door: ENet gives a peer slot to any connection request, and a slot held
// by a handshake nobody completes stays taken for up to 30 s. So a request reaches ENet
// only with a cookie proving its sender receives at its address, only while no other
// handshake of that address and port is under way (a cookie proves one address and
// port, so it buys one handshake at a time), only while fewer than a bound of
// handshakes are under way (and, once half of them are, fewer than a few from its
// address), and only while a slot is free; a request that finds every slot taken is
// answered "server full". Costs nothing per sender it refuses.
class ConnectionGate final : public link::DatagramScreen {
public:
    static constexpr std::size_t kMaxPendingHandshakes = 64;
    // Past half the bound, an address has this many handshakes under way at most. A
    // handshake takes one round trip, so players behind one address (a NAT) rarely
    // have more at once, and while the server is not crowded they are not held to
    // it; one address alone takes at most half the bound, and eight addresses are
    // needed to take all of it.
    static constexpr std::size_t kCrowdedHandshakes = kMaxPendingHandshakes / 2;
    static constexpr std::size_t kMaxHandshakesPerAddress = 8;

    explicit ConnectionGate(std::uint32_t handshakeTimeoutMs,
                            const ConnectCookies::Key& cookieKey = ConnectCookies::randomKey())
        : cookies_(cookieKey), handshakeTimeoutMs_(handshakeTimeoutMs) {}

    // Shortens ENet's allowance for the handshakes under way to the handshake timeout.
    // Cheap to call every turn: it looks at the peers at most four times a second.
    void limitHandshakes(_ENetHost& host);

    const GateStats& stats() const { return stats_; }

protected:
    bool screen(_ENetHost& host) override;

private:
    void answerGateMessage(_ENetHost& host, const link::GateMessage& message);
    // False when the request must not reach ENet (after answering it, when it deserves an answer).
    bool admit(_ENetHost& host, const ConnectRequest& request);
    void send(_ENetHost& host, const _ENetAddress& to, const link::GateMessage& message);

    ConnectCookies cookies_;
    std::uint32_t handshakeTimeoutMs_;
    GateStats stats_;
    std::uint32_t lastLimitMs_ = 0;
};

}  // namespace kf::server
