#pragma once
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

// Reads and checks one payload of the given form: nothing for a repeat.
std::optional<WireValue> readCompactValue(WireReader& reader, WireType type, StreamForm form);

}  // namespace kf::proto
