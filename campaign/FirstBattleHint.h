#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// A newcomer's first battle says where units go and what the bomb does: once
// the battle runs (the battle panel shows), `hint` shows for `seconds` of
// battle time or until its own button closes it, and the store remembers it,
// so no later battle shows it again.
class FirstBattleHint : public kf::ComponentOf<FirstBattleHint> {
public:
    kf::ObjectRef hint;
    kf::ObjectRef gamePanel;  // the battle panel: up once the start panel is gone
    float seconds = 20.0f;

    void update() override;

private:
    bool showOnce();  // true if this is the battle that shows it

    bool decided_ = false;
    float shownFor_ = 0.0f;
};

}  // namespace keepfall
