#pragma once
#include <vector>

namespace keepfall {

// The game's background music, made from sine tones: a slow march of four
// chords with a plucked melody over it, 16 s long, mono. Every beat begins
// and ends silent, so the loop has no click at its seam.
std::vector<float> synthesizeMusicLoop(int sampleRate);
inline constexpr double kMusicLoopSeconds = 16.0;

}  // namespace keepfall
