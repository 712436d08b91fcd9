/*
 * Keeps the task rows in a store made on demand, from which the list draws, and binds a row view
 * whenever the list asks for it. Adding rows creates the store when it is missing, while clearing
 * and reading treat a missing store as an empty list. Scrolling keeps a single tween, replaced on
 * each request.
 */
#include "game/activities/ui/TaskInfoItemAdapterView.h"

#include <algorithm>

#include "foundation/eventbus/EventBus.h"
#include "game/phone/RankListEvents.h"
#include "game/activities/ActivityEvents.h"

void TaskInfoItemAdapterView::InitData() {
    if (!Data) Data = std::make_unique<engine::ui::list::SimpleDataList<TaskRow>>(this, true);
    if (!IsInitialized()) Init();
}

void TaskInfoItemAdapterView::AddItems(const std::vector<TaskRow>& rows) {
    if (!Data) InitData();
    Data->InsertItems(Data->Count(), rows);
}

void TaskInfoItemAdapterView::Clear() {
    if (!Data || Data->Count() == 0) return;
    Data->ResetItems(std::vector<TaskRow>{});
}

void TaskInfoItemAdapterView::Release() {
    Clear();
    PublishLoading(false);
}

void TaskInfoItemAdapterView::PublishLoading(bool loading) {
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(RankLoadingChanged{loading});
}

const TaskRow* TaskInfoItemAdapterView::GetItem(int index) const {
    if (!Data || index < 0 || index >= Data->Count()) return nullptr;
    // Points at the store's own element, so it must not be kept once the rows change.
    return &(*Data)[index];
}

void TaskInfoItemAdapterView::ScrollTo(int index) {
    const int count = GetCount();
    if (count == 0) return;
    if (index < 0 || index >= count) index = count - 1;
    // Stops the previous scroll first; otherwise two tweens would write the offset against each
    // other.
    if (scroll_) scroll_->Kill(false);
    engine::Ref<TaskInfoItemAdapterView> self(this);
    // The target is clamped to the scrollable range: with content 1000, viewport 400 and a row
    // starting at 800, the scroll ends at 600.
    scroll_ = engine::tween::ToFloat([self] { return self ? self->ScrollOffset() : 0.0f; },
                                     [self](const float& v) {
                                         if (self) self->SetScrollOffset(v);
                                     },
                                     std::clamp(ItemStart(index), 0.0f, std::max(0.0f, ContentSize() - ViewportSize())),
                                     kScrollSeconds);
    scroll_->SetLink(this);
}

TaskInfoItem* TaskInfoItemAdapterView::VisibleRow(int index) const {
    auto* holder = dynamic_cast<Holder*>(GetBaseItemViewsHolderIfVisible(index));
    return holder ? holder->cell : nullptr;
}

void TaskInfoItemAdapterView::SetViewsHolderData(Holder* holder, const TaskRow& row) {
    if (holder->cell) holder->cell->Init(row, holder->ItemIndex);
}
