/*
 * Lays out a vertical list from item sizes and their running start offsets, and keeps views
 * holders only for the items around the viewport. Edits, drags, wheel steps, smooth scrolls and
 * the per-frame update change sizes_ or scroll_ and then go through Changed, which runs
 * ComputeVisibility and reports the normalised position. sizes_ and starts_ run in parallel, so a
 * changed size needs RebuildStarts before the next range is computed. owned_ owns the holders,
 * while visible_, leaving_ and recycled_ pass plain pointers among themselves.
 */
#include "engine/ui/list/ListView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Layout.h"

namespace engine::ui::list {

namespace {
// Bounds the holders of a loop of tiny (or empty) items.
constexpr int kMaxLoopVisible = 1024;
// Where parked holders wait: far above the content's start edge.
constexpr float kParkedOffset = 1.0e7f;
}  // namespace

float BaseParams::ViewportSize() const {
    RectTransform* v = viewport.Get();
    // A missing viewport counts as height 0, for which the visibility pass selects no items.
    return v ? v->rect().height : 0.0f;
}

void AbstractViewsHolder::Init(const Template& prefab, RectTransform* parent, int itemIndex, bool activate,
                               bool collect) {
    GameObject* go = prefab.IsValid() ? Instantiate(prefab, parent ? parent->GetTransform() : nullptr)
                                      : GameObject::Create("Item", parent ? parent->GetTransform() : nullptr);
    root = Ref<GameObject>(go);
    rectTransform = Ref<RectTransform>(RectTransform::Of(go));
    ItemIndex = itemIndex;
    if (activate) go->SetActive(true);
    // Runs last, so an override of CollectViews finds root, rectTransform and ItemIndex already
    // set.
    if (collect) CollectViews();
}

void AbstractViewsHolder::Init(GameObject* prefabObject, RectTransform* parent, int itemIndex, bool activate,
                               bool collect) {
    GameObject* go = prefabObject ? Instantiate(prefabObject, parent ? parent->GetTransform() : nullptr, false)
                                  : GameObject::Create("Item", parent ? parent->GetTransform() : nullptr);
    root = Ref<GameObject>(go);
    rectTransform = Ref<RectTransform>(RectTransform::Of(go));
    ItemIndex = itemIndex;
    if (activate) go->SetActive(true);
    if (collect) CollectViews();
}

void AbstractViewsHolder::CollectViews() {
    if (root) rectTransform = Ref<RectTransform>(RectTransform::Of(root.Get()));
}

void AbstractViewsHolder::MarkForRebuild() {
    // Rebuilt at once rather than queued, because the measuring step of ComputeVisibility reads
    // sizeDelta right after this call.
    if (rectTransform) LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform.Get());
}

ListView::~ListView() = default;

void ListView::Start() {
    // Init may have been called directly before Start; the flag keeps it from running twice.
    if (!initialized_) Init();
}

void ListView::Init() {
    BaseParams& p = P();
    if (!p.content && p.viewport) {
        GameObject* c = GameObject::Create("Content", p.viewport->GetTransform());
        p.content = Ref<RectTransform>(RectTransform::Of(c));
    }
    // Remembered so that Update can tell a later resize by comparing against it.
    lastViewport_ = p.ViewportSize();
    ApplyContent();
    // Set before the hook, so that code in OnInitialized already sees an initialized list.
    initialized_ = true;
    OnInitialized();
}

namespace {
// The content's size: the padding around the laid out items. Every offset change reads it.
inline float ContentSizeOf(const BaseParams& p, const std::vector<float>& starts, const std::vector<float>& sizes) {
    if (sizes.empty()) return p.padding.start + p.padding.end;
    // The last start already contains the start padding and all the spacing. With paddings of 10,
    // spacing 5 and two items of 100, the starts are 10 and 115 and the size is 115 + 100 + 10 =
    // 225.
    return starts.back() + sizes.back() + p.padding.end;
}
}  // namespace

float ListView::ContentSize() const { return ContentSizeOf(P(), starts_, sizes_); }

float ListView::MaxScroll() const {
    const BaseParams& p = P();
    // Users of this value test loopItems before relying on it, so infinity never enters their
    // arithmetic.
    if (p.loopItems) return std::numeric_limits<float>::infinity();
    return std::max(0.0f, ContentSizeOf(p, starts_, sizes_) - ViewportSize());
}

// The distance from an item to its next repetition: the items with the spacing between them, plus
// one spacing before the first comes round again. Three items of 100 with spacing 10 give 320 + 10
// = 330. The minimum of 1 keeps the divisions by it defined for an empty list.
float ListView::CycleLength() const {
    float total = 0;
    if (!sizes_.empty()) total = starts_.back() + sizes_.back() - starts_.front();
    return std::max(1.0f, total + P().spacing);
}

float ListView::VirtualStart(int v) const {
    const int n = GetItemsCount();
    if (n == 0) return 0;
    if (!P().loopItems) return starts_[static_cast<size_t>(v)];
    // Splits v into an item m in 0..n-1 and a cycle c, also for negative v. With n = 3, v = -1
    // gives m = 2 and c = -1, the last item one cycle earlier. The start padding is taken off, so
    // virtual index 0 starts at offset 0.
    const int m = ((v % n) + n) % n;
    const int c = (v - m) / n;
    return static_cast<float>(c) * CycleLength() + starts_[static_cast<size_t>(m)] -
           P().padding.start;
}

float ListView::HolderStart(const AbstractViewsHolder* h) const { return VirtualStart(h->virtualIndex); }

// Checked access: an index outside the items throws, unlike the plain indexing used inside the
// visibility pass.
float ListView::ItemSize(int i) const { return sizes_.at(static_cast<size_t>(i)); }
float ListView::ItemStart(int i) const { return starts_.at(static_cast<size_t>(i)); }

// Recomputes the starts from `from` on; earlier ones depend only on earlier sizes and stay valid.
// With start padding 10, spacing 5 and sizes 100, 40 and 60, the starts are 10, 115 and 160.
void ListView::RebuildStarts(int from) {
    // The pass leaves kept holders where they are unless this is set, so without it they would
    // stay at their old positions.
    placeAll_ = true;
    BaseParams& p = P();
    starts_.resize(sizes_.size());
    float pos = from == 0 ? p.padding.start : starts_[from - 1] + sizes_[from - 1] + p.spacing;
    for (size_t i = static_cast<size_t>(from); i < sizes_.size(); ++i) {
        starts_[i] = pos;
        pos += sizes_[i] + p.spacing;
    }
}

void ListView::ApplyContent() {
    BaseParams& p = P();
    RectTransform* c = p.content.Get();
    if (!c) return;
    // Anchored to the parent's top edge and stretched across its width: a sizeDelta x of 0 means
    // full width, and a positive y moves the content up by the scroll offset.
    c->anchorMin = {0, 1};
    c->anchorMax = {1, 1};
    c->pivot = {0.5f, 1};
    c->sizeDelta = {0, ContentSizeOf(p, starts_, sizes_)};
    c->anchoredPosition = {0, scroll_};
}

// Place, TakeHolder and LastStartBefore serve only the visibility pass, which runs on every
// offset change: they are inlined into it.
[[gnu::always_inline]] inline void ListView::Place(AbstractViewsHolder* h) {
    RectTransform* r = h->rectTransform.Get();
    if (!r) return;
    BaseParams& p = P();
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    // The anchors stretch the item across the content, so a negative x narrows it. With left 20
    // and right 10 it is 30 narrower, and the shift of 5 below turns the even gaps of 15 into 20
    // and 10.
    r->sizeDelta = {-(p.padding.left + p.padding.right), sizes_[static_cast<size_t>(h->ItemIndex)]};
    const float start = p.loopItems ? HolderStart(h) : starts_[static_cast<size_t>(h->virtualIndex)];
    r->anchoredPosition = {(p.padding.left - p.padding.right) * 0.5f, -start};
}

[[gnu::always_inline]] inline AbstractViewsHolder* ListView::TakeHolder(std::vector<AbstractViewsHolder*>& from, int kind) {
    // Searched from the back, so the holder added last is taken first. Holders of other kinds keep
    // their places, and null sends the pass on to its next source.
    for (size_t i = from.size(); i-- > 0;) {
        AbstractViewsHolder* h = from[i];
        if (h->kind != kind) continue;
        from.erase(from.begin() + static_cast<std::ptrdiff_t>(i));
        return h;
    }
    return nullptr;
}

// Only appends to recycled_. The caller must drop the holder from visible_ or leaving_ itself, or
// one holder would stand in two lists and could be handed out twice.
void ListView::Recycle(AbstractViewsHolder* h) {
    if (h->root) {
        if (P().keepRecycledActive && h->root->ActiveSelf()) {
            // Scaled to nothing and moved far above the content, so that no pointer finds it.
            h->root->GetTransform()->SetLocalScale({0, 0, 0});
            if (RectTransform* r = h->rectTransform.Get()) r->anchoredPosition = {0, kParkedOffset};
            // Show reads this flag to bring the scale back to 1; Place brings back the position.
            h->parked = true;
        } else {
            h->root->SetActive(false);
        }
    }
    recycled_.push_back(h);
}

// The last item starting at or before `offset` (strictly before it when `strictly`), -1 when none:
// upper_bound (lower_bound) over the starts, minus one. A scroll moves the answer by a row or two,
// so a short walk from the last pass's answer comes first (the search's branches are its cost);
// only an answer bracketed by the walk is taken, anything else goes to the search.
namespace {
template <bool kStrictly>
[[gnu::always_inline]] inline int LastStartBeforeIn(const std::vector<float>& startsOf, float offset, int hint) {
    // Relies on starts in ascending order. For starts 10, 115 and 160, an offset of 115 gives
    // index 1, or 0 when strict.
    const float* starts = startsOf.data();
    const int n = static_cast<int>(startsOf.size());
    auto before = [&](int i) { return kStrictly ? starts[i] < offset : starts[i] <= offset; };
    constexpr int kWalk = 4;
    // The hint may be -1 or left over from before a count change. Out of range it is skipped, and
    // in range it is only a starting point, since each candidate is tested against the current
    // starts.
    if (hint >= 0 && hint < n) {
        int i = hint;
        if (before(i)) {
            for (int k = 0; k < kWalk; ++k, ++i)
                if (i + 1 == n || !before(i + 1)) return i;
        } else {
            for (int k = 0; k < kWalk && i > 0; ++k)
                if (before(--i)) return i;
        }
    }
    auto it = kStrictly ? std::lower_bound(starts, starts + n, offset) : std::upper_bound(starts, starts + n, offset);
    return static_cast<int>(it - starts) - 1;
}
}  // namespace

[[gnu::always_inline]] inline int ListView::LastStartBefore(float offset, bool strictly, int hint) const {
    return strictly ? LastStartBeforeIn<true>(starts_, offset, hint) : LastStartBeforeIn<false>(starts_, offset, hint);
}

// Picks the indexes in view, matches holders to them, then lets the bound holders correct their
// sizes. Corrected sizes move later items and may change the range, so the work repeats, at most
// three rounds in all. Later rounds place every visible holder again but bind only those newly
// taken.
void ListView::ComputeVisibility(bool rebindAll) {
    // Binding may call back into the list, for example through RequestChangeItemSize. A nested
    // pass must not edit the lists the outer one is walking, so it only asks for another round.
    if (inPass_) {
        twinPass_ = true;
        return;
    }
    inPass_ = true;
    // A holder taken for an item: placed, shown and bound.
    auto Show = [this](AbstractViewsHolder* h) {
        Place(h);
        if (h->parked) {
            h->parked = false;
            if (h->root) h->root->GetTransform()->SetLocalScale({1, 1, 1});
        }
        if (h->root && !h->root->ActiveSelf()) h->root->SetActive(true);
        UpdateViewsHolderBase(h);
    };
    for (int pass = 0; pass < 3; ++pass) {
        twinPass_ = false;
        const int n = GetItemsCount();
        const float vp = ViewportSize();
        // The range of virtual indexes in view (item indexes, or repeating ones in a loop).
        int first = 0, last = -1;
        const bool loop = P().loopItems && n > 0;
        if (n > 0 && vp > 0 && loop) {
            const float cycle = CycleLength();
            const float top = scroll_, bottom = scroll_ + vp;
            // floor, not truncation, so that offsets before 0 fall in the previous cycle. With
            // three items of 100, spacing 10 and cycle 330, an offset of -20 gives c = -1 and a
            // local position of 310 plus the padding, which lies in item 2, so first is -1.
            const int c = static_cast<int>(std::floor(top / cycle));
            const float local = top - static_cast<float>(c) * cycle + P().padding.start;
            auto it = std::upper_bound(starts_.begin(), starts_.end(), local);
            int m = std::max(0, static_cast<int>(it - starts_.begin()) - 1);
            first = c * n + m;
            // The top edge may lie in the spacing after the item found; that item is already out
            // of view, so the range begins with the next.
            if (VirtualStart(first) + sizes_[static_cast<size_t>(m)] <= top) ++first;
            // Grown one index at a time from an empty range, because a short list can repeat
            // several times within one viewport, each repetition with its own holder.
            last = first - 1;
            while (VirtualStart(last + 1) < bottom && last - first + 1 < kMaxLoopVisible) ++last;
        } else if (n > 0 && vp > 0) {
            // First item whose end is past the viewport start; last whose start is before its end.
            const float top = scroll_, bottom = scroll_ + vp;
            // With starts 10, 115 and 160, sizes 100, 40 and 60 and a viewport of 60, an offset of
            // 112 first finds item 0. It ends at 110, so first becomes 1, and the last start
            // before 172 is item 2.
            first = LastStartBefore(top, false, firstHint_);
            if (first < 0) first = 0;
            // The last item is never stepped over, so a list pulled past its end keeps that item's
            // holder.
            if (starts_[first] + sizes_[first] <= top && first + 1 < n) ++first;
            last = LastStartBefore(bottom, true, lastHint_);
            if (last >= n) last = n - 1;
            if (starts_[first] >= bottom) last = first - 1;
        }
        firstHint_ = first;
        lastHint_ = last;
        // Holders that left the range are reused first, without being switched off and on.
        leaving_.clear();
        bool shifted = false;
        if (!loop && !visible_.empty() &&
            visible_.back()->virtualIndex - visible_.front()->virtualIndex == static_cast<int>(visible_.size()) - 1) {
            // Outside a loop the holders stand in item order (the passes and the count changes
            // keep them so), and first to last without a gap they are one run of items: those
            // leaving are the ones before `first` and after `last` (`last` < n).
            AbstractViewsHolder** v = visible_.data();
            const size_t count = visible_.size();
            const int runFirst = v[0]->virtualIndex, runLast = v[count - 1]->virtualIndex;
            // A scroll by one row: the holder leaving at one end is the one the other end takes
            // (the only one leaving, of the new item's kind); it moves across without the lists.
            if (!rebindAll && !placeAll_ && last - first == runLast - runFirst &&
                (first == runFirst + 1 || first == runFirst - 1)) {
                // For example, with holders on 3..7 and a new range of 4..8, the holder of 3 goes
                // to the back and is bound to 8; for 2..6 the holder of 7 goes to the front. A
                // different kind changes nothing here and leaves the work to the general path.
                const bool down = first == runFirst + 1;
                const int item = down ? last : first;
                AbstractViewsHolder* h = down ? v[0] : v[count - 1];
                if (ItemKind(item) == h->kind) {
                    if (down) {
                        std::copy(v + 1, v + count, v);
                        v[count - 1] = h;
                    } else {
                        // The ranges overlap: shifting towards the back has to copy from the back,
                        // or entries would be overwritten before they are read.
                        std::copy_backward(v, v + count - 1, v + count);
                        v[0] = h;
                    }
                    h->ItemIndex = item;
                    h->virtualIndex = item;
                    Show(h);
                    shifted = true;
                }
            }
            if (!shifted) {
                // Trims the run at both ends. After a jump from 3..7 to 20..24, lo reaches hi and
                // every holder leaves; from 3..7 to 5..9 only the first two do.
                size_t lo = 0, hi = count;
                while (lo < hi && v[lo]->virtualIndex < first) ++lo;
                while (hi > lo && v[hi - 1]->virtualIndex > last) --hi;
                for (size_t k = 0; k < lo; ++k) leaving_.push_back(v[k]);
                for (size_t k = hi; k < count; ++k) leaving_.push_back(v[k]);
                if (lo > 0) std::copy(v + lo, v + hi, v);
                visible_.resize(hi - lo);
            }
        } else {
            // Filters in place and keeps the order: the write position never passes the entry
            // being read.
            size_t keep = 0;
            for (AbstractViewsHolder* h : visible_) {
                if (h->virtualIndex >= first && h->virtualIndex <= last && h->ItemIndex < n)
                    visible_[keep++] = h;
                else
                    leaving_.push_back(h);
            }
            visible_.resize(keep);
        }
        // Holders for the new items, in order.
        size_t vi = 0;
        // After a one-row shift every index has its holder already, so the loop starts past its
        // end.
        for (int i = shifted ? last + 1 : first; i <= last; ++i) {
            const int item = loop ? ((i % n) + n) % n : i;
            if (vi < visible_.size() && visible_[vi]->virtualIndex == i) {
                // The holders kept hold consecutive indexes in order (each pass leaves them so):
                // with nothing to place or bind again, their whole run is passed at once.
                const int lastKept = visible_.back()->virtualIndex;
                // With holders kept on 4..7 and a range of 4..9, the test at i = 4 is 7 - 4 == 4 -
                // 1 - 0, so i jumps to 7 and the loop goes on with 8.
                if (!rebindAll && !placeAll_ && lastKept - i == static_cast<int>(visible_.size() - 1 - vi)) {
                    i = lastKept;
                    vi = visible_.size();
                    continue;
                }
                AbstractViewsHolder* h = visible_[vi++];
                if (rebindAll || placeAll_) Place(h);
                if (rebindAll) {
                    // After an edit the item may be of another kind. The holder is rebound where
                    // it stands and takes that kind, so later reuse goes by what it was last bound
                    // to.
                    h->kind = ItemKind(item);
                    UpdateViewsHolderBase(h);
                }
                continue;
            }
            const int kind = ItemKind(item);
            AbstractViewsHolder* h = TakeHolder(leaving_, kind);
            if (!h) h = TakeHolder(recycled_, kind);
            if (!h) {
                h = CreateViewsHolderBase(i);
                h->kind = kind;
                // Ownership passes to the list here; the plain pointers in the other lists hold
                // until DiscardHolders.
                owned_.emplace_back(h);
                // Room for every holder in each list: scrolling never grows them. The lists
                // follow the holders' own room, so they grow when it does, not per holder.
                visible_.reserve(owned_.capacity());
                recycled_.reserve(owned_.capacity());
                leaving_.reserve(owned_.capacity());
            }
            // Both indexes are set before Show, because Place reads the size by one and the start
            // by the other.
            h->ItemIndex = item;
            h->virtualIndex = i;
            // Goes in ahead of the kept holders with higher indexes, so visible_ stays in order,
            // which the run tests above depend on.
            visible_.insert(visible_.begin() + static_cast<std::ptrdiff_t>(vi++), h);
            Show(h);
        }
        for (AbstractViewsHolder* h : leaving_) Recycle(h);
        leaving_.clear();
        // Cleared before sizes are corrected: RebuildStarts sets it again when they change, and
        // that must last until the holders are next placed.
        placeAll_ = false;
        // A twin pass asked for while binding: the holders' second-pass sizes.
        if (twinPass_) {
            bool changed = false;
            for (AbstractViewsHolder* h : visible_) {
                const float size = UpdateItemSizeOnTwinPass(h);
                float& s = sizes_[static_cast<size_t>(h->ItemIndex)];
                if (size > 0 && size != s) {
                    s = size;
                    changed = true;
                }
            }
            if (changed) RebuildStarts();
        }
        // Re-measure bound items.
        if (P().measureItemSizes) {
            bool changed = false;
            for (AbstractViewsHolder* h : visible_) {
                if (!h->rectTransform) continue;
                h->MarkForRebuild();
                // Place set this height to the stored size, so it differs only when the rebuild
                // changed it. Once nothing differs, measuring asks for no further round.
                const float measured = h->rectTransform->sizeDelta.y;
                float& s = sizes_[static_cast<size_t>(h->ItemIndex)];
                if (measured > 0 && measured != s) {
                    s = measured;
                    changed = true;
                }
            }
            if (changed) {
                RebuildStarts();
                // An item growing from 100 to 160 pushes the ones after it down by 60, possibly
                // out of view, so the range has to be worked out again.
                twinPass_ = true;
            }
        }
        ApplyContent();
        if (!twinPass_) break;
        placeAll_ = true;
        // The holders in view were rebound in this round; the next one only needs to move them.
        rebindAll = false;
    }
    inPass_ = false;
}

void ListView::Changed(bool rebindAll) {
    ComputeVisibility(rebindAll);
    // Read after the pass, since measured sizes may have changed the scroll range, and so that
    // listeners find holders that match the reported position.
    const double norm = GetNormalizedPosition();
    OnScrollPositionChanged(norm);
    ScrollPositionChanged.Invoke(norm);
}

void ListView::ResetItems(int count, bool endEdgeStationary, bool keepVelocity) {
    if (count < 0) throw ArgumentOutOfRangeException("count");
    // The offset's distance from the content's end, taken while the old sizes still stand. With
    // content 1000 and offset 700 it is 300; if the content becomes 1200, a stationary end edge
    // puts the offset at 900.
    const float oldFromEnd = ContentSize() - scroll_;
    sizes_.assign(static_cast<size_t>(count), P().defaultItemSize);
    // The hook fills in sizes before the starts are built, so the first layout already uses them.
    CollectItemsSizes(ItemCountChangeMode::Reset, count, 0, sizes_);
    RebuildStarts();
    if (endEdgeStationary) scroll_ = ContentSize() - oldFromEnd;
    scroll_ = ClampScroll(scroll_);
    if (!keepVelocity) velocity_ = 0;
    // The holders go back to the free list before the pass, which then takes them again by kind
    // for the new items.
    for (AbstractViewsHolder* h : visible_) Recycle(h);
    visible_.clear();
    Changed(true);
}

void ListView::InsertItems(int index, int count, bool endEdgeStationary, bool keepVelocity) {
    if (index < 0 || index > GetItemsCount()) throw ArgumentOutOfRangeException("index");
    if (count < 0) throw ArgumentOutOfRangeException("count");
    const float oldFromEnd = ContentSize() - scroll_;
    sizes_.insert(sizes_.begin() + index, static_cast<size_t>(count), P().defaultItemSize);
    CollectItemsSizes(ItemCountChangeMode::Insert, count, index, sizes_);
    RebuildStarts();
    for (AbstractViewsHolder* h : visible_) {
        // Inserting 2 items at 3 turns the holder of item 5 into that of item 7 and leaves those
        // of 0 to 2 alone. The gap this opens is filled by the pass.
        if (h->ItemIndex >= index) h->ItemIndex += count;
        h->virtualIndex = h->ItemIndex;
    }
    if (endEdgeStationary) scroll_ = ContentSize() - oldFromEnd;
    if (!keepVelocity) velocity_ = 0;
    Changed(true);
}

void ListView::RemoveItems(int index, int count, bool endEdgeStationary, bool keepVelocity) {
    if (index < 0 || count < 0 || index + count > GetItemsCount()) throw ArgumentOutOfRangeException("index");
    const float oldFromEnd = ContentSize() - scroll_;
    sizes_.erase(sizes_.begin() + index, sizes_.begin() + index + count);
    CollectItemsSizes(ItemCountChangeMode::Remove, count, index, sizes_);
    RebuildStarts();
    size_t keep = 0;
    for (AbstractViewsHolder* h : visible_) {
        // Removing 2 items at 3 frees the holders of 3 and 4, and the holder of 6 becomes that of
        // 4.
        if (h->ItemIndex >= index && h->ItemIndex < index + count) {
            Recycle(h);
            continue;
        }
        if (h->ItemIndex >= index + count) h->ItemIndex -= count;
        h->virtualIndex = h->ItemIndex;
        visible_[keep++] = h;
    }
    visible_.resize(keep);
    if (endEdgeStationary) scroll_ = ContentSize() - oldFromEnd;
    // Shorter content may leave the old offset past the new end.
    scroll_ = ClampScroll(scroll_);
    if (!keepVelocity) velocity_ = 0;
    Changed(true);
}

void ListView::DiscardHolders() {
    for (auto& h : owned_)
        if (h->root) {
            h->root->SetActive(false);
            Destroy(h->root.Get());
        }
    // The lists of plain pointers are emptied before owned_ deletes the holders, so none of them
    // is left dangling.
    visible_.clear();
    recycled_.clear();
    owned_.clear();
}

AbstractViewsHolder* ListView::GetBaseItemViewsHolder(int visibleIndex) const {
    if (visibleIndex < 0 || visibleIndex >= VisibleItemsCount()) throw ArgumentOutOfRangeException("visibleIndex");
    // The index counts holders from the top of the view, not items: 0 is the first visible one.
    return visible_[static_cast<size_t>(visibleIndex)];
}

AbstractViewsHolder* ListView::GetBaseItemViewsHolderIfVisible(int itemIndex) const {
    for (AbstractViewsHolder* h : visible_)
        if (h->ItemIndex == itemIndex) return h;
    return nullptr;
}

float ListView::ClampScroll(float v) const {
    if (P().loopItems) return v;
    return std::clamp(v, 0.0f, MaxScroll());
}

double ListView::GetNormalizedPosition() const {
    if (P().loopItems) {
        const double cycle = CycleLength();
        // The place within one cycle. With cycle 330 and offset -33, fmod gives -0.1, which
        // becomes 0.9, and the result is 0.1.
        double f = std::fmod(static_cast<double>(scroll_), cycle) / cycle;
        if (f < 0) f += 1.0;
        return 1.0 - f;
    }
    const float max = MaxScroll();
    if (max <= 0) return 1.0;
    // Goes outside 0..1 while the list is pulled past an edge: offset -50 with a maximum of 500
    // gives 1.1.
    return 1.0 - static_cast<double>(scroll_) / max;
}

void ListView::SetNormalizedPosition(double normalized) {
    velocity_ = 0;
    const double k = 1.0 - std::clamp(normalized, 0.0, 1.0);
    SetScrollOffset(static_cast<float>(k * (P().loopItems ? CycleLength() : MaxScroll())));
}

void ListView::SetScrollOffset(float offset) {
    // An unchanged offset runs no pass and fires no event. The value is stored without clamping,
    // since the elastic return passes offsets beyond the edges.
    if (offset == scroll_) return;
    scroll_ = offset;
    Changed(false);
}

void ListView::ScrollTo(int itemIndex, float normalizedOffsetFromViewportStart, float itemPivot) {
    if (itemIndex < 0 || itemIndex >= GetItemsCount()) throw ArgumentOutOfRangeException("itemIndex");
    velocity_ = 0;
    // Ended before the jump, or its next step would overwrite the new offset.
    EndSmoothScroll();
    const size_t i = static_cast<size_t>(itemIndex);
    // An item starting at 600 with size 100, both fractions 0.5 and a viewport of 400 gives 600 +
    // 50 - 200 = 450, which centres it.
    const float target = starts_[i] + itemPivot * sizes_[i] - normalizedOffsetFromViewportStart * ViewportSize();
    SetScrollOffset(ClampScroll(target));
}

bool ListView::SmoothScrollTo(int itemIndex, float duration, float normalizedOffsetFromViewportStart, float itemPivot,
                              std::function<void()> onDone, bool overrideCurrent) {
    if (itemIndex < 0 || itemIndex >= GetItemsCount()) throw ArgumentOutOfRangeException("itemIndex");
    if (smooth_.running && !overrideCurrent) return false;
    if (duration <= 0) {
        ScrollTo(itemIndex, normalizedOffsetFromViewportStart, itemPivot);
        if (onDone) onDone();
        return true;
    }
    // Ended before the new values are stored, so that the action run here is the old scroll's and
    // not the new one's.
    EndSmoothScroll();
    velocity_ = 0;
    const size_t i = static_cast<size_t>(itemIndex);
    smooth_.from = scroll_;
    // Fixed when the scroll starts; sizes that change on the way do not move the target.
    smooth_.to = ClampScroll(starts_[i] + itemPivot * sizes_[i] - normalizedOffsetFromViewportStart * ViewportSize());
    smooth_.duration = duration;
    smooth_.elapsed = 0;
    smooth_.onDone = std::move(onDone);
    smooth_.running = true;
    return true;
}

void ListView::StepSmoothScroll(float dt) {
    smooth_.elapsed += dt;
    const float t = std::min(1.0f, smooth_.elapsed / smooth_.duration);
    // Slow at both ends: t = 0.25 gives about 0.16, 0.5 gives 0.5 and 1 gives 1. The duration is
    // above 0 here, because SmoothScrollTo jumps otherwise.
    const float eased = t * t * (3 - 2 * t);
    SetScrollOffset(smooth_.from + (smooth_.to - smooth_.from) * eased);
    if (t >= 1) EndSmoothScroll();
}

void ListView::EndSmoothScroll() {
    if (!smooth_.running) return;
    // Cleared before the action runs, so a SmoothScrollTo made from it is not refused as already
    // running.
    smooth_.running = false;
    // The action may start another scroll: it is moved out first.
    std::function<void()> done = std::move(smooth_.onDone);
    smooth_.onDone = nullptr;
    if (done) done();
}

void ListView::RequestChangeItemSize(int itemIndex, float size) {
    if (itemIndex < 0 || itemIndex >= GetItemsCount()) throw ArgumentOutOfRangeException("itemIndex");
    sizes_[static_cast<size_t>(itemIndex)] = size;
    // Earlier items keep their starts. The visible holders are placed again but not rebound.
    RebuildStarts(itemIndex);
    Changed(false);
}

void ListView::NotifyViewportResized() {
    // Updated first, because ClampScroll and the pass work from this stored height.
    lastViewport_ = ViewportSize();
    scroll_ = ClampScroll(scroll_);
    Changed(false);
    PostRebuildLayoutDueToScrollViewSizeChange();
}

void ListView::MoveBy(float delta) {
    if (delta == 0) return;
    scroll_ += delta;
    Changed(false);
}

void ListView::OnInitializePotentialDrag(PointerEventData&) { velocity_ = 0; }

void ListView::OnBeginDrag(PointerEventData& e) {
    if (!P().DragEnabled || e.button != PointerButton::Left) return;
    // While this is set, Update leaves the offset to OnDrag: no throw, elastic return or smooth
    // scroll step runs.
    dragging_ = true;
    velocity_ = 0;
    EndSmoothScroll();
}

void ListView::OnDrag(PointerEventData& e) {
    if (!dragging_) return;
    if (!P().DragEnabled) {
        // Switching dragging off in the middle of a gesture drops it, and OnEndDrag then fires no
        // DragEnded.
        dragging_ = false;
        velocity_ = 0;
        return;
    }
    // The content follows the pointer: a finger moving up scrolls towards the end.
    float d = e.delta.y;
    // Only movement further out is halved: at offset -5 a delta of -20 moves by 10, while a delta
    // of 20 counts in full.
    if (!P().loopItems && ((scroll_ < 0 && d < 0) || (scroll_ > MaxScroll() && d > 0))) d *= 0.5f;
    const float dt = Time::UnscaledDeltaTime();
    // In units per second, so Update can carry the throw on whatever the frame length.
    velocity_ = dt > 0 ? d / dt : 0;
    movedThisFrame_ = true;
    MoveBy(d);
}

void ListView::OnEndDrag(PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    DragEnded.Invoke();
}

void ListView::OnScroll(PointerEventData& e) {
    if (!P().ScrollEnabled) return;
    velocity_ = 0;
    // Clamped, so the wheel cannot pull past an edge. A wheel step of -1 with sensitivity 30 moves
    // from 100 to 130.
    SetScrollOffset(ClampScroll(scroll_ - e.scrollDelta.y * P().scrollSensitivity));
}

void ListView::Update() {
    if (!initialized_) return;
    if (P().ViewportSize() != lastViewport_) NotifyViewportResized();
    const float dt = Time::UnscaledDeltaTime();
    if (dragging_) {
        // Held still this frame: nothing left to throw.
        if (!movedThisFrame_) velocity_ = 0;
        movedThisFrame_ = false;
        return;
    }
    movedThisFrame_ = false;
    if (dt <= 0) return;
    // A running smooth scroll takes the whole frame, so neither the elastic return nor a throw
    // disturbs it.
    if (smooth_.running) {
        StepSmoothScroll(dt);
        return;
    }
    const float max = MaxScroll();
    const bool loop = P().loopItems;
    if (!loop && (scroll_ < 0 || scroll_ > max)) {
        // Elastic return: the overshoot shrinks to nothing within `elasticity` seconds.
        const float edge = scroll_ < 0 ? 0.0f : max;
        // Keeps the division defined for an elasticity of 0, which then returns in a single frame
        // of a millisecond or more.
        const float el = std::max(P().elasticity, 1e-3f);
        // Takes a share of the remaining overshoot each frame: with elasticity 0.1 and frames of
        // 0.02, 50 becomes 40, then 32. The snap within half a unit ends what would otherwise only
        // creep closer.
        const float k = std::min(1.0f, dt / el);
        float next = scroll_ + (edge - scroll_) * k;
        if (std::fabs(next - edge) < 0.5f) next = edge;
        velocity_ = 0;
        SetScrollOffset(next);
        return;
    }
    if (velocity_ != 0) {
        // The power makes the decay independent of the frame rate: at a rate of 0.135, a velocity
        // of 1000 is about 367 after half a second, however many frames that took.
        velocity_ *= std::pow(P().decelerationRate, dt);
        if (std::fabs(velocity_) < 1.0f) velocity_ = 0;
        float next = scroll_ + velocity_ * dt;
        if (!loop && (next < 0 || next > max)) {
            // A throw stops dead at the edge; only a drag or a directly set offset goes past it.
            next = std::clamp(next, 0.0f, max);
            velocity_ = 0;
        }
        SetScrollOffset(next);
        // Fires when the throw comes to rest, in addition to the one OnEndDrag fires at the
        // release.
        if (velocity_ == 0) DragEnded.Invoke();
    }
}

}  // namespace engine::ui::list
