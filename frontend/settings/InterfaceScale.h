#pragma once
#include <optional>

#include "platform/core/EngineSystem.h"

namespace kf {
class Engine;
class KeyValueStore;
}  // namespace kf

namespace keepfall {

// The player's interface scale, kept in the store ("interfaceScale") and
// applied to the engine's screen (kf::Screen::interfaceScale), which every
// screen canvas that scales with the screen honours. Applied again whenever a
// scene loads, so a value stored anywhere takes effect with the next scene.
class InterfaceScale : public kf::EngineSystem {
public:
    static constexpr float kMin = 0.75f, kMax = 1.5f, kDefault = 1.0f;

    void sceneLoaded(kf::Engine& engine) override;

    // The stored scale; the default when none is stored or the stored value is
    // outside kMin..kMax (`refused` then holds it).
    static float stored(const kf::KeyValueStore& store, std::optional<float>* refused = nullptr);
    // Keeps a scale chosen by the player (held to the range) and applies it at once.
    static void choose(kf::Engine& engine, float scale);

private:
    std::optional<float> warned_;  // the refused value last warned of, so a bad value is reported once
};

}  // namespace keepfall
