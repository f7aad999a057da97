#pragma once
#include <glm/glm.hpp>

#include "platform/ui/LayoutGroup.h"

namespace kf::ui {

// Children in cells of one size, row by row from the top left (the level
// select and shop grids). The column count comes from the constraint, or, when
// Flexible, from how many cells fit the content width.
class GridLayoutGroup : public ComponentOf<GridLayoutGroup, LayoutGroup> {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void layout() override;
    // Columns for a given number of children under the current constraint.
    int columnsFor(int childCount) const;
};

}  // namespace kf::ui
