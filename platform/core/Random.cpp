/*
 * Draws repeatable numbers from four 64-bit words of state: reseed() fills them, and each draw
 * goes through next(), so the order of calls is part of the result.
 */
#include "platform/core/Random.h"

namespace kf {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
    // splitmix advances the local seed each time, so even seed 0 cannot leave all four words zero,
    // a state next() would never escape.
    for (auto& s : s_) s = splitmix(seed);
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

// The top 24 bits fit a float exactly: 0 gives 0.0 and 16777215 gives 1.0.
float Random::value() { return float(next() >> 40) / float((1u << 24) - 1); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - min);
    return int(std::int64_t(min) + std::int64_t(next() % span));
}

}  // namespace kf
