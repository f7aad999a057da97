/*
 * Arranges the active children in equal cells, filling each row before the next, and aligns the
 * block as a whole, so a part-filled last row still starts at the left. layout() asks columnsFor()
 * for the column count and hands each cell to place(); the children's own sizes play no part.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace kf::ui {

int GridLayoutGroup::columnsFor(int childCount) const {
    const int count = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount: return count;
        // Rounds up so that no child needs an extra row: 7 children in 3 rows give 9 / 3 = 3
        // columns.
        case Constraint::FixedRowCount: return std::max(1, (childCount + count - 1) / count);
        case Constraint::Flexible: break;
    }
    const float step = cellSize.x + spacing.x;
    if (step <= 0.0f) return std::max(1, childCount);
    // The last cell has no gap after it, so one spacing is added: 320 wide, cells of 100 and
    // spacing 10 give 330 / 110 = 3.
    return std::max(1, int(std::floor((contentArea().size.x + spacing.x) / step)));
}

void GridLayoutGroup::layout() {
    const std::vector<RectTransform*> children = activeChildren();
    if (children.empty()) return;
    const int n = int(children.size());
    // Empty columns would widen the block and throw off its alignment.
    const int columns = std::min(columnsFor(n), n);
    const int rows = (n + columns - 1) / columns;
    const glm::vec2 block{float(columns) * cellSize.x + float(columns - 1) * spacing.x,
                          float(rows) * cellSize.y + float(rows - 1) * spacing.y};
    const Rect content = contentArea();
    const glm::vec2 align = alignmentFactors(childAlignment);
    const glm::vec2 free = content.size - block;
    const float left = content.min.x + free.x * align.x;
    const float top = content.max().y - free.y * (1.0f - align.y);
    for (int i = 0; i < n; ++i) {
        const int column = i % columns, row = i / columns;
        const glm::vec2 min{left + float(column) * (cellSize.x + spacing.x),
                            top - float(row) * (cellSize.y + spacing.y) - cellSize.y};
        place(*children[std::size_t(i)], {min, cellSize});
    }
}

}  // namespace kf::ui
