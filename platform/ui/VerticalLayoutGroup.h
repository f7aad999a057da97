#pragma once
#include "platform/ui/LayoutGroup.h"

namespace kf::ui {

// Children stacked top to bottom (the kill list, the settings rows).
class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup, LinearLayoutGroup> {
public:
    void layout() override { layoutAlong(1); }
};

}  // namespace kf::ui
