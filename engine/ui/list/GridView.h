#pragma once
// The virtualised grid: a vertical list of rows (cell groups), each holding the same number of
// cells. Cell item indexes run row by row; cells past the last item hide their views. The cells
// per row are fixed (maxCellsPerGroup > 0) or as many as fit the viewport's width; when that
// number changes the rows are rebuilt and PostRebuildLayoutDueToScrollViewSizeChange runs.
#include <memory>
#include <vector>

#include "engine/ui/list/ListView.h"

namespace engine::ui::list {

class GridParams : public BaseParams {
public:
    Template CellPrefab;
    Ref<GameObject> CellPrefabObject;
    Template CellGroupPrefab;  // the row object; an empty row is made when unset
    int maxCellsPerGroup = -1;
    float cellWidth = 100;
    float cellSpacing = 0;
    // Cells per row now.
    int CurrentCellsPerGroup() const;
};

// The views of one cell; its views object is the root's first child unless overridden.
class CellViewsHolder : public AbstractViewsHolder {
public:
    Ref<RectTransform> views;
    void CollectViews() override;
    virtual RectTransform* GetViews() const { return views.Get(); }
    void SetViewsActive(bool active);
};

class CellGroupViewsHolderBase : public AbstractViewsHolder {
public:
    int NumActiveCells = 0;
    virtual int CellCount() const = 0;
    virtual CellViewsHolder* CellAt(int i) const = 0;
};

template <class TCellVH>
class CellGroupViewsHolder : public CellGroupViewsHolderBase {
public:
    std::vector<std::unique_ptr<TCellVH>> ContainingCellViewsHolders;
    int CellCount() const override { return static_cast<int>(ContainingCellViewsHolders.size()); }
    CellViewsHolder* CellAt(int i) const override { return ContainingCellViewsHolders[static_cast<size_t>(i)].get(); }
    TCellVH* Cell(int i) const { return ContainingCellViewsHolders[static_cast<size_t>(i)].get(); }
};

// Non-template core of the grid.
class GridViewCore : public ListView {
public:
    int CellsCount() const { return cellsCount_; }
    int CellsPerGroup() const { return cellsPerGroup_; }
    // Throw ArgumentOutOfRangeException for indexes outside the cells, changing nothing.
    void ResetItems(int cellsCount, bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);
    void InsertItems(int index, int count, bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);
    void RemoveItems(int index, int count, bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);
    // Visible cells with views, row by row.
    std::vector<CellViewsHolder*> VisibleCells() const;
    virtual GridParams& GridParameters() = 0;
    void Update() override;

protected:
    void OnRowBound(CellGroupViewsHolderBase* row);
    virtual void UpdateCellViewsHolderBase(CellViewsHolder* cell) = 0;
    void NotifyCellsPerGroupMaybeChanged();

    int cellsCount_ = 0;
    int cellsPerGroup_ = 0;
};

template <class TParams, class TCellVH>
class GridAdapter : public GridViewCore {
public:
    TParams _Params;
    BaseParams& Parameters() override { return _Params; }
    GridParams& GridParameters() override { return _Params; }
    TParams& Params() { return _Params; }

protected:
    using RowVH = CellGroupViewsHolder<TCellVH>;
    // The row holder; override to use a subclass.
    virtual RowVH* GetNewCellGroupViewsHolder() { return new RowVH(); }
    // Makes a row of the current cells per group, with a new cell holder each.
    virtual RowVH* CreateViewsHolder(int itemIndex) {
        RowVH* row = GetNewCellGroupViewsHolder();
        row->Init(_Params.CellGroupPrefab, _Params.content.Get(), itemIndex, true, false);
        const int n = cellsPerGroup_ > 0 ? cellsPerGroup_ : _Params.CurrentCellsPerGroup();
        for (int k = 0; k < n; ++k) {
            auto cell = std::make_unique<TCellVH>();
            if (_Params.CellPrefabObject)
                cell->Init(_Params.CellPrefabObject.Get(), row->rectTransform.Get(), -1);
            else
                cell->Init(_Params.CellPrefab, row->rectTransform.Get(), -1);
            row->ContainingCellViewsHolders.push_back(std::move(cell));
        }
        row->CollectViews();
        return row;
    }
    // Binds a row: each cell of an item is bound, the rest hide their views.
    virtual void UpdateViewsHolder(RowVH* row) { OnRowBound(row); }
    virtual void UpdateCellViewsHolder(TCellVH* cell) = 0;

private:
    AbstractViewsHolder* CreateViewsHolderBase(int itemIndex) final { return CreateViewsHolder(itemIndex); }
    void UpdateViewsHolderBase(AbstractViewsHolder* h) final { UpdateViewsHolder(static_cast<RowVH*>(h)); }
    void UpdateCellViewsHolderBase(CellViewsHolder* c) final { UpdateCellViewsHolder(static_cast<TCellVH*>(c)); }
};

}  // namespace engine::ui::list
