// The adapted grid: its last, incomplete line aligned on its own, the start corner, the squeezed
// stride of `austerity`, a full last line as the engine's grid lays it out.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/kit/AdapterGridLayoutGroup.h"

namespace {

using engine::Vector2;
using engine::ui::RectTransform;
using Grid = AdapterGridLayoutGroup;

// Builds grids in code and compares cell positions after a direct SetLayout call, so no frame has
// to run. Each grid is kept in roots and destroyed in TearDown, even when an assertion ends the
// test early.
class AdapterGridTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto* go : roots) engine::DestroyImmediate(go);
    }
    template <class G>
    G* Make(int cells, Vector2 size = {500, 500}) {
        auto* go = engine::GameObject::Create("Grid");
        roots.push_back(go);
        go->AddComponent<RectTransform>()->sizeDelta = size;
        auto* grid = go->AddComponent<G>();
        grid->cellSize = {100, 100};
        for (int i = 0; i < cells; ++i) engine::GameObject::Create("Cell", go->GetTransform())->AddComponent<RectTransform>();
        return grid;
    }
    // The top-left corner of each cell, from the grid's top left.
    static std::vector<Vector2> Corners(engine::Component* grid) {
        std::vector<Vector2> out;
        engine::Transform* t = grid->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i) {
            auto* r = RectTransform::Of(t->GetChild(i)->GetGameObject());
            // anchoredPosition locates the pivot with y pointing up, so the pivot's share of the
            // size is taken off and y is negated. A cell of 100 by 100 with a centred pivot at
            // (150, -150) has its corner at (100, 100).
            out.push_back({r->anchoredPosition.x - r->sizeDelta.x * r->pivot.x,
                           -r->anchoredPosition.y - r->sizeDelta.y * (1 - r->pivot.y)});
        }
        return out;
    }
    std::vector<engine::GameObject*> roots;
};

// Seven cells in three columns make lines of 3, 3 and 1. A full line is 300 wide and starts at
// (500 - 300) / 2 = 100; the lone cell starts at (500 - 100) / 2 = 200. Three lines are 300 high,
// so the first is at y 100 and the last at 100 + 2 * 100 = 300. From the upper right the first
// line runs backwards, 300 then 200, while the lone cell stays at 200.
TEST_F(AdapterGridTest, TheLastIncompleteLineIsAlignedOnItsOwn) {
    struct Case {
        const char* name;
        Grid::Corner corner;
        float first, second, last;  // x of cells 0, 1 and 6
    };
    const Case cases[] = {
        {"upper left", Grid::Corner::UpperLeft, 100, 200, 200},
        {"upper right", Grid::Corner::UpperRight, 300, 200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid* grid = Make<Grid>(7);
        grid->constraint = Grid::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
        grid->childAlignment = 4;  // middle centre
        grid->startCorner = c.corner;
        grid->SetLayout(*grid->GetGameObject()->GetComponent<RectTransform>());
        const auto at = Corners(grid);
        EXPECT_FLOAT_EQ(at[0].x, c.first);
        EXPECT_FLOAT_EQ(at[1].x, c.second);
        EXPECT_FLOAT_EQ(at[0].y, 100);
        EXPECT_FLOAT_EQ(at[6].x, c.last);
        EXPECT_FLOAT_EQ(at[6].y, 300);
        EXPECT_EQ(grid->GetTransform()->GetChild(6)->GetGameObject()->GetComponent<RectTransform>()->sizeDelta.x, 100);
    }
}

TEST_F(AdapterGridTest, AFullLastLineLaysOutAsTheEnginesGrid) {
    Grid* ours = Make<Grid>(6);
    ours->constraint = Grid::Constraint::FixedColumnCount;
    auto* theirs = Make<engine::ui::GridLayoutGroup>(6);
    // The cast gives both pointers one type, which the braced list needs for its element type to
    // be deduced.
    for (engine::ui::GridLayoutGroup* g : {static_cast<engine::ui::GridLayoutGroup*>(ours), theirs}) {
        g->constraintCount = 3;
        // Spacing and padding differ between the axes, so a mix-up of x and y would show in the
        // comparison.
        g->spacing = {10, 20};
        g->padding = {5, 0, 7, 0};
        g->SetLayout(*g->GetGameObject()->GetComponent<RectTransform>());
    }
    const auto a = Corners(ours), b = Corners(theirs);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_FLOAT_EQ(a[i].x, b[i].x) << i;
        EXPECT_FLOAT_EQ(a[i].y, b[i].y) << i;
    }
}

// Eight cells of 100 need 800, but only 490 are left beside the padding. The last cell must end at
// 500, so 10 + 7 * stride + 100 = 500 and the stride is about 55.7. Three cells end at 310 and
// keep the full stride of 100.
TEST_F(AdapterGridTest, AusteritySqueezesTheStrideOnlyWhenTheCellsDoNotFit) {
    Grid* grid = Make<Grid>(8);
    grid->constraint = Grid::Constraint::FixedRowCount;
    grid->constraintCount = 1;
    grid->padding.left = 10;
    grid->austerity = true;
    grid->SetLayout(*grid->GetGameObject()->GetComponent<RectTransform>());
    auto at = Corners(grid);
    EXPECT_FLOAT_EQ(at.front().x, 10);
    EXPECT_NEAR(at.back().x + 100, 500, 1e-3f);  // the last cell ends at the right edge
    EXPECT_LT(at[1].x - at[0].x, 100);         // overlapping, each still 100 wide

    Grid* fits = Make<Grid>(3);
    fits->constraint = Grid::Constraint::FixedRowCount;
    fits->constraintCount = 1;
    fits->padding.left = 10;
    fits->austerity = true;
    fits->SetLayout(*fits->GetGameObject()->GetComponent<RectTransform>());
    at = Corners(fits);
    EXPECT_FLOAT_EQ(at[0].x, 10);
    EXPECT_FLOAT_EQ(at[1].x, 110);
    EXPECT_FLOAT_EQ(at[2].x, 210);
    EXPECT_THROW(fits->CalcSqueezedCell(2, 3, 100), engine::IndexOutOfRangeException);
}

// The rect must keep the 500 by 500 that Make gave it; an empty grid does not shrink its own size.
TEST_F(AdapterGridTest, WithoutChildrenNothingChanges) {
    Grid* grid = Make<Grid>(0);
    auto* rect = grid->GetGameObject()->GetComponent<RectTransform>();
    grid->SetLayout(*rect);
    EXPECT_EQ(rect->sizeDelta.x, 500);
    EXPECT_EQ(rect->sizeDelta.y, 500);
}

}  // namespace
