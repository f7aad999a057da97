/*
 * Computes SipHash-2-4 over four state words seeded from the key. Input is absorbed as 8-byte
 * words with two rounds each, then a closing word carries the leftover bytes and the length. Four
 * more rounds finish the mix before the state is folded into one result.
 */
#include "server/core/host/SipHash.h"

#include <bit>

namespace kf::server {

namespace {

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1; v1 = std::rotl(v1, 13); v1 ^= v0; v0 = std::rotl(v0, 32);
        v2 += v3; v3 = std::rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = std::rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = std::rotl(v1, 17); v1 ^= v2; v2 = std::rotl(v2, 32);
    }
    void absorb(std::uint64_t word) {
        v3 ^= word;
        round();
        round();
        v0 ^= word;
    }
};

// Shifting bytes into place gives the same word on any host byte order. Takes at most 8 bytes,
// since a shift by 64 would be undefined.
std::uint64_t littleEndianWord(std::span<const std::uint8_t> bytes) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) word |= std::uint64_t(bytes[i]) << (8 * i);
    return word;
}

}  // namespace

std::uint64_t sipHash24(const std::array<std::uint64_t, 2>& key, std::span<const std::uint8_t> data) {
    SipState s{key[0] ^ 0x736f6d6570736575ull, key[1] ^ 0x646f72616e646f6dull, key[0] ^ 0x6c7967656e657261ull,
               key[1] ^ 0x7465646279746573ull};
    const std::size_t whole = data.size() / 8 * 8;
    for (std::size_t i = 0; i < whole; i += 8) s.absorb(littleEndianWord(data.subspan(i, 8)));
    // For 10 bytes, whole is 8: bytes 8 and 9 fill the low end and the length 10 the top byte. At
    // most 7 bytes remain, so the two never overlap.
    s.absorb(littleEndianWord(data.subspan(whole)) | (std::uint64_t(data.size() & 0xFF) << 56));
    s.v2 ^= 0xFF;
    for (int i = 0; i < 4; ++i) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace kf::server
