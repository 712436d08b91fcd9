/*
 * Shows categorised models in a recycled grid by flattening them into one cell list. ResetData
 * builds that list for the current number of cells per row and resets the grid, which then has its
 * rows and cells drawn through the update overrides. A row's first cell decides whether the row
 * shows a header. Header and filler counts depend on the row width, so a changed width rebuilds
 * the list from the kept categories.
 */
#pragma once
// A grid whose cells are grouped under category headers: each category starts a new row that
// shows its header, its cells follow, and invisible cells fill its last row.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/list/GridView.h"

class CategoryModel;

// Base of the cells in the flat list. Item models derive from it, and UpdateViews finds their
// concrete type with dynamic_cast, so it must stay polymorphic.
class CellModel {
public:
    enum class CellType : int32_t { VALID = 0, FOR_ROW_COMPLETION = 1, IN_ROW_SEPARATING_CATEGORIES = 2 };
    virtual ~CellModel() = default;
    // The category the cell belongs to (not owned).
    CategoryModel* parentCategory = nullptr;
    CellType type = CellType::VALID;
};

class CategoryModel {
public:
    std::vector<std::shared_ptr<CellModel>> items;
    std::string title;
    int32_t type = 0;
};

struct GridWithCategoriesDataUtil {
    // Header row, items, fillers per category. Fewer than 1 cell per row throws
    // ArgumentOutOfRangeException.
    static std::vector<std::shared_ptr<CellModel>> ConvertCategoriesToListOfItemModels(
        int itemSlotsPerRow, const std::vector<std::shared_ptr<CategoryModel>>& categories);
};

class MyGridParams : public engine::ui::list::GridParams {
public:
    // When valid, replaces the base parameters' CellGroupPrefab in GridWithCategories::Start.
    engine::Template _CellGroupPrefab;
    float _HeaderSize = 0;
    float HeaderSize() const { return _HeaderSize; }
};

template <class T>
class ICellViewItem {
public:
    virtual ~ICellViewItem() = default;
    virtual void Setup(T* data) = 0;
};

class MyCellGroupHead : public engine::Behaviour {
public:
    virtual void SetHeader(CategoryModel* /*model*/) {}
};

template <class T>
class MyCellViewsHolder : public engine::ui::list::CellViewsHolder {
public:
    ICellViewItem<T>* viewItem = nullptr;
    void CollectViews() override {
        CellViewsHolder::CollectViews();
        viewItem = nullptr;
        // Looks only at the components on the views object itself, not at its children; the first
        // match wins.
        if (auto* v = views.Get())
            for (auto* c : v->GetGameObject()->template GetComponents<engine::Component>())
                if (auto* item = dynamic_cast<ICellViewItem<T>*>(c)) {
                    viewItem = item;
                    break;
                }
    }
    void UpdateViews(CellModel* model) {
        if (!model) return;
        switch (model->type) {
            case CellModel::CellType::VALID:
                if (auto* m = dynamic_cast<T*>(model); m && viewItem) viewItem->Setup(m);
                // Cells are reused, so one that was hidden as a filler or header cell has to be
                // switched on again here.
                SetViewsActive(true);
                break;
            case CellModel::CellType::FOR_ROW_COMPLETION:
            // Only the views are hidden; the cell still counts as a slot of its row, which keeps
            // the items after it aligned.
            case CellModel::CellType::IN_ROW_SEPARATING_CATEGORIES: SetViewsActive(false); break;
            default: break;
        }
    }
};

template <class T, class THead>
class MyCellGroupViewsHolder : public engine::ui::list::CellGroupViewsHolder<MyCellViewsHolder<T>> {
public:
    THead* _HeaderPanel = nullptr;
    void CollectViews() override {
        engine::ui::list::CellGroupViewsHolder<MyCellViewsHolder<T>>::CollectViews();
        if (auto* go = this->root.Get()) {
            // Lets the row take its preferred height, so a row with a header can differ from a row
            // of cells. This goes with measureItemSizes, which the grid turns on in Start.
            auto* fitter = go->template GetOrAddComponent<engine::ui::ContentSizeFitter>();
            fitter->verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
            fitter->SetEnabled(true);
            _HeaderPanel = go->template GetComponentInChildren<THead>(true);
        }
    }
    virtual void ShowHeader(CategoryModel* model) {
        if (!_HeaderPanel) return;
        _HeaderPanel->GetGameObject()->SetActive(true);
        _HeaderPanel->SetHeader(model);
    }
    // Needed because rows are reused: a row that last showed a header may now hold ordinary cells.
    virtual void ClearHeader() {
        if (_HeaderPanel) _HeaderPanel->GetGameObject()->SetActive(false);
    }
};

template <class T, class THead>
class GridWithCategories : public engine::ui::list::GridAdapter<MyGridParams, MyCellViewsHolder<T>> {
    using Base = engine::ui::list::GridAdapter<MyGridParams, MyCellViewsHolder<T>>;
    using Row = MyCellGroupViewsHolder<T, THead>;

public:
    // Keeps the categories alive while the cells in Data point to them with bare pointers, and is
    // the source for a rebuild.
    std::vector<std::shared_ptr<CategoryModel>> _Categories;
    int _LastKnownNumberOfCellsPerGroup = 0;
    // The flat cell list; a cell's ItemIndex is its index here.
    std::vector<std::shared_ptr<CellModel>> Data;

    void ResetData(const std::vector<std::shared_ptr<CategoryModel>>& categories) {
        _Categories = categories;
        // A count below 1 would make the conversion throw. It is stored as 1 instead, so a later
        // count of, say, 4 differs from it and triggers a rebuild.
        const int n = std::max(1, this->_Params.CurrentCellsPerGroup());
        Data = GridWithCategoriesDataUtil::ConvertCategoriesToListOfItemModels(n, _Categories);
        _LastKnownNumberOfCellsPerGroup = n;
        this->ResetItems(static_cast<int>(Data.size()), false, true);
    }
    // Shows Data again as it stands. Items added to or removed from a category need ResetData,
    // since nothing is flattened here. The first argument is ignored.
    virtual void Refresh(bool /*contentPanelEndEdgeStationary*/ = false, bool keepVelocity = false) {
        this->ResetItems(static_cast<int>(Data.size()), false, keepVelocity);
    }

    void Start() override {
        // Drops any cells set earlier, so call ResetData after Start.
        Data.clear();
        if (this->_Params._CellGroupPrefab.IsValid()) this->_Params.CellGroupPrefab = this->_Params._CellGroupPrefab;
        this->_Params.measureItemSizes = true;
        Base::Start();
    }

protected:
    // Rows must be of type Row, because UpdateViewsHolder casts them without a check.
    typename Base::RowVH* GetNewCellGroupViewsHolder() override { return new Row(); }
    void UpdateViewsHolder(typename Base::RowVH* rowBase) override {
        Base::UpdateViewsHolder(rowBase);
        auto* row = static_cast<Row*>(rowBase);
        if (row->NumActiveCells > 0) {
            // The first cell is enough: header cells come n at a time from a row's start, so a row
            // never mixes them with items.
            CellModel* model = Data[static_cast<size_t>(row->Cell(0)->ItemIndex)].get();
            if (model->type == CellModel::CellType::IN_ROW_SEPARATING_CATEGORIES)
                row->ShowHeader(model->parentCategory);
            else
                row->ClearHeader();
        }
        this->ScheduleComputeVisibilityTwinPass();
    }
    void UpdateCellViewsHolder(MyCellViewsHolder<T>* cell) override {
        cell->UpdateViews(Data[static_cast<size_t>(cell->ItemIndex)].get());
    }
    void PostRebuildLayoutDueToScrollViewSizeChange() override {
        // Going from 3 to 4 cells per row turns a category of 4 items from 3 + 4 + 2 = 9 cells
        // into 4 + 4 = 8, so the old list would no longer line up.
        if (this->_Params.CurrentCellsPerGroup() != _LastKnownNumberOfCellsPerGroup) ResetData(_Categories);
    }
};
