/*
 * Binds a model list to recycled item holders and adds pull-to-refresh and edge decorations. Start
 * creates Data and initialises the list; holders are then built by CreateViewsHolder and filled
 * through the subclass's SetViewsHolderData. PullDown and PullUp shrink the viewport from the
 * offsets saved in OnInitialized, and PullComplete restores it and raises OnItemsUpdated.
 * Scrolling places the decorations relative to the origins recorded in Start.
 */
#pragma once
// The kit's base of virtualised lists: models bound to the list, holders made from the item
// template and initialised by the owner once, pull-to-refresh that shrinks the viewport while
// data loads, and decoration rectangles glued to the content's edges.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/list/ListView.h"

// A decoration rectangle that follows the content's edges by per-axis factors.
class ConstraintInfo {
public:
    engine::Vector2 origin;
    // Factor per axis: a positive one follows the inset at the content's end, a negative one the
    // inset at its start, and 0 leaves the axis at its origin.
    engine::Vector2 constraint;
    engine::Ref<engine::ui::RectTransform> rectTransform;
};

// A holder whose cell is the first T on the item or below it.
template <class T>
class OSAListViewHolder : public engine::ui::list::BaseItemViewsHolder {
public:
    T* cell = nullptr;
    // The cell is null when there is no root or no T is found, so code that uses it must check.
    void CollectViews() override {
        engine::ui::list::BaseItemViewsHolder::CollectViews();
        cell = root ? root->template GetComponentInChildren<T>(true) : nullptr;
    }
};

// A holder whose cell is the T on the item's root itself.
template <class T>
class BaseViewHolder : public engine::ui::list::BaseItemViewsHolder {
public:
    T* cell = nullptr;
    void CollectViews() override {
        engine::ui::list::BaseItemViewsHolder::CollectViews();
        cell = root ? root->template GetComponent<T>() : nullptr;
    }
};

template <class TData, class TViewsHolder>
class OSAListBase : public engine::ui::list::ListAdapter<engine::ui::list::BaseParamsWithPrefab, TViewsHolder> {
    using Base = engine::ui::list::ListAdapter<engine::ui::list::BaseParamsWithPrefab, TViewsHolder>;

public:
    // Null until Start, which is why the methods that use it test it first.
    std::unique_ptr<engine::ui::list::SimpleDataList<TData>> Data;
    std::vector<ConstraintInfo> constraintInfos;
    engine::Event<> OnItemsUpdated;
    std::function<void(TViewsHolder*)> initHandler;
    bool isPullDown = false;
    bool isPullUp = false;
    // The viewport's resting offsets, the base for both pulls and the values PullComplete returns
    // to.
    engine::Vector2 originOffsetMax;
    engine::Vector2 originOffsetMin;

    virtual float DistanceOffsetY() const { return distanceOffsetY_; }
    virtual void SetDistanceOffsetY(float v) { distanceOffsetY_ = v; }

    void SetInitHandler(std::function<void(TViewsHolder*)> handler) { initHandler = std::move(handler); }

    // Replaces all models (nothing before the view exists).
    virtual void SetItems(const std::vector<TData>& items) {
        if (Data) Data->ResetItems(items);
    }

    // The first visible holder (in order) whose model satisfies the predicate, or null.
    virtual TViewsHolder* GetVisibleHolderByCond(const std::function<bool(const TData&)>& predicate) {
        if (!Data) return nullptr;
        for (int i = 0; i < this->VisibleItemsCount(); ++i) {
            TViewsHolder* h = this->GetItemViewsHolder(i);
            // i counts visible holders while ItemIndex counts models: with item 12 first on
            // screen, i = 0 tests model 12.
            if (predicate((*Data)[h->ItemIndex])) return h;
        }
        return nullptr;
    }

    // Runs once for a new holder, not on each rebind, so it suits wiring listeners; work that
    // depends on the model belongs in SetViewsHolderData.
    virtual void OnCreateViewsHolderComplete(TViewsHolder* holder) {
        if (initHandler) initHandler(holder);
    }
    // Holders are reused for other models, so an implementation must overwrite everything the
    // previous model may have set.
    virtual void SetViewsHolderData(TViewsHolder* viewsHolder, const TData& model) = 0;

    virtual void FinishPullToRefresh() { OnItemsUpdated.Invoke(); }

    virtual void PullDown() {
        isPullDown = true;
        // Measured from the saved offset, not the current one, so repeated calls do not add up: a
        // saved y of 0 and a distance of 80 give -80 each time.
        if (auto* v = this->_Params.viewport.Get()) v->SetOffsetMax({originOffsetMax.x, originOffsetMax.y - DistanceOffsetY()});
    }
    virtual void PullUp() {
        isPullUp = true;
        if (auto* v = this->_Params.viewport.Get()) v->SetOffsetMin({originOffsetMin.x, originOffsetMin.y + DistanceOffsetY()});
    }
    virtual void PullComplete() {
        auto* v = this->_Params.viewport.Get();
        if (isPullDown) {
            isPullDown = false;
            if (v) {
                // The tween calls its lambdas over the next 0.3 seconds, so they hold a reference
                // they can test rather than the bare pointer, and a copy of the target instead of
                // the list itself.
                engine::Ref<engine::ui::RectTransform> vr(v);
                const engine::Vector2 target = originOffsetMax;
                auto t = engine::tween::ToFloat([vr] { return vr ? vr->offsetMax().y : 0.0f; },
                                                [vr, target](const float& y) {
                                                    if (vr) vr->SetOffsetMax({target.x, y});
                                                },
                                                target.y, 0.3f);
                t->SetLink(v);
            }
        } else if (isPullUp) {
            isPullUp = false;
            // A pull-up is undone at once, without the animation used for a pull-down.
            if (v) v->SetOffsetMin(originOffsetMin);
        }
        this->_Params.DragEnabled = true;
        // Listeners are told right after the tween is created, so the viewport may still be moving
        // when they run.
        FinishPullToRefresh();
    }

    void Start() override {
        // Created before Init, so that callbacks made during initialisation already find it.
        Data = std::make_unique<engine::ui::list::SimpleDataList<TData>>(this, true);
        // Records where the decorations rest. An entry added after Start keeps whatever origin it
        // was given.
        for (auto& c : constraintInfos)
            if (c.rectTransform) c.origin = c.rectTransform->anchoredPosition;
        if (!this->IsInitialized()) this->Init();
    }

protected:
    void OnInitialized() override {
        if (auto* v = this->_Params.viewport.Get()) {
            originOffsetMax = v->offsetMax();
            originOffsetMin = v->offsetMin();
        }
    }
    TViewsHolder* CreateViewsHolder(int itemIndex) override {
        auto* holder = new TViewsHolder();
        // A prefab object takes precedence over the template when both are set.
        if (this->_Params.ItemPrefabObject)
            holder->Init(this->_Params.ItemPrefabObject.Get(), this->_Params.content.Get(), itemIndex);
        else
            holder->Init(this->_Params.ItemPrefab, this->_Params.content.Get(), itemIndex);
        // Called after Init, so the owner's handler receives a holder that is already bound to its
        // item object.
        OnCreateViewsHolderComplete(holder);
        return holder;
    }
    void UpdateViewsHolder(TViewsHolder* holder) override {
        // A holder whose index lies past the end of the models is left as it is instead of reading
        // out of range.
        if (Data && holder->ItemIndex < Data->Count()) SetViewsHolderData(holder, (*Data)[holder->ItemIndex]);
    }
    void OnScrollPositionChanged(double /*normPos*/) override {
        if (constraintInfos.empty()) return;
        const float fromStart = this->ContentVirtualInsetFromViewportStart();
        const float fromEnd = this->ContentVirtualInsetFromViewportEnd();
        for (auto& c : constraintInfos) {
            auto* r = c.rectTransform.Get();
            if (!r) continue;
            engine::Vector2 p;
            for (int a = 0; a < 2; ++a) {
                const float factor = c.constraint[a];
                const float inset = factor > 0 ? fromEnd : fromStart;
                // Computed from the origin on every scroll, so errors do not build up. Origin 10,
                // factor 1 and an end inset of -50 give 10 - 50 = -40. Both axes use the same pair
                // of insets.
                p[a] = c.origin[a] + factor * inset;
            }
            r->anchoredPosition = p;
        }
    }

private:
    // Default distance by which a pull shrinks the viewport; overriding DistanceOffsetY bypasses
    // it.
    float distanceOffsetY_ = 80.0f;
};
