#pragma once
// A grid layout whose last, incomplete line is aligned on its own by the child alignment, and
// whose cells can be squeezed together along one axis to fit (`austerity`: the stride shrinks,
// the cells keep their size and overlap).
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

class AdapterGridLayoutGroup : public engine::Clonable<AdapterGridLayoutGroup, engine::ui::GridLayoutGroup> {
public:
    enum class Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    // 0 upper left .. 8 lower right, row by row.
    int32_t childAlignment = 0;
    bool austerity = false;

    void SetLayout(engine::ui::RectTransform& rect) override;
    // The horizontal pass: sizes the cells (anchored at the top left).
    void SetCellSizes(engine::ui::RectTransform& rect);
    // The vertical pass: places the cells.
    void SetCellsAlongAxis(engine::ui::RectTransform& rect);

    // The step of `k` cells squeezed into `length` on `axis` (0 or 1; any other axis throws
    // IndexOutOfRangeException "Invalid Vector2 index!").
    float CalcSqueezedCell(int axis, int k, float length) const;

private:
    // Columns and rows for `n` cells in a rectangle of `size`.
    void CalcCellCounts(int n, engine::Vector2 size, int& columns, int& rows) const;
    void CalcFlexibleCellCounts(engine::Vector2 size, int& columns, int& rows) const;
    // Squeezes `step` on one axis when `austerity` is set; that axis's start becomes its padding.
    void ApplyAusterity(engine::Vector2 size, int columns, int rows, engine::Vector2& step, engine::Vector2& start) const;
    // The column and row of cell `i` in a grid of the given counts.
    void CalcCellPosition(int i, int perLine, int gridColumns, int gridRows, int& column, int& row) const;
};
