#pragma once
#include <cstdint>
#include <span>

#include "protocol/WireValue.h"

namespace kf::proto {

// How one value of a state stream travels. Each type has its own short list of
// forms; an entry's header names a value's form by its place in that list.
enum class StreamForm : std::uint8_t {
    Raw,            // the value's full encoding: 32-bit floats, text with a 2-byte length
    WholeNumber,    // float: a whole number from 0 below kMaxWholeNumber, as a varint
    Varint,         // int: a zig-zag varint; int array: a varint count, then zig-zag varints
    Centimetres,    // 3-vector: three zig-zag varints in hundredths, each within kMaxCentimetres
    Yaw,            // rotation about the vertical axis alone: its half-angle in 16 bits
    SmallestThree,  // rotation: which component is largest, its sign and the other three in 15 bits each
    False,          // bool: no payload
    True,           // bool: no payload
    Repeat,         // no payload: the value this object's entry carried at the message's base tick
    Predicted,      // float, 3-vector, rotation: a residue from the line through the values of the base tick and the one before
};

// The forms of a type, in the order their codes number them, the likeliest first.
std::span<const StreamForm> streamFormsOf(WireType type);
bool canRepeat(WireType type);
bool canPredict(WireType type);

class BitWriter;
class BitReader;
// A form's code in an entry's header: truncated binary over the type's forms, so
// that a type of five forms spends two bits on its first three and three on the
// others, and every code names a form.
void writeStreamForm(BitWriter& bits, WireType type, StreamForm form);
StreamForm readStreamForm(BitReader& bits, WireType type);

// Bits a value type takes where an entry declares its types.
inline constexpr int kStreamTypeBits = 3;
// Bits of an entry's value count.
inline constexpr int kStreamCountBits = 6;

// Limits of the short forms, so that every short form has one reading.
inline constexpr std::uint32_t kMaxWholeNumber = 1u << 21;   // three varint bytes at most
inline constexpr std::int32_t kMaxCentimetres = 1'000'000;   // 10 km from the origin

}  // namespace kf::proto
