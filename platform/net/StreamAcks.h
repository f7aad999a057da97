#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/net/NetTypes.h"

namespace kf::net {

// Which of this player's objects went in each message of its last stream
// ticks, and the newest tick a receiver acknowledged, from which the next
// tick's repeats start (the base). A room has two seats, so a stream has one
// receiver; one who joins or comes back holds nothing, and forget() starts over.
class StreamAcks {
public:
    // The base for the tick about to be written: the newest acknowledged tick
    // still within SentStream::kTicksKept of it; none when there is no such tick.
    std::optional<std::uint16_t> baseFor(std::uint16_t tick) const;
    void sent(std::uint16_t tick, std::uint8_t part, std::vector<NetworkId> ids);
    // The objects of that message, once; nothing for one unknown or already acknowledged.
    std::vector<NetworkId> acknowledge(std::uint16_t tick, std::uint8_t part);
    void forget();

private:
    struct Message {
        std::uint16_t tick = 0;
        std::uint8_t part = 0;
        std::vector<NetworkId> ids;
    };

    std::vector<Message> messages_;
    std::optional<std::uint16_t> newest_;
};

}  // namespace kf::net
