#pragma once
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace kf {

// The game's sounds, made at start-up: the game ships no sound files. A
// clip's sound follows from words in its name: "tap"/"click"/"button" a
// click, "sword"/"hit"/"attack" a clang, "arrow"/"bow" a whoosh,
// "explosion"/"bomb" a boom, "cannon" a shot, "footstep"/"march"/"walk" a
// looping tread, "engine" a looping rumble, "music" a looping tune, "gold"/
// "coin" a chime, "deploy"/"thud" a landing knock with dust, "bones"/"rattle"
// dry clicks over a scrape of earth, "rubble"/"collapse"/"crash" falling stone,
// "win"/"victory" a fanfare, "lose"/"defeat" a falling
// tone; any other name a soft blip. Mono samples in -1..1.
std::vector<float> synthesizeClip(std::string_view name, int sampleRate);

// Gives every clip of the engine's ClipLibrary that has no samples yet its
// synthesized sound: at once, and again after each scene load (new scenes
// ask for new names).
class ClipSynthesizer : public EngineSystem {
public:
    static constexpr int kSampleRate = 44100;
    void fill(Engine& engine);
    void sceneLoaded(Engine& engine) override { fill(engine); }
};

}  // namespace kf
