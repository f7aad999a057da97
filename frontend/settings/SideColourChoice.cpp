/*
 * Fills the dropdown from the palettes and handles a new choice. The index is stored before the
 * repaint because SidePaint reads its colour back through the store.
 */
#include "frontend/settings/SideColourChoice.h"

#include "frontend/settings/SideColours.h"
#include "frontend/settings/SidePaint.h"
#include "keys/StoredKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Dropdown.h"

namespace keepfall {

void SideColourChoice::start() {
    kf::ui::Dropdown* dropdown = choice.get();
    const auto* palettes = engine().service<SidePalettes>();
    if (!dropdown || !palettes) return;
    dropdown->options.clear();
    for (const SidePalette& p : palettes->choices) dropdown->options.push_back(p.name);
    const SidePalette& chosen = chosenPalette(engine());
    // With palettes on offer, chosenPalette returns an element of this same vector, so subtracting
    // addresses gives its index: the third palette gives 2.
    dropdown->setValueWithoutNotify(int(&chosen - palettes->choices.data()));
    dropdown->refreshShownValue();
}

void SideColourChoice::Choose(int palette) {
    if (auto* store = engine().service<kf::KeyValueStore>()) store->setInt(keys::kSideColours, palette);
    for (SidePaint* paint : scene().findObjectsOfType<SidePaint>(true)) paint->paint();
}

}  // namespace keepfall
