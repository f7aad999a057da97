/*
 * Stands in for the engine at both ends of a stream and measures what the wire does to values. The
 * writing bridge asks its source for an object's values, sends them and records them in the shared
 * WrittenStreams. The reading bridge looks up that record by network id, reads the same types in
 * the same order and compares. An object must therefore be written before its packet is read, or
 * the read is skipped and not counted.
 */
#include "bench/net/wire/WireBridge.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <type_traits>

#include <glm/geometric.hpp>

namespace kf::bench {

namespace {

// From the chord between the two unit four-vectors (either sign: both stand for one turn).
double degreesBetween(const glm::quat& a, const glm::quat& b) {
    const glm::dvec4 da(a.x, a.y, a.z, a.w);
    const glm::dvec4 db(b.x, b.y, b.z, b.w);
    const double chord = std::min(glm::length(da - db), glm::length(da + db));
    // The four-vectors lie half the turn apart, and a chord is twice the sine of half its angle,
    // hence the 4. A 90 degree turn gives a chord of 0.765, asin(0.383) is 22.5 degrees, times 4
    // is 90. The cap keeps rounding from pushing asin out of its domain.
    return 4.0 * std::asin(std::min(1.0, chord / 2.0)) * 180.0 / std::numbers::pi;
}

}  // namespace

net::ObjectHandle WireBridge::createFromTemplate(const std::string&, const net::NetworkIdentity& identity,
                                                 const glm::vec3&, const glm::quat&) {
    const net::ObjectHandle handle{nextHandle_++};
    ids_[handle.value] = identity.networkId;
    return handle;
}

bool WireBridge::writeStream(net::ObjectHandle object, net::StreamWriter& writer) {
    const auto it = ids_.find(object.value);
    if (it == ids_.end() || !source_) return false;
    auto values = source_(it->second);
    if (!values) return false;
    for (const auto& value : *values) writer.write(value);
    // Copied here first, because the next line moves the values away.
    written_.last[it->second] = *values;
    written_.thisTick.emplace_back(it->second, std::move(*values));
    return true;
}

void WireBridge::readStream(net::ObjectHandle object, net::StreamReader& reader, const net::CallInfo&) {
    const auto it = ids_.find(object.value);
    if (it == ids_.end()) return;
    const auto written = written_.last.find(it->second);
    if (written == written_.last.end()) return;
    ++figures_.entries;
    bool right = true;
    for (const auto& value : written->second) {
        const proto::WireValue got = std::visit(
            [&](const auto& w) -> proto::WireValue { return reader.read<std::decay_t<decltype(w)>>(); }, value);
        // matches() stands on the left so it runs even after a mismatch: the worst figures then
        // cover every value.
        right = matches(got, value) && right;
    }
    if (!right || reader.failed() || reader.hasMore()) ++figures_.wrong;
}

bool WireBridge::matches(const proto::WireValue& got, const proto::WireValue& written) {
    return std::visit(
        [&](const auto& w) {
            using T = std::decay_t<decltype(w)>;
            const T& g = std::get<T>(got);
            if constexpr (std::is_same_v<T, float>) {
                // Compares bits, so a NaN matches itself while 0.0 and -0.0 differ.
                return std::bit_cast<std::uint32_t>(g) == std::bit_cast<std::uint32_t>(w);
            } else if constexpr (std::is_same_v<T, glm::vec3>) {
                const double metres = glm::distance(glm::dvec3(g), glm::dvec3(w));
                figures_.worstMetres = std::max(figures_.worstMetres, metres);
                return metres <= 0.01;
            } else if constexpr (std::is_same_v<T, glm::quat>) {
                const double degrees = degreesBetween(g, w);
                figures_.worstDegrees = std::max(figures_.worstDegrees, degrees);
                return degrees <= 0.1;
            } else {
                return g == w;
            }
        },
        written);
}

}  // namespace kf::bench
