#pragma once
#include <cstdint>

namespace kf {

// The one random source of the game (xoshiro256**): the same seed and the
// same input play the same battle on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t next();
    // A float in [0, 1].
    float value();
    // A float in [min, max], both ends possible.
    float range(float min, float max);
    // An integer in [min, maxExclusive); returns min when the range is empty.
    int range(int min, int maxExclusive);

private:
    std::uint64_t s_[4];
};

}  // namespace kf
