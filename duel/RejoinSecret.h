#pragma once
#include <string>

namespace kf {
class KeyValueStore;
}

namespace keepfall::duel {

// This install's rejoin secret, by which the room server knows it again after a
// dropped connection: 128 random bits from the system's cryptographic source, made
// the first time and kept in the store. Never the name, never written to a log.
std::string rejoinSecret(kf::KeyValueStore& store);

}  // namespace keepfall::duel
