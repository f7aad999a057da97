#pragma once
#include "frontend/menus/TapMenu.h"

namespace keepfall {

// The quit panel ("quit"): quit at once, back to the main menu, rate the game,
// more games. It has no back-key handling of its own.
class quitmenu : public kf::ComponentOf<quitmenu, TapMenu> {
protected:
    void onTap(const std::string& name) override;
};

}  // namespace keepfall
