/*
 * Turns the stored level text into a number, so that a caller gets either form with the same
 * default for an empty value.
 */
#include "campaign/GetCurrentLevelFromPrefs.h"

#include <charconv>

#include "keys/StoredKeys.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

std::string GetCurrentLevelFromPrefs::levelText(const kf::KeyValueStore& store) {
    std::string text = store.getString(keys::kCurrentLevel);
    return text.empty() ? "1" : text;
}

int GetCurrentLevelFromPrefs::level(const kf::KeyValueStore& store) {
    const std::string text = levelText(store);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed: "12" gives 12, while "12a" gives 0.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace keepfall
