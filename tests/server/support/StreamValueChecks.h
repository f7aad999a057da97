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

#include "server/core/protocol/CompactValues.h"

namespace kf::server::test {

// A stream entry's values as a client encodes them when nothing repeats.
inline proto::CompactBuffer compacted(const std::vector<proto::WireValue>& values) {
    return proto::compactAll(proto::compactValues(values));
}

// Degrees the second rotation is turned from the first.
inline double degreesBetween(const glm::quat& a, const glm::quat& b) {
    const double dot = std::abs(static_cast<double>(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2.0 * std::acos(std::min(1.0, dot)) * 180.0 / std::numbers::pi;
}

// Empty when `got` holds the written values in order, each of its written type:
// floats, ints, bools, texts and int arrays exactly (floats to the bit), points
// within 1 cm, rotations within 0.1 degree; otherwise the first difference.
inline std::string differenceFrom(const std::vector<proto::StreamValue>& got,
                                  const std::vector<proto::WireValue>& written) {
    if (got.size() != written.size()) {
        return std::to_string(got.size()) + " values for " + std::to_string(written.size());
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        const std::string at = "value " + std::to_string(i + 1) + ": ";
        if (!got[i].value) return at + "a repeat";
        const proto::WireValue& value = *got[i].value;
        if (value.index() != written[i].index() || got[i].type != proto::wireTypeOf(written[i])) {
            return at + "another type";
        }
        const bool close = std::visit(
            [&](const auto& w) {
                using T = std::decay_t<decltype(w)>;
                const T& g = std::get<T>(value);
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

}  // namespace kf::server::test
