#pragma once
// The kit's base of virtualised grids: models of type T bound row by row to cells whose view
// item draws one model; TParams (a GridParams) is the grid's parameter type.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Layout.h"
#include "engine/ui/list/GridView.h"

template <class T>
class IGridViewItem {
public:
    virtual ~IGridViewItem() = default;
    virtual void Setup(T data, int itemIndex) = 0;
};

template <class T>
class GridViewsHolder : public engine::ui::list::CellViewsHolder {
public:
    IGridViewItem<T>* viewItem = nullptr;

    // The view item as Y, or null when it is not one.
    template <class Y>
    Y* GetViewItem() const {
        return dynamic_cast<Y*>(viewItem);
    }
    void Init(const engine::Template& prefab, engine::ui::RectTransform* parent, int itemIndex, bool activate = true,
              bool collect = true) {
        CellViewsHolder::Init(prefab, parent, itemIndex, activate, false);
        AddLayoutElement();
        if (collect) CollectViews();
    }
    void Init(engine::GameObject* prefab, engine::ui::RectTransform* parent, int itemIndex, bool activate = true,
              bool collect = true) {
        CellViewsHolder::Init(prefab, parent, itemIndex, activate, false);
        AddLayoutElement();
        if (collect) CollectViews();
    }
    void CollectViews() override {
        viewItem = nullptr;
        if (root)
            for (auto* c : root->template GetComponentsInChildren<engine::Component>(true))
                if (auto* v = dynamic_cast<IGridViewItem<T>*>(c)) {
                    viewItem = v;
                    break;
                }
        CellViewsHolder::CollectViews();
    }
    // The view item's own rectangle when it is a component; nothing otherwise.
    engine::ui::RectTransform* GetViews() const override {
        auto* c = dynamic_cast<engine::Component*>(viewItem);
        return c ? c->template GetComponent<engine::ui::RectTransform>() : nullptr;
    }

private:
    void AddLayoutElement() {
        if (root) root->template GetOrAddComponent<engine::ui::LayoutElement>();
    }
};

template <class T, class TParams = engine::ui::list::GridParams>
class GridAdapterBase : public engine::ui::list::GridAdapter<TParams, GridViewsHolder<T>> {
    static_assert(std::is_base_of_v<engine::ui::list::GridParams, TParams>, "grid parameters derive from GridParams");
    using Base = engine::ui::list::GridAdapter<TParams, GridViewsHolder<T>>;

public:
    std::function<void(GridViewsHolder<T>*)> initHandler;
    std::unique_ptr<std::vector<T>> Data;

    void SetInitHandler(std::function<void(GridViewsHolder<T>*)> handler) { initHandler = std::move(handler); }

    // Replaces all models (nothing before the view exists).
    virtual void SetItems(const std::vector<T>& items) {
        if (!Data) return;
        *Data = items;
        this->ResetItems(static_cast<int>(Data->size()));
    }
    // Edits; an index or range outside the models throws ArgumentOutOfRangeException and
    // changes nothing. Nothing before the view exists.
    void AddItems(const std::vector<T>& items) {
        if (!Data) return;
        AddItemsAt(static_cast<int>(Data->size()), items);
    }
    void AddItemsAt(int index, const std::vector<T>& items) {
        if (!Data) return;
        if (index < 0 || index > static_cast<int>(Data->size())) throw engine::ArgumentOutOfRangeException("index");
        Data->insert(Data->begin() + index, items.begin(), items.end());
        this->ResetItems(static_cast<int>(Data->size()));
    }
    void RemoveItemsFrom(int index, int count) {
        if (!Data) return;
        if (index < 0 || count < 0 || index + count > static_cast<int>(Data->size()))
            throw engine::ArgumentOutOfRangeException("index");
        Data->erase(Data->begin() + index, Data->begin() + index + count);
        this->ResetItems(static_cast<int>(Data->size()));
    }
    std::vector<T>* GetItems() { return Data.get(); }

    // The view item of the first visible cell whose model satisfies the predicate, as TItem; the
    // search stops at that cell even when its view item is not a TItem.
    template <class TItem>
    TItem* GetVisibleHolderByCond(const std::function<bool(const T&)>& predicate) {
        if (!Data) return nullptr;
        for (auto* c : this->VisibleCells()) {
            auto* cell = static_cast<GridViewsHolder<T>*>(c);
            if (predicate((*Data)[static_cast<size_t>(cell->ItemIndex)])) return cell->template GetViewItem<TItem>();
        }
        return nullptr;
    }

    virtual void InternalSetupView(GridViewsHolder<T>* holder, T model, int itemIndex) {
        if (holder->viewItem) holder->viewItem->Setup(model, itemIndex);
    }

    void Start() override {
        Data = std::make_unique<std::vector<T>>();
        Base::Start();
    }

protected:
    typename Base::RowVH* CreateViewsHolder(int itemIndex) override {
        auto* row = Base::CreateViewsHolder(itemIndex);
        if (initHandler)
            for (int k = 0; k < row->CellCount(); ++k) initHandler(row->Cell(k));
        return row;
    }
    void UpdateCellViewsHolder(GridViewsHolder<T>* cell) override {
        InternalSetupView(cell, (*Data)[static_cast<size_t>(cell->ItemIndex)], cell->ItemIndex);
    }
};
