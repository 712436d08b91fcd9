/*
 * Ties a pond to its fishing game, the homeland data and the server. A product stage fills the
 * pond with fish, and an idle player who enters while it can be harvested gets a dialog;
 * confirming it sends the player to the interactable, whose event sets the fisher. Casting and
 * cancelling are passed on to Fishing, which Update ticks. Harvest sends the yield to the server,
 * and the reply supplies the reward. OnInit subscribes to stage changes and OnRelease must undo
 * that.
 */
#include "game/fishing/ui/CropFishPondEntity.h"

#include "engine/base/Delegate.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/ModelAliases.h"
#include "game/app/ConfigTables.h"
#include "game/homeland/ui/FarmEnterDialog.h"
#include "game/fishing/ui/FishPondTipIconController.h"
#include "game/kit/ui/BubbleTipDisplay.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/ui/CharacterActions.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ICoreGameCanvas.h"
#include "game/survival/Interactable.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Resource.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// Null when no canvas is set or it is of another kind, so callers test the result.
ICoreGameCanvas* Canvas() { return dynamic_cast<ICoreGameCanvas*>(HomelandContext::Canvas); }
}  // namespace

void CropFishPondEntity::Awake() {
    if (!interactable) interactable = GetGameObject()->GetComponent<Interactable>();
    if (interactable) interactable->onInteract.Add(engine::Delegate<void(Character*)>(this, &CropFishPondEntity::OnInteract));
}

void CropFishPondEntity::Update() { Fishing.Tick(); }

void CropFishPondEntity::OnInit() {
    // The fishing action is a default: actions already set are kept, and a second OnInit does not
    // add it twice.
    if (interactable && interactable->actions.empty())
        if (ActionBasic* fishing = ActionBasic::Find<ActionFishing>()) interactable->actions.push_back(fishing);
    // Must come before the stage is applied, because a new PondFish takes its parent and swim area
    // from the game's Pond.
    Fishing.SetPond(this);
    // Applied directly so that the current stage counts even when there is no stage data to
    // subscribe to.
    OnStageChanged(Stage());
    std::shared_ptr<homeland_model::ProductStageData> stage;
    if (ElementDataExtensions::TryGetProductStage(id, stage) && stage) {
        // Keeps hold of the very object subscribed to, so OnRelease unregisters from that one
        // without looking it up again.
        subscribed_ = stage;
        stage->stage.ViewRegister(engine::Delegate<void(int32_t)>(this, &CropFishPondEntity::OnStageChanged), this, true);
    }
}

void CropFishPondEntity::OnRelease() {
    if (subscribed_) subscribed_->stage.ViewUnRegister(engine::Delegate<void(int32_t)>(this, &CropFishPondEntity::OnStageChanged));
    subscribed_.reset();
}

void CropFishPondEntity::OnStageChanged(int32_t stage) {
    std::shared_ptr<homeland_model::ElementInfoProfile> profile;
    if (!ElementDataExtensions::TryGetProfile(id, profile) || !profile || !profile->attr || !profile->attr->productStage) return;
    const auto* cfg = profile->attr->productStage->productStages.Find(stage);
    // A stage that is missing from the profile or not flagged as a product spawns nothing.
    if (cfg && *cfg && (*cfg)->isProductFlag) Fishing.SpawnFish();
}

bool CropFishPondEntity::CanHarvest() const {
    std::shared_ptr<homeland_model::ProductStageData> stage;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile;
    ElementDataExtensions::TryGetProductStage(id, stage);
    ElementDataExtensions::TryGetProfile(id, profile);
    return ElementProductLogic::CanHarvest(stage.get(), profile.get());
}

void CropFishPondEntity::OnInteract(Character* character) {
    // A null character means the fisher has left.
    if (!character) {
        Fishing.ClearFisher();
        return;
    }
    Fishing.SetFisher(character);
}

void CropFishPondEntity::SetBiting(bool on) {
    if (on)
        Fishing.StartCast();
    else
        Fishing.EndCast();
}

void CropFishPondEntity::EndFishing() { Fishing.Cancel(); }

void CropFishPondEntity::OnActorEnter(Character* actor) {
    auto* player = dynamic_cast<CharacterPlayer*>(actor);
    if (!player || !player->IsIdle() || !CanHarvest()) return;
    ShowFishingDialog();
    // Counts accepted entries only, while triggerReleases counts each player exit, so the two can
    // differ.
    ++triggerPresses;
    if (fishPondTipIcon) fishPondTipIcon->SetIconVisible(false);
}

FishPondTipIconController* CropFishPondEntity::AddTipIcon(engine::GameObject& area, float radius) {
    area.AddComponent<TriggerRelay>();
    auto* bubble = engine::GameObject::Create("Bubble", area.GetTransform());
    auto* display = bubble->AddComponent<BubbleTipDisplay>();
    display->canvasGroup = bubble->AddComponent<engine::ui::CanvasGroup>();
    display->canvasGroup->alpha = 0;
    auto* tip = area.AddComponent<FishPondTipIconController>();
    // The icon and the pond point at each other; through fishPondTipIcon the pond hides the icon
    // on entry and shows it on exit. A later call makes the new icon the one that is switched.
    tip->fishPond = this;
    tip->bubbleTipDisplay = display;
    tip->triggerRadius = radius;
    fishPondTipIcon = tip;
    return tip;
}

void CropFishPondEntity::ShowFishingDialog() {
    CharacterPlayer* player = EleEntity::Player();
    auto ctx = std::make_shared<FarmEnterContext>();
    ctx->elementId = id;
    ctx->toolKey = kRodItemKey;
    // The dialog may outlive the pond or the player, so the callback holds Refs and starts the
    // interaction only if both still exist.
    engine::Ref<Interactable> target(interactable);
    engine::Ref<CharacterPlayer> who(player);
    ctx->onConfirm = [target, who] {
        if (ICoreGameCanvas* c = Canvas()) c->SlideUi(false);
        if (target.Get() && who.Get()) who.Get()->InteractWith(target.Get());
    };
    FarmEnterDialog::RegisterTemplate();
    DialogUtil::ShowDialog<FarmEnterDialog>(ctx, DialogShowOption::kStack);
}

// Undoes the visit for any player who leaves, whether or not entering opened the dialog: movement
// and action stop, the UI slides back and the dialog closes.
void CropFishPondEntity::OnActorExit(Character* actor) {
    auto* player = dynamic_cast<CharacterPlayer*>(actor);
    if (!player) return;
    if (CharacterAnim* a = player->Anim()) a->SetMoveState(MoveState::Idle, false);
    player->AbortCurrentAction();
    if (ICoreGameCanvas* c = Canvas()) c->SlideUi(true);
    DialogUtil::CloseDialog<FarmEnterDialog>();
    ++triggerReleases;
    if (fishPondTipIcon) fishPondTipIcon->SetIconVisible(true);
}

void CropFishPondEntity::Harvest(Character* character, const std::vector<std::pair<int32_t, int32_t>>& yield) {
    request::OperateElementInfo info;
    info.set_eleid(id);
    // Repeated keys add up: (1001, 2) and (1001, 3) are sent as 1001 with 5.
    for (const auto& [key, n] : yield) (*info.mutable_influencemap())[key] += n;
    info.set_state(Stage());
    ElementDataExtensions::SendOperate(public_::ElementOperateCropUpdate, character ? character->ElementId() : 0, info, false);
}

void CropFishPondEntity::OnOperateResp(const response::ElementOperateResp&, const response::OperateDetailResp& detail) {
    // A reply without products leaves the reward as it was; from a longer list just the first
    // product is used.
    if (detail.products_size() == 0) return;
    public_::Item p = detail.products(0);
    // A conversion entry replaces the whole item, so the count also comes from the table and not
    // from the reply.
    if (const auto& res = ConfigTables::Res)
        if (const auto* conv = res->productConvert.Find(protocol::ItemKeyOf(p)); conv && *conv) p = (*conv)->tranItem;
    Fishing.SetReward(p);
}
