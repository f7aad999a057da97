/*
 * Flies one of ten flags for the level, or none when LevelLook gives no number.
 */
#include "campaign/flags.h"

#include "campaign/LevelLook.h"
#include "platform/core/Object.h"
#include "platform/core/Shown.h"

namespace keepfall {

// LevelLook's number indexes this order, so 0 is sweden and 9 is usa.
std::array<kf::ObjectRef*, 10> flags::all() {
    return {&sweden, &belgium, &holland, &italy, &germany, &france, &uk, &spain, &russia, &usa};
}

void flags::start() {
    for (kf::ObjectRef* flag : all())
        kf::setShown(*flag, false);
    FlagImplementation();
}

void flags::FlagImplementation() {
    const std::optional<int> shown = LevelLook::flag(nextLevell);
    if (!shown) return;
    kf::setShown(*all()[std::size_t(*shown)], true);
}

}  // namespace keepfall
