#pragma once
#include "frontend/menus/TapMenu.h"

namespace keepfall {

// The mode choice: the campaign ("MenuButton_02", to level select) or the
// online duel ("MenuButton_01", to the duel menu "Start Menu"). The back key
// held returns to the main menu, with a full-screen advertisement each frame.
class ONOFFSELECT : public kf::ComponentOf<ONOFFSELECT, TapMenu> {
protected:
    void onTap(const std::string& name) override;
    void onBackHeld() override;

private:
    kf::Routine loadDuel();
};

}  // namespace keepfall
