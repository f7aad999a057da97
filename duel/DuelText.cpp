/*
 * Turns the duel's numbers and names into display text. The functions keep no state, and the
 * whole-number ones go through one helper that makes a float fit an integer first.
 */
#include "duel/DuelText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace keepfall::duel {

namespace {
// Beyond this a float no longer fits the whole numbers the texts are made of.
constexpr float kLargestWhole = 1.0e15f;

// Converting a float outside the integer's range is undefined behaviour, so infinities and NaN
// become 0 and the rest is clamped before the cast.
std::int64_t truncated(float value) {
    if (!std::isfinite(value)) return 0;
    return std::int64_t(std::clamp(value, -kLargestWhole, kLargestWhole));
}
}  // namespace

std::string generalNumber(float value) {
    // printf's %.7g is what to_chars' general format with 7 digits is defined by.
    char buffer[32];
    // From 10000000 up the text turns to exponent form: 1234567 stays whole, while 10000000 reads
    // 1e+07.
    const int length = std::snprintf(buffer, sizeof buffer, "%.7g", double(value));
    return std::string(buffer, std::size_t(length));
}

std::string wholeNumber(float value) { return std::to_string(truncated(value)); }

std::string battleDurationText(float seconds) {
    // A negative or non-finite length reads 00:00.
    const float duration = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    const std::int64_t minutes = truncated(duration / 60.0f);
    const float rest = std::fmod(duration, 60.0f);
    std::string text = minutes < 10 ? "0" : "";
    text += std::to_string(minutes);
    // The colon brings the padding zero: 65 s leaves a rest of 5 and gives 01:05.
    text += rest < 10.0f ? ":0" : ":";
    text += std::to_string(truncated(rest));
    return text;
}

std::string killNoticeText(const std::string& unitType) {
    std::string upper = unitType;
    // Only a to z change, whatever the locale; other bytes pass through as they are.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c); });
    return "ENEMY " + upper + " KILLED";
}

std::string opponentReconnectingText(double secondsLeft) {
    // Rounding up keeps 0.2 s at "1 s"; a countdown already below zero reads "0 s".
    return "Opponent reconnecting\u2026 " + std::to_string(static_cast<long>(std::ceil(std::max(0.0, secondsLeft)))) + " s";
}

}  // namespace keepfall::duel
