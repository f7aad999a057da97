#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "protocol/ServerMessages.h"
#include "server/core/room/Room.h"

namespace kf::server {

// The private rooms by code: which room a code opens, and which rooms have
// waited their lifetime for a second player in vain. A code of a room that
// closed that way is remembered for another lifetime, so that the friend who
// comes late hears that it expired rather than that it is wrong.
class PrivateRooms {
public:
    explicit PrivateRooms(std::uint64_t lifetimeMs) : lifetimeMs_(lifetimeMs) {}

    // A new code no live or remembered room holds.
    std::string freshCode() const;
    void add(const std::string& code, RoomId room, std::uint64_t nowMs);
    // The room of the code, or why there is none.
    std::variant<RoomId, proto::PrivateJoinRefusal> find(std::string_view code) const;
    // A second player came: the room no longer expires.
    void joined(RoomId room);
    // The room is gone; its code opens nothing from now on.
    void closed(RoomId room);
    // The rooms whose lifetime ran out unjoined by nowMs; their codes are kept as expired.
    std::vector<RoomId> expire(std::uint64_t nowMs);
    // The codes of the live rooms nobody has joined yet.
    std::vector<std::string> waitingCodes() const;

private:
    struct Entry {
        RoomId room;
        bool joined = false;
    };

    std::uint64_t lifetimeMs_;
    std::unordered_map<std::string, Entry> live_;
    std::unordered_map<RoomId, std::string> codeOf_;
    // In creation order, so deadlines come in order too.
    std::deque<std::pair<std::uint64_t, RoomId>> deadlines_;
    std::unordered_map<std::string, std::uint64_t> expired_;  // code -> when it is forgotten
    std::deque<std::pair<std::uint64_t, std::string>> forgetting_;
};

}  // namespace kf::server
