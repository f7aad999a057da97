/*
 * Turns one stream value into a short payload and back. When sending, a value either goes by
 * itself, in the first form that carries it closely enough, or as its distance from a line through
 * two earlier readings. Lossy rotation forms are decoded again before they are accepted, with the
 * functions a reader uses. When reading, failures are recorded in the WireReader, and a caller has
 * to ask it, since an empty result also stands for a repeat or a prediction. Predictions are
 * resolved in a second step, because they need the earlier readings.
 */
#include "protocol/CompactValue.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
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
    // Negative zero passes v >= 0 and equals its own floor, so the sign bit test alone keeps it
    // out; as a whole number it would come back as plain 0. A NaN fails the first comparison.
    const bool whole = v >= 0.0f && v < static_cast<float>(kMaxWholeNumber) && v == std::floor(v) && !std::signbit(v);
    if (whole) {
        return withPayload(WireType::Float, StreamForm::WholeNumber,
                           [&](WireWriter& w) { w.varint(static_cast<std::uint32_t>(v)); });
    }
    return withPayload(WireType::Float, StreamForm::Raw, [&](WireWriter& w) { w.f32(v); });
}

float readWholeNumber(WireReader& r) {
    const std::uint32_t n = r.varint();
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
        // Has to come before the rounding, as lround gives no usable result for a NaN or a huge
        // number. 1.234 scales to 123.4 and becomes 123, which reads back as 1.23.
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
// The circle is that of the half-angle: a step is 360/65536, about 0.0055 degree, and turns the
// object by twice that.
constexpr double kYawSteps = 65536.0;

// The half-angle of a turn about the vertical axis, over the whole circle, so that
// the sign of the four components (which both stand for the same turn) is kept.
std::uint16_t yawCode(const glm::quat& q) {
    // x and z are left out, so a tilted rotation gets a code too, and the caller must compare the
    // reading with the original. A quarter turn has y = w = 0.707, half-angle 45 degrees and code
    // 8192; with both signs flipped it gives -135 degrees, or -24576, which the mask wraps to
    // 40960.
    const double halfAngle = std::atan2(static_cast<double>(q.y), static_cast<double>(q.w));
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

// The order the two-bit index counts in. glm's constructor takes w first, hence the reshuffling at
// the end of readSmallestThree.
std::array<float, 4> componentsOf(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// Bits 0 and 1 hold the index, bit 2 the sign, and the steps start at bits 3, 18 and 33, ending at
// 48. For the identity, w is left out (index 3) and each zero maps to 0.5 * 32767 = 16383.5,
// rounded to step 16384, which reads back as about 0.00002.
Bytes smallestThree(const glm::quat& q) {
    const auto c = componentsOf(glm::normalize(q));
    std::size_t largest = 0;
    for (std::size_t i = 1; i < 4; ++i) {
        if (std::abs(c[i]) > std::abs(c[largest])) largest = i;
    }
    std::uint64_t bits = largest | (c[largest] < 0.0f ? 4u : 0u);
    int shift = 3;
    for (std::size_t i = 0; i < 4; ++i) {
        if (i == largest) continue;
        const float unit = (c[i] + kComponentLimit) / (2.0f * kComponentLimit);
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
    // Three components at the limit have squares adding up to 1.5, so the bits can spell a
    // rotation that does not exist; the root below would then be a NaN.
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
    return std::abs(std::sqrt(squares) - 1.0) <= 1e-3;
}

// The turn between two rotations of unit length, from the distance between their
// four-vectors (both lossy forms keep the sign, so the plain difference measures it).
bool closeEnough(const glm::quat& written, const glm::quat& read) {
    // The written rotation may be off unit length by up to 0.001, which must not count as a turn.
    const auto w = componentsOf(glm::normalize(written));
    const auto r = componentsOf(read);
    double chord = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
        const double d = static_cast<double>(w[i]) - r[i];
        chord += d * d;
    }
    // A chord c between unit four-vectors spans an angle of 2 asin(c/2), and the object turns by
    // twice that. A chord of 0.000873 is thus a turn of 0.1 degree, while opposite four-vectors
    // have chord 2 and measure 360 degrees, so a flipped sign is refused. The min keeps asin
    // within its domain despite rounding.
    const double degrees = 4.0 * std::asin(std::min(1.0, std::sqrt(chord) / 2.0)) * 180.0 / std::numbers::pi;
    return degrees <= kStreamRotationToleranceDegrees;
}

CompactValue compactRotation(const glm::quat& q) {
    if (unitLength(q)) {
        // Yaw takes two bytes and is tried first, smallest three takes six and comes next. A
        // tilted rotation drops out of the yaw form because its reading is too far off.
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
    // Tested before the vector is sized, so a bad length cannot ask for a huge allocation.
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
                return withPayload(WireType::IntArray, StreamForm::Varint, [&](WireWriter& w) {
                    w.varint(static_cast<std::uint32_t>(v.size()));
                    for (const std::int32_t element : v) w.zigzag(element);
                });
            }
        },
        value);
}

CompactValue repeatOf(WireType type) { return {type, StreamForm::Repeat, {}}; }

// Vectors at 1.231 and 1.234 both encode as 123 centimetres and match; 0.0 and -0.0 encode
// differently and do not. Rotations are measured directly, because two close ones may fall on
// different codes. One off unit length matches nothing, not even itself.
bool standsFor(const WireValue& reading, const WireValue& value) {
    if (reading.index() != value.index()) return false;
    if (const auto* q = std::get_if<glm::quat>(&value)) {
        const glm::quat& held = std::get<glm::quat>(reading);
        return unitLength(*q) && unitLength(held) && closeEnough(*q, held);
    }
    return compactValue(reading) == compactValue(value);
}

namespace {

// --- Predictions: whole-number codes of each kind, the line through two of them.

std::int64_t floatCode(float v) { return std::bit_cast<std::uint32_t>(v); }

std::optional<std::array<std::int64_t, 3>> centimetreCodes(const glm::vec3& v) {
    const auto n = centimetres(v);
    if (!n) return std::nullopt;
    return std::array<std::int64_t, 3>{(*n)[0], (*n)[1], (*n)[2]};
}

// With base 120, before 110 and 2 ticks the result is 120 + 2 * 10 = 140. The 64-bit codes leave
// room for the line to run past 32 bits.
std::int64_t ahead(std::int64_t base, std::int64_t before, int ticks) { return base + ticks * (base - before); }

// withResidue narrows to 32 bits without a check of its own, so predictedFloat and predictedVector
// ask here first.
bool fitsResidue(std::int64_t r) { return r >= INT32_MIN && r <= INT32_MAX; }

// The line may leave the 32 bits of a float, or land on the pattern of an infinity or a NaN; both
// give no value.
std::optional<WireValue> floatFromCode(std::int64_t code) {
    if (code < 0 || code > UINT32_MAX) return std::nullopt;
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(code));
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The signed 16-bit difference takes the shorter way round the circle: from 65530 to 10 it is 16,
// not -65520, so one tick past 10 gives 26. The last cast wraps the sum in the same way.
std::uint16_t yawAhead(const glm::quat& base, const glm::quat& before, int ticks) {
    const std::uint16_t b = yawCode(base);
    const auto turn = static_cast<std::int16_t>(b - yawCode(before));
    return static_cast<std::uint16_t>(b + ticks * turn);
}

// An offset is at most half the circle, 32768 codes, so with steps of 16 the residue lies between
// -2048 and 2048.
constexpr std::int32_t kMaxYawResidue = 32768 / kYawResidueStep;

CompactValue withResidue(WireType type, std::span<const std::int64_t> residue) {
    return withPayload(type, StreamForm::Predicted, [&](WireWriter& w) {
        for (const std::int64_t r : residue) w.zigzag(static_cast<std::int32_t>(r));
    });
}

std::optional<CompactValue> predictedFloat(float v, float base, float before, int ticks) {
    // Float bit patterns are evenly spaced between two powers of two, so a steady change there
    // stays close to a straight line. With before 1.0 and base 1.5 the patterns are 4194304 apart,
    // and one tick ahead predicts exactly 2.0, residue 0.
    const std::int64_t r = floatCode(v) - ahead(floatCode(base), floatCode(before), ticks);
    if (!fitsResidue(r)) return std::nullopt;
    return withResidue(WireType::Float, std::array{r});
}

std::optional<CompactValue> predictedVector(const glm::vec3& v, const glm::vec3& base, const glm::vec3& before, int ticks) {
    const auto c = centimetreCodes(v);
    const auto b = centimetreCodes(base);
    const auto p = centimetreCodes(before);
    if (!c || !b || !p) return std::nullopt;
    std::array<std::int64_t, 3> r{};
    for (std::size_t i = 0; i < 3; ++i) {
        r[i] = (*c)[i] - ahead((*b)[i], (*p)[i], ticks);
        if (!fitsResidue(r[i])) return std::nullopt;
    }
    return withResidue(WireType::Vector3, r);
}

std::optional<CompactValue> predictedRotation(const glm::quat& q, const glm::quat& base, const glm::quat& before, int ticks) {
    if (!unitLength(q)) return std::nullopt;
    const auto off = static_cast<std::int16_t>(yawCode(q) - yawAhead(base, before, ticks));
    // Rounding costs at most half a step, 8 yaw codes or 0.088 degree, which stays under the
    // tolerance of 0.1.
    const std::int64_t r = std::lround(static_cast<double>(off) / kYawResidueStep);
    const CompactValue predicted = withResidue(WireType::Rotation, std::array{r});
    // Rebuilds the rotation as a receiver would, so tilt, which the yaw codes cannot carry, shows
    // up here and ends the prediction.
    const auto read = resolvePredicted(WireType::Rotation, {static_cast<std::int32_t>(r), 0, 0}, base, before, ticks);
    if (!read || !closeEnough(q, std::get<glm::quat>(*read))) return std::nullopt;
    return predicted;
}

}  // namespace

std::optional<CompactValue> predictedValue(const WireValue& value, const WireValue& base, const WireValue& before,
                                           int ticks) {
    if (value.index() != base.index() || value.index() != before.index()) return std::nullopt;
    if (const auto* f = std::get_if<float>(&value)) return predictedFloat(*f, std::get<float>(base), std::get<float>(before), ticks);
    if (const auto* v = std::get_if<glm::vec3>(&value)) {
        return predictedVector(*v, std::get<glm::vec3>(base), std::get<glm::vec3>(before), ticks);
    }
    if (const auto* q = std::get_if<glm::quat>(&value)) {
        return predictedRotation(*q, std::get<glm::quat>(base), std::get<glm::quat>(before), ticks);
    }
    // Ints, bools, texts and int arrays have no line, so they must go by another form.
    return std::nullopt;
}

Residue readResidue(WireReader& r, WireType type) {
    Residue residue{};
    const std::size_t count = type == WireType::Vector3 ? 3 : 1;
    for (std::size_t i = 0; i < count; ++i) residue[i] = r.zigzag();
    // Rotations can be checked without the earlier readings; floats and vectors have to wait for
    // resolvePredicted.
    if (type == WireType::Rotation && (residue[0] < -kMaxYawResidue || residue[0] > kMaxYawResidue)) {
        r.fail("rotation residue out of range");
    }
    return residue;
}

std::optional<WireValue> resolvePredicted(WireType type, const Residue& residue, const WireValue& base,
                                          const WireValue& before, int ticks) {
    if (base.index() != before.index() || wireTypeOf(base) != type) return std::nullopt;
    switch (type) {
    case WireType::Float:
        return floatFromCode(ahead(floatCode(std::get<float>(base)), floatCode(std::get<float>(before)), ticks) + residue[0]);
    case WireType::Vector3: {
        const auto b = centimetreCodes(std::get<glm::vec3>(base));
        const auto p = centimetreCodes(std::get<glm::vec3>(before));
        if (!b || !p) return std::nullopt;
        glm::vec3 v(0.0f);
        for (std::size_t i = 0; i < 3; ++i) {
            const std::int64_t c = ahead((*b)[i], (*p)[i], ticks) + residue[i];
            if (c < -kMaxCentimetres || c > kMaxCentimetres) return std::nullopt;
            v[static_cast<int>(i)] = static_cast<float>(c) / kCentimetresPerUnit;
        }
        return v;
    }
    case WireType::Rotation: {
        const std::uint16_t p = yawAhead(std::get<glm::quat>(base), std::get<glm::quat>(before), ticks);
        // Wraps past the end of the circle, as yawAhead does: 65530 plus one step of 16 gives 10.
        return fromYawCode(static_cast<std::uint16_t>(p + residue[0] * kYawResidueStep));
    }
    default: return std::nullopt;
    }
}

std::optional<WireValue> readCompactValue(WireReader& r, WireType type, StreamForm form) {
    switch (form) {
    case StreamForm::Repeat: return std::nullopt;
    // The residue is read and dropped so that the reader ends up at the next value; unpackCompact
    // calls readResidue itself to keep it.
    case StreamForm::Predicted: readResidue(r, type); return std::nullopt;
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
    // Reached by a raw int, bool or int array, which compactValue never writes.
    r.fail("unknown value form");
    return std::nullopt;
}

}  // namespace kf::proto
