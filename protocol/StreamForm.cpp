/*
 * Holds each value type's list of forms and converts between a form and its short code in an entry
 * header. Writer and reader take both the code and its length from the same list, so the two ends
 * must agree on its contents and order.
 */
#include "protocol/StreamForm.h"

#include <algorithm>
#include <array>
#include <bit>

#include "protocol/BitReader.h"
#include "protocol/BitWriter.h"

namespace kf::proto {

namespace {

using F = StreamForm;
// A form's index here is its code on the wire: moving, adding or removing one changes how existing
// messages read, and a new length can change the bits of the other codes too.
constexpr std::array kFloatForms{F::WholeNumber, F::Raw, F::Repeat, F::Predicted};
constexpr std::array kIntForms{F::Varint, F::Repeat};
constexpr std::array kBoolForms{F::False, F::True};
constexpr std::array kTextForms{F::Raw, F::Repeat};
constexpr std::array kVectorForms{F::Centimetres, F::Raw, F::Repeat, F::Predicted};
constexpr std::array kRotationForms{F::Repeat, F::Predicted, F::Yaw, F::SmallestThree, F::Raw};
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

namespace {

bool hasForm(WireType type, StreamForm form) {
    const auto forms = streamFormsOf(type);
    return std::find(forms.begin(), forms.end(), form) != forms.end();
}

// Truncated binary over n codes: k = floor(log2 n) bits for the first u = 2^(k+1) - n
// codes, k + 1 bits (the k first, as a value of u or more) for the rest.
struct Truncated {
    int k;
    std::uint32_t u;
};

// For n = 5, bit_width gives 3, so k = 2 and u = 8 - 5 = 3: codes 0 to 2 take two bits, 3 and 4
// take three. When n is a power of two, u equals n and every code takes k bits.
Truncated truncatedOf(std::size_t n) {
    const int k = std::bit_width(n) - 1;
    return {k, (2u << k) - static_cast<std::uint32_t>(n)};
}

}  // namespace

bool canRepeat(WireType type) { return hasForm(type, StreamForm::Repeat); }

bool canPredict(WireType type) { return hasForm(type, StreamForm::Predicted); }

void writeStreamForm(BitWriter& bits, WireType type, StreamForm form) {
    const auto forms = streamFormsOf(type);
    // The form must be in the type's list, since the position past the end is no code.
    const auto code = static_cast<std::uint32_t>(std::find(forms.begin(), forms.end(), form) - forms.begin());
    const auto [k, u] = truncatedOf(forms.size());
    if (code < u) return bits.write(code, k);
    // With five forms, code 3 becomes 6 (binary 110) and code 4 becomes 7 (111). Both begin with
    // 11, which no short code uses.
    const std::uint32_t longCode = code + u;
    bits.write(longCode >> 1, k);
    bits.write(longCode & 1u, 1);
}

StreamForm readStreamForm(BitReader& bits, WireType type) {
    const auto forms = streamFormsOf(type);
    const auto [k, u] = truncatedOf(forms.size());
    const std::uint32_t first = bits.read(k);
    if (first < u) return forms[first];
    return forms[((first << 1) | bits.read(1)) - u];
}

}  // namespace kf::proto
