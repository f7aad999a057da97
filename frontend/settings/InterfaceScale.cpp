/*
 * Reads, checks and writes the player's interface scale. A scene load applies the stored value, or
 * the default with a warning if that value is unusable. A new choice is first made valid, then
 * stored and applied at once.
 */
#include "frontend/settings/InterfaceScale.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "keys/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

float InterfaceScale::stored(const kf::KeyValueStore& store, std::optional<float>* refused) {
    if (!store.hasKey(keys::kInterfaceScale)) return kDefault;
    const float value = store.getFloat(keys::kInterfaceScale);
    // An out-of-range stored value gives way to the default instead of the nearest limit, unlike
    // in choose.
    if (std::isfinite(value) && value >= kMin && value <= kMax) return value;
    if (refused) *refused = value;
    return kDefault;
}

void InterfaceScale::sceneLoaded(kf::Engine& engine) {
    const auto* store = engine.service<kf::KeyValueStore>();
    if (!store) return;
    std::optional<float> refused;
    engine.screen().interfaceScale = stored(*store, &refused);
    // NaN never equals itself, so two NaNs are matched separately; otherwise a stored NaN would be
    // warned about at every scene load.
    const bool warnedAlready = refused && warned_ && (*refused == *warned_ || (std::isnan(*refused) && std::isnan(*warned_)));
    if (refused && !warnedAlready)
        spdlog::warn("settings: the stored interface scale {} is outside {} to {}; using {}", *refused, kMin, kMax, kDefault);
    // Becomes empty after a good or absent value, so the same bad value is reported again if it
    // returns.
    warned_ = refused;
}

void InterfaceScale::choose(kf::Engine& engine, float scale) {
    // NaN and infinities become the default, since clamp cannot order NaN; finite values move to
    // the nearest limit.
    const float kept = std::isfinite(scale) ? std::clamp(scale, kMin, kMax) : kDefault;
    if (auto* store = engine.service<kf::KeyValueStore>()) store->setFloat(keys::kInterfaceScale, kept);
    engine.screen().interfaceScale = kept;
}

}  // namespace keepfall
