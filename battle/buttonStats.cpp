/*
 * Pointer events show or hide the child found in start(), and a press also passes the number in
 * the object's name to the manager found there.
 */
#include "battle/buttonStats.h"

#include <charconv>

#include "battle/CharacterManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Shown.h"

namespace keepfall {

void buttonStats::start() {
    stats = object().findChild("Stats");
    // Needs the lookup above, since showStats acts on that reference.
    showStats(false);
    if (selectUnitOnClick) manager = scene().findObjectOfType<CharacterManager>();
}

void buttonStats::showStats(bool shown) {
    kf::setShown(stats, shown);
}

void buttonStats::onPointerEnter(const kf::ui::PointerEventData&) { showStats(true); }
void buttonStats::onPointerExit(const kf::ui::PointerEventData&) { showStats(false); }
void buttonStats::onPointerUp(const kf::ui::PointerEventData&) { showStats(false); }

void buttonStats::onPointerDown(const kf::ui::PointerEventData&) {
    // Stays hidden after the press until the pointer enters again.
    showStats(false);
    if (!selectUnitOnClick || !manager) return;
    const std::string& name = object().name();
    int unit = 0;
    // "3" parses to its end; "3a" stops at the "a", and an empty name gives an error.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), unit);
    // Only a name that is a whole decimal number names a unit type.
    if (error == std::errc() && end == name.data() + name.size()) manager->selectUnit(unit);
}

}  // namespace keepfall
