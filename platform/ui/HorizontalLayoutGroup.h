#pragma once
#include "platform/ui/LayoutGroup.h"

namespace kf::ui {

// Children in a row, left to right (the unit-button rows).
class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, LinearLayoutGroup> {
public:
    void layout() override { layoutAlong(0); }
};

}  // namespace kf::ui
