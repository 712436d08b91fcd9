/*
 * Start subscribes to the snapper, and OnDestroy unsubscribes from that same object.
 */
#include "ui/lists/OSALoopListSnapper.h"

void OSALoopListSnapper::Reset() { snapper8 = engine::Ref<engine::ui::list::Snapper8>(GetComponent<engine::ui::list::Snapper8>()); }

void OSALoopListSnapper::Start() {
    if (!snapper8) return;
    // bound_ keeps the subscribed snapper, so reassigning snapper8 later can't misdirect the
    // Remove in OnDestroy.
    bound_ = snapper8;
    bound_->SnappingEndedOrCancelled.Add({this, &OSALoopListSnapper::OnSnapEnded});
}

void OSALoopListSnapper::OnDestroy() {
    if (bound_) bound_->SnappingEndedOrCancelled.Remove({this, &OSALoopListSnapper::OnSnapEnded});
    bound_.Reset();
}

void OSALoopListSnapper::OnSnapEnded() {
    auto* s = bound_.Get();
    if (!s) return;
    float distance = 0;
    // Without a middle holder no value is reported.
    if (auto* h = s->GetMiddleVH(&distance)) onValueChanged.Invoke(h->ItemIndex);
}
