#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace kf::proto {

// The typed values remote calls and state streams carry. The tag numbers are
// the wire encoding and match the variant's alternative order plus one.
enum class WireType : std::uint8_t {
    Float = 1,
    Int = 2,
    Bool = 3,
    Text = 4,
    Vector3 = 5,
    Rotation = 6,
    IntArray = 7,
};

using WireValue = std::variant<float, std::int32_t, bool, std::string, glm::vec3, glm::quat,
                               std::vector<std::int32_t>>;

WireType wireTypeOf(const WireValue& value);
const char* wireTypeName(WireType type);

// The wire type of a C++ value type, for typed reads and operation tables.
template <class T> struct WireTypeFor;
template <> struct WireTypeFor<float> { static constexpr WireType value = WireType::Float; };
template <> struct WireTypeFor<std::int32_t> { static constexpr WireType value = WireType::Int; };
template <> struct WireTypeFor<bool> { static constexpr WireType value = WireType::Bool; };
template <> struct WireTypeFor<std::string> { static constexpr WireType value = WireType::Text; };
template <> struct WireTypeFor<glm::vec3> { static constexpr WireType value = WireType::Vector3; };
template <> struct WireTypeFor<glm::quat> { static constexpr WireType value = WireType::Rotation; };
template <> struct WireTypeFor<std::vector<std::int32_t>> {
    static constexpr WireType value = WireType::IntArray;
};

template <class T> concept WireValueType = requires { WireTypeFor<T>::value; };

}  // namespace kf::proto
