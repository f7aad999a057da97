#pragma once
#include <optional>
#include <string>

namespace keepfall {

// How unit figures read on buttons and labels: the shortest decimal form of a
// float (100, 12.5).
std::string decimalText(float value);

// The unit type an interface element stands for, from its object name ("3"),
// or nothing when the name is not a whole number.
std::optional<int> unitIndexFromName(const std::string& name);

}  // namespace keepfall
