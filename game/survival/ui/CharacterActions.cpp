/*
 * Carries out what characters do at a target: build, fish, gather, walk, rest and store.
 * CanPerform decides whether an action may begin, Start sets pose, tool and facing, animation
 * events or Tick move it forward, and End restores the character. The actions look up the target's
 * components afresh at each step and keep progress on the character or the pond. Players and NPCs
 * share the code, told apart by dynamic_cast: players get dialogs and joystick locks, NPCs get
 * avoidance priorities and automatic repeats.
 */
#include "game/survival/ui/CharacterActions.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "game/survival/CharacterAttributes.h"
#include "game/survival/CharacterVehicle.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/kit/Haptics.h"
#include "game/phone/EnvInteraction.h"
#include "game/homeland/BackItemManager.h"
#include "game/homeland/ui/FarmEnterDialog.h"
#include "game/items/RewardAnimator.h"
#include "game/survival/Character.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/survival/ui/HeadTipBubble.h"
#include "game/survival/Interactable.h"
#include "game/survival/ui/BuildingStorage.h"
#include "game/storage/ui/WareHouseTopInfo.h"
#include "game/fishing/ui/CropFishPondEntity.h"
#include "game/guide/PlayerProximityDetected.h"
#include "game/survival/RandomArea.h"
#include "game/fishing/FishRodController.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// Finds the first component that is a T, in component order. The dynamic_cast lets T be an
// interface such as IHarvestable, which several component types can implement. A null target gives
// null, so callers need only check the result.
template <class T>
T* On(Interactable* t) {
    if (!t) return nullptr;
    engine::GameObject* go = t->GetGameObject();
    for (size_t i = 0; i < go->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<T*>(go->GetComponentAt(i))) return c;
    return nullptr;
}
void HideTools(Character* c) {
    if (CharacterToolHolder* h = c->ToolHolder()) h->HideAllTools();
}
void StopAnim(Character* c) {
    if (CharacterAnim* a = c->Anim()) a->StopActionAnim();
}

// The catch prompt while a fish bites: the rod's icon with "icon_fish_up", the pond as its group;
// its confirm ends the fishing and each bite makes its button shine.
void ShowCatchDialog(CropFishPondEntity* pond) {
    auto ctx = std::make_shared<FarmEnterContext>();
    ctx->toolKey = CropFishPondEntity::kRodItemKey;
    ctx->elementId = pond->id;
    ctx->toolIconName = "icon_fish_up";
    // The prompt can outlast this call, so pond and dialog refer to each other through Refs that
    // are checked on use.
    engine::Ref<CropFishPondEntity> target(pond);
    ctx->onConfirm = [target] {
        if (CropFishPondEntity* p = target.Get()) p->EndFishing();
    };
    FarmEnterDialog::RegisterTemplate();
    engine::Ref<FarmEnterDialog> shown(DialogUtil::ShowDialog<FarmEnterDialog>(ctx, DialogShowOption::kStack));
    // Assigning replaces the handler of the previous cast, so bites make the newest prompt shine.
    pond->Fishing.OnBite = [shown] {
        if (FarmEnterDialog* d = shown.Get()) d->PlayShine();
    };
}

// Null when the running canvas is of another type; callers then skip the interface step.
CoreGameCanvas* SurvivalCanvas() { return dynamic_cast<CoreGameCanvas*>(HomelandContext::Canvas); }
}  // namespace

// --- construction -------------------------------------------------------------------------------

void ActionConstruction::Read(const nlohmann::json& e) {
    // A missing key keeps the member's present value; a value of the wrong type makes
    // nlohmann::json throw.
    construction_anim = e.value("construction_anim", construction_anim);
    construction_anim_event = e.value("construction_anim_event", construction_anim_event);
    construction_tool = e.value("construction_tool", construction_tool);
    construction_tool_Effect = e.value("construction_tool_Effect", construction_tool_Effect);
    construction_audio = e.value("construction_audio", construction_audio);
}

void ActionConstruction::Start(Character* c, Interactable* t) {
    HideTools(c);
    // An empty animation name or tool 0 means none is configured, and that step is skipped.
    if (CharacterAnim* a = c->Anim(); a && !construction_anim.empty()) a->SetActionAnim(construction_anim, true);
    if (CharacterToolHolder* h = c->ToolHolder(); h && construction_tool) h->ShowTool(construction_tool);
    if (t) c->FacePoint(t->GetTransform()->Position());
}

void ActionConstruction::OnAnimEvent(Character* c, Interactable*, std::string_view name) {
    // The sound is tied to the animation's event, so it keeps time with the movement rather than
    // with Start.
    if (name != construction_anim_event) return;
    c->PlaySound(construction_audio);
}

void ActionConstruction::End(Character* c, Interactable*) {
    // Only an NPC is resumed and plays the unlock sound; clearing pose and tools applies to
    // everyone.
    if (auto* npc = dynamic_cast<CharacterNPC*>(c)) {
        npc->Resume();
        npc->PlaySound("Construction_Unlock");
    }
    StopAnim(c);
    HideTools(c);
}

// --- fishing ------------------------------------------------------------------------------------

bool ActionFishing::CanPerform(Character*, Interactable* t) {
    CropFishPondEntity* pond = On<CropFishPondEntity>(t);
    return pond && pond->CanFish();
}

// Begins one cast. The animation events take it on: "beforeattack" casts and starts the biting,
// "afterattack" reels in, and "afterliftrod" closes the round.
void ActionFishing::Start(Character* c, Interactable* t) {
    CropFishPondEntity* pond = On<CropFishPondEntity>(t);
    if (!pond) return;
    c->Vehicle().Dismount();
    HideTools(c);
    const engine::Vector3 at = pond->swimArea ? pond->swimArea->GetTransform()->Position() : t->GetTransform()->Position();
    if (auto* p = dynamic_cast<CharacterPlayer*>(c)) {
        // Control taken here comes back in "afterliftrod", or in End once the pond has no fish
        // left.
        p->DisableController();
        p->LockJoystick();
        // The entry dialog has the same type as the catch prompt, so it is closed before
        // ShowCatchDialog puts up the new one.
        DialogUtil::CloseDialog<FarmEnterDialog>();
    }
    c->FacePoint(at);
    if (CharacterAnim* a = c->Anim()) a->SetMoveState(MoveState::Fishing_Toss);
    // Stays set for the whole cast; "afterliftrod" clears it.
    pond->KeepFishable = true;
    if (CharacterToolHolder* h = c->ToolHolder()) h->ShowTool(dynamic_cast<CharacterPlayer*>(c) ? 203 : 603);
}

void ActionFishing::OnAnimEvent(Character* c, Interactable* t, std::string_view name) {
    CropFishPondEntity* pond = On<CropFishPondEntity>(t);
    if (!pond) return;
    auto* player = dynamic_cast<CharacterPlayer*>(c);
    CharacterToolHolder* tools = c->ToolHolder();
    engine::GameObject* tool = tools ? tools->CurrentToolObject() : nullptr;
    // The rod is looked up on the tool now shown. When there is none, only casting and reeling are
    // skipped, and the bite state still advances.
    FishRodController* rod = tool ? tool->GetComponentInChildren<FishRodController>() : nullptr;
    if (name == "beforeattack") {
        if (CharacterAnim* a = c->Anim()) a->SetMoveState(MoveState::Fishing_Idle);
        if (rod) {
            c->PlaySound("FishingRodSwing");
            // For an NPC the caster Ref is empty, so the callback floats the rod without vibration
            // or splash.
            rod->Cast(c, [rod, caster = engine::Ref<CharacterPlayer>(player)] {
                rod->Float();
                if (CharacterPlayer* p = caster.Get()) {
                    Haptics::Vibrate(20, Haptics::Style::Soft);
                    p->PlaySound("Splash1");
                }
            });
        }
        pond->SetBiting(true);
        if (player) ShowCatchDialog(pond);
    } else if (name == "afterattack") {
        if (rod) {
            if (player) {
                Haptics::Vibrate(20, Haptics::Style::Soft);
                player->PlaySound("Sploosh");
            }
            rod->Reel();
        }
        pond->SetBiting(false);
    } else if (name == "afterliftrod") {
        // Cleared before the CanHarvest checks below, so they see the pond without the flag.
        pond->KeepFishable = false;
        if (CharacterAnim* a = c->Anim()) a->SetMoveState(MoveState::Idle);
        if (player) {
            DialogUtil::CloseDialog<FarmEnterDialog>();
            if (pond->CanHarvest()) pond->ShowFishingDialog();
            player->UnlockJoystick();
            player->EnableController();
            if (CoreGameCanvas* canvas = SurvivalCanvas()) canvas->HideUi(false, false);
        } else if (pond->CanHarvest()) {
            // An NPC casts again inside the same action while there is something to harvest; a
            // player gets the fishing dialog instead and chooses.
            Start(c, t);
        }
    }
}

void ActionFishing::Tick(Character* c, Interactable* t) {
    CropFishPondEntity* pond = On<CropFishPondEntity>(t);
    // Only NPCs are stopped here when the pond can't be fished any more; a player's round ends
    // through the catch prompt.
    if (!pond || dynamic_cast<CharacterPlayer*>(c) || pond->CanFish()) return;
    StopAnim(c);
    HideTools(c);
    c->AbortCurrentAction();
}

void ActionFishing::End(Character* c, Interactable* t) {
    CropFishPondEntity* pond = On<CropFishPondEntity>(t);
    if (!pond) return;
    StopAnim(c);
    HideTools(c);
    if (CharacterAnim* a = c->Anim()) a->SetMoveState(MoveState::Idle);
    // Repeats the release of "afterliftrod" for a pond that has run empty, so the player isn't
    // left locked when the action ends there.
    if (auto* p = dynamic_cast<CharacterPlayer*>(c); p && pond->FishCount() < 1) {
        DialogUtil::CloseDialog<FarmEnterDialog>();
        p->UnlockJoystick();
        p->EnableController();
        if (CoreGameCanvas* canvas = SurvivalCanvas()) canvas->HideUi(false, true);
    }
    c->Vehicle().Mount();
}

// --- gathering ----------------------------------------------------------------------------------

void ActionGather::Read(const nlohmann::json& e) { harvest_anim_event = e.value("harvest_anim_event", harvest_anim_event); }

bool ActionGather::CanPerform(Character*, Interactable* t) {
    IHarvestable* h = On<IHarvestable>(t);
    return h && h->CanHarvest();
}

// Pose and tool come from the target's Gatherable, so one action serves different kinds of plants
// or rocks. Leaving the vehicle and lowering the avoidance priority are both undone in End.
void ActionGather::Start(Character* c, Interactable* t) {
    Gatherable* g = On<Gatherable>(t);
    if (!g) return;
    c->Vehicle().Dismount();
    HideTools(c);
    if (CharacterAnim* a = c->Anim()) a->SetActionAnim(g->harvest_anim, true);
    if (CharacterToolHolder* h = c->ToolHolder(); h && g->harvest_tool) h->ShowTool(g->harvest_tool);
    c->FacePoint(t->GetTransform()->Position());
    if (auto* npc = dynamic_cast<CharacterNPC*>(c)) npc->LowerAvoidancePriority();
}

void ActionGather::OnAnimEvent(Character* c, Interactable* t, std::string_view name) {
    if (name != harvest_anim_event) return;
    IHarvestable* h = On<IHarvestable>(t);
    IHarvestYield* y = On<IHarvestYield>(t);
    if (!h || !y) return;
    h->PlayHitEffect();
    // Refers to the character's own data, so hits add up between events. With a coefficient of 0.4
    // the sums are 0.4, 0.8 and 1.2: the third hit harvests and the extra 0.2 is dropped. A
    // coefficient of 2.5 still gives one harvest per hit.
    float& progress = c->Data().GatherProgress;
    progress += c->Attributes().FinalValue(BasicAttr::HarvestCoefficient);
    if (progress < 1) return;
    // Reset before Harvest, so anything the harvest sets off already finds the count at zero.
    progress = 0;
    h->Harvest(c, y->NextYield());
}

void ActionGather::End(Character* c, Interactable*) {
    StopAnim(c);
    HideTools(c);
    // Hits short of a harvest are discarded, so they can't count towards the next target.
    c->Data().GatherProgress = 0;
    c->Vehicle().Mount();
    if (auto* npc = dynamic_cast<CharacterNPC*>(c)) npc->RestoreAvoidancePriority();
}

// --- walking, resting, storing ------------------------------------------------------------------

bool ActionMove::CanPerform(Character* c, Interactable* t) { return dynamic_cast<CharacterNPC*>(c) && t; }

void ActionMove::Start(Character* c, Interactable* t) {
    if (auto* npc = dynamic_cast<CharacterNPC*>(c)) npc->ApproachTarget(t, false);
}

void ActionMove::Tick(Character* c, Interactable* t) {
    auto* npc = dynamic_cast<CharacterNPC*>(c);
    // Arrival is polled, as ApproachTarget only sets the NPC walking.
    if (npc && t && npc->HasArrived()) npc->StopCurrentAction();
}

bool ActionResting::CanPerform(Character* c, Interactable* t) {
    // Tested before IsFull, or a character whose request already names this spot would be refused
    // once it is full.
    if (c->CurrentRequest() && c->CurrentTarget() == t) return true;
    return t && !t->IsFull();
}

void ActionResting::Start(Character* c, Interactable* t) {
    if (!dynamic_cast<CharacterNPC*>(c) || !t) return;
    c->FacePoint(t->GetTransform()->Position());
    // A target with an environment interaction supplies its own behaviour; a plain one gets idle
    // variants. End makes the same choice, so each start meets its matching stop.
    if (IEnvInteractable* env = On<IEnvInteractable>(t)) EnvInteraction::Begin(c, env);
    else if (CharacterAnim* a = c->Anim()) a->StartIdleVariants(true);
}

void ActionResting::End(Character* c, Interactable* t) {
    if (!dynamic_cast<CharacterNPC*>(c) || !t) return;
    if (IEnvInteractable* env = On<IEnvInteractable>(t)) {
        EnvInteraction::End(c, env);
    } else if (CharacterAnim* a = c->Anim()) {
        a->StopIdleVariants();
        a->SetMoveState(MoveState::Idle);
    }
}

bool ActionStore::CanPerform(Character* c, Interactable* t) {
    return dynamic_cast<CharacterNPC*>(c) && On<BuildingStorage>(t);
}

void ActionStore::Start(Character* c, Interactable* t) {
    if (t) c->FacePoint(t->GetTransform()->Position());
    StopAnim(c);
    HideTools(c);
    // Storing is a single step: the action is aborted at once, and the rest of Start delivers the
    // goods using only the arguments passed in.
    c->AbortCurrentAction();
    BuildingStorage* storage = On<BuildingStorage>(t);
    auto* npc = dynamic_cast<CharacterNPC*>(c);
    if (PlayerProximityDetected* near = npc ? npc->ProximityDetector() : nullptr; near && near->IsPlayerNear())
        if (HeadTipEmoji* emoji = npc->GetHeadTipEmoji()) emoji->Show(EmojiType::Random);
    // A storage found here also proves that the target isn't null, which the loop relies on when
    // it falls back to the target's transform.
    if (!storage || !npc) return;
    storage->Refresh();
    BackItemManager* back = npc->BackItems();
    if (!back) return;
    WareHouseTopInfo* top = On<WareHouseTopInfo>(t);
    // One flight per carried item kind, with its whole count, towards that item's icon on the
    // panel, or towards the building when it has no panel.
    for (const auto& [key, count] : back->Counts()) {
        if (RewardAnimator* r = RewardAnimator::Instance()) {
            RewardFlyRequest req;
            req.Position = npc->GetTransform()->Position();
            req.Item = protocol::ItemFromKey(key, count);
            req.Target = top ? top->GetItemIconTransform(key) : t->GetTransform();
            req.TargetKind = DropTarget::NpcWareHouse;
            r->DropRewards(req);
        } else if (top) {
            top->GetItemIconTransform(key);
        }
    }
    // Emptied after the loop, which still reads the counts, and also when no animator exists, so
    // the NPC never leaves with delivered goods.
    back->Clear();
}

bool ActionEnvInteract::CanPerform(Character* c, Interactable* t) {
    // For players only; an NPC reaches the same interface through ActionResting.
    return dynamic_cast<CharacterPlayer*>(c) && On<IEnvInteractable>(t);
}
