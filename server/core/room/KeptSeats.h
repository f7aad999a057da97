#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "server/core/room/Room.h"

namespace kf::server {

// The seats of players whose connection dropped, each kept until its deadline for
// whoever proves the player's rejoin secret. Only a keyed digest of each secret is
// kept, under a key of this server's own, and a digest is looked for with a
// comparison that takes the same time wherever (and whether) it matches.
class KeptSeats {
public:
    struct Entry {
        RoomId room = 0;
        std::int32_t actor = 0;
        std::uint64_t digest = 0;
        std::uint64_t untilMs = 0;
        bool wasMaster = false;  // the room's authority passed on when it dropped
    };

    explicit KeptSeats(std::array<std::uint64_t, 2> key) : key_(key) {}

    std::uint64_t digest(std::string_view secret) const;
    void keep(Entry entry) { entries_.push_back(entry); }
    const Entry* find(std::uint64_t digest) const;
    // The seat kept for the digest, no longer kept.
    std::optional<Entry> take(std::uint64_t digest);
    // Seats of the room kept no longer (nobody is left to play against).
    std::vector<Entry> forgetRoom(RoomId room);
    // Seats whose deadline has come.
    std::vector<Entry> expire(std::uint64_t nowMs);

private:
    template <class Pred> std::vector<Entry> takeIf(Pred pred);

    std::array<std::uint64_t, 2> key_;
    std::vector<Entry> entries_;
};

}  // namespace kf::server
