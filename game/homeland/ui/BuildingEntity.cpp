/*
 * Runs a levelled building on the land: its finished mesh or construction site, its upgrade mark,
 * and the requests that upgrade it or shorten the wait. Level and upgrade state decide the look
 * through RefreshState, which registration, level changes and upgrade responses all call. A
 * player's entry can queue a dialog that Update opens once the joystick is free; the dialog's
 * callbacks lead back to RequestUpgrade, AskSkipTime and ExitFocus. The main home and the
 * warehouse add their own entry behaviour on top.
 */
#include "game/homeland/ui/BuildingEntity.h"

#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/l10n/Localization.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/CollectManager.h"
#include "game/items/ItemStorageAccess.h"
#include "game/app/ConditionService.h"
#include "model/Item.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/QuickFillUp.h"
#include "game/homeland/CameraSample.h"
#include "game/homeland/BuildingUpgrade.h"
#include "game/kit/ViewFx.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ICoreGameCanvas.h"
#include "game/phone/PhoneService.h"
#include "game/homeland/ui/HomelandDialogs.h"
#include "model/ElementConfig.h"
#include "platform/account/LoginHelper.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
engine::Joystick* Movement() { return engine::Joystick::TryFind("Movement"); }
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// The counters of each paid item show its new amount.
void AnnounceCosts(const response::OperateDetailResp& detail) {
    for (const auto& item : detail.costs()) CollectManager::Instance().RefreshTargets(protocol::ItemKeyOf(item));
}
}  // namespace

void LevelStateSwitcher::Show(int index) {
    if (current) current->SetActive(false);
    // An index outside the list leaves no mesh shown. The main home passes its level minus one, so
    // level 1 picks mesh 0 and level 0 hides them all.
    current = index >= 0 && index < static_cast<int>(meshes.size()) ? meshes[index] : nullptr;
    if (current) current->SetActive(true);
}

void UpgradeEffectController::StartWatching(BuildingEntity* owner) {
    entity = owner;
    WatchItems();
    if (upgradeEffectRoot) upgradeEffectRoot->SetActive(true);
}

void UpgradeEffectController::Refresh() {
    // Only levelled elements carry the mark.
    if (!entity || !entity->Info || !entity->Info->attr ||
        !ElementDataExtensions::HasCapability(*entity->Info->attr, public_::Capability_Level)) {
        ClearWatches();
        if (upgradeEffect) upgradeEffect->SetActive(false);
        return;
    }
    const auto* entry = entity->CurrentLevelEntry();
    // Conditions are watched only while some are unmet; once they hold, the watches are dropped
    // and the mark depends on the remaining checks in Evaluate.
    if (entry && !ConditionService::AreAllMet(entry->condList)) Watch(entry->condList);
    else ClearWatches();
    Evaluate();
}

void UpgradeEffectController::Evaluate() {
    // The mark is hidden first, so every early return below leaves it off; only passing all the
    // checks turns it on.
    if (upgradeEffect) upgradeEffect->SetActive(false);
    if (!entity || entity->UpgradeState() != 1) return;
    const auto* entry = entity->CurrentLevelEntry();
    if (!entry || !entity->Info || !entity->Info->attr || !entity->Data.basic || !entity->Data.basic->levelStage) return;
    // At the highest level there is nothing left to upgrade to.
    if (entity->Level() >= ElementQuery::GetMaxLevel(*entity->Info->attr)) return;
    if (!ConditionService::AreAllMet(entry->condList)) return;
    // The cost after the tags' reductions, less what is invested already.
    if (!ElementDataExtensions::CoversRemainingUpgradeCost(*entity->Info, *entry, entity->Data.basic->levelStage->investedResMap.AsDictionary(),
                                                           &ItemStorageAccess::GetTotalCount))
        return;
    if (upgradeEffect) upgradeEffect->SetActive(true);
}

void BuildingEntity::OnRegister() {
    EleEntity::OnRegister();
    if (upgradeEffectController) upgradeEffectController->StartWatching(this);
    RefreshState();
    // The flag keeps a repeated registration from adding the level listener twice, and tells
    // OnUnregister whether there is one to remove.
    if (Data.basic && Data.basic->levelStage && !levelSubscribed_) {
        Data.basic->levelStage->lv.Register(Vantor::Observables::Runtime::ObservableProperty<int32_t>::Listener(this, &BuildingEntity::OnLevelProperty));
        levelSubscribed_ = true;
    }
}

void BuildingEntity::OnUnregister() {
    EleEntity::OnUnregister();
    if (levelSubscribed_ && Data.basic && Data.basic->levelStage)
        Data.basic->levelStage->lv.UnRegisterEvent(Vantor::Observables::Runtime::ObservableProperty<int32_t>::Listener(this, &BuildingEntity::OnLevelProperty));
    levelSubscribed_ = false;
    pendingOpen_ = nullptr;
    if (upgradeEffectController) upgradeEffectController->StopWatching();
}

// Level 0 is a building not yet built; state 2 is an upgrade in progress, which can occur at any
// level.
bool BuildingEntity::UnderConstruction() const { return Level() == 0 || UpgradeState() == 2; }

void BuildingEntity::RefreshState() {
    if (UnderConstruction()) {
        EnsureUpgradeView();
        SetActive(meshRoot, false);
        if (UpgradeView) UpgradeView->ShowConstruction();
        // The building's own UI gives way to the site. Callers that want it visible must set it
        // before this call, as OnLevelChanged does, so that an unfinished building still ends up
        // hidden.
        SetActive(uiRoot, false);
    } else if (UpgradeView) {
        UpgradeView->ReleaseSite();
        // Deferred: the site may be on the stack (its own commit can complete the level).
        engine::Destroy(UpgradeView->GetGameObject());
        // The pointer is cleared at once although the object goes later, so nothing reaches the
        // old site and EnsureUpgradeView can make a new one.
        UpgradeView = nullptr;
        SetActive(meshRoot, true);
    }
    if (upgradeEffectController) upgradeEffectController->Refresh();
    // Level 0 hides the root, while an upgrade at level 3 keeps it active and hides only the mesh.
    if (root) root->GetGameObject()->SetActive(Level() != 0);
}

void BuildingEntity::EnsureUpgradeView() {
    if (!UpgradeView && upgradePre.IsValid()) {
        engine::Transform* at = root ? root : GetTransform();
        // The site takes the root's place but hangs under the root's parent, so switching the root
        // off does not hide the site too.
        engine::GameObject* go = engine::Instantiate(upgradePre, at->Position(), at->Rotation(), at->Parent());
        UpgradeView = go->GetComponent<BuildingUpgrade>();
        if (!UpgradeView) {
            // A template without the BuildingUpgrade component is useless here, so its instance is
            // removed and UpgradeView stays null.
            engine::DestroyImmediate(go);
            return;
        }
        UpgradeView->building = this;
    }
    // The model is made once per site, and only when the element has its basic data; a later call
    // can fill it in for a site created earlier.
    if (UpgradeView && Data.basic && !UpgradeView->model) {
        auto model = std::make_unique<BuildingUpgradeModel>();
        model->Element = Data;
        model->Info = Info;
        model->SetLevelEntry(CurrentLevelEntry());
        UpgradeView->SetModel(std::move(model));
    }
}

void BuildingEntity::ShowLocked() {
    EnsureUpgradeView();
    if (UpgradeView) UpgradeView->ShowPlainMesh();
    SetActive(uiRoot, false);
    // This hides the root whatever the level; the next RefreshState decides its visibility again.
    if (root) root->GetGameObject()->SetActive(false);
}

void BuildingEntity::PlayAppear() {
    if (UpgradeView && !HasTag("visible_when_locked")) UpgradeView->PunchSite();
}

void BuildingEntity::OnLevelChanged(int32_t) {
    SetActive(uiRoot, true);
    RefreshState();
    ViewFx::PlayEffect("Warehouse_VFX_Explode", GetGameObject());
    ViewFx::PopIn(meshRoot, 0.35f, 0, [] { ViewFx::PlaySound("ParcelUnlock"); });
}

void BuildingEntity::OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) {
    if (resp.behavior() == public_::ElementOperateUpgrade) OnUpgraded(detail);
    else if (resp.behavior() == public_::ElementOperateReduceTs) OnUpgradeTimeReduced(detail);
}

void BuildingEntity::OnUpgraded(const response::OperateDetailResp& detail) {
    // The new level entry is paid toward from here (the level's own change refreshed already).
    if (UpgradeView && UpgradeView->model) UpgradeView->model->SetLevelEntry(CurrentLevelEntry());
    RefreshState();
    SetActive(uiRoot, false);
    if (UpgradeView && UpgradeView->uiRoot && UpgradeState() == 2) UpgradeView->uiRoot->SetActive(false);
    AnnounceCosts(detail);
}

void BuildingEntity::OnUpgradeTimeReduced(const response::OperateDetailResp& detail) { AnnounceCosts(detail); }

void BuildingEntity::OnActorEnter(Character* actor) {
    auto* p = dynamic_cast<CharacterPlayer*>(actor);
    if (!p) return;
    OnPlayerEnter(p);
    // The root above the mark is switched, not the mark itself, so Evaluate can go on updating it
    // while the player stands here.
    if (upgradeEffectController && upgradeEffectController->upgradeEffectRoot) upgradeEffectController->upgradeEffectRoot->SetActive(false);
}

void BuildingEntity::OnActorExit(Character* actor) {
    auto* p = dynamic_cast<CharacterPlayer*>(actor);
    if (!p) return;
    OnPlayerLeave(p);
    if (upgradeEffectController && upgradeEffectController->upgradeEffectRoot) upgradeEffectController->upgradeEffectRoot->SetActive(true);
}

void BuildingEntity::OnPlayerEnter(CharacterPlayer*) { SetActive(triggerPoint, true); }

void BuildingEntity::OnPlayerLeave(CharacterPlayer*) {
    SetActive(triggerPoint, false);
    // A dialog queued on entry must not open after the player has walked away.
    pendingOpen_ = nullptr;
}

// There is one slot: a later request replaces an earlier one that has not opened yet.
void BuildingEntity::OpenWhenIdle(std::function<void()> open) { pendingOpen_ = std::move(open); }

void BuildingEntity::Update() {
    if (!pendingOpen_) return;
    engine::Joystick* j = Movement();
    // The wait lasts while the stick is held; a missing joystick counts as released.
    if (j && j->held()) return;
    auto open = std::move(pendingOpen_);
    // The slot is emptied before the call so that open can queue another action without losing it.
    // If a dialog or the phone is showing, the action is discarded, not retried.
    pendingOpen_ = nullptr;
    if (CanInteract()) open();
}

bool BuildingEntity::CanInteract() const { return !DialogUtil::HasVisibleDialog() && !PhoneService::Instance().isShown; }

std::shared_ptr<BuildingUpgradeDialogContext> BuildingEntity::CreateUpgradeDialogContext() {
    auto ctx = std::make_shared<BuildingUpgradeDialogContext>();
    ctx->ElementId = id;
    // The callbacks hold a Ref instead of a raw pointer because the dialog can outlast the
    // building; each checks it before use.
    engine::Ref<BuildingEntity> self(this);
    ctx->OnUpgrade = [self](bool fill) {
        if (auto* b = self.Get()) b->RequestUpgrade(fill);
    };
    ctx->OnSpeedUp = [self] {
        if (auto* b = self.Get()) b->AskSkipTime();
    };
    ctx->onCloseAction = [self] {
        if (auto* b = self.Get()) b->ExitFocus();
    };
    return ctx;
}

void BuildingEntity::OpenUpgradeDialog() {
    HomelandDialogs::RegisterTemplates();
    DialogUtil::ShowDialog<BuildingUpgradeDialog>(CreateUpgradeDialogContext(), DialogShowOption::kStack);
    // Focus starts here and ends in the context's onCloseAction, which calls ExitFocus; a replaced
    // close action has to do the same or the joystick stays disabled and the canvas hidden.
    EnterFocus(upgradeCameraPath);
}

void BuildingEntity::EnterFocus(const std::string& cameraPath) {
    // The camera is placed at the trigger point, or at the building itself without one. If none is
    // spawned, the rest of the focus still applies.
    if (CameraSample* cam = CameraSample::Spawn(cameraPath, triggerPoint ? triggerPoint->GetTransform()->Position()
                                                                          : GetTransform()->Position()))
        FocusCamera = cam;
    if (CharacterPlayer* p = Player()) p->StopMovement();
    if (engine::Joystick* j = Movement()) j->Disable();
    if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>()) canvas->SetHidden(true);
    if (UpgradeView && UpgradeView->uiRoot) UpgradeView->uiRoot->SetActive(false);
    SetActive(uiRoot, false);
}

void BuildingEntity::ExitFocus() {
    // Only the camera is conditional; input, canvas and UI are restored even when no camera was
    // spawned.
    if (FocusCamera) {
        FocusCamera->Release(2.0f);
        FocusCamera = nullptr;
    }
    if (engine::Joystick* j = Movement()) j->Enable();
    if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>()) canvas->SetHidden(false);
    if (UpgradeView && UpgradeView->uiRoot) UpgradeView->uiRoot->SetActive(true);
    SetActive(uiRoot, true);
}

void BuildingEntity::RequestUpgrade(bool fill) {
    SetActive(uiRoot, false);
    // With fill set, the map goes out empty and the flag alone carries the request; otherwise the
    // current entry's required items are sent, or nothing if there is no entry.
    engine::Dictionary<int32_t, int64_t> invest;
    if (!fill)
        if (const auto* entry = CurrentLevelEntry()) invest = entry->requiredItems;
    SendUpgrade(invest, fill);
}

void BuildingEntity::SendUpgrade(const engine::Dictionary<int32_t, int64_t>& invest, bool fill) {
    request::ElementOperateReq req;
    req.set_behavior(public_::ElementOperateUpgrade);
    req.set_isfill(fill);
    auto& info = (*req.mutable_operatemap())[id];
    info.set_eleid(id);
    for (const auto& [key, count] : invest) (*info.mutable_investmap())[key] = count;
    SendOperate(req);
}

public_::Item BuildingEntity::SkipTimeCost() const {
    const int64_t end = Data.basic && Data.basic->levelStage ? Data.basic->levelStage->endTime.Value() : 0;
    // An end time that is missing or past counts as zero remaining: an end of 1000 at server time
    // 940 leaves 60, while at 1050 it leaves 0, not -50.
    return ElementDataExtensions::SpeedUpCost(std::max<int64_t>(0, end - TimeKit::GetServerTime()));
}

void BuildingEntity::AskSkipTime() {
    HomelandDialogs::RegisterTemplates();
    auto ctx = std::make_shared<BuyConfirmContext>();
    ctx->Text = engine::Localization::Get("label_ui_warehouse_skip_time");
    ctx->Items = {SkipTimeCost()};
    engine::Ref<BuildingEntity> self(this);
    ctx->OnConfirm = [self] {
        if (auto* b = self.Get()) b->ConfirmSkipTime();
    };
    DialogUtil::ShowDialog<BuyConfirmDialog>(ctx, DialogShowOption::kStack);
}

void BuildingEntity::ConfirmSkipTime() {
    // The cost is worked out again because time has passed since the dialog showed it, so the
    // price here can differ from the one displayed.
    const public_::Item cost = SkipTimeCost();
    const int32_t key = protocol::ItemKeyOf(cost);
    const int64_t held = ItemStorageAccess::GetCount(key);
    if (held >= cost.count()) {
        SendSkipTime();
        return;
    }
    ViewFx::PlaySound("SFX_UI_Button_Fail", "ui");
    // Only the shortfall is requested: a cost of 10 with 3 held asks for 7. A negative holding is
    // treated as zero, so it cannot raise the amount above the cost.
    QuickFillUp::FillUp(key, cost.count() - std::max<int64_t>(0, held));
}

void BuildingEntity::SendSkipTime() {
    request::ElementOperateReq req;
    req.set_behavior(public_::ElementOperateReduceTs);
    SendOperate(req);
    // Sound and effect play as soon as the request is sent, without waiting for the response.
    ViewFx::PlaySound("SFX_Pop_Bubble_Single_1", "ui");
    ViewFx::PlayEffect("Level_Up", GetGameObject(), {0, -1.5f, 0}, 2.2f);
}

void BuildingMainHome::OnRegister() {
    BuildingEntity::OnRegister();
    // Registration sets the mesh directly, since the level listener reports later changes.
    if (stateSwitcher) stateSwitcher->Show(Level() - 1);
}

void BuildingMainHome::OnLevelChanged(int32_t level) {
    BuildingEntity::OnLevelChanged(level);
    if (stateSwitcher) stateSwitcher->Show(level - 1);
}

std::shared_ptr<BuildingUpgradeDialogContext> BuildingMainHome::CreateUpgradeDialogContext() {
    auto ctx = BuildingEntity::CreateUpgradeDialogContext();
    ctx->ShowRequire = true;
    std::string nickname;
    // Without a logged-in user or a name, the title is formatted with an empty nickname.
    if (auto user = Vantor::Framework::Account::Core::LoginHelper::GetLoginUserInfo()) nickname = user->name.value_or("");
    ctx->CustomName = engine::Localization::Format("label_format_home", nickname);
    return ctx;
}

void BuildingMainHome::OnPlayerEnter(CharacterPlayer* player) {
    BuildingEntity::OnPlayerEnter(player);
    engine::Ref<BuildingEntity> self(this);
    // The dialog waits for the player to let go of the stick, so walking across the trigger does
    // not open it; the Ref covers a building destroyed during the wait.
    OpenWhenIdle([self] {
        if (auto* b = self.Get()) b->OpenUpgradeDialog();
    });
}

void BuildingWarehouse::OnPlayerEnter(CharacterPlayer* player) {
    // The base call shows the trigger point; the upgrade dialog is then queued in the same way as
    // for the main home.
    BuildingEntity::OnPlayerEnter(player);
    engine::Ref<BuildingEntity> self(this);
    OpenWhenIdle([self] {
        if (auto* b = self.Get()) b->OpenUpgradeDialog();
    });
}
