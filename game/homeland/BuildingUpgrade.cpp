/*
 * Drives a construction site from the moment its model is set until it is destroyed. SetModel
 * hands the data to the widgets, ShowConstruction derives the look from the model's State, and
 * OnActorEnter only arms a wait that Update turns into a running allocation. While that runs,
 * OnAllocationFrame keeps one stream of pieces per resource in step with what is owed and held.
 * Amounts leave through Commit and the virtual SendUpgrade, which the site passes on to its
 * building. RefreshFillUp ends an allocation and decides whether the shortage is offered at once
 * or through the bubble.
 */
#include "game/homeland/BuildingUpgrade.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/l10n/Localization.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/QuickFillUp.h"
#include "game/homeland/LandIconAreas.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "game/kit/ViewFx.h"
#include "game/survival/ui/ConstructionTopInfo.h"
#include "game/survival/CharacterModelBindDict.h"
#include "game/survival/CharacterPlayer.h"
#include "model/ElementConfig.h"
#include "proto/game/request.pb.h"

namespace {
bool JoystickHeld() {
    // Without a joystick of this name the answer is false, so the wait in Update ends on its next
    // run.
    engine::Joystick* j = engine::Joystick::TryFind("Movement");
    return j && j->held();
}
}  // namespace

int32_t ElementUpgradeData::ElementId() const { return Element.basic ? Element.basic->id : 0; }

const UnlockInvestModel::InvestedAmounts* ElementUpgradeData::InvestedMap() const {
    return Element.basic && Element.basic->levelStage ? &Element.basic->levelStage->investedResMap : nullptr;
}

// 0 means no upgrade is possible, 1 that the next level can be paid for, 2 that an upgrade is
// running. The last levelV2 entry sets the top level: with a top of 5, level 4 without an end time
// gives 1 and with one gives 2, while level 5 gives 0 whatever the end time.
int32_t BuildingUpgradeModel::State() const {
    if (!Info || !Info->attr || !Info->attr->level || Info->attr->level->levelV2.empty() || !Element.basic) return 0;
    const auto& last = Info->attr->level->levelV2.back();
    // A missing level stage counts as level 0, and UpgradeEndTime is then 0 too, so such an
    // element can be in state 1.
    const int32_t lv = Element.basic->levelStage ? Element.basic->levelStage->lv.Value() : 0;
    if (!last || lv >= last->lv) return 0;
    return UpgradeEndTime() != 0 ? 2 : 1;
}

int64_t ElementUpgradeData::UpgradeEndTime() const {
    return Element.basic && Element.basic->levelStage ? Element.basic->levelStage->endTime.Value() : 0;
}

void ConstructionLockInfo::Init(const BuildingUpgradeModel& model) {
    // A model without an id leaves the earlier modelId_ in place, and Refresh then looks up that
    // name again.
    if (model.Info && model.Info->attr && model.Info->attr->modelId) modelId_ = *model.Info->attr->modelId;
    Refresh(model.Info && model.Info->basic ? model.Info->basic->id : 0);
}

void ConstructionLockInfo::Refresh(int32_t) {
    if (!modelId_.empty()) buildingName = engine::Localization::Get("name_" + modelId_);
}

void BuildingUpgrade::SetModel(std::unique_ptr<BuildingUpgradeModel> m) {
    model = std::move(m);
    Init(model.get());
    if (topInfo) {
        topInfo->ShowFillUp(false);
        topInfo->templateProgressY = topInfo->progressPanelY;
        topInfo->Init(model.get());
        // The widget keeps this action, so it holds a Ref and does nothing once the site is gone.
        topInfo->SetFillUpAction([self = engine::Ref<BuildingUpgrade>(this)] {
            if (BuildingUpgrade* site = self.Get()) site->FillUpFlow();
        });
    }
    if (auto* lock = GetGameObject()->GetComponentInChildren<ConstructionLockInfo>(true); lock && model) lock->Init(*model);
}

void BuildingUpgrade::Start() {
    if (!tipArea) return;
    // The condition captures a plain this, which is why OnDestroy has to clear it.
    tipArea->ShowCondition = [this] { return model != nullptr; };
    tipArea->onPlayerEnter.Add(engine::Delegate<void()>(this, &BuildingUpgrade::OnTipAreaEntered));
    tipArea->RefreshIcon();
}

void BuildingUpgrade::OnDestroy() {
    StopDeployers();
    ElementUpgrade::OnDestroy();
    if (engine::Ref<BuildingUpgradeTipArea> area(tipArea); area) {
        // The delegate is built from the same object and method as in Start, so that it matches
        // the one added there.
        area->onPlayerEnter.Remove(engine::Delegate<void()>(this, &BuildingUpgrade::OnTipAreaEntered));
        area->ShowCondition = nullptr;
    }
}

void BuildingUpgrade::OnTipAreaEntered() {
    if (topInfo) topInfo->RefreshLock(model.get());
}

void BuildingUpgrade::ShowConstruction() {
    const bool upgradable = model && model->State() == 1;
    const bool upgrading = model && model->State() == 2;
    const int32_t level = model && model->Element.basic && model->Element.basic->levelStage ? model->Element.basic->levelStage->lv.Value() : 0;
    if (topInfo) {
        topInfo->ShowCostPanel(upgradable);
        // This can hide the bubble but not open it; opening is left to RefreshFillUp, which knows
        // whether resources are missing.
        topInfo->ShowFillUp(upgradable && topInfo->fillUpRootShown);
        // Offset once from the template's height, however often the look is shown.
        topInfo->progressPanelY = topInfo->templateProgressY + kProgressOffset;
        topInfo->PlaceProgressPanel();
    }
    if (tipArea) tipArea->RefreshIcon();
    // Only an unbuilt site that can be paid for shows meshRoot. Once its first upgrade runs, State
    // is 2 and upgradeRoot takes over although the level is still 0.
    const bool plot = level == 0 && upgradable;
    if (meshRoot) meshRoot->SetActive(plot);
    if (upgradeRoot) {
        // Read before the object is switched, so that the pop-in plays when it appears and not on
        // every later call.
        const bool wasHidden = !upgradeRoot->ActiveSelf();
        if (!plot) {
            if (wasHidden)
                ViewFx::PopIn(upgradeRoot, 0.35f, 0);
            else
                upgradeRoot->SetActive(true);
        } else {
            upgradeRoot->SetActive(false);
        }
    }
    if (constructionTrigger) constructionTrigger->SetActive(upgradable);
    if (constructingEffect) constructingEffect->SetActive(upgrading && level < 1);
    // Plays on the change from payable to not payable. lastUpgradable_ starts at -1, so the first
    // call is silent; payable, running, running plays it on the second call only.
    if (lastUpgradable_ == 1 && !upgradable) ViewFx::PlaySound("StartConstruction1");
    lastUpgradable_ = upgradable ? 1 : 0;
}

void BuildingUpgrade::ShowPlainMesh() {
    if (meshRoot) meshRoot->SetActive(true);
    if (upgradeRoot) upgradeRoot->SetActive(false);
}

void BuildingUpgrade::PunchSite() { ViewFx::Punch(GetGameObject(), 0.5f, {0.1f, 0.1f, 0}, {0, 1, 0}, 6, 1); }

void BuildingUpgrade::ReleaseSite() {
    // Cleared before the refresh, because RefreshFillUp reads it: canFill_ then stays false and
    // the bubble is hidden.
    active_ = false;
    if (model) RefreshFillUp();
}

void BuildingUpgrade::OnActorEnter(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    visitor_ = engine::Ref<Character>(actor);
    waitingStill_ = true;  // Update starts once the joystick is released
}

void BuildingUpgrade::OnActorExit(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    // Leaving before the joystick is released cancels the wait, and as no allocation was started
    // there is nothing more to undo.
    waitingStill_ = false;
    if (!playerInside_) return;
    // Must come before RefreshFillUp, which opens the fill-up offer at level 0 while the player
    // still counts as inside.
    playerInside_ = false;
    RefreshFillUp();
}

void BuildingUpgrade::Update() {
    if (waitingStill_ && !JoystickHeld()) {
        waitingStill_ = false;
        if (!playerInside_) {
            playerInside_ = true;
            StartAllocation();
        }
    }
    EntityUpgrade::Update();
    if (!Allocating()) StopDeployers();  // the visit ended, by the player or by itself
}

// Falls back from the bind point to the player's own position, and to the site's when the visitor
// no longer exists.
engine::Vector3 BuildingUpgrade::LaunchPosition() const {
    Character* player = visitor_.Get();
    if (!player) return GetTransform()->Position();
    engine::Transform* point = nullptr;
    if (player->ModelBindDict().TryGetValue(kLaunchPoint, point) && point) return point->Position();
    return player->GetTransform()->Position();
}

// Runs each allocation frame and matches the streams to the demand, so it must cope with streams
// that already exist.
void BuildingUpgrade::RefreshDeployers() {
    if (!model || !model->unlockCfg) return StopDeployers();
    for (const auto& [key, required] : model->unlockCfg->requiredItems) {
        // With 50 required, 30 shown as invested and 4 held, 20 are still owed and the stream
        // runs; it ends when the shown amount reaches 50 or the bag is empty.
        const bool wanted = required - model->investedShown[key] > 0 && ItemStorageAccess::GetTotalCount(key) >= 1;
        auto found = deployers_.find(key);
        if (!wanted) {
            if (found != deployers_.end()) {
                found->second->Stop();
                deployers_.erase(found);
            }
            continue;
        }
        // Pieces fly to the resource's entry in the cost list, whose icon punches while they do.
        engine::Vector3 entry;
        // PunchCostIcon stands before the test for an existing stream so that the icon is punched
        // on every frame; its position is used only when a stream starts.
        if (!topInfo || !topInfo->PunchCostIcon(key, &entry) || found != deployers_.end()) continue;
        auto deployer = std::make_unique<ResourceDeployer>();
        deployer->SetResourceKey(key);
        // The launch point is asked for through a callback and can follow the player, while the
        // target is fixed when the stream starts. The Ref covers a call after the site is
        // destroyed, which gets a zero vector.
        engine::Ref<BuildingUpgrade> self(this);
        deployer
            ->StartDeployment(
                [self] {
                    const BuildingUpgrade* b = self.Get();
                    return b ? b->LaunchPosition() : engine::Vector3{};
                },
                entry - engine::Vector3{0, kDeployTargetDrop, 0}, nullptr, kDeployIntervalMs)
            .Forget();
        deployers_.emplace(key, std::move(deployer));
    }
}

void BuildingUpgrade::StopDeployers() {
    for (auto& [key, deployer] : deployers_) deployer->Stop();
    deployers_.clear();
}

ElementUpgradeData* ElementUpgrade::ElementModel() const { return dynamic_cast<ElementUpgradeData*>(Model()); }

int32_t ElementUpgrade::LevelState() const {
    const ElementUpgradeData* m = ElementModel();
    int32_t state = 0;
    // -1 stands for a missing model or an unreadable state, so both CanInvest and IsUpgrading are
    // false.
    if (!m || !ElementQuery::TryGetLevelState(m->ElementId(), state)) return -1;
    return state;
}

bool ElementUpgrade::CanInvest() const { return LevelState() == 1; }
bool ElementUpgrade::IsUpgrading() const { return LevelState() == 2; }

bool ElementUpgrade::Commit(bool fill) {
    const UpgradeData::Amounts pending = TakePending();
    int64_t sum = 0;
    for (const auto& [key, amount] : pending) sum += amount;
    // Tests the sum, not whether the map is empty: amounts that are all 0 send nothing. With
    // `fill` set it sends even then, which FillUpFlow relies on when nothing is pending.
    if (sum <= 0 && !fill) return false;
    SendUpgrade(pending, fill);
    return true;
}

void ElementUpgrade::SendUpgrade(const UpgradeData::Amounts& invest, bool fill) {
    const ElementUpgradeData* m = ElementModel();
    // ElementId gives 0 when there is no basic record, and no operation is sent for that.
    if (!m || m->ElementId() == 0) return;
    request::OperateElementInfo info;
    info.set_eleid(m->ElementId());
    for (const auto& [key, amount] : invest) (*info.mutable_investmap())[key] = amount;
    ElementDataExtensions::SendOperate(public_::ElementOperateUpgrade, EleEntity::PlayerId(), info, fill);
}

void BuildingUpgrade::SendUpgrade(const UpgradeData::Amounts& invest, bool fill) {
    if (building) building->SendUpgrade(invest, fill);
}

// The shortage after counting the bag: with 100 required, 30 invested and 50 held, 70 are missing
// and 20 are lacking. Keys the bag can cover are left out, so an empty result means there is
// nothing to offer.
UpgradeData::Amounts BuildingUpgrade::Lacking() const {
    UpgradeData::Amounts lacking;
    if (!model || !model->unlockCfg) return lacking;
    for (const auto& [key, required] : model->unlockCfg->requiredItems) {
        const int64_t missing = std::max<int64_t>(0, required - model->Invested(key));
        const int64_t held = std::max<int64_t>(0, ItemStorageAccess::GetTotalCount(key));
        if (missing > held) lacking[key] = missing - held;
    }
    return lacking;
}

void BuildingUpgrade::RefreshFillUp() {
    StopAllocation();
    canFill_ = false;
    const int32_t level = model && model->Element.basic && model->Element.basic->levelStage ? model->Element.basic->levelStage->lv.Value() : 0;
    if (active_ && model && model->State() == 1) canFill_ = !Lacking().Empty();
    // An unbuilt site opens the offer directly while the player is inside; from level 1 on, the
    // bubble below waits for a click.
    if (level == 0 && canFill_ && playerInside_) {
        FillUpFlow();
    }
    if (!topInfo) return;
    const bool show = canFill_ && active_ && level > 0;
    // Tested before ShowFillUp, so the bubble pops only when it was hidden.
    if (show && !topInfo->fillUpRootShown) topInfo->PopFillUpBubble();
    topInfo->ShowFillUp(show);
}

void BuildingUpgrade::FillUpFlow() {
    // Worked out anew and not taken from canFill_, since the bag may have changed since the last
    // refresh.
    const UpgradeData::Amounts lacking = Lacking();
    if (lacking.Empty()) return;
    engine::Ref<BuildingUpgrade> self(this);
    QuickFillUp::FillUp(lacking, [self] {
        BuildingUpgrade* site = self.Get();
        if (!site || !site->model) return;
        site->Commit(true);
        if (engine::Joystick* j = engine::Joystick::TryFind("Movement")) j->Reset();
    });
}

void BuildingUpgrade::OnAllocationFrame(float dt) {
    RefreshDeployers();
    tickTimer_ -= dt;
    // OnAllocationStart sets the timer to 0, so the first frame ticks at once. The overshoot is
    // dropped: with an interval of 0.1 and frames of 0.04, the next tick comes three frames later,
    // after 0.12.
    if (tickTimer_ < 0) {
        tickTimer_ = animalInterval;
        if (Character* player = visitor_.Get()) player->PlaySound("Tick");
    }
}

void BuildingUpgrade::OnAllocationEnd() {
    ViewFx::Shake(topInfo ? topInfo->GetGameObject() : GetGameObject(), 0.3f, 0.2f, 50, 90);
    // RefreshDeployers started these punches and will not run again for this allocation, so they
    // are ended here along with the streams.
    if (topInfo) topInfo->StopCostIconPunches();
    StopDeployers();
}
