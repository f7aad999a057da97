#include "protocol/StreamForm.h"

#include <algorithm>
#include <array>
#include <bit>

namespace kf::proto {

namespace {

using F = StreamForm;
constexpr std::array kFloatForms{F::WholeNumber, F::Raw, F::Repeat};
constexpr std::array kIntForms{F::Varint, F::Repeat};
constexpr std::array kBoolForms{F::False, F::True};
constexpr std::array kTextForms{F::Raw, F::Repeat};
constexpr std::array kVectorForms{F::Centimetres, F::Raw, F::Repeat};
constexpr std::array kRotationForms{F::Yaw, F::SmallestThree, F::Raw, F::Repeat};
constexpr std::array kIntArrayForms{F::Varint, F::Repeat};

}  // namespace

std::span<const StreamForm> streamFormsOf(WireType type) {
    switch (type) {
    case WireType::Float: return kFloatForms;
    case WireType::Int: return kIntForms;
    case WireType::Bool: return kBoolForms;
    case WireType::Text: return kTextForms;
    case WireType::Vector3: return kVectorForms;
    case WireType::Rotation: return kRotationForms;
    case WireType::IntArray: return kIntArrayForms;
    }
    return {};
}

int streamFormBits(WireType type) {
    return std::bit_width(streamFormsOf(type).size() - 1);
}

bool canRepeat(WireType type) {
    return std::find(streamFormsOf(type).begin(), streamFormsOf(type).end(), StreamForm::Repeat) != streamFormsOf(type).end();
}

}  // namespace kf::proto
