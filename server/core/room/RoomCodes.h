#pragma once
#include <string>
#include <string_view>

namespace kf::server {

// Private rooms' codes: kRoomCodeLength characters a person reads out and types
// again, so the alphabet leaves out the look-alikes 0/O, 1/I/L: 31 characters,
// 31^6 = 887,503,681 codes.
inline constexpr std::string_view kRoomCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";

// A fresh code from the system's cryptographic random source, so that the codes
// already handed out say nothing about the next. Throws when the source fails.
std::string makeRoomCode();

}  // namespace kf::server
