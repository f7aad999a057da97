/*
 * Makes up sounds for the entries of a clip library that have no samples. ClipSynthesizer::fill
 * walks the library's names and asks synthesizeClip for each empty one; that picks a recipe by
 * words found in the name. A recipe sizes a Clip, layers tones and noise into its buffer, and ends
 * with finish, which sets the loudness and hands the samples over. Noise seeds are fixed, so the
 * same name and rate give the same samples.
 */
#include "platform/desktop/ClipSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

#include <glm/gtc/constants.hpp>

#include "platform/audio/ClipLibrary.h"
#include "platform/core/Engine.h"

namespace kf {

namespace {

constexpr float kTwoPi = glm::two_pi<float>();

// A repeatable noise source, so every run sounds the same.
struct Noise {
    // A seed must not be 0: shifting and xoring 0 leaves 0, and next() would return -1 for ever.
    std::uint32_t state = 0x9E3779B9u;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

struct Clip {
    int rate;
    std::vector<float> s;
    Clip(int sampleRate, float seconds) : rate(sampleRate), s(std::size_t(seconds * float(sampleRate)), 0.0f) {}
    float t(std::size_t i) const { return float(i) / float(rate); }
};

// Adds a sine to what the clip already holds, so calls can overlap; what runs past the clip's end
// is dropped. The decay counts from the tone's own start, not the clip's. An endFreq of 0 or less
// means a steady pitch.
void tone(Clip& c, float start, float length, float freq, float gain, float decay, float endFreq = -1.0f) {
    const std::size_t from = std::size_t(start * float(c.rate)), n = std::size_t(length * float(c.rate));
    float phase = 0.0f;
    for (std::size_t i = 0; i < n && from + i < c.s.size(); ++i) {
        const float u = float(i) / float(n);
        const float f = endFreq > 0.0f ? freq + (endFreq - freq) * u : freq;
        // The phase is summed step by step because the pitch may slide; the sine of f times the
        // elapsed time would sweep too far.
        phase += kTwoPi * f / float(c.rate);
        // A 4 ms ramp up from zero, so the tone starts without a click.
        const float attack = std::min(1.0f, float(i) / (0.004f * float(c.rate)));
        c.s[from + i] += std::sin(phase) * gain * attack * std::exp(-decay * c.t(i));
    }
}

// Noise through a one-pole low-pass: `smooth` near 1 is dark, near 0 bright.
void noiseBurst(Clip& c, float start, float length, float gain, float decay, float smooth, std::uint32_t seed) {
    Noise noise{seed};
    const std::size_t from = std::size_t(start * float(c.rate)), n = std::size_t(length * float(c.rate));
    float y = 0.0f;
    for (std::size_t i = 0; i < n && from + i < c.s.size(); ++i) {
        y = y * smooth + noise.next() * (1.0f - smooth);
        c.s[from + i] += y * gain * std::exp(-decay * c.t(i));
    }
}

// Scales the clip to peak at `peak`, and fades its last milliseconds so it
// ends without a click (looping clips are built to meet themselves instead).
std::vector<float> finish(Clip& c, float peak, bool loops = false) {
    float top = 0.0f;
    for (float v : c.s) top = std::max(top, std::abs(v));
    const float k = top > 0.0f ? peak / top : 0.0f;
    const std::size_t fade = loops ? 0 : std::min<std::size_t>(c.s.size(), std::size_t(0.01f * float(c.rate)));
    for (std::size_t i = 0; i < c.s.size(); ++i) {
        c.s[i] *= k;
        // The factor falls from 1 at the first faded sample to 1/fade at the last: at 44100 Hz,
        // over 441 samples.
        if (i + fade >= c.s.size() && fade > 0) c.s[i] *= float(c.s.size() - i) / float(fade);
    }
    // This empties the clip, so a recipe calls finish last.
    return std::move(c.s);
}

std::vector<float> click(int rate) {
    Clip c(rate, 0.06f);
    tone(c, 0, 0.06f, 1500, 1.0f, 90.0f);
    noiseBurst(c, 0, 0.02f, 0.4f, 200.0f, 0.2f, 1);
    return finish(c, 0.6f);
}

std::vector<float> clang(int rate) {
    Clip c(rate, 0.35f);
    // The upper pitches are not whole multiples of the lowest (1873 / 1210 is about 1.55), which
    // rings like metal rather than a note.
    for (float f : {1210.0f, 1873.0f, 2641.0f, 3390.0f}) tone(c, 0, 0.35f, f, 0.3f, 14.0f);
    noiseBurst(c, 0, 0.05f, 0.8f, 60.0f, 0.1f, 2);
    return finish(c, 0.5f);
}

std::vector<float> whoosh(int rate) {
    Clip c(rate, 0.3f);
    Noise noise{3};
    float y = 0.0f;
    for (std::size_t i = 0; i < c.s.size(); ++i) {
        const float u = float(i) / float(c.s.size());
        y = y * 0.7f + noise.next() * 0.3f;
        // The squared half sine is zero at the start and 1 in the middle, so the noise swells and
        // dies away with no decay term.
        c.s[i] = y * std::sin(glm::pi<float>() * u) * std::sin(glm::pi<float>() * u);
    }
    return finish(c, 0.4f);
}

std::vector<float> boom(int rate, float seconds, float body) {
    Clip c(rate, seconds);
    // Decay rates are divided by the length, so a boom of any length dies away equally: this noise
    // ends near exp(-4.5), about 0.011 of its starting gain, at 0.6 s and at 1.4 s alike.
    noiseBurst(c, 0, seconds, 1.0f, 4.5f / seconds, 0.96f, 4);
    tone(c, 0, seconds, body, 0.9f, 6.0f / seconds, body * 0.5f);
    noiseBurst(c, 0, 0.04f, 0.6f, 50.0f, 0.3f, 5);
    return finish(c, 0.9f);
}

std::vector<float> tread(int rate) {
    // Two soft steps in half a second, looping.
    Clip c(rate, 0.5f);
    for (float at : {0.0f, 0.25f}) {
        noiseBurst(c, at, 0.12f, 1.0f, 40.0f, 0.93f, 6 + std::uint32_t(at * 8));
        tone(c, at, 0.1f, 90, 0.5f, 45.0f);
    }
    return finish(c, 0.35f, true);
}

std::vector<float> rumble(int rate) {
    // Whole cycles of every partial in the clip, so the loop has no seam.
    Clip c(rate, 0.5f);
    for (std::size_t i = 0; i < c.s.size(); ++i) {
        const float t = c.t(i);
        const float wobble = 1.0f + 0.25f * std::sin(kTwoPi * 8.0f * t);
        float v = 0.0f;
        // In 0.5 s the 48 Hz base makes 24 cycles, its partials multiples of that, and the 8 Hz
        // wobble 4. A new length or pitch must keep these whole.
        for (int h = 1; h <= 6; ++h) v += std::sin(kTwoPi * 48.0f * float(h) * t) / float(h);
        c.s[i] = v * wobble;
    }
    return finish(c, 0.3f, true);
}

std::vector<float> tune(int rate) {
    // Eight bars of a plain march in D minor at 120 beats a minute, looping.
    const float beat = 0.5f;
    const int notes[] = {62, 65, 69, 65, 62, 65, 69, 74, 72, 69, 65, 69, 67, 64, 61, 64,
                         62, 65, 69, 65, 62, 65, 69, 74, 77, 76, 74, 72, 69, 67, 65, 62};
    const int bass[] = {38, 38, 41, 41, 43, 43, 45, 45};
    const int count = int(sizeof notes / sizeof notes[0]);
    Clip c(rate, beat * float(count));
    // Equal temperament from note 69 at 440 Hz: note 62 is seven semitones lower, 440 * 2^(-7/12),
    // about 293.7 Hz.
    const auto hz = [](int midi) { return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f); };
    for (int i = 0; i < count; ++i) {
        tone(c, beat * float(i), beat * 0.95f, hz(notes[i]), 0.35f, 3.0f);
        tone(c, beat * float(i), beat * 0.95f, hz(notes[i]) * 2.0f, 0.08f, 5.0f);
    }
    // One bass pitch a bar, struck on all four beats with the first louder. The 8 bars of 4 must
    // match the 32 melody notes, which set the clip's length.
    for (int b = 0; b < 8; ++b)
        for (int k = 0; k < 4; ++k) tone(c, beat * float(b * 4 + k), beat * 0.9f, hz(bass[b]), k == 0 ? 0.4f : 0.25f, 4.0f);
    for (int i = 0; i < count; i += 2) noiseBurst(c, beat * float(i), 0.08f, 0.15f, 40.0f, 0.9f, 7 + std::uint32_t(i));
    return finish(c, 0.45f, true);
}

std::vector<float> chime(int rate) {
    Clip c(rate, 0.4f);
    tone(c, 0, 0.4f, 1318.5f, 0.5f, 8.0f);
    tone(c, 0.07f, 0.33f, 1760.0f, 0.5f, 8.0f);
    return finish(c, 0.4f);
}

std::vector<float> fanfare(int rate, bool rising) {
    Clip c(rate, 1.2f);
    const float up[] = {523.3f, 659.3f, 784.0f, 1046.5f};
    const float down[] = {392.0f, 370.0f, 349.2f, 329.6f};
    for (int i = 0; i < 4; ++i)
        tone(c, 0.18f * float(i), i == 3 ? 0.66f : 0.2f, (rising ? up : down)[i], 0.5f, i == 3 ? 3.0f : 6.0f);
    return finish(c, 0.5f);
}

std::vector<float> thud(int rate) {
    // A body landing: a dull low knock and a puff of dark noise (dust kicked up).
    Clip c(rate, 0.35f);
    tone(c, 0, 0.25f, 110, 0.9f, 22.0f, 60);
    noiseBurst(c, 0, 0.35f, 0.7f, 11.0f, 0.95f, 8);
    return finish(c, 0.5f);
}

std::vector<float> rattle(int rate) {
    // Bones knocking as they come up out of the ground: short dry clicks,
    // closer together as it rises, over a low scrape of earth.
    Clip c(rate, 0.9f);
    float at = 0.0f;
    for (int k = 0; at < 0.82f; ++k) {
        noiseBurst(c, at, 0.03f, 0.8f, 140.0f, 0.35f, 20 + std::uint32_t(k));
        tone(c, at, 0.03f, 700.0f + 90.0f * float(k % 4), 0.3f, 120.0f);
        // The gap shrinks from 0.09 s to 0.048 s over eight clicks, then starts over. It stays
        // above zero, which the loop needs to end.
        at += 0.09f - 0.006f * float(k % 8);
    }
    noiseBurst(c, 0, 0.9f, 0.35f, 2.5f, 0.97f, 9);
    return finish(c, 0.45f);
}

std::vector<float> crash(int rate) {
    // Stone giving way: a long low roar of rubble with knocks of falling blocks in it.
    Clip c(rate, 1.3f);
    noiseBurst(c, 0, 1.3f, 1.0f, 2.6f, 0.97f, 10);
    for (int k = 0; k < 6; ++k) tone(c, 0.12f * float(k) + 0.03f * float(k % 2), 0.2f, 70.0f + 15.0f * float(k % 3), 0.6f, 25.0f);
    return finish(c, 0.7f);
}

std::vector<float> blip(int rate) {
    Clip c(rate, 0.12f);
    tone(c, 0, 0.12f, 880, 1.0f, 30.0f);
    return finish(c, 0.3f);
}

bool has(const std::string& name, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return name.find(w) != std::string::npos; });
}

}  // namespace

// Words match anywhere in the name and the first match wins, so the order of the tests matters:
// "arrow_shot" gives a boom, because "shot" is tested before "arrow". A name that matches nothing
// gets the blip.
std::vector<float> synthesizeClip(std::string_view nameIn, int rate) {
    std::string name(nameIn);
    // The parameter is an unsigned char because tolower is undefined for negative values other
    // than EOF.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    if (has(name, {"music"})) return tune(rate);
    if (has(name, {"explosion", "bomb"})) return boom(rate, 1.4f, 55.0f);
    if (has(name, {"cannon", "shot"})) return boom(rate, 0.6f, 80.0f);
    if (has(name, {"engine"})) return rumble(rate);
    if (has(name, {"footstep", "march", "walk", "run"})) return tread(rate);
    if (has(name, {"sword", "hit", "attack", "clang"})) return clang(rate);
    if (has(name, {"arrow", "bow"})) return whoosh(rate);
    if (has(name, {"gold", "coin"})) return chime(rate);
    if (has(name, {"deploy", "thud"})) return thud(rate);
    if (has(name, {"bones", "rattle"})) return rattle(rate);
    if (has(name, {"rubble", "collapse", "crash"})) return crash(rate);
    if (has(name, {"win", "victory"})) return fanfare(rate, true);
    if (has(name, {"lose", "defeat"})) return fanfare(rate, false);
    if (has(name, {"tap", "click", "button"})) return click(rate);
    return blip(rate);
}

void ClipSynthesizer::fill(Engine& engine) {
    ClipLibrary* library = engine.service<ClipLibrary>();
    if (!library) return;
    // Entries that already have samples are left as they are.
    for (const std::string& name : library->names())
        if (AudioClipPtr clip = library->find(name); clip && clip->samples.empty())
            library->define(name, synthesizeClip(name, kSampleRate), kSampleRate);
}

}  // namespace kf
