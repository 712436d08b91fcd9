#pragma once
// A resource node (tree, rock, bush): a crop element characters gather by hitting it. It reports
// each harvest as a crop update, tells the player's automatic interaction when it is in reach,
// and drives a progress look of the units left: produce states with an empty root and a walkable
// obstacle at 0 (broken look), or one hanging fruit per unit that drops when taken (drop look).
#include <cstdint>
#include <memory>
#include <vector>

#include "game/survival/CropProgressAnimBase.h"
#include "game/survival/ui/CropEntity.h"

class Interactable;
namespace engine {
class Collider;
namespace tween {
class Tween;
}
}  // namespace engine

class CropResProgressAnimBroken : public CropProgressAnimBase {
public:
    std::vector<engine::Transform*> produceStates;
    engine::Transform* emptyRoot = nullptr;
    engine::Transform* shakeRoot = nullptr;
    engine::Collider* obsCollider = nullptr;
    bool showEmptyRoot = true;
    int32_t total = 0, remaining = 0;
    int hits = 0;
    std::vector<int32_t> flownCounts;  // the count of each item flight
    std::shared_ptr<engine::tween::Tween> shakeTween;
    void ShowState(int32_t remaining, int32_t total) override;
    // The shake: 0.3 s, strength 15, vibrato 50, randomness 90, fading out; replaces the last.
    void PlayHit() override;
    void ChangeCount(int32_t remaining, Character* character) override;
};

class CropResProgressAnimDrop : public CropProgressAnimBase {
public:
    engine::Transform* fruitsRoot = nullptr;
    engine::Transform* fruitDropRoot = nullptr;
    engine::Transform* treeRoot = nullptr;
    std::shared_ptr<engine::tween::Tween> shakeTween;
    std::vector<engine::GameObject*> fruits;
    int32_t remaining = 0, total = 0;
    int hits = 0;
    std::vector<engine::GameObject*> clones;  // dropped fruits in flight
    void Init(ResourceKind kind) override;
    void ShowState(int32_t remaining, int32_t total) override;
    void PlayHit() override;
    void ChangeCount(int32_t remaining, Character* character) override { DropFruits(remaining, character); }
    void SpawnFruits();
    void DropFruits(int32_t newRemaining, Character* character);
};

class CropResProgressEntity : public CropEntity,
                              public ITriggerListener,
                              public IOperateRespHandler,
                              public IHarvestYield,
                              public IHarvestable,
                              public IUnlockEffect {
public:
    CropProgressAnimBase* anim = nullptr;
    std::string harvestSound = "Harvest";
    int32_t Total() const;
    int32_t Remaining() const;
    std::vector<std::pair<int32_t, int32_t>> NextYield() const override;
    bool CanHarvest() const override;
    void PlayHitEffect() override;
    void Harvest(Character* character, const std::vector<std::pair<int32_t, int32_t>>& yield) override;
    void OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) override;
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void PlayUnlock() override;
    void RefreshProgress();
    Interactable* GetInteractable() const;

protected:
    void OnInit() override;
};
