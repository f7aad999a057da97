// libFuzzer harness for the room server's handling of untrusted bytes.
// The first input byte picks the target:
//   0: the server's message decoder (refuses with a reason, or reads exactly),
//   1: the client's decoder of server messages,
//   2: a room core with a seated duel, fed a script of packets from four peers.
// Build and run: see docs/NETWORK.md.
#include <cstdint>
#include <cstdlib>
#include <span>

#include <spdlog/spdlog.h>

#include "server/core/ServerLog.h"
#include "server/core/room/RoomCore.h"
#include "tests/server/support/ServerChecks.h"

namespace {

using namespace kf;
using proto::Channel;

void fuzzServerDecoder(std::span<const std::uint8_t> bytes) {
    for (Channel channel : {Channel::Reliable, Channel::Stream}) {
        if (!server::test::checkClientDecoding(bytes, channel).empty()) std::abort();
    }
}

void fuzzClientDecoder(std::span<const std::uint8_t> bytes) {
    for (Channel channel : {Channel::Reliable, Channel::Stream}) {
        const auto decoded = proto::decodeServerMessage(bytes, channel);
        if (!decoded && decoded.error[0] == '\0') std::abort();
    }
}

// Script records: peer (1 byte), channel and clock step (1 byte), length (2 bytes), bytes.
void fuzzRoomCore(std::span<const std::uint8_t> script) {
    server::test::RecordingOutbox out;
    server::RoomCore core({}, out);
    std::uint64_t now = 1;
    const auto hello = proto::encode(proto::Hello{proto::kProtocolVersion, "app", "1", "", "fuzz"});
    for (server::PeerId peer = 1; peer <= 4; ++peer) {
        core.connect(peer, now);
        core.receive(peer, Channel::Reliable, hello, now);
    }
    core.receive(1, Channel::Reliable, proto::encode(proto::CreateRoom{2}), now);
    core.receive(2, Channel::Reliable, proto::encode(proto::JoinRandomRoom{}), now);

    std::size_t at = 0;
    while (at + 4 <= script.size()) {
        const server::PeerId peer = 1 + script[at] % 4;
        const auto channel = static_cast<Channel>(script[at + 1] & 1);
        now += script[at + 1] >> 1;
        const std::size_t length = std::min<std::size_t>(script[at + 2] | (script[at + 3] << 8), script.size() - at - 4);
        core.receive(peer, channel, script.subspan(at + 4, length), now);
        at += 4 + length;
    }
    if (out.malformed != 0 || core.playerCount() > 2 * core.roomCount()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        server::serverLog().set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::span<const std::uint8_t> input(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: fuzzServerDecoder(input); break;
    case 1: fuzzClientDecoder(input); break;
    default: fuzzRoomCore(input); break;
    }
    return 0;
}
