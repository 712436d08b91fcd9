#pragma once
// The virtualised list view: only the items that intersect the viewport own views holders; a
// holder that scrolls out is recycled for the item that scrolls in. Vertical, top to bottom.
//
// Geometry: every item has a size (the default item size until re-measured), items are laid out
// from the content's start edge with `padding` and `spacing`. The scroll offset is how far the
// content's start edge has moved past the viewport's start edge (0 at the start; negative while
// pulled beyond the start, above the maximum while pulled beyond the end).
//
// Each frame: dragging moves the content with the pointer (halved beyond the edges), a release
// keeps the last velocity (decaying by decelerationRate per second), and an edge pulled past
// returns to it within `elasticity` seconds. Every change of the offset runs the visibility pass
// and then OnScrollPositionChanged.
#include <cstdint>
#include <functional>
#include <memory>
#include <ranges>
#include <type_traits>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui::list {

struct Padding {
    float start = 0, end = 0, left = 0, right = 0;
};

// What changed the item count, for CollectItemsSizes.
enum class ItemCountChangeMode { Reset, Insert, Remove };

// Settings of a list (the editor's values).
class BaseParams {
public:
    virtual ~BaseParams() = default;
    Ref<RectTransform> viewport;
    Ref<RectTransform> content;  // made under the viewport when missing
    Padding padding;
    float spacing = 0;
    float defaultItemSize = 100;
    bool DragEnabled = true;
    bool ScrollEnabled = true;
    float decelerationRate = 0.135f;  // share of the velocity left after one second
    float elasticity = 0.1f;          // seconds for a pulled edge to return
    float scrollSensitivity = 30;     // units per wheel step
    // Re-measure an item after it is bound: its root's height (after its content size fitter)
    // replaces the item's size.
    bool measureItemSizes = false;
    // The items repeat without end in both directions; there are no edges to pull.
    bool loopItems = false;
    // Recycled holders stay active, scaled to zero, instead of being switched off: taking one
    // again then refreshes none of its objects (for rows of many objects).
    bool keepRecycledActive = false;

    float ViewportSize() const;
};

// Settings with the item template.
class BaseParamsWithPrefab : public BaseParams {
public:
    Template ItemPrefab;
    Ref<GameObject> ItemPrefabObject;  // an object to copy instead of a template
};

// The views of one item.
class AbstractViewsHolder {
public:
    virtual ~AbstractViewsHolder() = default;
    Ref<GameObject> root;
    Ref<RectTransform> rectTransform;
    int ItemIndex = -1;
    // The position among repeating items in a loop (the item index otherwise).
    int virtualIndex = -1;
    // The kind of item last bound (ListView::ItemKind).
    int kind = 0;
    // Recycled while kept active (scaled to zero).
    bool parked = false;

    // Makes the root from the template under `parent`, names it, activates it, collects views.
    void Init(const Template& prefab, RectTransform* parent, int itemIndex, bool activateRootGameObject = true,
              bool callCollectViews = true);
    void Init(GameObject* prefabObject, RectTransform* parent, int itemIndex, bool activateRootGameObject = true,
              bool callCollectViews = true);
    // Finds the holder's views under root; the base takes the root's rectangle.
    virtual void CollectViews();
    // Called when the holder's item changes without a rebind (insert/remove shifts).
    virtual void OnRecycled() {}
    // Lays the holder's views out again; the list calls it before re-measuring a bound item.
    virtual void MarkForRebuild();
};
using BaseItemViewsHolder = AbstractViewsHolder;

class ListView : public Behaviour,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IInitializePotentialDragHandler,
                 public IScrollHandler {
public:
    ~ListView() override;

    virtual BaseParams& Parameters() = 0;

    bool IsInitialized() const { return initialized_; }
    // Builds the content and sizes; OnInitialized follows. Start calls it when not done yet.
    void Init();
    int GetItemsCount() const { return static_cast<int>(sizes_.size()); }

    // Models changed: every visible holder is rebound. The start edge stays in place unless
    // contentPanelEndEdgeStationary; the velocity is kept when keepVelocity.
    void ResetItems(int count, bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);
    // Index outside 0..count (insert) or a range outside the items (remove) throws
    // ArgumentOutOfRangeException and changes nothing.
    void InsertItems(int index, int count, bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);
    void RemoveItems(int index, int count, bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);

    int VisibleItemsCount() const { return static_cast<int>(visible_.size()); }
    AbstractViewsHolder* GetBaseItemViewsHolder(int visibleIndex) const;
    // The visible holder of an item, or null.
    AbstractViewsHolder* GetBaseItemViewsHolderIfVisible(int itemIndex) const;
    // Holders ever made (visible and recycled).
    int CreatedHoldersCount() const { return static_cast<int>(owned_.size()); }

    // 1 at the start, 0 at the end (1 when everything fits).
    double GetNormalizedPosition() const;
    void SetNormalizedPosition(double normalized);
    float ScrollOffset() const { return scroll_; }
    void SetScrollOffset(float offset);
    // Puts the point of the item at `normalizedPositionOfItemPivotToUse` of its size (0 its start,
    // 1 its end) at `normalizedOffsetFromViewportStart` of the viewport, within the edges.
    void ScrollTo(int itemIndex, float normalizedOffsetFromViewportStart = 0,
                  float normalizedPositionOfItemPivotToUse = 0);
    // The same target reached over `duration` seconds (unscaled, eased in and out); `onDone` runs
    // once when the scroll ends, reached or cut short (a drag, ScrollTo, a new smooth scroll).
    // With a scroll running and `overrideCurrentScrollingAnimation` false, nothing starts and it
    // returns false. A duration of 0 or less jumps at once.
    bool SmoothScrollTo(int itemIndex, float duration, float normalizedOffsetFromViewportStart = 0,
                        float normalizedPositionOfItemPivotToUse = 0, std::function<void()> onDone = {},
                        bool overrideCurrentScrollingAnimation = false);
    bool IsSmoothScrolling() const { return smooth_.running; }
    float Velocity() const { return velocity_; }
    void SetVelocity(float v) { velocity_ = v; }
    void StopMovement() { velocity_ = 0; }
    bool IsDragging() const { return dragging_; }
    float ContentSize() const;
    // The viewport's height as last measured (at Init, each frame, on NotifyViewportResized).
    float ViewportSize() const {
        return lastViewport_ >= 0 ? lastViewport_ : P().ViewportSize();
    }
    // Distance of the content's start edge below the viewport's start edge (negative once
    // scrolled), and of the viewport's end edge below the content's end edge.
    float ContentVirtualInsetFromViewportStart() const { return -scroll_; }
    float ContentVirtualInsetFromViewportEnd() const { return ViewportSize() - (ContentSize() - scroll_); }
    float ItemSize(int itemIndex) const;
    float ItemStart(int itemIndex) const;
    // Where a visible holder starts in the content (its repetition in a loop).
    float HolderStart(const AbstractViewsHolder* holder) const;
    // Sets an item's size and lays the list out again.
    void RequestChangeItemSize(int itemIndex, float size);
    // Runs the visibility pass once more after the current one (sizes changed while binding).
    void ScheduleComputeVisibilityTwinPass() { twinPass_ = true; }
    // The viewport changed size: lays out again and calls PostRebuildLayoutDueToScrollViewSizeChange.
    void NotifyViewportResized();

    // Fired after every offset change with the normalised position, and when a gesture ends.
    Event<double> ScrollPositionChanged;
    Event<> DragEnded;

    // Engine calls.
    void Start() override;
    void Update() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    // A new holder for the item (made with new; the list owns it from now on).
    virtual AbstractViewsHolder* CreateViewsHolderBase(int itemIndex) = 0;
    virtual void UpdateViewsHolderBase(AbstractViewsHolder* holder) = 0;
    virtual void OnInitialized() {}
    virtual void OnScrollPositionChanged(double /*normPos*/) {}
    virtual void PostRebuildLayoutDueToScrollViewSizeChange() {}
    // Items of one kind show the same parts: a holder last bound to an item of the same kind is
    // taken first, and a new one made when none is free, so a rebind switches no parts.
    virtual int ItemKind(int /*itemIndex*/) const { return 0; }
    // Sizes of items about to be laid out after a count change: `sizes` holds every item's size
    // (the default for new ones); the changed ones are those from `index` (0 on a reset) on.
    virtual void CollectItemsSizes(ItemCountChangeMode /*mode*/, int /*count*/, int /*index*/,
                                   std::vector<float>& /*sizes*/) {}
    // On a twin pass, each visible holder's item takes the size returned (0 or less keeps it).
    virtual float UpdateItemSizeOnTwinPass(AbstractViewsHolder* holder) { return ItemSize(holder->ItemIndex); }
    void MarkInitialized() { initialized_ = true; }
    // Destroys every holder (visible and recycled); the next pass makes new ones.
    void DiscardHolders();
    // The visibility pass; `rebindAll` rebinds holders that stay visible too.
    void ComputeVisibility(bool rebindAll);

private:
    // The settings (they live as long as the adapter that returns them): looked up once.
    BaseParams& P() const {
        if (!params_) params_ = &const_cast<ListView*>(this)->Parameters();
        return *params_;
    }
    void RebuildStarts(int from = 0);
    void Place(AbstractViewsHolder* h);
    // Takes a free holder of that kind from the list, or null.
    static AbstractViewsHolder* TakeHolder(std::vector<AbstractViewsHolder*>& from, int kind);
    // Switches a holder off (or parks it) and adds it to the recycled ones.
    void Recycle(AbstractViewsHolder* h);
    void ApplyContent();
    void MoveBy(float delta);
    float MaxScroll() const;
    float CycleLength() const;
    float ClampScroll(float offset) const;
    float VirtualStart(int virtualIndex) const;
    int LastStartBefore(float offset, bool strictly, int hint) const;
    void Changed(bool rebindAll);
    void StepSmoothScroll(float dt);
    // Ends a running smooth scroll and runs its completion action.
    void EndSmoothScroll();

    bool initialized_ = false;
    mutable BaseParams* params_ = nullptr;
    std::vector<float> sizes_;
    std::vector<float> starts_;
    std::vector<std::unique_ptr<AbstractViewsHolder>> owned_;
    std::vector<AbstractViewsHolder*> visible_;
    std::vector<AbstractViewsHolder*> recycled_;
    std::vector<AbstractViewsHolder*> leaving_;
    bool placeAll_ = true;  // sizes or starts changed: every visible holder is placed again
    float scroll_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
    bool movedThisFrame_ = false;
    bool twinPass_ = false;
    bool inPass_ = false;
    float lastViewport_ = -1;
    // The range in view at the end of the last pass: where the next pass's searches start.
    int firstHint_ = -1, lastHint_ = -1;
    struct SmoothScroll {
        bool running = false;
        float from = 0, to = 0, duration = 0, elapsed = 0;
        std::function<void()> onDone;
    } smooth_;
};

// A list of models bound to a list view: each edit tells the view about the count change.
template <class T>
class SimpleDataList {
public:
    SimpleDataList(ListView* view, bool keepVelocityOnCountChange)
        : view_(view), keepVelocity_(keepVelocityOnCountChange) {}

    int Count() const { return static_cast<int>(items_.size()); }
    const T& operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
    T& operator[](int i) { return items_.at(static_cast<size_t>(i)); }
    const std::vector<T>& List() const { return items_; }
    std::vector<T>& List() { return items_; }

    template <class Range>
    void ResetItems(const Range& items, bool contentPanelEndEdgeStationary = false) {
        items_.assign(std::begin(items), std::end(items));
        if (view_) view_->ResetItems(Count(), contentPanelEndEdgeStationary, keepVelocity_);
    }
    template <class Range>
    void InsertItems(int index, const Range& items, bool contentPanelEndEdgeStationary = false) {
        if (index < 0 || index > Count()) throw ArgumentOutOfRangeException("index");
        int added = 0;
        if constexpr (std::ranges::contiguous_range<const Range&> && std::ranges::sized_range<const Range&> &&
                      std::is_same_v<std::ranges::range_value_t<const Range&>, T>) {
            const T* first = std::ranges::data(items);
            const T* last = first + std::ranges::size(items);
            const bool inside = !items_.empty() && std::less_equal<>{}(items_.data(), first) &&
                                std::less<>{}(first, items_.data() + items_.size());
            if (!inside) {  // straight in: no copy of a list that does not alias the items
                items_.insert(items_.begin() + index, first, last);
                added = static_cast<int>(last - first);
            }
        }
        if (added == 0) {
            std::vector<T> add(std::begin(items), std::end(items));
            items_.insert(items_.begin() + index, add.begin(), add.end());
            added = static_cast<int>(add.size());
        }
        if (view_) view_->InsertItems(index, added, contentPanelEndEdgeStationary, keepVelocity_);
    }
    template <class Range>
    void InsertItemsAtEnd(const Range& items, bool contentPanelEndEdgeStationary = false) {
        InsertItems(Count(), items, contentPanelEndEdgeStationary);
    }
    void RemoveItems(int index, int count, bool contentPanelEndEdgeStationary = false) {
        if (index < 0 || count < 0 || index + count > Count()) throw ArgumentOutOfRangeException("index");
        items_.erase(items_.begin() + index, items_.begin() + index + count);
        if (view_) view_->RemoveItems(index, count, contentPanelEndEdgeStationary, keepVelocity_);
    }
    // Tells the view that the models changed in place.
    void NotifyListChangedExternally(bool contentPanelEndEdgeStationary = false) {
        if (view_) view_->ResetItems(Count(), contentPanelEndEdgeStationary, keepVelocity_);
    }

private:
    ListView* view_;
    bool keepVelocity_;
    std::vector<T> items_;
};

// A list adapter: holders of one type.
template <class TParams, class TItemViewsHolder>
class ListAdapter : public ListView {
public:
    TParams _Params;
    BaseParams& Parameters() override { return _Params; }
    TParams& Params() { return _Params; }

    TItemViewsHolder* GetItemViewsHolder(int visibleIndex) const {
        return static_cast<TItemViewsHolder*>(GetBaseItemViewsHolder(visibleIndex));
    }
    TItemViewsHolder* GetItemViewsHolderIfVisible(int itemIndex) const {
        return static_cast<TItemViewsHolder*>(GetBaseItemViewsHolderIfVisible(itemIndex));
    }

protected:
    virtual TItemViewsHolder* CreateViewsHolder(int itemIndex) = 0;
    virtual void UpdateViewsHolder(TItemViewsHolder* holder) = 0;

private:
    AbstractViewsHolder* CreateViewsHolderBase(int itemIndex) final { return CreateViewsHolder(itemIndex); }
    void UpdateViewsHolderBase(AbstractViewsHolder* h) final { UpdateViewsHolder(static_cast<TItemViewsHolder*>(h)); }
};

}  // namespace engine::ui::list
