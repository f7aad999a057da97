#pragma once
#include <array>
#include <cstdint>

struct _ENetAddress;

namespace kf::server {

// Stateless proof that a sender receives at its address, like a SYN cookie: a keyed
// hash of the address, the port and the current time window. The server keeps
// nothing per cookie it hands out; a cookie stays good for one to two windows.
class ConnectCookies {
public:
    using Key = std::array<std::uint64_t, 2>;
    static constexpr std::uint32_t kWindowMs = 10'000;

    // A fresh random key: cookies of one server mean nothing to another.
    static Key randomKey();
    ConnectCookies() : ConnectCookies(randomKey()) {}
    // The shards of one server share a key: any of them takes the cookies of all.
    explicit ConnectCookies(const Key& key) : key_(key) {}

    std::uint32_t issue(const _ENetAddress& address, std::uint32_t nowMs) const;
    bool valid(const _ENetAddress& address, std::uint32_t cookie, std::uint32_t nowMs) const;

private:
    std::uint32_t cookieFor(const _ENetAddress& address, std::uint32_t window) const;

    Key key_{};
};

}  // namespace kf::server
