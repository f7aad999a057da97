#pragma once
// Raw UDP on loopback for the connection-gate tests: what a sender that speaks no ENet,
// or forges ENet's connection requests, puts on the wire.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <enet/enet.h>

#include "link/EnetLibrary.h"
#include "link/GateMessage.h"
#include "protocol/Channel.h"

namespace kf::link::test {

using Datagram = std::vector<std::uint8_t>;

// A non-blocking UDP socket bound to a free port of a loopback address (127.0.0.1
// unless told; every 127.x.y.z reaches this machine, so each is a sender of its own).
class UdpSocket {
public:
    explicit UdpSocket(std::uint32_t address = INADDR_LOOPBACK) : address_(address) {
        fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in self = loopback(0);
        self.sin_addr.s_addr = htonl(address_);
        bind(fd_, reinterpret_cast<const sockaddr*>(&self), sizeof self);
        socklen_t size = sizeof self;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&self), &size);
        port_ = ntohs(self.sin_port);
    }
    // This socket as ENet names a sender.
    ENetAddress enetAddress() const { return {htonl(address_), port_}; }
    ~UdpSocket() { close(fd_); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    std::uint16_t port() const { return port_; }
    void sendTo(std::uint16_t port, std::span<const std::uint8_t> bytes) const {
        const sockaddr_in to = loopback(port);
        sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    std::optional<Datagram> receive() const {
        Datagram bytes(4096);
        const ssize_t n = recv(fd_, bytes.data(), bytes.size(), 0);
        if (n < 0) return std::nullopt;
        bytes.resize(static_cast<std::size_t>(n));
        return bytes;
    }

private:
    static sockaddr_in loopback(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    std::uint32_t address_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// The datagram ENet sends to open a connection carrying `data`, caught on a raw socket.
inline Datagram enetConnectDatagram(std::uint32_t data) {
    link::EnetLibrary enet;
    UdpSocket catcher;
    ENetHost* host = enet_host_create(nullptr, 1, proto::kChannelCount, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = catcher.port();
    enet_host_connect(host, &address, proto::kChannelCount, data);
    std::optional<Datagram> caught;
    for (int i = 0; i < 1000 && !caught; ++i) {
        enet_host_flush(host);
        usleep(1000);
        caught = catcher.receive();
    }
    enet_host_destroy(host);
    return caught.value_or(Datagram{});
}

// Copies of a connection request as a forger makes them: a new connect id each, and a
// guessed cookie, so that ENet without the gate would give each its own peer slot.
class ForgedConnects {
public:
    ForgedConnects() : datagram_(enetConnectDatagram(kMarker)) {
        const std::array<std::uint8_t, 4> marker{0xA5, 0xC3, 0xE1, 0xF7};  // kMarker in network order
        const auto at = std::search(datagram_.begin(), datagram_.end(), marker.begin(), marker.end());
        dataAt_ = static_cast<std::size_t>(at - datagram_.begin());
    }
    bool ready() const { return !datagram_.empty() && dataAt_ + 4 <= datagram_.size(); }

    const Datagram& next() { return nextCarrying((count_ + 1) * 2654435761u); }
    // The next connect id, carrying this cookie.
    const Datagram& nextCarrying(std::uint32_t cookie) {
        ++count_;
        // The connect id is the field before the data, in ENet's connect command; ENet
        // sends the data in network order.
        for (std::size_t i = 0; i < 4; ++i) {
            datagram_[dataAt_ - 4 + i] = static_cast<std::uint8_t>(count_ >> (8 * i));
            datagram_[dataAt_ + i] = static_cast<std::uint8_t>(cookie >> (8 * (3 - i)));
        }
        return datagram_;
    }

private:
    static constexpr std::uint32_t kMarker = 0xA5C3E1F7;

    Datagram datagram_;
    std::size_t dataAt_ = 0;
    std::uint32_t count_ = 0;
};

// One socket that asks for its own cookie, then opens handshake after handshake with
// it, each under a new connect id, and never completes one: a flood that reuses a
// valid cookie.
class CookieReuser {
public:
    explicit CookieReuser(std::uint16_t serverPort) : serverPort_(serverPort) {
        socket_.sendTo(serverPort_, link::encodeGateMessage({link::GateMessageType::CookieRequest, 0}));
    }
    bool ready() const { return connects_.ready(); }
    // True once the cookie came; call while the server runs.
    bool haveCookie() {
        if (cookie_) return true;
        if (const auto answer = socket_.receive()) {
            const auto message = link::decodeGateMessage(*answer);
            if (message && message->type == link::GateMessageType::Cookie) cookie_ = message->cookie;
        }
        return cookie_.has_value();
    }
    void sendConnect() { socket_.sendTo(serverPort_, connects_.nextCarrying(*cookie_)); }

private:
    std::uint16_t serverPort_;
    UdpSocket socket_;
    ForgedConnects connects_;
    std::optional<std::uint32_t> cookie_;
};

}  // namespace kf::link::test
