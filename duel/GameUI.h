#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace kf {
class Prefab;
namespace ui {
class Canvas;
class Image;
class Text;
}  // namespace ui
}  // namespace kf

namespace keepfall::duel {

// Every interface element of the duel battle that the castles, the match
// controller and the duel controls use, set in the scene. Once per duel
// battle scene. It hides the pop-ups when it is created and the timed
// warnings when the result comes, and shows the castles and gold as they
// stand from the scene's first frame, before "StartGame" initialises them.
class GameUI : public kf::ComponentOf<GameUI> {
public:
    kf::Ref<kf::ui::Text> leftCastleStrengthText, rightCastleStrengthText;
    kf::Ref<kf::ui::Image> leftCastleStrengthBar, rightCastleStrengthBar;
    kf::ObjectRef battleResultPanel;  // carries the image that takes the result colour
    kf::ObjectRef battleResultTitle;  // carries the text "VICTORY" or "DEFEAT"
    kf::Ref<kf::ui::Text> battleResultDuration, battleResultKilledEnemies, battleResultKilledAllies;
    kf::ObjectRef gamePanel;
    kf::ObjectRef selectionModeLabel;
    kf::ObjectRef goldWarning;
    // Entry 0 for a castle on the positive-x side, entry 1 for the negative side.
    std::vector<kf::ObjectRef> wrongSideWarnings;
    kf::ObjectRef characterList;
    kf::ObjectRef killList;
    const kf::Prefab* killLabel = nullptr;  // one kill notice, with a text in its children
    const kf::Prefab* button = nullptr;     // a unit-type button: an outline and a child text
    kf::Ref<kf::ui::Image> goldBar;
    kf::Ref<kf::ui::Text> goldText;
    kf::Ref<kf::ui::Image> selectionBox;
    kf::Ref<kf::ui::Canvas> selectionCanvas;
    kf::Ref<kf::ui::Image> selectionButton;  // its object also carries the button
    kf::ObjectRef boxSelectTarget;
    kf::Ref<kf::ui::Image> bombLoadingBar;
    kf::ObjectRef bombButton;  // carries the button that arms the bomb
    kf::ObjectRef bombRange;   // the bomb marker, with a spot light

    void awake() override;
    void start() override;
    // The gold and wrong-side warnings, which would show through the result panel.
    void hideWarnings();
};

}  // namespace keepfall::duel
