#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// Shows `hint` while `row` is shown and holds no shown element, so an empty
// row of buttons says how to fill it. Sits on an object that stays shown
// while the row may show (the row's parent).
class EmptyRowHint : public kf::ComponentOf<EmptyRowHint> {
public:
    kf::ObjectRef row;
    kf::ObjectRef hint;

    void lateUpdate() override;
};

}  // namespace keepfall
