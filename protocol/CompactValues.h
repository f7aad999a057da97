#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "protocol/CompactValue.h"
#include "protocol/ProtocolLimits.h"
#include "protocol/StreamForm.h"
#include "protocol/WireValue.h"
#include "protocol/WireWriter.h"

namespace kf::proto {

// The types of one stream entry's values, in order, and the form each takes.
struct StreamLayout {
    std::uint8_t count = 0;
    std::array<WireType, kMaxStreamValues> types{};
    std::array<StreamForm, kMaxStreamValues> forms{};

    std::span<const WireType> typeList() const { return {types.data(), count}; }
    bool sameTypes(const StreamLayout& other) const;
    // Entries with the same types sort next to each other, where they share one declaration.
    bool typesBefore(const StreamLayout& other) const;
};

// One object's stream values in the compact stream encoding, still encoded: the
// server checks them and relays the payload untouched; receivers unpack it.
struct CompactValues {
    StreamLayout layout;
    std::span<const std::uint8_t> payload;  // the values' payloads, in order
};

// Owns the encoding of a value list built on the sending side.
struct CompactBuffer {
    StreamLayout layout;
    Bytes payload;

    CompactValues view() const { return {layout, payload}; }
};

// A value as the receiver gets it: empty when it repeats or is predicted from the
// object's values of the message's base tick (see SentStream).
struct StreamValue {
    WireType type = WireType::Float;
    std::optional<WireValue> value;
    bool predicted = false;
    Residue residue{};  // of a predicted value

    bool operator==(const StreamValue&) const = default;
};

// Each value in its shortest form (see compactValue).
std::vector<CompactValue> compactValues(std::span<const WireValue> values);
// The caller keeps values.size() within kMaxStreamValues.
CompactBuffer compactAll(std::span<const CompactValue> values);
// Null when the payload holds exactly the layout's values, each well-formed;
// otherwise the reason it does not.
const char* checkCompact(CompactValues values);
// Unpacks values that checkCompact accepts.
std::vector<StreamValue> unpackCompact(CompactValues values);

}  // namespace kf::proto
