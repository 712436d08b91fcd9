/*
 * Keeps crop plots and the fields that group them in step with the homeland's land data, and turns
 * characters standing in a field into farm requests. A plot reports entries and exits through
 * callbacks its field installs in OnGroupInit; the field counts, per actor, the plots that hold
 * it. On each physics step the field gathers the plots a farming character's action can advance
 * and sends them as one batch, and a plot changes its look when the operate response arrives. Plot
 * and field point at each other, so whichever is destroyed first clears the other's link.
 */
#include "game/survival/ui/CropEntity.h"

#include <algorithm>

#include "engine/base/Dictionary.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/ModelAliases.h"
#include "game/kit/Haptics.h"
#include "game/homeland/ui/FarmEnterDialog.h"
#include "game/homeland/ui/LandIcons.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/Character.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/Interactable.h"
#include "game/survival/PlantActionBase.h"
#include "model/ElementConfig.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/DialogUtil.h"

using namespace homeland_model;

namespace {
EventBus* Bus() {
    EventBusObj* o = EventBusObj::Instance();
    EngineEventBus* e = o ? o->MyEventBus.Get() : nullptr;
    return e ? e->Bus() : nullptr;
}
std::shared_ptr<ProductStageData> StageOf(int32_t id) {
    std::shared_ptr<ProductStageData> d;
    ElementDataExtensions::TryGetProductStage(id, d);
    return d;
}
}  // namespace

// --- CropEntity ---------------------------------------------------------------------------------

void CropEntity::OnRegister() {
    EleEntity::OnRegister();
    OnInit();
}

void CropEntity::OnUnregister() {
    EleEntity::OnUnregister();
    OnRelease();
}

bool CropEntity::HasData() const {
    std::shared_ptr<ElementData> data;
    return ElementDataExtensions::TryGetElementData(id, data) && data;
}

int32_t CropEntity::Stage() const {
    auto d = StageOf(id);
    return d ? d->stage.Value() : 0;
}

int32_t CropEntity::Seed() const {
    auto d = StageOf(id);
    if (!d) return 0;
    for (const auto& [slot, info] : d->productInfoMap)
        if (info) return info->resId;
    return 0;
}

int32_t CropEntity::InitStage() const {
    std::shared_ptr<ElementInfoProfile> p;
    if (!ElementDataExtensions::TryGetProfile(id, p) || !p || !p->attr || !p->attr->init) return 0;
    return p->attr->init->initStage;
}

// --- CropStageEntity ----------------------------------------------------------------------------

void CropStageEntity::OnInit() {
    // The baseline that OnOperateResp compares with, so a response that leaves the stage as it is
    // redraws nothing.
    shownStage = Stage();
    if (plantAction) {
        plantAction->Init(Seed());
        plantAction->ShowStage(shownStage, true);
    }
}

int32_t IFarmOperation::ToolItemKey(FarmOperateType type) {
    switch (type) {
        case FarmOperateType::Harvest: return 503;
        case FarmOperateType::Watering: return 903;
        // None lands here too, so a stage without an operation still yields a key.
        default: return 803;
    }
}

FarmOperateType CropStageEntity::OperateTypeOf(int32_t stage) const {
    // Stages count from 1, the table from 0: stage 2 reads entry 1. Stage 0, which Stage() gives
    // for a plot without data, falls through to None.
    if (stage >= 1 && static_cast<size_t>(stage) <= OperateTypes.size()) return OperateTypes[static_cast<size_t>(stage - 1)];
    if (!warnedStage_) {
        // CollectAndSend can ask on every physics step, so without this flag one bad stage would
        // flood the log.
        warnedStage_ = true;
        engine::Log::Warning("crop plot " + std::to_string(id) + ": no operation for stage " + std::to_string(stage));
    }
    return FarmOperateType::None;
}

request::OperateElementInfo CropStageEntity::BuildPlotOperation() const {
    request::OperateElementInfo info;
    info.set_eleid(id);
    if (auto d = StageOf(id)) {
        for (const auto& [key, p] : d->productInfoMap) {
            if (!p) continue;
            // What is still left of each product: 5 in all with 2 counted sends 3, and a product
            // with nothing left is omitted.
            const int32_t left = p->allProductCnt.Value() - p->productCnt.Value();
            if (left > 0) (*info.mutable_influencemap())[key] = left;
        }
        info.set_state(d->stage.Value());
    }
    return info;
}

bool CropStageEntity::CanHarvest() const {
    std::shared_ptr<ElementInfoProfile> p;
    ElementDataExtensions::TryGetProfile(id, p);
    return ElementProductLogic::CanHarvest(StageOf(id).get(), p.get());
}

void CropStageEntity::Harvest(Character* character, const std::vector<std::pair<int32_t, int32_t>>&) {
    if (dynamic_cast<CharacterPlayer*>(character)) Haptics::Vibrate(10, Haptics::Style::Soft);
}

void CropStageEntity::OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp&) {
    if (resp.behavior() != public_::ElementOperateCropUpdate) return;
    // Stage() reads the land data, so that must be updated before the response gets here, or the
    // plot sees no change and keeps its old look.
    const int32_t previous = shownStage, current = Stage();
    if (previous == current) return;
    shownStage = current;
    if (!plantAction) return;
    // The seed may have been unknown when OnInit ran, so leaving the initial stage inits the plant
    // again with the current one.
    if (previous == InitStage()) plantAction->Init(Seed());
    plantAction->ShowStage(current, false);
    // The effect belongs to the operation that ended the previous stage, hence `previous`, and is
    // skipped when the acting character is not found.
    if (Character* c = Character::Find(resp.operatefromid()))
        plantAction->PlayOperateEffect(static_cast<int32_t>(OperateTypeOf(previous)), c);
}

void CropStageEntity::OnActorEnter(Character* actor) {
    // A repeated entry adds no second occupant, yet the callback still fires and the field counts
    // it.
    if (actor && !Holds(actor)) occupants_.emplace_back(actor);
    if (ActorEntered) ActorEntered(this, actor);
}

void CropStageEntity::OnActorExit(Character* actor) {
    std::erase_if(occupants_, [actor](const engine::Ref<Character>& r) { return r.Get() == actor || !r.Get(); });
    if (ActorExited) ActorExited(this, actor);
}

bool CropStageEntity::Holds(const Character* actor) const {
    // A dead Ref compares equal to a null actor, so null is answered with false.
    for (const auto& r : occupants_)
        if (r.Get() == actor) return actor != nullptr;
    return false;
}

std::vector<Character*> CropStageEntity::Occupants() const {
    std::vector<Character*> out;
    for (const auto& r : occupants_)
        if (Character* c = r.Get()) out.push_back(c);
    return out;
}

void CropStageEntity::OnDestroy() {
    if (field_) field_->ForgetMember(this);
    CropEntity::OnDestroy();
}

// --- CropStageGroupEntity -----------------------------------------------------------------------

void CropStageGroupEntity::OnGroupInit() {
    stageData_.reset();
    auto land = HomelandContext::LandDetail;
    if (land && land->LocalData && land->LocalData->eleProduct)
        if (const auto* found = land->LocalData->eleProduct->productGroupMap.Find(groupId)) stageData_ = *found;
    if (!stageData_ && !warnedNoRecord_) {
        warnedNoRecord_ = true;
        engine::Log::Warning("crop field " + std::to_string(groupId) + ": no stage record; not farmed");
    }
    plots_.clear();
    for (EleEntity* e : entities)
        if (auto* plot = dynamic_cast<CropStageEntity*>(e)) {
            // Kept apart from `entities` so that the physics step walks the stage plots without
            // casting.
            plots_.push_back(plot);
            plot->Group = this;
            plot->field_ = this;
            // The callbacks hold the field by bare pointer; OnGroupRelease and ForgetMember clear
            // them.
            plot->ActorEntered = [this](CropStageEntity* p, Character* a) { OnMemberEnter(p, a); };
            plot->ActorExited = [this](CropStageEntity* p, Character* a) { OnMemberExit(p, a); };
        }
    RefreshLandIcon();
    PlaceLandIcon();
}

void CropStageGroupEntity::OnGroupRelease() {
    // field_ and plots_ are kept, so a plot destroyed after the release can still take itself off
    // the field's lists.
    for (EleEntity* e : entities)
        if (auto* plot = dynamic_cast<CropStageEntity*>(e)) {
            plot->Group = nullptr;
            plot->ActorEntered = nullptr;
            plot->ActorExited = nullptr;
        }
    stageData_.reset();
}

void CropStageGroupEntity::ForgetMember(CropStageEntity* plot) {
    if (!plot) return;
    // Each occupant leaves first, as if it had walked out; otherwise its count in actorsInside_
    // would never fall to 0.
    for (Character* c : plot->Occupants()) OnMemberExit(plot, c);
    std::erase(entities, plot);
    std::erase(plots_, plot);
    plot->Group = nullptr;
    plot->field_ = nullptr;
    plot->ActorEntered = nullptr;
    plot->ActorExited = nullptr;
}

void CropStageGroupEntity::OnDestroy() {
    // A plot that outlives the field must not call ForgetMember on it. One that another field has
    // claimed since keeps its links.
    for (CropStageEntity* plot : plots_)
        if (plot->field_ == this) {
            plot->Group = nullptr;
            plot->field_ = nullptr;
        }
    plots_.clear();
    ElementGroupEntity::OnDestroy();
}

// Stage 0 while not farming. Farming() has to be false whenever stageData_ is empty, as both
// getters dereference it.
int32_t CropStageGroupEntity::CurrentStage() const { return Farming() ? stageData_->stage.Value() : 0; }
int32_t CropStageGroupEntity::NextStage() const { return Farming() ? stageData_->nexStage.Value() : 0; }

void CropStageGroupEntity::RefreshLandIcon() {
    if (!landIcon) return;
    for (EleEntity* e : entities)
        if (auto* plot = dynamic_cast<CropEntity*>(e); plot && plot->HasData()) {
            landIcon->SetIcon(plot->Seed());
            landIcon->SetVisible(true);
            return;
        }
    landIcon->SetVisible(false);
}

void CropStageGroupEntity::PlaceLandIcon() {
    if (!landIcon) return;
    engine::Vector3 sum{};
    int n = 0;
    for (EleEntity* e : entities)
        if (auto* plot = dynamic_cast<CropStageEntity*>(e); plot && plot->HasData()) {
            sum = sum + plot->GetTransform()->Position();
            ++n;
        }
    if (n == 0) {  // no member with data: the icon stays hidden where it is
        landIcon->SetVisible(false);
        return;
    }
    engine::Transform* t = landIcon->GetTransform();
    // The mean of the plots with data: x at 2, 4 and 9 gives 5.
    const engine::Vector3 c = sum / static_cast<float>(n);
    t->SetPosition({c.x, t->LocalPosition().y, c.z});
}

void CropStageGroupEntity::OnElementsUnlocked(const std::vector<const response::UnlockElementData*>& bucket) {
    RefreshLandIcon();
    PlaceLandIcon();
    poppedIn.clear();
    std::vector<engine::Transform*> pop;
    for (EleEntity* e : entities)
        if (e && std::any_of(bucket.begin(), bucket.end(), [&](const response::UnlockElementData* u) { return u->id() == e->id; })) {
            poppedIn.push_back(e->id);
            pop.push_back(e->GetTransform());
        }
    // Kill(true) brings the earlier pop to its end first, so its plots are not left half grown
    // when another unlock follows quickly.
    if (popIn_) popIn_->Kill(true);
    popIn_ = PopAnimation::PopInSequence(pop, 1.0f);
    if (popIn_) popIn_->SetLink(GetGameObject());
}

void CropStageGroupEntity::OnMemberEnter(CropStageEntity* plot, Character* actor) {
    if (!actor) return;
    // The count before this entry: 0 on the first plot, 1 when stepping onto a second while still
    // in the first. Just the 0 case can open the dialog, so crossing between overlapping plots
    // does not reopen it.
    const int32_t count = actorsInside_[actor]++;
    auto* player = dynamic_cast<CharacterPlayer*>(actor);
    if (count != 0 || !player) return;
    if (landIcon) landIcon->SetVisible(false);
    if (dynamic_cast<IFarmOperation*>(player->CurrentAction())) return;
    ShowFarmEnterDialog(plot, player);
}

void CropStageGroupEntity::OnMemberExit(CropStageEntity*, Character* actor) {
    auto it = actor ? actorsInside_.find(actor) : actorsInside_.end();
    if (it == actorsInside_.end()) return;
    // With two plots held, leaving one goes from 2 to 1 and stops here; leaving the last erases
    // the actor and ends the visit.
    if (--it->second > 0) return;
    actorsInside_.erase(it);
    auto* player = dynamic_cast<CharacterPlayer*>(actor);
    if (!player) return;
    RefreshLandIcon();
    if (EventBus* bus = Bus()) bus->Publish(EventFarmExit{groupId});
    if (dynamic_cast<IFarmOperation*>(player->CurrentAction())) player->StopCurrentAction();
}

void CropStageGroupEntity::ShowFarmEnterDialog(CropStageEntity* plot, CharacterPlayer* player) {
    if (!plot || !player || !Farming()) return;
    auto ctx = std::make_shared<FarmEnterContext>();
    ctx->elementId = groupId;
    // The tool follows the field's stage, not the plot's own, which may already be ahead.
    ctx->toolKey = IFarmOperation::ToolItemKey(plot->OperateTypeOf(CurrentStage()));
    ctx->seedKey = plot->Seed();
    engine::Ref<Interactable> target(plot->GetGameObject()->GetComponent<Interactable>());
    engine::Ref<CharacterPlayer> who(player);
    // Confirming can come after the plot or the player is gone, so both are held as Refs and
    // checked then. A plot without an Interactable makes it do nothing.
    ctx->onConfirm = [target, who] {
        if (target.Get() && who.Get()) who.Get()->InteractWith(target.Get());
    };
    FarmEnterDialog::RegisterTemplate();
    DialogUtil::ShowDialog<FarmEnterDialog>(ctx, DialogShowOption::kStack);
}

void CropStageGroupEntity::FixedUpdate() {
    if (!Farming() || actorsInside_.empty()) return;
    farming_.clear();
    // A copy of the keys, so that the calls below may change actorsInside_ without breaking the
    // walk.
    for (const auto& [c, n] : actorsInside_) farming_.push_back(c);
    for (Character* c : farming_)
        if (auto* action = dynamic_cast<IFarmOperation*>(c->CurrentAction())) CollectAndSend(c, action);
}

std::vector<int32_t> CropStageGroupEntity::CollectAndSend(Character* character, IFarmOperation* action) {
    std::vector<int32_t> order;
    std::vector<request::OperateElementInfo> ops;
    // `total` counts plots with land data; `done` counts those already at the next stage plus
    // those picked in this pass.
    int32_t total = 0, done = 0;
    const LandDetail* land = HomelandContext::LandDetail.get();
    if (!land || !land->Data) return order;
    const auto* products = land->LocalData && land->LocalData->eleProduct ? &land->LocalData->eleProduct->productMap : nullptr;
    const ElementInfoProfile* profile = nullptr;
    const int32_t next = NextStage(), current = CurrentStage();
    const FarmOperateType type = action->OperateType();
    const Detector* detector = character->GetDetector();
    // One lookup per plot and no reference counting: this runs every physics step.
    for (CropStageEntity* plot : plots_) {
        if (!land->Data->elementMap.ContainsKey(plot->id)) continue;
        ++total;
        // The first profile found stands for the whole field.
        if (!profile)
            if (const auto* p = land->ElementProfiles.Find(plot->id); p && *p) profile = p->get();
        const auto* stageData = products ? products->Find(plot->id) : nullptr;
        const int32_t stage = stageData && *stageData ? (*stageData)->stage.Value() : 0;
        if (stage == next) {
            ++done;
            continue;
        }
        if (type != plot->OperateTypeOf(stage)) continue;
        // Either the character stands in the plot, or its detector covers the plot's position,
        // which lets its reach go beyond the plot underfoot.
        if (plot->Holds(character) || (detector && detector->Contains(plot->GetTransform()->Position()))) {
            ++done;
            order.push_back(plot->id);
            ops.push_back(plot->BuildPlotOperation());
            plot->Harvest(character, {});
        }
    }
    // CompleteRest is allowed just for a current stage not marked isProductFlag; a marked stage
    // has to be worked plot by plot.
    if (profile && profile->attr && profile->attr->productStage) {
        const auto* cfg = profile->attr->productStage->productStages.Find(current);
        if (cfg && *cfg && !(*cfg)->isProductFlag) CompleteRest(character, done, total, order, ops);
    }
    if (ops.empty()) return order;
    engine::Dictionary<int32_t, request::OperateElementInfo> infos;
    // `order` and `ops` run in parallel, and CompleteRest skips ids already in `order`, so it adds
    // no picked plot twice.
    for (size_t i = 0; i < ops.size(); ++i) infos.Add(order[i], ops[i]);
    ElementDataExtensions::SendOperateBatch(public_::ElementOperateCropUpdate, character->ElementId(), infos, false);
    return order;
}

void CropStageGroupEntity::CompleteRest(Character* character, int32_t done, int32_t total, std::vector<int32_t>& order,
                                        std::vector<request::OperateElementInfo>& ops) {
    // `done` is measured against all group members, with or without data; the test of `total`
    // guards the division below.
    if (done >= static_cast<int32_t>(entities.size()) || total == 0) return;
    // At nine tenths the rest follows: 9 of 10 passes, 8 of 9 (about 0.89) does not.
    if (static_cast<float>(done) / static_cast<float>(total) < 0.9f) return;
    const int32_t next = NextStage();
    // The remaining plots join whatever operation they need and however far off they are, provided
    // they are initialised, not yet picked and not at the next stage.
    for (EleEntity* e : entities) {
        auto* plot = dynamic_cast<CropStageEntity*>(e);
        if (!plot || !plot->IsInitialised() || std::find(order.begin(), order.end(), plot->id) != order.end()) continue;
        if (plot->Stage() == next) continue;
        order.push_back(plot->id);
        ops.push_back(plot->BuildPlotOperation());
        plot->Harvest(character, {});
    }
}
