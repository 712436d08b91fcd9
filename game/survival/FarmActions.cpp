/*
 * Runs the farm work of players and workers on crop plots: seeding, watering and harvesting. Start
 * puts the character on foot and calls BeginWork for the bonus, animation and tool, Tick checks
 * whether the work is still due, and End undoes the setup. The plot's group holds the current
 * stage, from which the due operation follows, so an action can become outdated while it runs. A
 * player is then stopped and shown a dialog, whereas a worker moves on to another plot by itself.
 */
#include "game/survival/FarmActions.h"

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/survival/CharacterVehicle.h"
#include "game/survival/Character.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/Interactable.h"

namespace {
CropStageEntity* PlotOf(Interactable* target) {
    return target ? target->GetGameObject()->GetComponent<CropStageEntity>() : nullptr;
}
}  // namespace

// Searches the target's own object first and then each ancestor up to the root, so the nearest
// group wins. A null target or no group on the way gives null.
IFarmGroupStage* IFarmGroupStage::Holding(Interactable* target) {
    for (engine::Transform* t = target ? target->GetTransform() : nullptr; t; t = t->Parent())
        for (auto* c : t->GetGameObject()->GetComponents<engine::Component>())
            if (auto* group = dynamic_cast<IFarmGroupStage*>(c)) return group;
    return nullptr;
}


// The stage comes from the group, not from the single plot, so plots of one group that map stages
// alike agree on the due work. A next stage of 0 rules out all work.
bool ActionFarmBasic::PlotCheck(FarmOperateType type, Interactable* target) {
    CropStageEntity* plot = PlotOf(target);
    if (!plot || !plot->Group) return false;
    if (plot->Group->NextStage() == 0) return false;
    return plot->OperateTypeOf(plot->Group->CurrentStage()) == type;
}

// Without an effectData entry the present values stay; within one, each missing field is read as
// 0.
void ActionFarmBasic::Read(const nlohmann::json& entry) {
    if (!entry.contains("effectData")) return;
    const auto& e = entry.at("effectData");
    effectData.type = static_cast<BasicAttr>(e.value("type", 0));
    effectData.value = e.value("value", 0.0f);
    effectData.duration = e.value("duration", 0.0f);
}

void ActionFarmBasic::Start(Character* character, Interactable* target) {
    character->Vehicle().Dismount();
    if (CharacterToolHolder* tools = character->ToolHolder()) tools->HideAllTools();
    BeginWork(character, target);
}

// End removes the bonus by the same effectData.type, so that value must not change while the work
// runs.
void ActionFarmBasic::BeginWork(Character* character, Interactable*) {
    if (effectData.type != BasicAttr::None)
        character->AddBonusEffect(effectData.type, effectData.value, effectData.duration);
    if (CharacterAnim* anim = character->Anim()) anim->SetActionAnim(WorkAnim(), true);
    if (CharacterToolHolder* tools = character->ToolHolder()) tools->ShowTool(ToolFor(character));
}

void ActionFarmBasic::End(Character* character, Interactable*) {
    if (CharacterToolHolder* tools = character->ToolHolder()) tools->HideAllTools();
    if (CharacterAnim* anim = character->Anim()) anim->StopActionAnim();
    if (effectData.type != BasicAttr::None) character->RemoveBonusEffect(effectData.type);
    character->Vehicle().Mount();
}

bool ActionFarmBasic::CanPerform(Character*, Interactable* target) { return PlotCheck(OperateType(), target); }

void ActionFarmBasic::Tick(Character* character, Interactable* target) {
    if (auto* p = dynamic_cast<CharacterPlayer*>(character)) PlayerTick(p, target);
    else if (auto* n = dynamic_cast<CharacterNPC*>(character)) WorkerTick(n, target);
}

void ActionFarmBasic::PlayerTick(CharacterPlayer* player, Interactable* target) {
    if (PlotCheck(OperateType(), target)) return;
    // The action is stopped before the dialog opens, and it is stopped even when the target has no
    // plot or group to show a dialog for.
    player->StopCurrentAction();
    CropStageEntity* plot = PlotOf(target);
    if (plot && plot->Group) plot->Group->ShowFarmEnterDialog(plot, player);
}

void ActionFarmBasic::WorkerTick(CharacterNPC* worker, Interactable* target) {
    // The worker keeps going only while the work is due and it is still walking; once it arrives
    // or the stage changes, the next plot is chosen below.
    if (PlotCheck(OperateType(), target) && worker->IsNavigating()) return;
    // Pose and tool are put away before the early returns, so a worker that aborts does not keep
    // them.
    if (CharacterAnim* anim = worker->Anim()) anim->StopActionAnim();
    if (CharacterToolHolder* tools = worker->ToolHolder()) tools->HideAllTools();
    CropStageEntity* plot = PlotOf(target);
    CropStageGroupEntity* group = plot ? plot->Group : nullptr;
    if (!group) {
        worker->AbortCurrentAction();
        return;
    }
    std::vector<CropStageEntity*> candidates;
    const int32_t next = group->NextStage();
    // Plots already at the next stage are done and drop out. With next at 3 and plots at stages 2,
    // 3 and 2, the first and third remain.
    for (EleEntity* e : group->entities)
        if (auto* p = dynamic_cast<CropStageEntity*>(e); p && p->HasData() && p->Stage() != next) candidates.push_back(p);
    if (candidates.empty()) {
        worker->AbortCurrentAction();
        return;
    }
    // The index stays inside the list only because Range leaves out its upper bound; the list is
    // not empty here.
    CropStageEntity* pick = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(candidates.size())))];
    auto* pickTarget = pick->GetGameObject()->GetComponent<Interactable>();
    // This action is reused while its operation is still due. Otherwise the first action on the
    // old target with the due type takes over, for example watering once seeding is finished, and
    // without one the worker aborts.
    ActionBasic* use = this;
    const FarmOperateType due = plot->OperateTypeOf(group->CurrentStage());
    if (due != OperateType()) {
        use = nullptr;
        for (ActionBasic* a : target->actions)
            if (auto* f = dynamic_cast<ActionFarmBasic*>(a); f && f->OperateType() == due) {
                use = a;
                break;
            }
        if (!use) {
            worker->AbortCurrentAction();
            return;
        }
    }
    if (!pickTarget) {
        worker->AbortCurrentAction();
        return;
    }
    // The walk starts before the action because the next tick looks for a new plot if the worker
    // is not navigating.
    worker->MoveTo(pickTarget->GetInteractPosition());
    worker->StartAction(use, pickTarget, false);
}

void ActionFarmSeeding::BeginWork(Character* character, Interactable* target) {
    ActionFarmBasic::BeginWork(character, target);
    // The effect object stays with the character and is switched on again for later seeding, so
    // the 1.5 lift for workers is applied once, at creation, and does not add up.
    if (engine::GameObject* fx = character->actionEffectObject.Get()) {
        fx->SetActive(true);
        return;
    }
    engine::GameObject* fx = engine::Template::IsRegistered("Land_VFX_Seed")
                                 ? engine::Instantiate("Land_VFX_Seed", character->GetTransform())
                                 : engine::GameObject::Create("Land_VFX_Seed", character->GetTransform());
    if (dynamic_cast<CharacterNPC*>(character))
        fx->GetTransform()->SetLocalPosition(fx->GetTransform()->LocalPosition() + engine::Vector3{0, 1.5f, 0});
    character->actionEffectObject = engine::Ref<engine::GameObject>(fx);
}

void ActionFarmSeeding::End(Character* character, Interactable* target) {
    ActionFarmBasic::End(character, target);
    // Hidden rather than destroyed, so that BeginWork can reuse it.
    if (engine::GameObject* fx = character->actionEffectObject.Get()) fx->SetActive(false);
}

// Every character other than the player gets the second id, not just workers.
int32_t ActionFarmWatering::ToolFor(Character* character) const {
    return dynamic_cast<CharacterPlayer*>(character) ? 903 : 1003;
}

// Workers are refused, and the group is looked up through the target's ancestors instead of a plot
// on the target. The stage number is compared directly with the operation's enum value, so stage 2
// allows only the operation numbered 2.
template <class Base>
bool ActionFarmGrid<Base>::CanPerform(Character* character, Interactable* target) {
    if (dynamic_cast<CharacterNPC*>(character)) return false;
    const IFarmGroupStage* group = IFarmGroupStage::Holding(target);
    return group && group->CurrentStage() == static_cast<int32_t>(this->OperateType());
}

// The template's member is defined in this source file, so each base used elsewhere needs an
// explicit instantiation here or linking fails.
template class ActionFarmGrid<ActionFarmSeeding>;
template class ActionFarmGrid<ActionFarmWatering>;
template class ActionFarmGrid<ActionFarmHarvesting>;
