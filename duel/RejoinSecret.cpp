/*
 * Returns the stored secret, or makes and stores one when there is none of the right length, so
 * later calls get the same text.
 */
#include "duel/RejoinSecret.h"

#include <random>

#include "platform/store/KeyValueStore.h"

namespace keepfall::duel {

namespace {

constexpr const char* kRejoinSecretKey = "duelRejoinSecret";
constexpr std::size_t kSecretDigits = 32;  // hexadecimal: 128 bits

std::string freshSecret() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device random;  // the system's cryptographic source on this platform
    std::string secret;
    while (secret.size() < kSecretDigits) {
        // Each 32-bit word yields eight digits, lowest four bits first: 0x1234abcd appends
        // "dcba4321". Four words fill the 32 digits.
        for (unsigned word = random(), i = 0; i < 8 && secret.size() < kSecretDigits; ++i, word >>= 4)
            secret.push_back(kDigits[word & 0xF]);
    }
    return secret;
}

}  // namespace

std::string rejoinSecret(kf::KeyValueStore& store) {
    std::string secret = store.getString(kRejoinSecretKey);
    // An absent or wrongly sized value is replaced.
    if (secret.size() == kSecretDigits) return secret;
    secret = freshSecret();
    store.setString(kRejoinSecretKey, secret);
    return secret;
}

}  // namespace keepfall::duel
