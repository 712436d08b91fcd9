#pragma once
// The fill, upgrade-ready and worker indicators of a storage building: how full its bag is
// (Empty below 50 %, Half below 100 %, Full from 100 % on, a capacity below 1 counting as 1),
// whether the player can pay its next upgrade, whether an animal could work in its slots. Watches
// the bag, the player's items and the animals while subscribed.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/homeland/ElementDataProfile.h"
#include "game/items/ItemStorageSet.h"
#include "game/homeland/ModelAliases.h"
#include "proto/public/public.pb.h"

class StorageStateSwitcher;

enum class StorageFillLevel : int32_t { Default = -1, Empty = 0, Half = 1, Full = 2 };

namespace Core::Model::Animal {
struct AnimalDataBundle;
}

class StorageFillState {
public:
    StorageFillState(ElementDataProfile data, std::shared_ptr<homeland_model::ElementInfoProfile> profile, StorageStateSwitcher* switcher);
    ~StorageFillState();
    StorageFillState(const StorageFillState&) = delete;
    StorageFillState& operator=(const StorageFillState&) = delete;

    // The level of `stored` in `capacity`.
    static StorageFillLevel LevelOf(int64_t stored, int64_t capacity);

    void Subscribe();
    void Unsubscribe();
    void RefreshAll();
    void RefreshCosts();
    void RefreshFill();
    void RefreshUpgradeReady();
    void RefreshWorkerHint();
    // The switch for a given content (RefreshFill's last step).
    void ApplyFill(int64_t stored, int64_t capacity);

    const std::vector<public_::Item>& UpgradeCosts() const { return upgradeCosts_; }
    StorageFillLevel LastLevel() const { return lastLevel_; }

private:
    void OnCalTime(int64_t) { RefreshFill(); }
    void OnItems() { RefreshUpgradeReady(); }
    void OnAnimals() { RefreshWorkerHint(); }
    int32_t Id() const;

    ElementDataProfile data_;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile_;
    StorageStateSwitcher* switcher_;
    std::vector<public_::Item> upgradeCosts_;
    StorageFillLevel lastLevel_ = StorageFillLevel::Default;
    bool subscribed_ = false;
    ItemStorageSet watched_;
    std::shared_ptr<homeland_model::LandDetailData> land_;
    std::shared_ptr<::Core::Model::Animal::AnimalDataBundle> animals_;
};
