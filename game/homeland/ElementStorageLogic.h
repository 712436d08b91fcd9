#pragma once
// The storages that the local rules pay from and pay into, chosen by the owner element's type:
// the player's own items (Player) or a warehouse's bag (Warehouse). Counts never go below 0.
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/base/Dictionary.h"
#include "engine/base/HashSet.h"

class IElementStorage {
public:
    virtual ~IElementStorage() = default;
    virtual void Refresh(int32_t owner) = 0;
    virtual int64_t GetCapacity(int32_t owner) = 0;
    virtual int64_t GetHeld(int32_t owner, int32_t key) = 0;
    virtual void Add(int32_t owner, int32_t key, int64_t count) = 0;
    virtual void Remove(int32_t owner, int32_t key, int64_t count) = 0;
    virtual int64_t GetFreeSpace(int32_t owner) = 0;
    virtual float GetCapacityBonus(int32_t owner) = 0;
};

// The player's items. With the land's resource limit on (resLimitType 1 and a filterItem set),
// the filterItem keys share the land's maxCapacity.
class PlayerStorage final : public IElementStorage {
public:
    bool IsLimited() const;
    void Refresh(int32_t) override {}
    int64_t GetCapacity(int32_t owner) override;
    int64_t GetHeld(int32_t owner, int32_t key) override;
    void Add(int32_t owner, int32_t key, int64_t count) override;
    void Remove(int32_t owner, int32_t key, int64_t count) override;
    int64_t GetFreeSpace(int32_t owner) override;
    float GetCapacityBonus(int32_t) override { return 0.0f; }

private:
    int64_t Used() const;
};

// A warehouse's bag (elementBagMap), created on first use.
class WarehouseStorage final : public IElementStorage {
public:
    void Refresh(int32_t owner) override;
    int64_t GetCapacity(int32_t owner) override;
    int64_t GetHeld(int32_t owner, int32_t key) override;
    void Add(int32_t owner, int32_t key, int64_t count) override;
    void Remove(int32_t owner, int32_t key, int64_t count) override;
    int64_t GetFreeSpace(int32_t owner) override;
    float GetCapacityBonus(int32_t owner) override;
    // The capacity of the owner's level (0, with a warning, for a level without configuration).
    int64_t BaseCapacity(int32_t owner);

private:
    int64_t Used(int32_t owner);
    engine::HashSet<int64_t> warned_;
};

class ElementStorageLogic {
public:
    ElementStorageLogic();
    ~ElementStorageLogic();

    bool TryGetStorage(int32_t owner, IElementStorage*& storage) const;
    void RefreshCapacity(int32_t owner);
    int64_t GetCapacity(int32_t owner);
    int64_t GetHeld(int32_t owner, int32_t key);
    void Add(int32_t owner, int32_t key, int64_t count);
    void Remove(int32_t owner, int32_t key, int64_t count);
    int64_t GetFreeSpace(int32_t owner);
    float GetCapacityBonus(int32_t owner);

    // Adds the step of the land's capacity that the element's current level gives.
    static void ApplyLevelCapacity(int32_t elementId);

private:
    PlayerStorage player_;
    WarehouseStorage warehouse_;
};
