#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "protocol/StreamForm.h"
#include "protocol/WireReader.h"
#include "protocol/WireValue.h"
#include "protocol/WireWriter.h"

namespace kf::proto {

// One state stream value as it travels: its type, the form it takes and that
// form's payload bytes (none for bools and repeats).
struct CompactValue {
    WireType type = WireType::Float;
    StreamForm form = StreamForm::Raw;
    Bytes payload;

    bool operator==(const CompactValue&) const = default;
};

// What the lossy forms may change, no more than a player could see: a point
// moves by less than 1 cm (its components are rounded to the centimetre), a
// rotation turns by at most 0.1 degree. Floats, ints, bools and texts arrive
// exactly as written.
inline constexpr double kStreamRotationToleranceDegrees = 0.1;

// The shortest form that carries the value within those tolerances. A value the
// stream must refuse (a NaN) comes out in its raw form, for the decoder to refuse.
CompactValue compactValue(const WireValue& value);
CompactValue repeatOf(WireType type);

// Reads and checks one payload of the given form: nothing for a repeat or a prediction.
std::optional<WireValue> readCompactValue(WireReader& reader, WireType type, StreamForm form);

// A receiver that holds `reading` sees `value` in it, within the tolerances
// above: the same value to the bit, the same centimetres, a turn within 0.1
// degree. So a repeat of it may stand for the value.
bool standsFor(const WireValue& reading, const WireValue& value);

// A predicted value: the residue of the value from the line through its readings
// at the base tick and the tick before, `ahead` ticks past the base. Floats go by
// their bits, 3-vectors by their centimetres, rotations by their yaw codes in steps
// of kYawResidueStep (a reading within 0.1 degree): the line is exact arithmetic
// on whole numbers, the same on both ends.
using Residue = std::array<std::int32_t, 3>;  // one for a float or a rotation, three for a 3-vector
inline constexpr int kYawResidueStep = 16;

// The predicted form, when it reads back within the tolerances; none when the
// line cannot carry the value (other types, out of range, too far off).
std::optional<CompactValue> predictedValue(const WireValue& value, const WireValue& base, const WireValue& before,
                                           int ahead);
Residue readResidue(WireReader& reader, WireType type);
// What a residue stands for; none when it leaves its type's range (a sender's fault).
std::optional<WireValue> resolvePredicted(WireType type, const Residue& residue, const WireValue& base,
                                          const WireValue& before, int ahead);

}  // namespace kf::proto
