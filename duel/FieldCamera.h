#pragma once
#include "platform/core/Component.h"

namespace keepfall::duel {

// A spare camera of the battle scene that keeps the last view of the main
// camera. A player's battle camera belongs to its duel castle, and the
// castles leave with the room at the end of the battle: the field then stays
// in sight behind the result panel, from where the player last looked.
class FieldCamera : public kf::ComponentOf<FieldCamera> {
public:
    void lateUpdate() override;
};

}  // namespace keepfall::duel
