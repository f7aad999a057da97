#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"
#include "platform/ui/PointerEvents.h"

namespace keepfall {

class CharacterManager;

// On a unit button: shows its "Stats" child while the pointer is over it,
// and a press selects the unit type whose index is the button's name.
class buttonStats : public kf::ComponentOf<buttonStats>, public kf::ui::PointerEnterHandler,
                    public kf::ui::PointerExitHandler, public kf::ui::PointerDownHandler,
                    public kf::ui::PointerUpHandler {
public:
    bool selectUnitOnClick = true;
    kf::ObjectRef stats;
    kf::Ref<CharacterManager> manager;

    void start() override;
    void onPointerEnter(const kf::ui::PointerEventData& e) override;
    void onPointerExit(const kf::ui::PointerEventData& e) override;
    void onPointerDown(const kf::ui::PointerEventData& e) override;
    void onPointerUp(const kf::ui::PointerEventData& e) override;

private:
    void showStats(bool shown);
};

}  // namespace keepfall
