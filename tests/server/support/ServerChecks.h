/*
 * Stands in for the network behind the room core, keeping its output in memory. Each message
 * passes through send, which decodes it and appends it to one list for all peers, so the order
 * across peers is kept. The queries filter that list by peer or message type. Disconnects go to a
 * separate list, so their order relative to messages is not recorded.
 */
#pragma once
// Checks shared by the server tests and the fuzzing harness (server/fuzz).
#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/ClientMessageCodec.h"
#include "protocol/ServerMessageCodec.h"
#include "server/core/room/Outbox.h"
#include "tests/protocol/support/DecodingChecks.h"

namespace kf::server::test {

using proto::test::checkClientDecoding;

struct SentMessage {
    PeerId peer = 0;
    proto::Channel channel = proto::Channel::Reliable;
    proto::ServerMessage message;
};

// Records what the room core sends, decoded as a client would; anything a client
// could not decode counts as malformed.
class RecordingOutbox final : public Outbox {
public:
    std::vector<SentMessage> sent;
    std::vector<std::pair<PeerId, proto::DisconnectCode>> cutOff;
    int malformed = 0;

    void send(PeerId peer, proto::Channel channel, std::span<const std::uint8_t> bytes) override {
        auto decoded = proto::decodeServerMessage(bytes, channel);
        if (!decoded) {
            ++malformed;
            return;
        }
        sent.push_back({peer, channel, std::move(*decoded.message)});
    }
    void disconnect(PeerId peer, proto::DisconnectCode code) override { cutOff.emplace_back(peer, code); }

    // Returns copies in sending order, which stay valid after clear().
    template <class Message> std::vector<Message> to(PeerId peer) const {
        std::vector<Message> found;
        for (const auto& s : sent) {
            if (s.peer == peer && std::holds_alternative<Message>(s.message)) found.push_back(std::get<Message>(s.message));
        }
        return found;
    }
    std::size_t countTo(PeerId peer) const {
        return static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), [&](const auto& s) { return s.peer == peer; }));
    }
    // The malformed count survives, so a bad message sent before a clear still shows at the end.
    void clear() {
        sent.clear();
        cutOff.clear();
    }
};

}  // namespace kf::server::test
