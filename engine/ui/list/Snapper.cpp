/*
 * Eases a list's scroll offset until the item nearest the viewport's middle sits exactly there. A
 * slow enough drag end picks the target and records a start and an end offset; Update then
 * interpolates between them frame by frame. The `snapping_` flag gates the run, and clearing it
 * goes together with the ended event.
 */
#include "engine/ui/list/Snapper.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace engine::ui::list {

void Snapper8::OnEnable() {
    if (!list) list = Ref<ListView>(GetComponent<ListView>());
    bound_ = list;
    if (bound_) bound_->DragEnded.Add({this, &Snapper8::OnDragEnded});
}

void Snapper8::OnDisable() {
    if (bound_) bound_->DragEnded.Remove({this, &Snapper8::OnDragEnded});
    bound_.Reset();
    if (snapping_) CancelSnapping();
}

AbstractViewsHolder* Snapper8::GetMiddleVH(float* distance) const {
    ListView* l = bound_ ? bound_.Get() : list.Get();
    if (!l || l->VisibleItemsCount() == 0) return nullptr;
    // In content coordinates: offset 100 with a viewport of 300 puts the middle at 250. An item
    // starting at 180 with size 100 centres at 230, 20 away.
    const float middle = l->ScrollOffset() + l->ViewportSize() * 0.5f;
    AbstractViewsHolder* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (int i = 0; i < l->VisibleItemsCount(); ++i) {
        AbstractViewsHolder* h = l->GetBaseItemViewsHolder(i);
        const float center = l->HolderStart(h) + l->ItemSize(h->ItemIndex) * 0.5f;
        const float d = std::fabs(center - middle);
        if (d < bestD) {
            bestD = d;
            best = h;
        }
    }
    if (distance) *distance = bestD;
    return best;
}

void Snapper8::OnDragEnded() {
    ListView* l = bound_.Get();
    if (!l || l->IsDragging() || std::fabs(l->Velocity()) > maxSpeedToStart) return;
    StartSnapping();
}

void Snapper8::StartSnapping() {
    ListView* l = bound_.Get();
    AbstractViewsHolder* mid = GetMiddleVH(nullptr);
    if (!l || !mid) {
        SnappingEndedOrCancelled.Invoke();
        return;
    }
    const float center = l->HolderStart(mid) + l->ItemSize(mid->ItemIndex) * 0.5f;
    from_ = l->ScrollOffset();
    // The offset that brings the item's centre to mid-viewport: centre 230 and viewport 300 give
    // 230 - 150 = 80.
    to_ = center - l->ViewportSize() * 0.5f;
    t_ = 0;
    l->StopMovement();
    // Set before the event so listeners already see IsSnapping() true.
    snapping_ = true;
    SnappingStarted.Invoke();
}

void Snapper8::CancelSnapping() {
    if (!snapping_) return;
    snapping_ = false;
    SnappingEndedOrCancelled.Invoke();
}

void Snapper8::Update() {
    ListView* l = bound_.Get();
    if (!snapping_ || !l) return;
    if (l->IsDragging()) {
        CancelSnapping();
        return;
    }
    t_ += Time::UnscaledDeltaTime();
    // A zero or negative duration finishes in this one step.
    const float k = snapDuration > 0 ? std::min(1.0f, t_ / snapDuration) : 1.0f;
    l->SetScrollOffset(from_ + (to_ - from_) * tween::Evaluate(tween::Ease::OutQuad, k));
    if (k >= 1.0f) {
        snapping_ = false;
        SnappingEndedOrCancelled.Invoke();
    }
}

}  // namespace engine::ui::list
