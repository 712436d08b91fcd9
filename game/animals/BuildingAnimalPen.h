#pragma once
// An animal pen: one PenAnimal per crafting slot it has (more when the slot count grows, never
// fewer); a fed animal takes the queue's new last slot, a claim moves the later animals down.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "game/homeland/ModelAliases.h"
#include "game/homeland/ui/BuildingEntity.h"

class PenAnimal;

class BuildingAnimalPen : public BuildingEntity {
public:
    std::function<PenAnimal*(engine::Transform* parent)> penAnimalPre;  // the animal template
    engine::Transform* animalRoot = nullptr;
    std::map<int32_t, PenAnimal*> animals;  // by animal index
    std::shared_ptr<homeland_model::ElementCraftingData> crafting;
    int32_t pendingFedIndex = -1, pendingClaimedIndex = -1;

    void OnPlayerEnter(CharacterPlayer* player) override;
    // The animals of the current slot count, bound to `data` (the element's crafting record).
    void Bind(std::shared_ptr<homeland_model::ElementCraftingData> data);
    void Unbind();
    void Spawn();
    void OnSlotCountChanged(int32_t count);
    void OnQueueChanged();

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    void Add(int32_t index, std::shared_ptr<homeland_model::ElementCraftingSlotData> slot);
};
