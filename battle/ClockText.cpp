/*
 * Splits whole seconds into minutes and zero-padded seconds: 65 gives "1:05".
 */
#include "battle/ClockText.h"

namespace keepfall {

std::string clockText(int seconds) {
    const std::string secs = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs;
}

}  // namespace keepfall
