/*
 * Runs the harvest match screen and its exit confirmation. Bus events add and remove rank rows and
 * buff icons and switch between countdown and match view, while Update reads the current round for
 * the clock and the time bar. Buff icons are kept by type in propItems, which is how a later event
 * finds the icon it restarts or removes. Exit, quit and cancel go to HarvestCoreMgr when there is
 * an instance; otherwise they set HarvestStateMachine directly. Handlers subscribed in Awake are
 * unsubscribed in OnDestroy from the same bus.
 */
#include "game/features/minigame/HarvestDialog.h"

#include <algorithm>
#include <exception>

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "game/classes1/harvestbattle/HarvestCoreMgr.h"
#include "game/features/audio/AudioController.h"
#include "game/features/minigame/HarvestSettlementDialog.h"
#include "game/views/activity/ActivityEvents.h"
#include "ui/dialogs/DialogUtil.h"

void RankItemView::Init(int32_t playerUid, int32_t nameId) {
    uid = playerUid;
    if (nameText) nameText->text = engine::Format("Player {0}", nameId);
    if (percentText) percentText->text = "0%";
}

// A type outside the switch returns false before buffType or the timer is set, so a true result
// means that icon, type and start time are all in place.
bool HarvestPropItem::Init(int32_t type) {
    switch (type) {
        case 602: icon = "Icon_Accelerate"; break;
        case 701: icon = "Icon_Cutting_Disc"; break;
        case 1004: icon = "Icon_Shield"; break;
        default: return false;
    }
    buffType = type;
    Restart();
    return true;
}

void HarvestPropItem::Restart() {
    start = engine::Time::GameTime();
    sliderFill = 1.0f;
}

// The bar empties in a straight line over kDuration: at half of it the fill is 0.5, and beyond it
// the clamp holds 0. Running out does not remove the item; that waits for the remove event.
void HarvestPropItem::UpdateView() {
    const double elapsed = engine::Time::GameTime() - start;
    sliderFill = std::clamp(1.0f - static_cast<float>(elapsed) / kDuration, 0.0f, 1.0f);
}

void HarvestExitConfirmDialog::OnClickQuit() {
    // Closing comes first, so that a dialog opened in answer to the quit is not closed with the
    // rest.
    DialogUtil::CloseAll();
    // With a core the method ends here: the core decides the state, and the line below is the path
    // without one.
    if (auto* core = HarvestCoreMgr::Instance()) return core->OnClickQuit();
    HarvestStateMachine::SetState(HarvestState::Settlement);
}

void HarvestExitConfirmDialog::OnClickCancel() {
    Close();
    if (auto* core = HarvestCoreMgr::Instance()) return core->OnClickCancel();
    HarvestStateMachine::SetState(HarvestState::Battle);
    // A count of 0 is what HarvestDialog::OnCountDown takes as the end of the countdown, so the
    // clock and the rank list show again at once, without a new count.
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(EventHarvestCountDown{0});
}

void HarvestDialog::Awake() {
    // The bus is kept in a member so that OnDestroy works on the one subscribed to here. Without a
    // bus the dialog gets no events, but Update still runs.
    bus_ = ActivityEvents::Bus();
    if (!bus_) return;
    bus_->Subscribe<EventHarvestCountDown>(EventHandler<EventHarvestCountDown>(this, &HarvestDialog::OnCountDown));
    bus_->Subscribe<EventHarvestViewInit>(EventHandler<EventHarvestViewInit>(this, &HarvestDialog::OnViewInit));
    bus_->Subscribe<EventHarvestViewDie>(EventHandler<EventHarvestViewDie>(this, &HarvestDialog::OnViewDie));
    bus_->Subscribe<EventHarvestAddProp>(EventHandler<EventHarvestAddProp>(this, &HarvestDialog::OnAddProp));
    bus_->Subscribe<EventHarvestRemoveBuff>(EventHandler<EventHarvestRemoveBuff>(this, &HarvestDialog::OnRemoveBuff));
}

void HarvestDialog::OnDestroy() {
    if (!bus_) return;
    // Each handler is built again from the same object and method as in Awake. A subscription
    // added there needs its counterpart here, or the bus would keep a handler to a destroyed
    // dialog.
    bus_->Unsubscribe<EventHarvestCountDown>(EventHandler<EventHarvestCountDown>(this, &HarvestDialog::OnCountDown));
    bus_->Unsubscribe<EventHarvestViewInit>(EventHandler<EventHarvestViewInit>(this, &HarvestDialog::OnViewInit));
    bus_->Unsubscribe<EventHarvestViewDie>(EventHandler<EventHarvestViewDie>(this, &HarvestDialog::OnViewDie));
    bus_->Unsubscribe<EventHarvestAddProp>(EventHandler<EventHarvestAddProp>(this, &HarvestDialog::OnAddProp));
    bus_->Unsubscribe<EventHarvestRemoveBuff>(EventHandler<EventHarvestRemoveBuff>(this, &HarvestDialog::OnRemoveBuff));
    bus_ = nullptr;
}

void HarvestDialog::Update() {
    const auto& round = HarvestData::CurrentRound();
    // Without a round nothing moves: the clock text, the time bar and the buff sliders keep their
    // last values.
    if (!round) return;
    if (timeText) timeText->text = FormatHarvestTime(round->secondsLeft);
    // A one-second fill tween towards the time left, started anew every frame: each frame moves
    // the fill by the tween's first step.
    const float target = 1.0f - round->battleElapsed / HarvestData::kBattleSeconds;
    // The tween lasts one second, so the frame time in seconds is also its progress; a frame
    // longer than that is capped at the tween's end.
    const float step = engine::tween::Evaluate(engine::tween::kDefaultEase, std::min(1.0f, engine::Time::DeltaTime()));
    // With 30 of the 120 seconds fought the target is 0.75; a fill of 1.0 and a step of 0.1 then
    // give 0.975. The bar trails the target instead of jumping to it.
    timeFill += (target - timeFill) * step;
    for (auto& [type, item] : propItems)
        if (item) item->UpdateView();
}

// The count and the match view exclude each other: the clock and the rank list are hidden while
// the count shows, and the other way round.
void HarvestDialog::SetCountdownVisible(bool visible) {
    if (countDown) countDown->SetActive(visible);
    if (timeText) timeText->GetGameObject()->SetActive(!visible);
    if (rank) rank->GetGameObject()->SetActive(!visible);
}

void HarvestDialog::OnCountDown(const EventHarvestCountDown& e) {
    if (count) count->text = std::to_string(e.time);
    // A count of 3, 2, 1, 0 plays the sound three times; the 0 is silent and swaps the count for
    // the match view.
    if (e.time != 0) {
        AudioController::Instance().PlaySound(kCountSound, 1.0f);
    } else {
        SetCountdownVisible(false);
    }
}

void HarvestDialog::OnViewInit(const EventHarvestViewInit& e) {
    engine::GameObject* row = nullptr;
    // A failed instantiation is logged and costs this one row; the exception does not reach the
    // bus that is delivering the event.
    try {
        row = engine::Instantiate(kRankTemplate, rank.Get());
    } catch (const std::exception& ex) {
        engine::Log::Error(std::string("harvest: ") + ex.what());
        return;
    }
    auto* view = row->GetComponent<RankItemView>();
    if (!view) view = row->AddComponent<RankItemView>();
    view->Init(e.uid, e.nameId);
    if (auto* rect = row->GetComponent<engine::ui::RectTransform>()) {
        // The row hangs by its own top right corner from the top left corner of its parent.
        rect->anchorMin = {0, 1};
        rect->anchorMax = {0, 1};
        rect->pivot = {1, 1};
    }
}

void HarvestDialog::OnViewDie(const EventHarvestViewDie& e) {
    if (!rank) return;
    for (int i = 0; i < rank->ChildCount(); ++i) {
        auto* object = rank->GetChild(i)->GetGameObject();
        auto* view = object->GetComponent<RankItemView>();
        // Children without a RankItemView and inactive rows are passed over. The search ends at
        // the first match, so the child list is not walked further after a row is destroyed.
        if (view && object->ActiveInHierarchy() && view->uid == e.uid) {
            engine::Destroy(object);
            return;
        }
    }
}

void HarvestDialog::OnAddProp(const EventHarvestAddProp& e) {
    // Buffs of other players are not shown. Without a current round IsLocalPlayer is false for
    // every uid, so the event is dropped then too.
    if (!HarvestData::IsLocalPlayer(e.uid)) return;
    // The same buff picked up again refills its icon instead of adding a second one. An entry
    // whose reference is empty does not count as shown: a new item is made and replaces it.
    if (auto it = propItems.find(static_cast<int32_t>(e.buffType)); it != propItems.end() && it->second) {
        it->second->Restart();
        return;
    }
    engine::GameObject* object = nullptr;
    try {
        object = engine::Instantiate(kPropTemplate, propRoot.Get());
    } catch (const std::exception& ex) {
        engine::Log::Error(std::string("harvest: ") + ex.what());
        return;
    }
    auto* item = object->GetComponent<HarvestPropItem>();
    if (!item) item = object->AddComponent<HarvestPropItem>();
    if (item->Init(static_cast<int32_t>(e.buffType))) propItems[static_cast<int32_t>(e.buffType)] = engine::Ref<HarvestPropItem>(item);
}

void HarvestDialog::OnRemoveBuff(const EventHarvestRemoveBuff& e) {
    if (!HarvestData::IsLocalPlayer(e.uid)) return;
    auto it = propItems.find(static_cast<int32_t>(e.type));
    if (it == propItems.end()) return;
    // The object is destroyed through the iterator, so this has to come before the erase. With the
    // entry gone, the next pickup of this type builds a new icon.
    if (it->second) engine::Destroy(it->second->GetGameObject());
    propItems.erase(it);
}

// The match pauses and the exit confirmation shows over the match.
void HarvestDialog::OnClickExit() {
    // The match is paused before the confirmation opens; its quit and cancel buttons then lead on
    // from the pause.
    if (auto* core = HarvestCoreMgr::Instance())
        core->OnClickExit();
    else
        HarvestStateMachine::SetState(HarvestState::Pause);
    DialogUtil::ShowDialog<HarvestExitConfirmDialog>(nullptr, DialogShowOption::kToast);
}
