/*
 * Follows a private room's code from creation until it is forgotten. live_ and codeOf_ mirror each
 * other and change together in add and closed, which is why a room found in codeOf_ can be looked
 * up with at(). Each deadline is the caller's clock plus one fixed lifetime, so both queues stay
 * sorted and only their fronts are examined, as long as that clock does not run backwards.
 */
#include "server/core/room/PrivateRooms.h"

#include "server/core/room/RoomCodes.h"

namespace kf::server {

std::string PrivateRooms::freshCode() const {
    for (;;) {
        std::string code = makeRoomCode();
        if (!live_.contains(code) && !expired_.contains(code)) return code;
    }
}

void PrivateRooms::add(const std::string& code, RoomId room, std::uint64_t nowMs) {
    live_.insert_or_assign(code, Entry{room});
    codeOf_.insert_or_assign(room, code);
    deadlines_.emplace_back(nowMs + lifetimeMs_, room);
}

std::variant<RoomId, proto::PrivateJoinRefusal> PrivateRooms::find(std::string_view code) const {
    const std::string key(code);
    // Live codes come first: a room reported by expire still opens here until the caller has
    // closed it.
    if (const auto it = live_.find(key); it != live_.end()) return it->second.room;
    if (expired_.contains(key)) return proto::PrivateJoinRefusal::Expired;
    return proto::PrivateJoinRefusal::NoSuchRoom;
}

void PrivateRooms::joined(RoomId room) {
    if (const auto code = codeOf_.find(room); code != codeOf_.end()) live_.at(code->second).joined = true;
}

void PrivateRooms::closed(RoomId room) {
    const auto code = codeOf_.find(room);
    if (code == codeOf_.end()) return;
    live_.erase(code->second);
    codeOf_.erase(code);
}

std::vector<RoomId> PrivateRooms::expire(std::uint64_t nowMs) {
    while (!forgetting_.empty() && forgetting_.front().first <= nowMs) {
        expired_.erase(forgetting_.front().second);
        forgetting_.pop_front();
    }
    std::vector<RoomId> due;
    while (!deadlines_.empty() && deadlines_.front().first <= nowMs) {
        const RoomId room = deadlines_.front().second;
        deadlines_.pop_front();
        // A room that closed since, or found its second player, has nothing to expire.
        const auto code = codeOf_.find(room);
        if (code == codeOf_.end() || live_.at(code->second).joined) continue;
        // With a lifetime of 600,000 ms, a room added at 1,000 is due at 601,000; if expired then,
        // its code is forgotten at 1,201,000.
        expired_.insert_or_assign(code->second, nowMs + lifetimeMs_);
        forgetting_.emplace_back(nowMs + lifetimeMs_, code->second);
        due.push_back(room);
    }
    return due;
}

std::vector<std::string> PrivateRooms::waitingCodes() const {
    std::vector<std::string> codes;
    for (const auto& [code, entry] : live_) {
        if (!entry.joined) codes.push_back(code);
    }
    return codes;
}

}  // namespace kf::server
