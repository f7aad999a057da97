#include "server/core/room/RoomCodes.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include "protocol/ProtocolLimits.h"

namespace kf::server {

namespace {
// Bytes at or over this would favour the alphabet's first characters.
constexpr unsigned kUnbiasedLimit = 256 - 256 % kRoomCodeAlphabet.size();

std::uint8_t randomByte() {
    std::uint8_t byte = 0;
    for (;;) {
        // getentropy, not getrandom: the browser build's library has only the former.
        if (getentropy(&byte, 1) == 0) return byte;
        if (errno != EINTR) throw std::runtime_error("the system's random source failed");
    }
}
}  // namespace

std::string makeRoomCode() {
    std::string code;
    while (code.size() < proto::kRoomCodeLength) {
        const std::uint8_t byte = randomByte();
        if (byte < kUnbiasedLimit) code.push_back(kRoomCodeAlphabet[byte % kRoomCodeAlphabet.size()]);
    }
    return code;
}

}  // namespace kf::server
