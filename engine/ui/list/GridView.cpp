/*
 * Lays a flat count of cells over a vertical list whose items are rows. ResetItems converts cells
 * to rows for ListView, and inserting or removing is a reset to the new count. A row gets its cell
 * count when it is made, so Update compares cellsPerGroup_ with the current parameters and
 * rebuilds the rows on a change.
 */
#include "engine/ui/list/GridView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine::ui::list {

int GridParams::CurrentCellsPerGroup() const {
    if (maxCellsPerGroup > 0) return maxCellsPerGroup;
    RectTransform* v = viewport.Get();
    const float width = v ? v->rect().width - padding.left - padding.right : 0.0f;
    const float per = cellWidth + cellSpacing;
    // The last cell needs no spacing after it, so one is added to the width: 320 with cells of 100
    // and spacing 10 gives 330 / 110 = 3, not 2.
    const int n = per > 0 ? static_cast<int>(std::floor((width + cellSpacing) / per)) : 1;
    return std::max(1, n);
}

void CellViewsHolder::CollectViews() {
    AbstractViewsHolder::CollectViews();
    if (root && root->GetTransform()->ChildCount() > 0)
        views = Ref<RectTransform>(RectTransform::Of(root->GetTransform()->GetChild(0)->GetGameObject()));
    else
        views = rectTransform;
}

void CellViewsHolder::SetViewsActive(bool active) {
    RectTransform* v = GetViews();
    if (v && v->GetGameObject()->ActiveSelf() != active) v->GetGameObject()->SetActive(active);
}

namespace {
// Rounds up: 7 cells at 3 per row need 3 rows.
int Rows(int cells, int perRow) { return perRow > 0 ? (cells + perRow - 1) / perRow : 0; }
}  // namespace

void GridViewCore::ResetItems(int cellsCount, bool endEdge, bool keepVelocity) {
    if (cellsCount < 0) throw ArgumentOutOfRangeException("cellsCount");
    // Computed here only the first time; later changes come through
    // NotifyCellsPerGroupMaybeChanged, which also discards the old rows.
    if (cellsPerGroup_ <= 0) cellsPerGroup_ = GridParameters().CurrentCellsPerGroup();
    cellsCount_ = cellsCount;
    ListView::ResetItems(Rows(cellsCount, cellsPerGroup_), endEdge, keepVelocity);
}

void GridViewCore::InsertItems(int index, int count, bool endEdge, bool keepVelocity) {
    if (index < 0 || index > cellsCount_ || count < 0) throw ArgumentOutOfRangeException("index");
    ResetItems(cellsCount_ + count, endEdge, keepVelocity);
}

void GridViewCore::RemoveItems(int index, int count, bool endEdge, bool keepVelocity) {
    if (index < 0 || count < 0 || index + count > cellsCount_) throw ArgumentOutOfRangeException("index");
    ResetItems(cellsCount_ - count, endEdge, keepVelocity);
}

void GridViewCore::OnRowBound(CellGroupViewsHolderBase* row) {
    const int n = row->CellCount();
    int active = 0;
    for (int k = 0; k < n; ++k) {
        CellViewsHolder* cell = row->CellAt(k);
        // With 3 cells per row and 7 cells, row 2 would hold 6, 7 and 8, so only its first is
        // active. Active cells lead the row, which VisibleCells relies on.
        const int index = row->ItemIndex * n + k;
        if (index < cellsCount_) {
            cell->ItemIndex = index;
            cell->SetViewsActive(true);
            UpdateCellViewsHolderBase(cell);
            ++active;
        } else {
            cell->ItemIndex = -1;
            cell->SetViewsActive(false);
        }
    }
    row->NumActiveCells = active;
}

std::vector<CellViewsHolder*> GridViewCore::VisibleCells() const {
    std::vector<CellViewsHolder*> out;
    for (int r = 0; r < VisibleItemsCount(); ++r) {
        auto* row = static_cast<CellGroupViewsHolderBase*>(GetBaseItemViewsHolder(r));
        for (int k = 0; k < row->NumActiveCells; ++k) out.push_back(row->CellAt(k));
    }
    return out;
}

void GridViewCore::NotifyCellsPerGroupMaybeChanged() {
    const int n = GridParameters().CurrentCellsPerGroup();
    if (n == cellsPerGroup_) return;
    cellsPerGroup_ = n;
    // Old rows hold the old number of cells, so they go before the reset asks for rows again.
    DiscardHolders();
    ResetItems(cellsCount_, false, true);
    PostRebuildLayoutDueToScrollViewSizeChange();
}

void GridViewCore::Update() {
    if (IsInitialized() && cellsPerGroup_ > 0) NotifyCellsPerGroupMaybeChanged();
    ListView::Update();
}

}  // namespace engine::ui::list
