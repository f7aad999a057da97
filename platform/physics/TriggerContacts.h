#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace kf {

// Tells which trigger contacts began: given the pairs touching after a step,
// it answers the ones that were not touching after the step before. Pairs are
// unordered, named by the colliders' registration serials.
class TriggerContacts {
public:
    using Pair = std::pair<std::uint64_t, std::uint64_t>;  // first < second

    static Pair pairOf(std::uint64_t a, std::uint64_t b) { return a < b ? Pair{a, b} : Pair{b, a}; }

    // Replaces the touching set; returns the pairs that began, sorted.
    std::vector<Pair> update(std::set<Pair> touching);
    void clear() { touching_.clear(); }

private:
    std::set<Pair> touching_;
};

}  // namespace kf
