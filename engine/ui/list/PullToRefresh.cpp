/*
 * Turns the list's end-of-drag event into a single pull notification, subscribing while enabled
 * and measuring the overscroll at the moment of release.
 */
#include "engine/ui/list/PullToRefresh.h"

namespace engine::ui::list {

void PullToRefreshBehaviour::OnEnable() {
    if (!list) list = Ref<ListView>(GetComponent<ListView>());
    // Remembers which list was subscribed, so OnDisable unsubscribes from that one even if `list`
    // is reassigned meanwhile.
    bound_ = list;
    if (bound_) bound_->DragEnded.Add({this, &PullToRefreshBehaviour::OnDragEnded});
}

void PullToRefreshBehaviour::OnDisable() {
    if (bound_) bound_->DragEnded.Remove({this, &PullToRefreshBehaviour::OnDragEnded});
    bound_.Reset();
}

void PullToRefreshBehaviour::OnDragEnded() {
    ListView* l = bound_.Get();
    if (!l || l->IsDragging() || l->Parameters().loopItems) return;
    if (l->ContentVirtualInsetFromViewportStart() > pullDistance)
        OnPullReleased.Invoke(1.0f);
    else if (allowPullAtEnd && l->ContentVirtualInsetFromViewportEnd() > pullDistance && l->ScrollOffset() > 0)
        OnPullReleased.Invoke(-1.0f);
}

}  // namespace engine::ui::list
