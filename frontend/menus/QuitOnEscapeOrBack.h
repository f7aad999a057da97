#pragma once
#include "platform/core/Component.h"

namespace keepfall {

// Quits the application in the frame the back key goes down.
class QuitOnEscapeOrBack : public kf::ComponentOf<QuitOnEscapeOrBack> {
public:
    void update() override;
};

}  // namespace keepfall
