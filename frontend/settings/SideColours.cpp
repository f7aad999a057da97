/*
 * Turns the stored index into a palette and that into one side's colour. Nothing is cached, so a
 * new choice holds from the next call.
 */
#include "frontend/settings/SideColours.h"

#include "keys/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace keepfall {

namespace {
// Red against blue, the game's own colours, where no palettes are provided.
const SidePalette kFallback{"Blue and red", {0.24f, 0.43f, 0.9f, 1.0f}, {0.84f, 0.18f, 0.14f, 1.0f}, " blue", " red"};
}  // namespace

// Returns a reference into the service's vector, not a copy, since SideColourChoice works out the
// index from its address.
const SidePalette& chosenPalette(kf::Engine& engine) {
    const auto* palettes = engine.service<SidePalettes>();
    if (!palettes || palettes->choices.empty()) return kFallback;
    const auto* store = engine.service<kf::KeyValueStore>();
    const int chosen = store ? store->getInt(keys::kSideColours) : 0;
    // With three palettes, 0 to 2 are known; -1 or 3 gives the first.
    const bool known = chosen >= 0 && chosen < int(palettes->choices.size());
    return palettes->choices[std::size_t(known ? chosen : 0)];
}

glm::vec4 sideColour(kf::Engine& engine, bool first) {
    const SidePalette& palette = chosenPalette(engine);
    return first ? palette.first : palette.second;
}

}  // namespace keepfall
