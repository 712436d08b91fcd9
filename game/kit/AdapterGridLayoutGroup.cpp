/*
 * Lays out a rect's active children as a grid by writing their anchors, sizes and positions
 * directly. SetCellsAlongAxis derives the column and row counts, then the start offset, then the
 * step between cells, and from these places the children one by one. With `austerity` on, the step
 * may shrink until the lines fit the rect, so cells overlap instead of overflowing. Nothing is
 * cached: the children and the rect's size are read again at each layout.
 */
#include "game/kit/AdapterGridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/core/Transform.h"

using engine::ui::RectTransform;
using engine::Vector2;

namespace {

// Inactive children are left out and take no cell, so the ones after them move up.
std::vector<RectTransform*> LayoutChildren(RectTransform& rect) {
    std::vector<RectTransform*> out;
    engine::Transform* t = rect.GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->GetGameObject();
        if (child->ActiveSelf())
            if (RectTransform* r = RectTransform::Of(child)) out.push_back(r);
    }
    return out;
}

float& At(Vector2& v, int axis) {
    if (axis == 0) return v.x;
    if (axis == 1) return v.y;
    throw engine::IndexOutOfRangeException("Invalid Vector2 index!");
}
// The cast is just for sharing the lookup above; the vector is read and not written.
float At(const Vector2& v, int axis) { return At(const_cast<Vector2&>(v), axis); }

// Rounds up for the positive counts used here: 7 cells in lines of 3 need (7 + 2) / 3 = 3 lines. A
// divisor of 0 or less returns `a`.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

}  // namespace

void AdapterGridLayoutGroup::SetLayout(RectTransform& rect) {
    SetCellSizes(rect);
    SetCellsAlongAxis(rect);
}

void AdapterGridLayoutGroup::SetCellSizes(RectTransform& rect) {
    for (RectTransform* child : LayoutChildren(rect)) {
        child->anchorMin = child->anchorMax = Vector2{0, 1};
        child->sizeDelta = cellSize;
    }
}

// Gives the step, without the gap, at which the last of k cells ends exactly at `length`. For k 4,
// length 340, cell 100 and gap 10 it is 85 - (10 + 15 / 3) = 70; with the gap the cells start 80
// apart, and the last one covers 240 to 340. The max avoids dividing by zero when k is 1.
float AdapterGridLayoutGroup::CalcSqueezedCell(int axis, int k, float length) const {
    const float cell = At(cellSize, axis), gap = At(spacing, axis);
    return length / k - (gap + (cell - length / k) / std::max(k - 1, 1));
}

void AdapterGridLayoutGroup::CalcCellCounts(int n, Vector2 size, int& columns, int& rows) const {
    columns = rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = constraintCount;
        // Up to constraintCount children keep the single row set above.
        if (n > constraintCount) rows = CeilDiv(n, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = constraintCount;
        if (n > constraintCount) columns = CeilDiv(n, constraintCount);
    } else {
        CalcFlexibleCellCounts(size, columns, rows);
    }
}

void AdapterGridLayoutGroup::CalcFlexibleCellCounts(Vector2 size, int& columns, int& rows) const {
    const auto fit = [](float space, float cell, float gap) {
        // Cells that take no space would divide by zero or less, so their number is unlimited.
        if (cell + gap <= 0) return INT_MAX;
        // The last cell has no gap after it, hence the gap added to the space: 320 with cell 100
        // and gap 10 gives 330 / 110 = 3. The small 0.001 keeps an exact fit from being rounded
        // down to one cell fewer.
        return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
    };
    columns = fit(size.x - padding.left - padding.right, cellSize.x, spacing.x);
    rows = fit(size.y - padding.top - padding.bottom, cellSize.y, spacing.y);
}

// Squeezes along x for a fixed row count and along y otherwise. It changes `step` and `start` when
// the cells do not fit, and then starts at the leading padding, since no space is left to align
// in.
void AdapterGridLayoutGroup::ApplyAusterity(Vector2 size, int columns, int rows, Vector2& step, Vector2& start) const {
    if (!austerity) return;
    const int axis = constraint == Constraint::FixedRowCount ? 0 : 1;
    const int k = axis == 0 ? columns : rows;
    const float lead = axis == 0 ? padding.left : padding.top;
    const float length = std::max(At(cellSize, axis), At(size, axis) - lead);
    const float squeezed = CalcSqueezedCell(axis, k, length);
    if (squeezed < At(cellSize, axis)) {
        At(step, axis) = squeezed;
        At(start, axis) = lead;
    }
}

// Turns a running index into a grid cell. With 3 per line along the horizontal axis, index 3 is
// column 0, row 1; an odd corner value mirrors the columns, making it column 2 of 3, and the
// values 2 and 3 mirror the rows.
void AdapterGridLayoutGroup::CalcCellPosition(int i, int perLine, int gridColumns, int gridRows, int& column, int& row) const {
    const bool horizontal = startAxis == Axis::Horizontal;
    column = horizontal ? i % perLine : i / perLine;
    row = horizontal ? i / perLine : i % perLine;
    if (static_cast<int>(startCorner) % 2 == 1) column = gridColumns - 1 - column;
    if (static_cast<int>(startCorner) / 2 == 1) row = gridRows - 1 - row;
}

void AdapterGridLayoutGroup::SetCellsAlongAxis(RectTransform& rect) {
    const std::vector<RectTransform*> children = LayoutChildren(rect);
    const int n = static_cast<int>(children.size());
    const Vector2 size = rect.rect().size();
    // 1. counts
    int columns = 1, rows = 1;
    CalcCellCounts(n, size, columns, rows);
    // 2. line length and grid size
    const bool horizontal = startAxis == Axis::Horizontal;
    // At least 1, because the index is divided by it.
    const int perLine = std::max(1, horizontal ? columns : rows);
    const auto gridCounts = [&](int inLine, int& gridColumns, int& gridRows) {
        if (horizontal) {
            gridColumns = columns < 1 ? 1 : std::min(columns, inLine);
            gridRows = rows < 1 ? 1 : std::min(rows, CeilDiv(n, perLine));
        } else {
            gridRows = rows < 1 ? 1 : std::min(rows, inLine);
            gridColumns = columns < 1 ? 1 : std::min(columns, CeilDiv(n, perLine));
        }
    };
    int gridColumns = 1, gridRows = 1;
    gridCounts(n, gridColumns, gridRows);
    // 3. start offsets: the leading padding plus the alignment's share of the space left
    const auto startOffset = [&](int axis, float required) {
        const float lead = axis == 0 ? padding.left : padding.top;
        const float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
        // The alignment counts through a 3 by 3 table row by row, so 4 gives a share of 0.5 on
        // both axes and 8 gives 1.
        const float share = axis == 0 ? (childAlignment % 3) * 0.5f : (childAlignment / 3) * 0.5f;
        return lead + (At(size, axis) - required - pad) * share;
    };
    const auto starts = [&](const Vector2& cell) {
        return Vector2{startOffset(0, gridColumns * cell.x + (gridColumns - 1) * spacing.x),
                       startOffset(1, gridRows * cell.y + (gridRows - 1) * spacing.y)};
    };
    Vector2 start = starts(cellSize);
    // 4. the squeezed step
    Vector2 step = cellSize;
    ApplyAusterity(size, columns, rows, step, start);
    // 5. the last line
    if (n == 0) return;
    // For 7 children in lines of 3 the last line starts at index 6 with a remainder of 1. When the
    // lines are full the remainder is 0 and nothing is recomputed.
    const int lastLineStart = perLine * (n / perLine), remainder = n - lastLineStart;
    for (int i = 0; i < n; ++i) {
        if (i == lastLineStart && remainder > 0) {
            // The incomplete line is aligned by its own length: one cell left over in rows of 3 is
            // centred alone under centre alignment. The count across the lines still comes from
            // `n`.
            gridCounts(remainder, gridColumns, gridRows);
            start = starts(step);
        }
        // 7. cell position
        int column = 0, row = 0;
        CalcCellPosition(i, perLine, gridColumns, gridRows, column, row);
        // 8. place from the top left; the size stays the cell's
        RectTransform* child = children[static_cast<size_t>(i)];
        child->anchorMin = child->anchorMax = Vector2{0, 1};
        child->sizeDelta = cellSize;
        const float x = start.x + (step.x + spacing.x) * column, y = start.y + (step.y + spacing.y) * row;
        // The anchor is the top left corner and y points up, so the downward offset is negated.
        // The pivot term shifts from the cell's corner to its pivot: a 100 by 100 cell at offset
        // 0, 0 with a centred pivot lands at (50, -50).
        child->anchoredPosition = Vector2{x + cellSize.x * child->pivot.x, -(y + cellSize.y * (1 - child->pivot.y))};
    }
}
