#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace keepfall {

// Keeps `marker` shown exactly while `watched` is shown: the mark of the
// current page on level select, of the open tab in the settings panel.
class ShownWith : public kf::ComponentOf<ShownWith> {
public:
    kf::ObjectRef marker;
    kf::ObjectRef watched;

    void lateUpdate() override;
};

}  // namespace keepfall
