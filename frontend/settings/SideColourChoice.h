#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf::ui {
class Dropdown;
}

namespace keepfall {

// The settings panel's choice of side colours: `choice` lists the palettes
// (SidePalettes) and shows the stored one; a new choice is stored under
// "sideColours" and everything painted by side (SidePaint: the units, castles,
// bars and the page's own preview) takes it at once.
class SideColourChoice : public kf::ComponentOf<SideColourChoice> {
public:
    kf::Ref<kf::ui::Dropdown> choice;

    void start() override;
    // Bound to the dropdown.
    void Choose(int palette);
};

}  // namespace keepfall
