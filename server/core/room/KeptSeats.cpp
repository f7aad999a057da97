/*
 * Holds the kept seats in a plain vector and looks them up by keyed digest of the rejoin secret. A
 * caller digests the offered secret, then finds or takes the matching entry; seats also leave in
 * groups, by room or by deadline, and are returned so the caller can act on them.
 */
#include "server/core/room/KeptSeats.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <span>

#include "server/core/host/SipHash.h"

namespace kf::server {

// Each word joins two 32-bit draws, as one draw fills only half of it.
KeptSeats::Key KeptSeats::randomKey() {
    std::random_device random;
    const auto word = [&] { return (std::uint64_t(random()) << 32) | random(); };
    return {word(), word()};
}

std::vector<std::uint64_t> KeptSeats::digests() const {
    std::vector<std::uint64_t> all;
    for (const Entry& entry : entries_) all.push_back(entry.digest);
    return all;
}

// Digests can be compared only between instances that hold the same key.
std::uint64_t KeptSeats::digest(std::string_view secret) const {
    return sipHash24(key_, std::span(reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size()));
}

const KeptSeats::Entry* KeptSeats::find(std::uint64_t digest) const {
    // Every entry is compared in full, without branching on the bits, so the time
    // taken tells nothing about how close a guess came.
    const Entry* found = nullptr;
    for (const Entry& entry : entries_) {
        const std::uint64_t difference = entry.digest ^ digest;
        // For any nonzero value, it or its negation has the top bit set, so the shift gives 1;
        // only a difference of 0 gives 0. A difference of 1, for example, negates to all ones.
        const bool same = ((difference | (0 - difference)) >> 63) == 0;
        found = same ? &entry : found;
    }
    return found;
}

std::optional<KeptSeats::Entry> KeptSeats::take(std::uint64_t digest) {
    const Entry* found = find(digest);
    if (!found) return std::nullopt;
    // Copied before the erase, which invalidates the pointer into entries_.
    const Entry entry = *found;
    entries_.erase(entries_.begin() + (found - entries_.data()));
    return entry;
}

// The predicate runs twice over the entries, so it must answer the same both times; otherwise a
// seat could be lost or both returned and kept.
template <class Pred> std::vector<KeptSeats::Entry> KeptSeats::takeIf(Pred pred) {
    std::vector<Entry> taken;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(taken), pred);
    std::erase_if(entries_, pred);
    return taken;
}

std::vector<KeptSeats::Entry> KeptSeats::forgetRoom(RoomId room) {
    return takeIf([&](const Entry& e) { return e.room == room; });
}

// The deadline itself counts as expired: a seat kept until 5000 goes at 5000.
std::vector<KeptSeats::Entry> KeptSeats::expire(std::uint64_t nowMs) {
    return takeIf([&](const Entry& e) { return e.untilMs <= nowMs; });
}

}  // namespace kf::server
