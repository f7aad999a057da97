#include "frontend/music/MusicLoop.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace keepfall {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBeatSeconds = 0.5;
constexpr int kBeats = 32;
static_assert(kBeats * kBeatSeconds == kMusicLoopSeconds);

double noteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A plucked tone: a quick attack and an exponential fall.
double pluck(double t, double hz, double length) {
    if (t < 0.0 || t >= length) return 0.0;
    const double envelope = std::min(t / 0.01, 1.0) * std::exp(-4.0 * t) * (1.0 - t / length);
    return envelope * (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t));
}

}  // namespace

std::vector<float> synthesizeMusicLoop(int sampleRate) {
    // Am, F, C, G: roots below A4 in semitones; each chord lasts eight beats.
    constexpr std::array<std::array<int, 3>, 4> kChords{{{-12, -9, -5}, {-16, -12, -9}, {-21, -17, -14}, {-14, -10, -7}}};
    // One melody note per beat (semitones from A4), a rest where it is 99.
    constexpr std::array<int, kBeats> kMelody{0, 3, 7, 3, 5, 3, 0, 99, -4, 0, 3, 0, -2, 0, -4, 99,
                                              -9, -5, -2, -5, -2, 0, 3, 99, -2, 2, 5, 2, 0, -2, -5, 99};
    const double beatSamples = kBeatSeconds * sampleRate;
    const std::size_t total = std::size_t(std::llround(kBeats * beatSamples));
    std::vector<float> out(total);
    for (std::size_t i = 0; i < total; ++i) {
        const double t = double(i) / sampleRate;
        const int beat = int(double(i) / beatSamples);
        const double inBeat = t - beat * kBeatSeconds;
        const auto& chord = kChords[std::size_t(beat / 8)];
        double v = 0.0;
        // The chord swells on each beat, so the pad stays in time and its seams are quiet.
        const double swell = std::sin(kPi * inBeat / kBeatSeconds);
        for (int note : chord) v += 0.08 * swell * std::sin(2 * kPi * noteHz(note) * t);
        if (kMelody[std::size_t(beat)] != 99) v += 0.25 * pluck(inBeat, noteHz(kMelody[std::size_t(beat)]), kBeatSeconds);
        out[i] = float(v);
    }
    return out;
}

}  // namespace keepfall
