#pragma once
// One animal of a pen, bound to a slot of the pen's crafting queue: hungry (its bubble asks for
// the feed, with a find mark while the bag lacks it), fed (Crafting sent), producing (the bubble
// offers the skip), finished (touching or hitting it claims the product, room permitting). The
// touch's action runs when the player steers again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "game/homeland/ModelAliases.h"
#include "proto/public/public.pb.h"

class Character;
class CropMovableAgent;
class ActorTriggerListener;
class ItemStorageSet;
class ProducingInfo;
class RewardDisplayItem;
namespace Core::Model::WorldV2::ElementConfig {
struct CraftingItemInfo;
}

struct PenAnimalData {
    int32_t ElementId = 0;
    int32_t PlaceIndex = 0;
    int32_t SlotIndex = -1;
    std::shared_ptr<homeland_model::ElementCraftingSlotData> Slot;
    std::shared_ptr<::Core::Model::WorldV2::ElementConfig::CraftingItemInfo> CraftingItem;
    engine::Transform* Root = nullptr;
    std::function<void(int32_t animalIndex)> OnSlotPicked;
    std::function<void(int32_t queueIndex)> OnSlotDone;
};

struct PenAnimalTopInfoData {
    int32_t SlotIndex = -1;
    std::shared_ptr<homeland_model::ElementCraftingSlotData> Slot;
    const homeland_model::RecipeInfo* Recipe = nullptr;
    std::function<void()> OnClick;
};

// The bubble: the feed while hungry (with the find mark while the bag lacks it, watched on every
// bag change), the slot's producing panel while it has a slot.
class PenAnimalTopInfo : public engine::Behaviour {
public:
    PenAnimalTopInfo();
    ~PenAnimalTopInfo() override;

    float alpha = 0;  // the bubble's canvas group alpha
    engine::GameObject* needFood = nullptr;
    engine::GameObject* onProduct = nullptr;
    RewardDisplayItem* item = nullptr;  // the feed
    engine::GameObject* findIcon = nullptr;
    ProducingInfo* producingInfo = nullptr;
    std::optional<public_::Item> FeedItem;

    static PenAnimalTopInfo* Build(engine::Transform* parent);
    void Show(PenAnimalTopInfoData model);
    void OnClickBubble();
    void RefreshFind();
    const PenAnimalTopInfoData& Model() const { return model_; }
    void OnDestroy() override;

private:
    PenAnimalTopInfoData model_;
    std::unique_ptr<ItemStorageSet> bagWatch_;
};

class PenAnimal : public engine::Behaviour {
public:
    ActorTriggerListener* listener = nullptr;
    CropMovableAgent* agent = nullptr;
    PenAnimalTopInfo* topInfo = nullptr;
    const homeland_model::RecipeInfo* Recipe = nullptr;
    PenAnimalData Model;
    bool playerNear = false;

    // An animal with its agent, bubble and trigger area under `parent`.
    static PenAnimal* Build(engine::Transform* parent);
    void Init(PenAnimalData model);
    void OnQueueShift(int32_t claimedIndex, const homeland_model::ElementCraftingData& queue);
    void OnActorEnter(Character* actor);
    void OnActorExit(Character* actor);
    bool OnHit(Character* hitter);
    bool Pending() const { return static_cast<bool>(pending_); }
    void Update() override;

private:
    void RefreshBubble();
    void Interact();
    void Feed();
    void Claim();
    void SpeedUp();
    std::function<void()> pending_;
};
