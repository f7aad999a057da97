/*
 * Issues and checks cookies by recomputing a keyed hash over the sender's address, port and time
 * window. Both paths go through cookieFor(), so they agree as long as the key and the clock behind
 * nowMs are the same.
 */
#include "server/core/host/ConnectCookies.h"

#include <random>

#include <enet/enet.h>

#include "server/core/host/SipHash.h"

namespace kf::server {

ConnectCookies::Key ConnectCookies::randomKey() {
    std::random_device entropy;
    Key key{};
    // random_device yields 32 bits a call, so each 64-bit word takes two.
    for (std::uint64_t& word : key) word = (std::uint64_t(entropy()) << 32) | entropy();
    return key;
}

std::uint32_t ConnectCookies::issue(const ENetAddress& address, std::uint32_t nowMs) const {
    return cookieFor(address, nowMs / kWindowMs);
}

bool ConnectCookies::valid(const ENetAddress& address, std::uint32_t cookie, std::uint32_t nowMs) const {
    // The window before counts too, so a cookie handed out just before a window ends still works.
    const std::uint32_t window = nowMs / kWindowMs;
    // At 25,000 ms the window is 2, so cookies issued from 10,000 ms on still match.
    return cookie == cookieFor(address, window) || cookie == cookieFor(address, window - 1);
}

std::uint32_t ConnectCookies::cookieFor(const ENetAddress& address, std::uint32_t window) const {
    // Laid out byte by byte, so no struct padding enters the hash: host, window, then port.
    std::array<std::uint8_t, 10> fields{};
    for (std::size_t i = 0; i < 4; ++i) {
        fields[i] = static_cast<std::uint8_t>(address.host >> (8 * i));
        fields[4 + i] = static_cast<std::uint8_t>(window >> (8 * i));
    }
    fields[8] = static_cast<std::uint8_t>(address.port);
    fields[9] = static_cast<std::uint8_t>(address.port >> 8);
    // Cut to 32 bits to fit the connect request's user data, which carries it back.
    return static_cast<std::uint32_t>(sipHash24(key_, fields));
}

}  // namespace kf::server
