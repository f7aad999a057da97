/*
 * Gives each stream value a short form where one carries it closely enough, and reads every form
 * back. compactValue dispatches on the value's type; floats, vectors and rotations try their short
 * forms first and fall back to the raw one. readCompactValue dispatches on the form, and on the
 * type only where types share a form. The writer and reader of a form must agree on its steps and
 * bit positions. Bad input is marked on the reader with fail, and the value returned then must not
 * be used.
 */
#include "protocol/CompactValue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "protocol/ProtocolLimits.h"

namespace kf::proto {

namespace {

CompactValue withPayload(WireType type, StreamForm form, auto&& write) {
    CompactValue value{type, form, {}};
    WireWriter writer(value.payload);
    write(writer);
    return value;
}

// --- Floats: whole numbers (full health, a castle's start strength) are short; the rest exact.

CompactValue compactFloat(float v) {
    // NaN fails the first comparison. Minus zero passes all the others, as it equals zero, and
    // would come back as plus zero, so the sign test sends it raw. Thus 100.0 travels as the
    // varint 100, and 0.5 raw.
    const bool whole = v >= 0.0f && v < static_cast<float>(kMaxWholeNumber) && v == std::floor(v) && !std::signbit(v);
    if (whole) {
        return withPayload(WireType::Float, StreamForm::WholeNumber,
                           [&](WireWriter& w) { w.varint(static_cast<std::uint32_t>(v)); });
    }
    return withPayload(WireType::Float, StreamForm::Raw, [&](WireWriter& w) { w.f32(v); });
}

float readWholeNumber(WireReader& r) {
    const std::uint32_t n = r.varint();
    // The bound compactFloat keeps to: from here on the writer sends floats raw.
    if (n >= kMaxWholeNumber) r.fail("whole number out of range");
    return r.ok() ? static_cast<float>(n) : 0.0f;
}

// --- 3-vectors in centimetres: rounding moves each component by at most half a
// centimetre, so a point by at most 0.87 cm; further out than kMaxCentimetres they go raw.

constexpr float kCentimetresPerUnit = 100.0f;

std::optional<std::array<std::int32_t, 3>> centimetres(const glm::vec3& v) {
    std::array<std::int32_t, 3> n{};
    for (int i = 0; i < 3; ++i) {
        const double scaled = static_cast<double>(v[i]) * kCentimetresPerUnit;
        // Written as a negated comparison because any comparison with NaN is false. One component
        // out of range sends the whole vector raw. In range, 1.234 scales to 123.4, is sent as 123
        // and comes back as 1.23.
        if (!(std::abs(scaled) <= kMaxCentimetres)) return std::nullopt;  // NaN too
        n[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(std::lround(scaled));
    }
    return n;
}

CompactValue compactVector(const glm::vec3& v) {
    if (const auto n = centimetres(v)) {
        return withPayload(WireType::Vector3, StreamForm::Centimetres, [&](WireWriter& w) {
            for (const std::int32_t c : *n) w.zigzag(c);
        });
    }
    return withPayload(WireType::Vector3, StreamForm::Raw, [&](WireWriter& w) { w.vec3(v); });
}

glm::vec3 readCentimetres(WireReader& r) {
    glm::vec3 v(0.0f);
    for (int i = 0; i < 3; ++i) {
        const std::int32_t n = r.zigzag();
        if (n < -kMaxCentimetres || n > kMaxCentimetres) r.fail("vector out of range");
        // Division, not a multiplication by 0.01: a value already on a centimetre comes back exactly.
        v[i] = static_cast<float>(n) / kCentimetresPerUnit;
    }
    return r.ok() ? v : glm::vec3(0.0f);
}

// --- Rotations

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kYawSteps = 65536.0;

// The half-angle of a turn about the vertical axis, over the whole circle, so that
// the sign of the four components (which both stand for the same turn) is kept.
std::uint16_t yawCode(const glm::quat& q) {
    // For a turn about the vertical axis, w is the cosine and y the sine of the half-angle. x and
    // z are ignored, so a tilted rotation gets a code too; compactRotation finds that out by
    // comparing the result.
    const double halfAngle = std::atan2(static_cast<double>(q.y), static_cast<double>(q.w));
    // The mask wraps negative angles into the upper half of the circle: -π/2 gives -16384, which
    // becomes 49152. Both π and -π give 32768.
    return static_cast<std::uint16_t>(std::lround(halfAngle / kTwoPi * kYawSteps) & 0xFFFF);
}

glm::quat fromYawCode(std::uint16_t code) {
    const double halfAngle = code * (kTwoPi / kYawSteps);
    return glm::quat(static_cast<float>(std::cos(halfAngle)), 0.0f, static_cast<float>(std::sin(halfAngle)), 0.0f);
}

// Smallest three: the largest component is left out and rebuilt from unit length;
// the others lie within ±1/√2, in 15 bits each (a rotation comes back within
// about 0.01 degree). Six bytes: the index, the sign, 45 bits.
constexpr int kSmallestThreeBits = 15;
constexpr float kSmallestThreeSteps = (1 << kSmallestThreeBits) - 1;
constexpr float kComponentLimit = std::numbers::sqrt2_v<float> / 2.0f;
constexpr std::size_t kSmallestThreeBytes = 6;

// Fixes the order that the component indices refer to. The glm constructor takes w first, which is
// why c[3] leads when readSmallestThree builds its result.
std::array<float, 4> componentsOf(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

Bytes smallestThree(const glm::quat& q) {
    const auto c = componentsOf(glm::normalize(q));
    std::size_t largest = 0;
    for (std::size_t i = 1; i < 4; ++i) {
        if (std::abs(c[i]) > std::abs(c[largest])) largest = i;
    }
    // Bits 0 and 1 hold the index and bit 2 the sign; the three 15-bit steps start at bits 3, 18
    // and 33 and end at 48, six bytes exactly.
    std::uint64_t bits = largest | (c[largest] < 0.0f ? 4u : 0u);
    int shift = 3;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i == largest) continue;
        const float unit = (c[i] + kComponentLimit) / (2.0f * kComponentLimit);
        // A component of 0 gives unit 0.5 and step 16384, which reads back as about 0.00002. The
        // clamp catches float rounding just beyond the limits.
        const auto step = static_cast<std::uint64_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * kSmallestThreeSteps));
        bits |= step << shift;
        shift += kSmallestThreeBits;
    }
    Bytes out;
    for (std::size_t i = 0; i < kSmallestThreeBytes; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return out;
}

glm::quat readSmallestThree(WireReader& r) {
    const auto bytes = r.take(kSmallestThreeBytes);
    std::uint64_t bits = 0;
    // Looping over the bytes actually taken keeps a short read within bounds; the failure is
    // checked afterwards.
    for (std::size_t i = 0; i < bytes.size(); ++i) bits |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    if (!r.ok()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const std::size_t largest = bits & 3u;
    std::array<float, 4> c{};
    float sumOfSquares = 0.0f;
    int shift = 3;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i == largest) continue;
        const auto step = static_cast<float>((bits >> shift) & ((1u << kSmallestThreeBits) - 1));
        c[i] = step / kSmallestThreeSteps * (2.0f * kComponentLimit) - kComponentLimit;
        sumOfSquares += c[i] * c[i];
        shift += kSmallestThreeBits;
    }
    // Three steps at their maximum give squares summing to 1.5, which no unit rotation has and
    // which would put a negative number under the square root.
    if (sumOfSquares > 1.0f) {
        r.fail("rotation out of range");
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const float rebuilt = std::sqrt(1.0f - sumOfSquares);
    c[largest] = (bits & 4u) ? -rebuilt : rebuilt;
    return glm::quat(c[3], c[0], c[1], c[2]);
}

// Only a rotation of unit length (to float precision) has a lossy form: any
// other four floats travel as they are.
bool unitLength(const glm::quat& q) {
    double squares = 0.0;
    for (const float c : componentsOf(q)) squares += static_cast<double>(c) * c;
    // A NaN or infinite component makes this false, so such a rotation goes raw.
    return std::abs(std::sqrt(squares) - 1.0) <= 1e-3;
}

// The turn between two rotations of unit length, from the distance between their
// four-vectors (both lossy forms keep the sign, so the plain difference measures it).
bool closeEnough(const glm::quat& written, const glm::quat& read) {
    // unitLength admits a length off by 0.001, which must not count as a turn.
    const auto w = componentsOf(glm::normalize(written));
    const auto r = componentsOf(read);
    double chord = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
        const double d = static_cast<double>(w[i]) - r[i];
        chord += d * d;
    }
    // Four-vectors of rotations an angle θ apart are θ/2 apart, so their distance is 2·sin(θ/4),
    // solved here for θ. A distance of 0.001 is about 0.115 degrees, already too much. The min
    // keeps asin within its domain.
    const double degrees = 4.0 * std::asin(std::min(1.0, std::sqrt(chord) / 2.0)) * 180.0 / std::numbers::pi;
    return degrees <= kStreamRotationToleranceDegrees;
}

// Tries two bytes of yaw, then six bytes of smallest three, then the raw quaternion. Each short
// form is decoded again and kept only if the result is close enough.
CompactValue compactRotation(const glm::quat& q) {
    if (unitLength(q)) {
        const std::uint16_t yaw = yawCode(q);
        if (closeEnough(q, fromYawCode(yaw))) {
            return withPayload(WireType::Rotation, StreamForm::Yaw, [&](WireWriter& w) { w.u16(yaw); });
        }
        CompactValue packed{WireType::Rotation, StreamForm::SmallestThree, smallestThree(q)};
        WireReader check(packed.payload);
        if (closeEnough(q, readSmallestThree(check))) return packed;
    }
    return withPayload(WireType::Rotation, StreamForm::Raw, [&](WireWriter& w) { w.quat(q); });
}

// --- Int arrays

std::vector<std::int32_t> readIntArray(WireReader& r) {
    const std::uint32_t length = r.varint();
    // The length comes from the packet, so it is bounded before the vector is allocated.
    if (length > kMaxIntArrayLength) {
        r.fail("int array too long");
        return {};
    }
    std::vector<std::int32_t> values(length);
    for (auto& value : values) value = r.zigzag();
    return values;
}

}  // namespace

CompactValue compactValue(const WireValue& value) {
    return std::visit(
        [](const auto& v) -> CompactValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) return compactFloat(v);
            else if constexpr (std::is_same_v<T, std::int32_t>) {
                return withPayload(WireType::Int, StreamForm::Varint, [&](WireWriter& w) { w.zigzag(v); });
            } else if constexpr (std::is_same_v<T, bool>) {
                return {WireType::Bool, v ? StreamForm::True : StreamForm::False, {}};
            } else if constexpr (std::is_same_v<T, std::string>) {
                return withPayload(WireType::Text, StreamForm::Raw, [&](WireWriter& w) { w.text16(v); });
            } else if constexpr (std::is_same_v<T, glm::vec3>) return compactVector(v);
            else if constexpr (std::is_same_v<T, glm::quat>) return compactRotation(v);
            else {
                // Takes whatever type the branches above do not name, so a new alternative of
                // WireValue needs a branch of its own.
                return withPayload(WireType::IntArray, StreamForm::Varint, [&](WireWriter& w) {
                    w.varint(static_cast<std::uint32_t>(v.size()));
                    for (const std::int32_t element : v) w.zigzag(element);
                });
            }
        },
        value);
}

CompactValue repeatOf(WireType type) { return {type, StreamForm::Repeat, {}}; }

// An empty result means either a repeat or a failure; the reader's ok tells them apart.
std::optional<WireValue> readCompactValue(WireReader& r, WireType type, StreamForm form) {
    switch (form) {
    case StreamForm::Repeat: return std::nullopt;
    case StreamForm::False: return false;
    case StreamForm::True: return true;
    case StreamForm::WholeNumber: return readWholeNumber(r);
    case StreamForm::Centimetres: return readCentimetres(r);
    case StreamForm::Yaw: return fromYawCode(r.u16());
    case StreamForm::SmallestThree: return readSmallestThree(r);
    case StreamForm::Varint:
        if (type == WireType::IntArray) return readIntArray(r);
        return r.zigzag();
    case StreamForm::Raw: break;
    }
    switch (type) {
    case WireType::Float: return r.f32();
    case WireType::Text: return std::string(r.text16(kMaxTextValueBytes));
    case WireType::Vector3: return r.vec3();
    case WireType::Rotation: return r.quat();
    default: break;
    }
    // Bools, ints and int arrays have no raw form, so Raw with one of those types ends here.
    r.fail("unknown value form");
    return std::nullopt;
}

}  // namespace kf::proto
