#pragma once
#include <string>

namespace kf {
class KeyValueStore;
}

namespace keepfall {

// The one way the battle scene's per-level parts learn the level to play:
// the stored "CurrentLevel" text, an empty value being level 1.
class GetCurrentLevelFromPrefs {
public:
    // The stored text, "1" when nothing is stored.
    static std::string levelText(const kf::KeyValueStore& store);
    // The level as a number; text that is not a decimal number reads as 0,
    // which no level uses, so the spawner keeps its scene values.
    static int level(const kf::KeyValueStore& store);
};

}  // namespace keepfall
