#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace kf::server {

// SipHash-2-4: a keyed hash whose outputs tell nothing about its key, so a sender
// that sees the cookies of its own address cannot make one for another address.
std::uint64_t sipHash24(const std::array<std::uint64_t, 2>& key, std::span<const std::uint8_t> data);

}  // namespace kf::server
