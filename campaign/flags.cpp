/*
 * Hides the ten flags at start, then turns on the one LevelLook names for the level, if it names
 * one.
 */
#include "campaign/flags.h"

#include "campaign/LevelLook.h"
#include "platform/core/Object.h"

namespace keepfall {

// LevelLook::flag's number indexes this order, 0 for sweden to 9 for usa, so reordering changes
// which flag flies.
std::array<kf::ObjectRef*, 10> flags::all() {
    return {&sweden, &belgium, &holland, &italy, &germany, &france, &uk, &spain, &russia, &usa};
}

void flags::start() {
    for (kf::ObjectRef* flag : all())
        if (kf::Object* o = flag->get()) o->setActive(false);
    FlagImplementation();
}

void flags::FlagImplementation() {
    const std::optional<int> shown = LevelLook::flag(nextLevell);
    if (!shown) return;
    if (kf::Object* o = all()[std::size_t(*shown)]->get()) o->setActive(true);
}

}  // namespace keepfall
