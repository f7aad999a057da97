#pragma once
#include <string>

namespace keepfall {

// A number of whole seconds as the battle's labels show a time: "2:05".
std::string clockText(int seconds);

}  // namespace keepfall
