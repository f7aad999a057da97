#pragma once
#include <string>
#include <string_view>

namespace kf {

// UTF-8 to code points. Decoding stops at a broken sequence: what came
// before it is kept, nothing is guessed.
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace kf
