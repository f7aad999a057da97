#pragma once
// Stream values for the server and client tests: built as a sending client
// builds them, and compared with what was written by the promises of the
// compact stream encoding (not by its code).
#include <bit>
#include <cmath>
#include <numbers>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/geometric.hpp>

#include "protocol/CompactValues.h"

namespace kf::proto::test {

// A stream entry's values as a client encodes them when nothing repeats.
inline proto::CompactBuffer compacted(const std::vector<proto::WireValue>& values) {
    return proto::compactAll(proto::compactValues(values));
}

// Degrees the second rotation is turned from the first, from the chord between
// their unit four-vectors (of either sign: both stand for the same turn).
inline double degreesBetween(const glm::quat& a, const glm::quat& b) {
    const glm::dvec4 da = glm::normalize(glm::dvec4(a.x, a.y, a.z, a.w));
    const glm::dvec4 db = glm::normalize(glm::dvec4(b.x, b.y, b.z, b.w));
    const double chord = std::min(glm::length(da - db), glm::length(da + db));
    return 4.0 * std::asin(std::min(1.0, chord / 2.0)) * 180.0 / std::numbers::pi;
}

// Empty when `got` holds the written values in order, each of its written type:
// floats, ints, bools, texts and int arrays exactly (floats to the bit), points
// within 1 cm, rotations within 0.1 degree; otherwise the first difference.
inline std::string differenceFrom(const std::vector<proto::WireValue>& got,
                                  const std::vector<proto::WireValue>& written) {
    if (got.size() != written.size()) {
        return std::to_string(got.size()) + " values for " + std::to_string(written.size());
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string at = "value " + std::to_string(i + 1) + ": ";
        if (got[i].index() != written[i].index()) return at + "another type";
        const bool close = std::visit(
            [&](const auto& w) {
                using T = std::decay_t<decltype(w)>;
                const T& g = std::get<T>(got[i]);
                if constexpr (std::is_same_v<T, float>) return std::bit_cast<std::uint32_t>(g) == std::bit_cast<std::uint32_t>(w);
                else if constexpr (std::is_same_v<T, glm::vec3>) return glm::distance(glm::dvec3(g), glm::dvec3(w)) <= 0.01;
                else if constexpr (std::is_same_v<T, glm::quat>) return degreesBetween(g, w) <= 0.1;
                else return g == w;
            },
            written[i]);
        if (!close) return at + "too far from what was written";
    }
    return "";
}

// The same for values as they arrive in a relay, none of them a repeat.
inline std::string differenceFrom(const std::vector<proto::StreamValue>& got,
                                  const std::vector<proto::WireValue>& written) {
    std::vector<proto::WireValue> values;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (!got[i].value) return "value " + std::to_string(i + 1) + ": a repeat";
        if (got[i].type != proto::wireTypeOf(*got[i].value)) return "value " + std::to_string(i + 1) + ": mislabelled";
        values.push_back(*got[i].value);
    }
    return differenceFrom(values, written);
}

}  // namespace kf::proto::test
