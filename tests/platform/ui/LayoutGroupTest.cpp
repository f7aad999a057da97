/*
 * Checks the places and sizes that column, row and grid layout groups give to the children of
 * their element. A test adds children, runs layout() itself or lets frame() do it, and reads each
 * child's rectangle back by name. Values are canvas units with y growing upward, so the first
 * child of a column has the highest y.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace kf::ui::test {
namespace {

using LayoutGroups = UiFixture;

glm::vec2 minOf(Object& parent, const char* child) { return parent.findChild(child)->get<RectTransform>()->rect().min; }
glm::vec2 sizeOf(Object& parent, const char* child) { return parent.findChild(child)->get<RectTransform>()->rect().size; }

TEST_F(LayoutGroups, VerticalStacksActiveChildrenFromTheTop) {
    // 300 by 400 from (100, 100): content from x 110 to 390, y 120 to 490.
    Object& list = element(*root, "Kill list", Placement::at({0, 0}, {100, 100}, {300, 400}));
    auto& group = list.add<VerticalLayoutGroup>();
    group.padding = {10, 10, 10, 20};
    group.spacing = 5;
    element(list, "A", Placement::sized({100, 30}));
    element(list, "Hidden", Placement::sized({100, 30})).setActive(false);
    element(list, "B", Placement::sized({200, 50}));
    group.layout();
    // A hangs from the content's top: 490 - 30 = 460. B follows at 460 - 5 - 50 = 405, so the
    // hidden child takes neither room nor spacing.
    EXPECT_EQ(minOf(list, "A"), glm::vec2(110, 460));
    EXPECT_EQ(minOf(list, "B"), glm::vec2(110, 405));
    EXPECT_EQ(sizeOf(list, "B"), glm::vec2(200, 50));

    group.childAlignment = Alignment::LowerCenter;
    group.childControlWidth = true;
    group.layout();
    // The stack now rests on the content's bottom at 120 but keeps its order, so the last child is
    // lowest and A starts at 120 + 50 + 5 = 175.
    EXPECT_EQ(minOf(list, "B"), glm::vec2(110, 120));
    EXPECT_EQ(minOf(list, "A"), glm::vec2(110, 175));
    // A controlled width fills the content, 390 - 110 = 280, while the height stays the child's
    // own.
    EXPECT_EQ(sizeOf(list, "A"), glm::vec2(280, 30));
}

TEST_F(LayoutGroups, HorizontalRowSharesItsWidthWhenItControlsIt) {
    Object& row = element(*root, "Character buttons", Placement::at({0, 0}, {0, 0}, {430, 100}));
    auto& group = row.add<HorizontalLayoutGroup>();
    group.spacing = 10;
    group.childAlignment = Alignment::MiddleLeft;
    for (const char* name : {"0", "1", "2"}) element(row, name, Placement::sized({80, 60}));
    group.layout();
    // Centred in the height: (100 - 60) / 2 = 20. The third child starts after two widths and two
    // gaps: 2 * (80 + 10) = 180.
    EXPECT_EQ(minOf(row, "0"), glm::vec2(0, 20));
    EXPECT_EQ(minOf(row, "2"), glm::vec2(180, 20));

    group.childControlWidth = true;
    group.childControlHeight = true;
    group.layout();
    // Two gaps leave 430 - 20 = 410 for three children, 136.67 each, so the third starts at 2 *
    // 146.67 = 293.33.
    EXPECT_EQ(sizeOf(row, "1"), glm::vec2(136.6666667f, 100));
    EXPECT_NEAR(minOf(row, "2").x, 293.3333f, 1e-3f);
}

TEST_F(LayoutGroups, LayoutRunsEachFrameForNewChildren) {
    Object& row = element(*root, "Row", Placement::at({0, 0}, {0, 0}, {1000, 50}));
    row.add<HorizontalLayoutGroup>().spacing = 4;
    frame();
    element(row, "First", Placement::sized({50, 50}));
    element(row, "Second", Placement::sized({50, 50}));
    // Nothing calls layout() here: the children came after the first frame, and this one has to
    // place them. Second starts at 50 + 4 = 54.
    frame();
    EXPECT_EQ(minOf(row, "Second"), glm::vec2(54, 0));
}

TEST_F(LayoutGroups, GridFillsRowsFromTheTopLeft) {
    Object& grid = element(*root, "Levels", Placement::at({0, 0}, {0, 0}, {350, 400}));
    auto& group = grid.add<GridLayoutGroup>();
    group.cellSize = {100, 80};
    group.spacing = {10, 20};
    for (const char* name : {"1", "2", "3", "4"}) element(grid, name, Placement::sized({10, 10}));
    group.layout();  // flexible: three 100-wide cells with 10 between fit in 350
    EXPECT_EQ(group.columnsFor(4), 3);
    // The first row starts at 400 - 80 = 320 and the next at 320 - 20 - 80 = 220. A fourth column
    // would need 430 units, so "4" wraps, and the cell size replaces each child's own 10 by 10.
    EXPECT_EQ(minOf(grid, "1"), glm::vec2(0, 320));
    EXPECT_EQ(minOf(grid, "3"), glm::vec2(220, 320));
    EXPECT_EQ(minOf(grid, "4"), glm::vec2(0, 220));
    EXPECT_EQ(sizeOf(grid, "4"), glm::vec2(100, 80));

    group.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    group.constraintCount = 2;
    group.childAlignment = Alignment::UpperCenter;
    group.layout();  // a block 210 wide centred in 350
    // The block starts at (350 - 210) / 2 = 70 and its second column at 70 + 100 + 10 = 180.
    EXPECT_EQ(minOf(grid, "2"), glm::vec2(180, 320));
    EXPECT_EQ(minOf(grid, "3"), glm::vec2(70, 220));

    group.constraint = GridLayoutGroup::Constraint::FixedRowCount;
    group.constraintCount = 1;
    // A single row needs a column for each child. columnsFor() answers from the current settings,
    // without a new layout().
    EXPECT_EQ(group.columnsFor(4), 4);
}

}  // namespace
}  // namespace kf::ui::test
