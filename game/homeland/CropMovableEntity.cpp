/*
 * Ties a producing element's stage to its bubble and turns contact with the player into a crop
 * update request. There are two ways into Harvest: entering the trigger arms `pendingHarvest_`,
 * which Update spends once the stick is held, while a hit calls Harvest directly. Harvest only
 * submits what is left and changes no counts itself; the reward effects wait for OnOperateResp.
 */
#include "game/homeland/CropMovableEntity.h"

#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/CropMovableAgent.h"
#include "engine/tween/Tween.h"
#include "game/kit/ViewFx.h"
#include "game/survival/CharacterPlayer.h"
#include "game/kit/ui/BubbleTipDisplay.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"

using namespace homeland_model;

namespace {
using StageListener = engine::Delegate<void(int32_t)>;
}

void CropMovableEntity::OnInit() {
    if (agent) agent->WanderAfter(kFirstWander);
    std::shared_ptr<ProductStageData> stage;
    ElementDataExtensions::TryGetProductStage(id, stage);
    // The starting stage is shown by a direct call, as 0 when there is no stage data; the listener
    // below brings the later changes.
    ShowStage(stage ? stage->stage.Value() : 0);
    // Comparing with `watched_` keeps a repeated init on the same data from registering the
    // listener twice.
    if (stage && stage != watched_) {
        watched_ = stage;
        watched_->stage.Register(StageListener(this, &CropMovableEntity::ShowStage));
    }
}

void CropMovableEntity::OnRelease() {
    // Built from the same object and method as in OnInit, so that it names the listener registered
    // there.
    if (watched_) watched_->stage.UnRegisterEvent(StageListener(this, &CropMovableEntity::ShowStage));
    watched_.reset();
    pendingHarvest_ = false;
}

void CropMovableEntity::ShowStage(int32_t stage) {
    if (!display) return;
    std::shared_ptr<ElementInfoProfile> profile;
    ElementDataExtensions::TryGetProfile(id, profile);
    // Each link of the chain may be missing; a stage without configuration hides the bubble just
    // like one that is not producing.
    const auto* cfg = profile && profile->attr && profile->attr->productStage ? profile->attr->productStage->productStages.Find(stage) : nullptr;
    if (!cfg || !*cfg || !(*cfg)->isProductFlag) {
        display->Hide();
        return;
    }
    std::shared_ptr<ProductStageData> data;
    ElementDataExtensions::TryGetProductStage(id, data);
    if (data)
        for (const auto& [key, product] : data->productInfoMap) {
            if (product) display->SetIcon(product->resId);
            break;  // the first product's
        }
    display->Show();
}

void CropMovableEntity::OnActorEnter(Character* actor) {
    auto* player = dynamic_cast<CharacterPlayer*>(actor);
    // Contact during a knock is ignored altogether: no flight starts and no harvest is armed. An
    // element without an agent still arms one.
    if (!player || (agent && agent->hitState == HitState::Fly)) return;
    if (agent) {
        agent->RunAway(player->GetTransform()->Position());
        ViewFx::PlaySound(agent->audioName);
    }
    pendingHarvest_ = true;  // collected once the player steers again
}

void CropMovableEntity::OnActorExit(Character* actor) {
    // Leaving before the stick is held cancels the harvest.
    if (dynamic_cast<CharacterPlayer*>(actor)) pendingHarvest_ = false;
}

void CropMovableEntity::Update() {
    if (!pendingHarvest_) return;
    engine::Joystick* stick = engine::Joystick::TryFind("Movement");
    // Without a held stick the harvest stays armed and is tested again next frame.
    if (!stick || !stick->held()) return;
    // Cleared before the call, so one entry leads to one Harvest call at most.
    pendingHarvest_ = false;
    Harvest(Player());
}

bool CropMovableEntity::OnHit(Character* hitter) {
    // The agent's Hit starts the knock as part of this condition, and a refusal by a flying agent
    // stops the harvest too. Hitters other than the player knock it back but collect nothing.
    if (!hitter || (agent && !agent->Hit(hitter->GetTransform()->Position()))) return false;
    if (auto* player = dynamic_cast<CharacterPlayer*>(hitter)) Harvest(player);
    return true;
}

bool CropMovableEntity::CanHarvest() const {
    std::shared_ptr<ProductStageData> stage;
    std::shared_ptr<ElementInfoProfile> profile;
    ElementDataExtensions::TryGetProductStage(id, stage);
    ElementDataExtensions::TryGetProfile(id, profile);
    return ElementProductLogic::CanHarvest(stage.get(), profile.get());
}

void CropMovableEntity::Harvest(Character* character) {
    if (!character || !CanHarvest()) return;
    std::shared_ptr<ProductStageData> stage;
    if (!ElementDataExtensions::TryGetProductStage(id, stage) || !stage) return;
    request::ElementOperateReq req;
    auto& info = (*req.mutable_operatemap())[id];
    info.set_eleid(id);
    // `productCnt` counts what is already collected: with 4 of 10 taken, the request asks for 6.
    // Finished products are left out.
    for (const auto& [key, product] : stage->productInfoMap)
        if (product && product->productCnt.Value() < product->allProductCnt.Value())
            (*info.mutable_influencemap())[key] = product->allProductCnt.Value() - product->productCnt.Value();
    if (info.influencemap().empty()) return;  // all collected
    info.set_state(stage->stage.Value());
    auto dispatcher = HomelandContext::Dispatcher;
    if (!dispatcher || !dispatcher->Attached()) return;
    req.set_behavior(public_::ElementOperateCropUpdate);
    req.set_operatefromid(character->ElementId());
    req.set_landid(HomelandContext::LandDetail ? HomelandContext::LandDetail->LandId : 0);
    dispatcher->Submit(req, {id});
}

void CropMovableEntity::OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) {
    // Replies to other operations and replies without products play nothing. Otherwise there is
    // one flying reward per product entry, but a single vibration.
    if (resp.behavior() != public_::ElementOperateCropUpdate || detail.products_size() == 0) return;
    for (int i = 0; i < detail.products_size(); ++i) ViewFx::PlayEffect("RewardFly", GetGameObject());
    ViewFx::Haptic(20);
}

void CropMovableEntity::PlayAppear() {
    engine::Ref<CropMovableEntity> self(this);
    ViewFx::SquashPop(GetGameObject(), 0.35f);
    // The wander starts 0.95 s after the call: 0.35 s for the pop plus `kFirstWander`. The
    // reference is checked because the element may be gone by then.
    engine::tween::DelayedCall(0.35f + kFirstWander, [self] {
        if (auto* e = self.Get(); e && e->agent) e->agent->Wander();
    });
}
