#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {
class ConfirmPanel;
}

namespace keepfall::duel {

class GameUI;

// The way out of a duel battle. The back key (Escape on a desktop) opens a
// small panel with "Resume" and "Surrender"; the battle goes on meanwhile,
// since the opponent plays on. The back key again or "Resume" closes it.
// Surrender, from the panel or the touch controls' button, asks first; a yes
// leaves the battle. Both close when the result comes.
class DuelLeavePanel : public kf::ComponentOf<DuelLeavePanel> {
public:
    static constexpr const char* kMenuScene = "Start Menu";

    kf::ObjectRef panel;
    kf::Ref<ConfirmPanel> question;
    kf::Ref<GameUI> gameUI;

    void update() override;

    void open();
    void resume();
    void askSurrender();
    // A full-screen advertisement, then the duel menu. Nothing is sent: the
    // menu leaves the room, and the opponent's match breaks off.
    void surrender();

private:
    bool battleInView() const;
    void answerBackKey();
};

}  // namespace keepfall::duel
