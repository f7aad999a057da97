#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace kf {

// A particle effect of a named kind ("deploy", "death", "explosion", "dust",
// "raise", "sparks", "collapse"), which the renderer draws from its kind, colour, size and time.
// It runs on the scaled game clock, so it freezes while the game is paused;
// one that does not loop ends after `duration` seconds.
class ParticleEffect : public ComponentOf<ParticleEffect> {
public:
    std::string kind;
    float duration = 1.0f;  // seconds
    bool loop = false;
    bool playOnAwake = true;
    glm::vec4 colour{1.0f};
    float size = 1.0f;      // world scale of the effect
    std::uint32_t seed = 0; // varies the look between copies; set by the game if wanted
    // Shown while the model it belongs to attacks (its animation state one of
    // the attack moves), each cycle of the attack one run of the burst, on
    // the attack's own timing; its own clock and play state are then unused.
    bool withAttacks = false;

    void play();  // from the beginning
    void stop();
    bool isPlaying() const;
    // Seconds since play (wrapping when looping), 0 when not playing.
    float time() const;

    void awake() override;

private:
    float elapsed() const;
    bool playing_ = false;
    std::int64_t startTick_ = 0;  // scaled clock
};

}  // namespace kf
