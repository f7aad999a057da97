/*
 * Packs the values of one stream entry into a layout plus one run of payload bytes, and reads them
 * back. No marks are put between the values, so the layout's types and forms, in order, tell a
 * reader where each one ends. unpackCompact reports no failure of its own, so checkCompact has to
 * come first.
 */
#include "protocol/CompactValues.h"

#include <algorithm>

#include "protocol/WireReader.h"

namespace kf::proto {

bool StreamLayout::sameTypes(const StreamLayout& other) const {
    // Forms may differ; the types alone are compared.
    return std::equal(typeList().begin(), typeList().end(), other.typeList().begin(), other.typeList().end());
}

bool StreamLayout::typesBefore(const StreamLayout& other) const {
    return std::lexicographical_compare(typeList().begin(), typeList().end(), other.typeList().begin(), other.typeList().end());
}

std::vector<CompactValue> compactValues(std::span<const WireValue> values) {
    std::vector<CompactValue> out;
    out.reserve(values.size());
    for (const auto& value : values) out.push_back(compactValue(value));
    return out;
}

CompactBuffer compactAll(std::span<const CompactValue> values) {
    CompactBuffer buffer;
    buffer.layout.count = static_cast<std::uint8_t>(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        buffer.layout.types[i] = values[i].type;
        buffer.layout.forms[i] = values[i].form;
        buffer.payload.insert(buffer.payload.end(), values[i].payload.begin(), values[i].payload.end());
    }
    return buffer;
}

const char* checkCompact(CompactValues values) {
    WireReader reader(values.payload);
    for (std::size_t i = 0; i < values.layout.count && reader.ok(); ++i) {
        // The value itself is dropped; what counts is that the reader moves on and notes a
        // failure.
        readCompactValue(reader, values.layout.types[i], values.layout.forms[i]);
    }
    if (reader.ok() && !reader.atEnd()) reader.fail("trailing bytes");
    return reader.ok() ? nullptr : reader.error();
}

std::vector<StreamValue> unpackCompact(CompactValues values) {
    WireReader reader(values.payload);
    std::vector<StreamValue> out;
    out.reserve(values.layout.count);
    for (std::size_t i = 0; i < values.layout.count && reader.ok(); ++i) {
        const WireType type = values.layout.types[i];
        const StreamForm form = values.layout.forms[i];
        // readCompactValue would drop the residue, so it is read here and kept until the base
        // readings are at hand.
        if (form == StreamForm::Predicted) out.push_back({type, std::nullopt, true, readResidue(reader, type)});
        else out.push_back({type, readCompactValue(reader, type, form)});
    }
    return out;
}

}  // namespace kf::proto
