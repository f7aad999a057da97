#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// On a row of buttons: shows `hint` (one of the row's children) while the row
// holds no other shown element, so an empty row says how to fill it.
class EmptyRowHint : public kf::ComponentOf<EmptyRowHint> {
public:
    kf::ObjectRef hint;

    void lateUpdate() override;
};

}  // namespace keepfall
