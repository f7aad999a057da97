/*
 * Turns a WireValue into its wire tag by the variant's index, and a tag into a readable name.
 */
#include "protocol/WireValue.h"

namespace kf::proto {

WireType wireTypeOf(const WireValue& value) {
    // A float has index 0 and gets tag 1; reordering the alternatives would change the wire.
    return static_cast<WireType>(value.index() + 1);
}

const char* wireTypeName(WireType type) {
    switch (type) {
    case WireType::Float: return "float";
    case WireType::Int: return "int";
    case WireType::Bool: return "bool";
    case WireType::Text: return "text";
    case WireType::Vector3: return "3-vector";
    case WireType::Rotation: return "rotation";
    case WireType::IntArray: return "int array";
    }
    return "unknown type";
}

}  // namespace kf::proto
