#pragma once
#include <string>

#include "frontend/menus/TapMenu.h"
#include "platform/core/Component.h"

namespace keepfall {

// The main menu ("menu"): play, rate the game, more games, privacy policy and
// share; the back key held goes to the quit panel. The link addresses and the
// shared text come from the game settings.
class menuManager : public kf::ComponentOf<menuManager, TapMenu> {
public:
    std::string subject = "Subject text";
    std::string body;  // empty: the game's store page address
    void awake() override;
    // Bound to the share button; also "MenuButton_06".
    void OnAndroidTextSharingClick();

protected:
    void onTap(const std::string& name) override;
    void onBackHeld() override;

private:
    kf::Routine ShareAndroidText();
};

}  // namespace keepfall
