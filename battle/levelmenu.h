#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// The battle's pause menu. The back key going down while the battle runs
// pauses it (time scale 0), requests a full-screen advertisement and shows the
// pause panel; while the time scale is 0 (paused, end panels) the back key
// does nothing here. While a panel the back key closes is open
// (BackClosesPanel: the mission, settings and shop panels, and the start
// panel, whose "Back" leads to level select), the key presses its button
// instead. The operations are bound to the panel's buttons.
class levelmenu : public kf::ComponentOf<levelmenu> {
public:
    kf::ObjectRef pausemenu;

    void update() override;

    void home();          // banner; "menu"
    void replay();        // full-screen advertisement; this battle again
    void nextlevel();     // banner; "levelselect"
    void gameContinue();  // time scale 1 unless the battle has ended; hide the panel
};

}  // namespace keepfall
