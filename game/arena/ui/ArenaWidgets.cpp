/*
 * Fills the small arena widgets from player state and keeps their timers going. The ticket counter
 * subscribes to storage, recovery time and sync messages in Awake and undoes this in OnDestroy.
 * The career banners share one countdown under a fixed key, with the static sharedEnd_ recording
 * which end it runs to. The score tip turns records into pooled rows before its bubble opens.
 */
#include "game/arena/ui/ArenaWidgets.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemStorageSet.h"
#include "game/survival/RoleQuery.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/arena/ArenaState.h"
#include "game/kit/TipsBubbleBase.h"
#include "game/items/ResAcqDistribution.h"
#include "game/kit/ui/BubbleController.h"
#include "model/Animal.h"
#include "model/DrawArena.h"

namespace {
// Limits before narrowing to 32 bits: -5 becomes 0 and 3000000000 becomes 2147483647, where a bare
// cast could turn a far end time negative.
int32_t ClampSeconds(int64_t seconds) {
    return int32_t(std::clamp<int64_t>(seconds, 0, std::numeric_limits<int32_t>::max()));
}
void SetShown(engine::ui::Text* text, bool shown) {
    if (text) text->GetGameObject()->SetActive(shown);
}
}  // namespace

void ArenaPowerLevel::SetPower(int32_t power) {
    if (auto* text = powerNum.Get()) text->text = std::to_string(power);
}

ArenaTicketDisplayItem::ArenaTicketDisplayItem() = default;
ArenaTicketDisplayItem::~ArenaTicketDisplayItem() = default;

void ArenaTicketDisplayItem::Awake() {
    // Kept as a member so that OnDestroy unregisters from the same set that was registered here.
    storageWatch = std::make_unique<ItemStorageSet>(ItemStorageAccess::GetAllStorages());
    ItemStorageSetObservers::ViewRegisterAll(*storageWatch, engine::Delegate<void()>(this, &ArenaTicketDisplayItem::RefreshCount),
                                             this);
    ArenaState::ArenaData().ticketRecoverTime.ViewRegister(
        engine::Delegate<void(int64_t)>(this, &ArenaTicketDisplayItem::OnRecoverTimeChanged), this);
    // The handler captures a bare this, so the subscription must end before the widget does;
    // syncSub_ is what Unsubscribe needs for that.
    syncSub_ = GameMessageRouter::Instance().Subscribe(ArenaState::kSyncEvent,
                                                       [this](const ws_proto::GeneralMsgData& m) { OnArenaSync(m); });
    watching_ = true;
}

void ArenaTicketDisplayItem::OnDestroy() {
    ResourceUIUpdater::OnDestroy();
    // Without a completed Awake there is nothing to undo, and storageWatch may still be null.
    // Clearing the flag also makes a second call harmless.
    if (!watching_) return;
    watching_ = false;
    ItemStorageSetObservers::ViewUnregisterAll(*storageWatch, engine::Delegate<void()>(this, &ArenaTicketDisplayItem::RefreshCount));
    ArenaState::ArenaData().ticketRecoverTime.ViewUnRegister(
        engine::Delegate<void(int64_t)>(this, &ArenaTicketDisplayItem::OnRecoverTimeChanged));
    GameMessageRouter::Instance().Unsubscribe(ArenaState::kSyncEvent, syncSub_);
    if (auto* center = CountDownCenter::DefaultCenter(); center && !countDownKey.empty()) center->StopCountDown(countDownKey);
}

void ArenaTicketDisplayItem::OnArenaSync(const ws_proto::GeneralMsgData&) { RefreshAll(); }

void ArenaTicketDisplayItem::RefreshAll() {
    // The count goes first because it shows or hides the time label, and OnRecoverTimeChanged
    // starts no countdown while that label is inactive. At 3/5 the label appears and the timer
    // starts; at 5/5 it is hidden and the timer is not started.
    RefreshCount();
    OnRecoverTimeChanged(ArenaState::ArenaData().ticketRecoverTime.Value());
}

void ArenaTicketDisplayItem::RefreshCount() {
    const int64_t count = ArenaState::TicketCount();
    const int64_t limit = ArenaState::ArenaInfo().ticketLimitCnt;
    if (auto* text = ticketCountText.Get()) text->text = std::to_string(count) + "/" + std::to_string(limit);
    SetShown(ticketRecoverTimeText.Get(), count < limit);
}

void ArenaTicketDisplayItem::OnRecoverTimeChanged(int64_t recoverTime) {
    auto* text = ticketRecoverTimeText.Get();
    if (countDownKey.empty() || !text || !text->GetGameObject()->ActiveInHierarchy()) return;
    StartRecoverCountdown(recoverTime - TimeKit::GetServerTime());
}

void ArenaTicketDisplayItem::StartRecoverCountdown(int64_t seconds) {
    // A recovery time already passed reads as 0.
    const int32_t left = ClampSeconds(seconds);
    // Shown at once, without waiting for the countdown's first call. A value of 0 hides the label.
    ShowRecoverTime(left);
    if (auto* center = CountDownCenter::DefaultCenter())
        center->StartCountDown(left, countDownKey, CountDownCenter::Callback(this, &ArenaTicketDisplayItem::ShowRecoverTime));
}

void ArenaTicketDisplayItem::ShowRecoverTime(int32_t seconds) {
    auto* text = ticketRecoverTimeText.Get();
    if (!text) return;
    if (seconds <= 0) {
        text->GetGameObject()->SetActive(false);
        return;
    }
    text->text = engine::Localization::Format(kRecoveryText, TimeKit::TimeLeftFormat(seconds));
}

ArenaCareerData ArenaCareerData::FromPlayer() {
    const auto& info = ArenaState::ArenaInfo();
    ArenaCareerData career;
    career.CareerType = info.mainCareerType;
    // A player without a period gets 0, which StartCountdown treats as a season with no end.
    career.SeasonEnd = info.arenaPeriod ? info.arenaPeriod->offTime : 0;
    return career;
}

void ArenaCareerView::SetData(const ArenaCareerData& info) {
    careerType = info.CareerType;
    if (auto* icon = careerIcon.Get()) {
        // A new sprite object is made for each update, so setting its name does not rename one
        // that another image may hold.
        icon->sprite = std::make_shared<engine::ui::Sprite>();
        icon->sprite->name = RoleQuery::GetCareerIconOutline(info.CareerType);
    }
    if (auto* name = careerNameText.Get()) name->text = engine::Localization::Format(kWeekText, RoleQuery::GetCareerLabel(info.CareerType));
    StartCountdown(info);
}

void ArenaCareerView::StartCountdown(const ArenaCareerData& info) {
    // A season without an end (-1 or 0) shows no time and runs no countdown.
    if (info.SeasonEnd < 1) {
        LeaveCountdown();
        if (auto* text = endTimeText.Get()) text->text.clear();
        return;
    }
    const int32_t seconds = ClampSeconds(info.SeasonEnd - ServerClock::Now());
    ShowTimeLeft(seconds);
    auto* center = CountDownCenter::DefaultCenter();
    if (!center) return;
    const CountDownCenter::Callback tick(this, &ArenaCareerView::ShowTimeLeft);
    // sharedEnd_ is common to the banners. If it is 1000 and the countdown is running, a banner
    // ending at 1000 joins it, while one ending at 2000 restarts it.
    if (center->HasCountDown(kCountDownKey) && sharedEnd_ != info.SeasonEnd) {
        // The running countdown is for another end: restart it for this one.
        center->StartCountDown(seconds, kCountDownKey, tick);
    } else {
        center->JoinCountDown(seconds, kCountDownKey, tick);
    }
    sharedEnd_ = info.SeasonEnd;
    joined_ = true;
}

void ArenaCareerView::LeaveCountdown() {
    // The flag limits this to one exit after joining, whether it comes from a season without an
    // end or from OnDestroy. The banner exits and does not stop the countdown, since others may
    // use the same key.
    if (!joined_) return;
    joined_ = false;
    if (auto* center = CountDownCenter::DefaultCenter())
        center->ExitCountDown(kCountDownKey, CountDownCenter::Callback(this, &ArenaCareerView::ShowTimeLeft));
}

void ArenaCareerView::OnDestroy() { LeaveCountdown(); }

void ArenaCareerView::ShowTimeLeft(int32_t seconds) {
    auto* text = endTimeText.Get();
    if (!text) return;
    text->text = seconds < 1 ? engine::Localization::Get(kFinishedText) : TimeKit::TimeLeftFormat(seconds);
}

std::string ArenaCareerView::DescText() const {
    // The career's name is looked up first and then placed in the sentence: careerType 3 reads
    // "label_ui_resource_3".
    return engine::Localization::Format(kWeekDescText, engine::Localization::Get("label_ui_resource_" + std::to_string(careerType)));
}

void ArenaCareerView::OnItemClick() {
    auto* bubbles = BubbleController::Instance();
    auto* icon = careerIcon.Get();
    if (!bubbles || !icon) return;
    bubbles->ShowTextTips(DescText(), icon->GetTransform(), [](BubbleController::TextTipsBubble* bubble) {
        if (bubble) bubble->SetOffset(engine::Vector2{0, 0.5f});
    });
}

void ArenaScoreDescTip::Show(const std::vector<ResAcqDistribution>& records, engine::Transform* anchor) {
    // Rows are filled before the bubble opens, so it appears with its new content.
    Refresh(records);
    if (auto* bubble = tipsBubble.Get()) bubble->ShowTips(anchor);
}

void ArenaScoreDescTip::Refresh(const std::vector<ResAcqDistribution>& records) {
    if (!itemTemplate.IsValid()) {
        engine::Log::Error("arena score tip: no row template");
        return;
    }
    if (!itemPool) {
        // Runs when the pool needs a new row. A template without the row component gets one added,
        // so the pool receives an item either way.
        itemPool.emplace([this](engine::Transform* parent) {
            engine::GameObject* row = engine::Instantiate(itemTemplate, parent);
            auto* item = row->GetComponent<ArenaScoreDescItem>();
            return item ? item : row->AddComponent<ArenaScoreDescItem>();
        });
    }
    // Collected first because the pool must be told how many rows to hand out. The pointers refer
    // into records, which stays unchanged during this call.
    std::vector<std::pair<const ResAcqDistribution*, std::string>> rows;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        if (record.Amount == 0) continue;
        const std::string number = std::to_string(record.Amount);
        // The sign depends on the record's position, not the row's. Amounts 100, 0, 20, -5 give
        // "100", "+20", "-5", while 0, 30 gives "+30" even though it is the first row shown.
        rows.emplace_back(&record, i > 0 && record.Amount > 0 ? "+" + number : number);
    }
    const auto items = itemPool->TakeMany(rows.size(), itemRoot.Get() ? itemRoot.Get() : GetTransform());
    for (size_t i = 0; i < items.size(); ++i) {
        ArenaScoreDescItem* item = items[i];
        if (auto* d = item->desc.Get()) d->text = rows[i].first->Name;
        if (auto* s = item->score.Get()) s->text = rows[i].second;
    }
}
