/*
 * Runs an animal in a pen: it wanders, flees from the player, asks for food, produces, and hands
 * over its product. A touch or a hit does not feed or claim directly; Interact stores the fitting
 * action in pending_, and Update runs it once the player holds the movement stick. The bubble
 * mirrors the crafting slot: no slot means hungry, a slot means producing or finished. PenAnimal
 * owns that state and pushes it to PenAnimalTopInfo through RefreshBubble whenever the slot
 * changes here.
 */
#include "game/animals/ui/PenAnimal.h"

#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"
#include "game/crafting/ElementCraftingLogic.h"
#include "game/guide/GuideTo.h"
#include "game/items/ItemStorageAccess.h"
#include "game/crafting/ui/CraftingQueueActions.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/ConditionService.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/ActorTriggerListener.h"
#include "game/homeland/CropMovableAgent.h"
#include "game/homeland/ui/FarmGroupTopInfo.h"
#include "game/kit/ViewFx.h"
#include "game/survival/CharacterPlayer.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/ElementConfig.h"
#include "protocol/model/ItemKey.h"
#include "ui/widgets/ButtonNode.h"

using namespace homeland_model;

namespace {
engine::GameObject* Node(engine::Transform* parent, const char* name, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetActive(active);
    return go;
}
// Accepts null, so a bubble with some of its parts left out can use the same calls.
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

// --- bubble

namespace {
using BagHandler = ItemStorageSetObservers::Handler;
}

// Defined here rather than in the header, where the types behind the owned members may not be
// complete.
PenAnimalTopInfo::PenAnimalTopInfo() = default;
PenAnimalTopInfo::~PenAnimalTopInfo() = default;

PenAnimalTopInfo* PenAnimalTopInfo::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "PenAnimalTopInfo");
    auto* t = go->AddComponent<PenAnimalTopInfo>();
    ui::MakeButton(*go, t, &PenAnimalTopInfo::OnClickBubble);
    // Both panels start inactive, and Show turns on whichever one fits the slot.
    t->needFood = Node(go->GetTransform(), "NeedFood", false);
    t->item = RewardDisplayItem::Build(t->needFood->GetTransform());
    t->findIcon = Node(t->needFood->GetTransform(), "Find", false);
    t->onProduct = Node(go->GetTransform(), "OnProduct", false);
    auto* producing = t->onProduct->AddComponent<ProducingInfo>();
    producing->item = RewardDisplayItem::Build(t->onProduct->GetTransform());
    producing->filledProducingView = Node(t->onProduct->GetTransform(), "FilledProducing", false);
    producing->filledCostTips = PurchaseCostView::Build(producing->filledProducingView->GetTransform());
    producing->filledCountDown = Node(producing->filledProducingView->GetTransform(), "CountDown")->AddComponent<engine::ui::Text>();
    t->producingInfo = producing;
    return t;
}

void PenAnimalTopInfo::Show(PenAnimalTopInfoData model) {
    model_ = std::move(model);
    // The two panels exclude each other: exactly one is asked to be active, depending on whether
    // there is a slot.
    SetActive(needFood, !model_.Slot);
    SetActive(onProduct, static_cast<bool>(model_.Slot));
    // Without a slot the panel leaves its count-down.
    if (producingInfo)
        producingInfo->Show({model_.Slot, model_.Slot ? model_.Recipe : nullptr}, model_.Slot ? model_.Slot->state.Value() : 0);
    // Cleared first, so a bubble that goes from hungry to producing forgets its food. Of the
    // recipe's costs just the first is displayed, though Feed checks the full list.
    FeedItem.reset();
    if (!model_.Slot && model_.Recipe && !model_.Recipe->costItems.empty()) {
        FeedItem = model_.Recipe->costItems.front();
        if (item) item->Show(*FeedItem);
    }
    // Show runs again on each refresh, so the watch is set up once and kept until OnDestroy;
    // registering again would add the handler repeatedly.
    if (!bagWatch_) {
        bagWatch_ = std::make_unique<ItemStorageSet>(ItemStorageAccess::GetAllStorages());
        ItemStorageSetObservers::RegisterAll(*bagWatch_, BagHandler(this, &PenAnimalTopInfo::RefreshFind));
    }
    RefreshFind();
}

void PenAnimalTopInfo::OnDestroy() {
    // The handler is rebuilt from the same object and method used in Show, which is how the
    // registration is identified for removal.
    if (bagWatch_) ItemStorageSetObservers::UnregisterAll(*bagWatch_, BagHandler(this, &PenAnimalTopInfo::RefreshFind));
    bagWatch_.reset();
}

void PenAnimalTopInfo::RefreshFind() {
    // The find mark means too little food in the storages: with 5 needed it is on at a count of 4
    // and off at 5. It runs from Show and again on storage changes.
    SetActive(findIcon, FeedItem && ItemStorageAccess::GetCount(protocol::ItemKeyOf(*FeedItem)) < FeedItem->count());
}

void PenAnimalTopInfo::OnClickBubble() {
    // PenAnimal sets alpha to 0 while the player is away, so this keeps an invisible bubble from
    // reacting to clicks.
    if (alpha < 0.1f) return;
    // A hungry bubble reacts only while the find mark is on, and leads the player to the missing
    // food. With enough food the click does nothing, since feeding goes through contact with the
    // animal.
    if (needFood && needFood->ActiveSelf() && findIcon && findIcon->ActiveSelf() && FeedItem) {
        GuideTo::Resource(protocol::ItemKeyOf(*FeedItem));
        return;
    }
    if (onProduct && onProduct->ActiveSelf() && model_.OnClick) model_.OnClick();
}

// --- animal

PenAnimal* PenAnimal::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "PenAnimal");
    auto* a = go->AddComponent<PenAnimal>();
    a->agent = go->AddComponent<CropMovableAgent>();
    a->topInfo = PenAnimalTopInfo::Build(go->GetTransform());
    a->listener = Node(go->GetTransform(), "Trigger")->AddComponent<ActorTriggerListener>();
    return a;
}

void PenAnimal::Init(PenAnimalData model) {
    Model = std::move(model);
    // Recipe may stay null, when there is no crafting item or its recipe is not found.
    // RefreshBubble and Feed both return early in that case.
    Recipe = Model.CraftingItem ? ElementDataExtensions::FindRecipe(Model.CraftingItem->recipeId) : nullptr;
    if (agent) {
        agent->home = Model.Root;
        agent->WanderAfter(0.6f);
        agent->avoidancePriority = Model.PlaceIndex;
    }
    RefreshBubble();
    // Reads playerNear instead of assuming the player is away, so a repeated Init does not hide
    // the bubble of an animal the player is standing beside.
    if (topInfo) topInfo->alpha = playerNear ? 1.0f : 0.0f;
    if (listener) {
        // The listener's callbacks hold a Ref and look the animal up on each call, so a late
        // trigger event does nothing once the animal is gone.
        engine::Ref<PenAnimal> self(this);
        listener->Bind(
            [self] {
                if (auto* a = self.Get()) {
                    a->playerNear = true;
                    if (a->topInfo) a->topInfo->alpha = 1;
                }
            },
            [self] {
                if (auto* a = self.Get()) {
                    a->playerNear = false;
                    if (a->topInfo) a->topInfo->alpha = 0;
                }
            });
    }
}

// Keeps the animal tied to its own slot after an earlier one leaves the queue. With claimed 0 and
// SlotIndex 2 the index becomes 1 and the slot is read again from there; a claim at or behind its
// own index changes nothing. An animal without a slot has index -1 and is not shifted by claims
// from 0 upwards. An index past the queue's end yields no slot.
void PenAnimal::OnQueueShift(int32_t claimed, const ElementCraftingData& queue) {
    if (!(claimed < Model.SlotIndex)) return;
    --Model.SlotIndex;
    Model.Slot = Model.SlotIndex >= 0 && Model.SlotIndex < queue.slotQueue.Count() ? queue.slotQueue[static_cast<size_t>(Model.SlotIndex)] : nullptr;
    RefreshBubble();
}

void PenAnimal::RefreshBubble() {
    if (!Recipe || !topInfo) return;
    engine::Ref<PenAnimal> self(this);
    topInfo->Show({Model.SlotIndex, Model.Slot, Recipe, [self] {
                       if (auto* a = self.Get()) a->SpeedUp();
                   }});
}

// Fetches the crafting data afresh at the click, because the queue may have changed since the
// bubble was shown. The refresh goes through a Ref, as the confirmation can outlast the animal.
void PenAnimal::SpeedUp() {
    std::shared_ptr<ElementCraftingData> data;
    if (!ElementQuery::TryGetCrafting(Model.ElementId, data) || !data) return;
    engine::Ref<PenAnimal> self(this);
    CraftingQueueActions::SpeedUpWithConfirm(Model.ElementId, *data, Model.SlotIndex, [self] {
        if (auto* a = self.Get()) a->RefreshBubble();
    });
}

void PenAnimal::OnActorEnter(Character* actor) {
    auto* p = dynamic_cast<CharacterPlayer*>(actor);
    // The cast gives null for characters other than the player, so they neither scare the animal
    // nor set off an action. An animal still flying from a hit is left alone too.
    if (!p || (agent && agent->hitState == HitState::Fly)) return;
    if (agent) {
        agent->RunAway(p->GetTransform()->Position());
        ViewFx::PlaySound(agent->audioName);
    }
    Interact();
}

void PenAnimal::OnActorExit(Character* actor) {
    // Walking off cancels an action that has not yet run. Other characters leaving do not affect
    // it.
    if (dynamic_cast<CharacterPlayer*>(actor)) pending_ = nullptr;
}

bool PenAnimal::OnHit(Character* hitter) {
    // With an agent, a missing hitter or a hit the agent refuses returns false and nothing else
    // happens. Any accepted hit returns true, but only one from the player leads on to Interact.
    if (agent && (!hitter || !agent->Hit(hitter->GetTransform()->Position()))) return false;
    if (dynamic_cast<CharacterPlayer*>(hitter)) Interact();
    return true;
}

void PenAnimal::Interact() {
    engine::Ref<PenAnimal> self(this);
    if (Model.Slot) {
        // An unfinished slot leaves pending_ as it was: no claim and no feeding can be added while
        // the animal produces.
        if (Model.Slot->state.Value() != static_cast<int32_t>(QueueState::Finish)) return;  // producing: it only flees
        // Checked before the claim is queued, so a full warehouse gives a tip and the product
        // stays in its slot.
        if (CraftingQueueActions::IsWarehouseFull()) {
            TipManager::ShowTip(engine::Localization::Get("label_homeland_warehouse_full"));
            return;
        }
        pending_ = [self] {
            if (auto* a = self.Get()) a->Claim();
        };
        return;
    }
    pending_ = [self] {
        if (auto* a = self.Get()) a->Feed();
    };
}

void PenAnimal::Update() {
    if (!pending_) return;
    engine::Joystick* j = engine::Joystick::TryFind("Movement");
    if (!j || !j->held()) return;  // runs when the player steers again
    // Moved out and cleared before the call, so the action runs once and anything it stores in
    // pending_ is not wiped afterwards.
    auto action = std::move(pending_);
    pending_ = nullptr;
    action();
}

void PenAnimal::Feed() {
    if (!Model.CraftingItem || !Recipe || !ConditionService::AreAllMet(Model.CraftingItem->condList)) return;
    // One cost item below its required count is enough to make held false. The result chooses
    // between the punch effect and stopping the player; StartRecipe is called either way.
    bool held = true;
    for (const auto& c : Recipe->costItems)
        if (ItemStorageAccess::GetCount(protocol::ItemKeyOf(c)) < c.count()) held = false;
    if (held) {
        ViewFx::Punch(GetGameObject(), 0.2f, {0.3f, 0.3f, 0.3f}, {}, 10, 1);
    } else if (CharacterPlayer* p = EleEntity::Player()) {
        p->StopMovement();
    }
    // Index and callback are copied so the completion needs nothing from this animal, which may be
    // gone by then.
    const int32_t index = Model.PlaceIndex;
    auto onFed = Model.OnSlotPicked;
    CraftingQueueActions::StartRecipe(Model.ElementId, *Recipe, [onFed, index] {
        if (onFed) onFed(index);
        ViewFx::Haptic(10);
    });
}

void PenAnimal::Claim() {
    // The index is saved before the fields are cleared, because both the callback and the request
    // below still need it. Clearing first means that code run by OnSlotDone already sees this
    // animal without a slot.
    const int32_t q = Model.SlotIndex;
    Model.Slot = nullptr;
    Model.SlotIndex = -1;
    if (Model.OnSlotDone) Model.OnSlotDone(q);
    CraftingRequests::ClaimCrafting(Model.ElementId, q, 1);
    // With the slot now null this switches the bubble back to asking for food, without waiting for
    // the server's answer.
    RefreshBubble();
    if (Recipe) ViewFx::PlayEffect("RewardFly", GetGameObject());
}
