/*
 * Implements the worker conditions and actions that a behaviour tree runs. OnAwake binds the
 * shared variables, OnUpdate of a condition answers at once, and an action goes through OnStart,
 * OnUpdate and OnEnd, with Begin and Finish as the hooks for each kind. Most actions hand the
 * worker a request in Begin and then only watch it. The chosen crop travels between tasks in a
 * tree variable, which the crop actions clear when they end.
 */
#include "game/survivalworld/WorkerTasks.h"

#include "engine/core/GameObject.h"
#include "game/classes2/homeland/ElementQuery.h"
#include "game/classes2/homeland/EntityCapabilities.h"
#include "game/classes2/homeland/HomelandContext.h"
#include "game/features/farm/BackItemManager.h"
#include "game/homeland/EleEntity.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/CharacterActions.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/FarmActions.h"
#include "game/survival/Interactable.h"
#include "game/survivalworld/CropEntity.h"

using engine::BehaviourStatus;

namespace {

BehaviourStatus Answer(bool holds) { return holds ? BehaviourStatus::Success : BehaviourStatus::Failure; }

// Null if the worker, the map data or the element is absent; callers pass the result through
// WorkOn, which accepts null.
EleEntity* BoundElement(const CharacterNPC* npc) {
    MapEntityStore* store = npc ? HomelandContext::MapData.get() : nullptr;
    const engine::Ref<EleEntity>* found = store ? store->Elements().Find(npc->BindElementId()) : nullptr;
    return found ? found->Get() : nullptr;
}

Interactable* WorkOn(EleEntity* e) { return e ? e->GetGameObject()->GetComponent<Interactable>() : nullptr; }

}  // namespace

namespace worker_tasks {

void RegisterAll() {
    // The static initialiser runs once, so later calls register nothing again.
    static const bool done = [] {
        engine::BehaviourTaskRegistry::Register<CndCharBagFull>("CndCharBagFull");
        engine::BehaviourTaskRegistry::Register<CndCharBindBagFull>("CndCharBindBagFull");
        engine::BehaviourTaskRegistry::Register<CndCharCropFarm>("CndCharCropFarm");
        engine::BehaviourTaskRegistry::Register<CndCharCropGather>("CndCharCropGather");
        engine::BehaviourTaskRegistry::Register<ActCharCropFarm>("ActCharCropFarm");
        engine::BehaviourTaskRegistry::Register<ActCharCropGather>("ActCharCropGather");
        engine::BehaviourTaskRegistry::Register<ActCharStore>("ActCharStore");
        engine::BehaviourTaskRegistry::Register<ActCharIdle>("ActCharIdle");
        return true;
    }();
    (void)done;
}

}  // namespace worker_tasks

// --- conditions ---------------------------------------------------------------------------------

void CndCharBasic::OnAwake() { characterNpc.Bind(Tree(), "CharacterNpc"); }

BehaviourStatus CndCharBagFull::OnUpdate() {
    const BackItemManager* back = Npc() ? Npc()->BackItems() : nullptr;
    return Answer(back && back->IsFull());
}

BehaviourStatus CndCharBindBagFull::OnUpdate() { return Answer(Npc() && ElementQuery::IsBagFull(Npc()->BindElementId())); }

void CndCharCropBasic::SetField(std::string_view name, std::string_view value) {
    // Takes effect only if set before OnAwake, which binds by this name. An empty value keeps the
    // default.
    if (name == "cropEle" && !value.empty()) cropVariable_ = std::string(value);
}

void CndCharCropBasic::OnAwake() {
    CndCharBasic::OnAwake();
    cropEle.Bind(Tree(), cropVariable_);
}

BehaviourStatus CndCharCropFarm::OnUpdate() {
    EleEntity* crop = cropEle.Get().Get();
    return Answer(crop && crop->GetGameObject()->GetComponent<CropStageEntity>());
}

BehaviourStatus CndCharCropGather::OnUpdate() {
    EleEntity* crop = cropEle.Get().Get();
    engine::GameObject* go = crop ? crop->GetGameObject() : nullptr;
    // All three parts are required: something to gather, something to interact with, and an entity
    // that can report whether it is harvestable.
    return Answer(go && go->GetComponent<Gatherable>() && go->GetComponent<Interactable>() && dynamic_cast<IHarvestable*>(crop));
}

// --- actions ------------------------------------------------------------------------------------

void ActCharBasic::OnAwake() {
    running.Bind(Tree(), "running");
    characterNpc.Bind(Tree(), "CharacterNpc");
}

void ActCharBasic::OnStart() {
    // Set before Begin, so the tree already sees an action running while the request is made.
    running.Set(true);
    Begin();
}

void ActCharBasic::OnEnd() {
    running.Set(false);
    Finish();
}

BehaviourStatus ActCharBasic::WatchRequest() const {
    // No request means Success, also when Begin made none: an action that found no target ends at
    // its first update instead of hanging, unless the worker still has another request.
    return Npc() && Npc()->CurrentRequest() ? BehaviourStatus::Running : BehaviourStatus::Success;
}

void ActCharCropBasic::SetField(std::string_view name, std::string_view value) {
    if (name == "cropEle" && !value.empty()) cropVariable_ = std::string(value);
}

void ActCharCropBasic::OnAwake() {
    ActCharBasic::OnAwake();
    cropEle.Bind(Tree(), cropVariable_);
}

// Cleared at every end, whether the work succeeded or not, so the next round starts without a
// chosen crop.
void ActCharCropBasic::Finish() { cropEle.Set({}); }

void ActCharCropFarm::Begin() {
    Interactable* target = WorkOn(cropEle.Get().Get());
    if (!target || !Npc()) {
        cropEle.Set({});  // gone or nothing to work on: chosen anew
        return;
    }
    Npc()->RequestAction(ActionBasic::Find<ActionFarmSeeding>(), target, true);
}

void ActCharCropGather::Begin() {
    EleEntity* crop = cropEle.Get().Get();
    Interactable* target = WorkOn(crop);
    // Kept apart from cropEle, so that OnUpdate can ask this node whether it is still harvestable.
    product_ = engine::Ref<IHarvestable>(dynamic_cast<IHarvestable*>(crop));
    if (!target || !product_.Get() || !Npc()) {
        cropEle.Set({});
        product_ = {};
        return;
    }
    Npc()->RequestAction(ActionBasic::Find<ActionGather>(), target, true);
}

BehaviourStatus ActCharCropGather::OnUpdate() {
    IHarvestable* product = product_.Get();
    // Ends as soon as the node is gone or used up, even while the worker's request is still
    // current.
    if (!product || !product->CanHarvest()) return BehaviourStatus::Success;
    return WatchRequest();
}

void ActCharCropGather::Finish() {
    product_ = {};
    // The base Finish has to be called here, as it is what clears the chosen crop.
    ActCharCropBasic::Finish();
}

void ActCharStore::Begin() {
    Interactable* target = WorkOn(BoundElement(Npc()));
    // A target implies a worker, since BoundElement gives null without one; Npc() needs no test of
    // its own.
    if (target) Npc()->RequestAction(ActionBasic::Find<ActionStore>(), target, true);
}

void ActCharIdle::SetField(std::string_view name, std::string_view value) {
    // Any value other than exactly "true" turns it off, "True" and "1" included.
    if (name == "immediately") immediately = value == "true";
}

void ActCharIdle::Begin() {
    if (CharacterAnim* a = Npc() ? Npc()->Anim() : nullptr) a->StartIdleVariants(immediately);
}

void ActCharIdle::Finish() {
    if (CharacterAnim* a = Npc() ? Npc()->Anim() : nullptr) {
        // The variants are stopped before the move state is set back to Idle.
        a->StopIdleVariants();
        a->SetMoveState(MoveState::Idle, false);
    }
}
