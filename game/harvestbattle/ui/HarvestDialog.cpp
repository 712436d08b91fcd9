/*
 * Shows the running match and passes the player's exit choices to HarvestCoreMgr. HarvestDialog is
 * fed in two ways: bus events add and remove ranking rows and prop items and end the countdown
 * display, while Update reads the core each frame for the time left. Each row looks up its own
 * rank and share during the battle, whereas prop items are refreshed by the dialog. Awake and
 * OnDestroy must stay paired, since the bus handlers point at the dialog.
 */
#include "game/harvestbattle/ui/HarvestDialog.h"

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
#include "game/harvestbattle/HarvestBuff.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "engine/ui/Graphic.h"
#include "game/kit/AudioController.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/activities/ActivityEvents.h"
#include "ui/dialogs/DialogUtil.h"

void RankItemView::Init(int32_t playerUid, int32_t name) {
    uid = playerUid;
    nameId = name;
    // No slot has rank 0, so the first battle frame with a real rank counts as a change and moves
    // the row into place.
    lastRank = 0;
    if (nameText) nameText->text = engine::Format("Player {0}", nameId);
    if (percentText) percentText->text = "0%";
    if (rankItem) rankItem->sizeDelta = {494, 60};
    RefreshHighlight();
}

void RankItemView::RefreshHighlight() {
    auto* data = HarvestBattleQueries::BattleData();
    if (rankItemBg_Player) rankItemBg_Player->SetActive(data && HarvestBattleQueries::IsPlayer(data, uid));
}

// Rank 3 reads kSlots[2] and gives (594, -141). When it returns false, x and y are left untouched,
// so a caller must test the result before using them.
bool RankItemView::Slot(int32_t rank, float& x, float& y) {
    static constexpr float kSlots[6][2] = {{494, 0}, {544, -70}, {594, -141}, {644, -212}, {644, -283}, {644, -354}};
    if (rank < 1 || rank > 6) return false;
    x = kSlots[rank - 1][0];
    y = kSlots[rank - 1][1];
    return true;
}

// Ranks 1 to 3 show a sprite such as "Ranking_2", and other ranks hide the image. A rank without a
// slot leaves the row where it is.
void RankItemView::ShowRank(int32_t rank) {
    if (rankImg) {
        const bool medal = rank >= 1 && rank <= 3;
        rankImg->GetGameObject()->SetActive(medal);
        if (medal) {
            auto sprite = std::make_shared<engine::ui::Sprite>();
            sprite->name = "Ranking_" + std::to_string(rank);
            rankImg->sprite = sprite;
        }
    }
    float x, y;
    if (!rankItem || !Slot(rank, x, y)) return;
    // The old move is stopped first, otherwise two tweens would pull the same row towards
    // different slots.
    if (move_) move_->Kill();
    move_ = engine::tween::DOAnchorPos(rankItem.Get(), {x, y}, kMoveSeconds);
    move_->SetLink(GetGameObject());
}

void RankItemView::Update() {
    if (HarvestBattleQueries::CurrentState() != HarvestGameState::Battle) return;
    auto* data = HarvestBattleQueries::BattleData();
    const int32_t rank = HarvestBattleQueries::Rank(data, uid);
    if (rankText) rankText->text = engine::Format("{0}", rank);
    // The move starts only when the rank changes; starting it every frame would keep restarting
    // the 0.5 s tween. The texts are rewritten each frame, with a share of 0.256 shown as 25.6%.
    if (rank != lastRank) {
        ShowRank(rank);
        lastRank = rank;
    }
    if (percentText)
        percentText->text = engine::Format("{0:F1}%", static_cast<double>(HarvestBattleQueries::Percent(data, uid)) * 100.0);
}

void RankItemView::OnDestroy() {
    if (move_) move_->Kill();
    move_.reset();
}

// An unknown type returns before any field changes. With a core, the duration comes from the buff
// table, or is 0 if the table has no such buff; without one the present duration stays. Restart
// comes last because it derives the fill from the duration.
bool HarvestPropItem::Init(int32_t type) {
    switch (type) {
        case 602: icon = "Icon_Accelerate"; break;
        case 701: icon = "Icon_Cutting_Disc"; break;
        case 1004: icon = "Icon_Shield"; break;
        default: return false;
    }
    buffType = type;
    if (HarvestCoreMgr::Instance()) {
        const auto* buff = HarvestBuffTable::Shared(type);
        duration = buff ? buff->duration : 0.0f;
    }
    Restart();
    return true;
}

namespace {
// The battle's clock while a battle runs, else the game's.
double PropClock() {
    return HarvestCoreMgr::Instance() ? HarvestBattleQueries::Now() : engine::Time::GameTime();
}
}  // namespace

void HarvestPropItem::Restart() {
    start = PropClock();
    sliderFill = duration > 0 ? 1.0f : 0.0f;
}

// With a duration of 10 s and 4 s gone the fill is 0.6. The clamp holds it at 0 once the time is
// over; the item itself stays until OnRemoveBuff destroys it.
void HarvestPropItem::UpdateFill() {
    if (duration <= 0) {
        sliderFill = 0;  // no duration: nothing left to show
        return;
    }
    const double elapsed = PropClock() - start;
    sliderFill = std::clamp(1.0f - static_cast<float>(elapsed) / duration, 0.0f, 1.0f);
}

void HarvestExitConfirmDialog::OnClickQuit() {
    // Closing has to come first: the core's quit can open the settlement dialog, which CloseAll
    // would otherwise close as well.
    DialogUtil::CloseAll();
    if (auto* core = HarvestCoreMgr::Instance()) core->OnClickQuit();
}

void HarvestExitConfirmDialog::OnClickCancel() {
    Close();
    if (auto* core = HarvestCoreMgr::Instance()) core->OnClickCancel();
}

void HarvestDialog::Awake() {
    // The bus is kept so that OnDestroy unsubscribes from the same one. Without a bus the dialog
    // gets no events, but Update still runs.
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
    bus_->Unsubscribe<EventHarvestCountDown>(EventHandler<EventHarvestCountDown>(this, &HarvestDialog::OnCountDown));
    bus_->Unsubscribe<EventHarvestViewInit>(EventHandler<EventHarvestViewInit>(this, &HarvestDialog::OnViewInit));
    bus_->Unsubscribe<EventHarvestViewDie>(EventHandler<EventHarvestViewDie>(this, &HarvestDialog::OnViewDie));
    bus_->Unsubscribe<EventHarvestAddProp>(EventHandler<EventHarvestAddProp>(this, &HarvestDialog::OnAddProp));
    bus_->Unsubscribe<EventHarvestRemoveBuff>(EventHandler<EventHarvestRemoveBuff>(this, &HarvestDialog::OnRemoveBuff));
    bus_ = nullptr;
}

void HarvestDialog::Update() {
    auto* core = HarvestCoreMgr::Instance();
    if (!core || !core->Initialised()) return;
    const auto& data = core->BattleData();
    if (timeText) timeText->text = FormatHarvestTime(data.RemainingSeconds());
    // A one-second fill tween towards the time left, started anew every frame: each frame moves
    // the fill by the tween's first step.
    const float target = 1.0f - data.Elapsed() / static_cast<float>(HarvestConstants::kBattleSeconds);
    // The cap keeps a long frame within the one-second tween. If the fill is 1, the target 0.5 and
    // the step 0.1, the new fill is 0.95.
    const float step = engine::tween::Evaluate(engine::tween::kDefaultEase, std::min(1.0f, engine::Time::DeltaTime()));
    timeFill += (target - timeFill) * step;
    for (auto& [type, item] : propItems)
        if (item) item->UpdateFill();
}

// The countdown and the timer with its ranking exclude each other, so one flag switches all three.
void HarvestDialog::SetCountdownVisible(bool visible) {
    if (countDown) countDown->SetActive(visible);
    if (timeText) timeText->GetGameObject()->SetActive(!visible);
    if (rank) rank->GetGameObject()->SetActive(!visible);
}

void HarvestDialog::OnCountDown(const EventHarvestCountDown& e) {
    if (count) count->text = std::to_string(e.time);
    // The core's countdown sends 2, 1 and 0: the first two play the sound, and 0 brings up the
    // timer and ranking.
    if (e.time != 0) {
        AudioController::Instance().PlaySound(kCountSound, 1.0f);
    } else {
        SetCountdownVisible(false);
    }
}

void HarvestDialog::OnViewInit(const EventHarvestViewInit& e) {
    engine::GameObject* row = nullptr;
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
        // Anchored at the parent's top left with the pivot at its own top right, a row's position
        // gives its top right corner, which is what the x values in Slot are laid out for.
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
        if (view && object->ActiveInHierarchy() && view->uid == e.uid) {
            engine::Destroy(object);
            // Leaving at once matters, as the loop's index and child count may no longer hold
            // after the destroy.
            return;
        }
    }
}

void HarvestDialog::OnAddProp(const EventHarvestAddProp& e) {
    if (!HarvestBattleQueries::IsPlayer(HarvestBattleQueries::BattleData(), e.uid)) return;
    // Picking up a prop that is already shown refills its item instead of adding a second one. An
    // entry whose item is gone falls through and is replaced.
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
    if (!HarvestBattleQueries::IsPlayer(HarvestBattleQueries::BattleData(), e.uid)) return;
    auto it = propItems.find(static_cast<int32_t>(e.type));
    if (it == propItems.end()) return;
    // The object is destroyed before the erase, which invalidates the iterator.
    if (it->second) engine::Destroy(it->second->GetGameObject());
    propItems.erase(it);
}

// The match pauses and the exit confirmation shows over the match.
void HarvestDialog::OnClickExit() {
    // The core pauses only from Battle; in other states the confirmation opens without a state
    // change.
    if (auto* core = HarvestCoreMgr::Instance()) core->OnClickExit();
    DialogUtil::ShowDialog<HarvestExitConfirmDialog>(nullptr, DialogShowOption::kToast);
}
