#pragma once
// The flights of gained items to their counters: the counters registered per item key (the newest
// live one that accepts receives, the others pulse), the collectors that turn one gained item
// into flying icons, and a queue that plays several gains one after another, 0.5 s apart. Main
// thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/items/CollectRequest.h"
#include "game/items/CollectTargetRegistry.h"

class ICollectItem;
class CollectManager;
class BaseCollectItem3d;

enum class KnownItem : int32_t {
    None = 0, Coin = 101, Wood = 201, Star = 301, PlayerExp = 401, Ore = 501, GreenGem = 3601, ShinyCoin = 4501,
    ArenaTicket = 4601, Shell = 8501, Pearl = 11401, PurplePotion = 15401, Corn = 701, Sunflower = 2201,
    GoldFish = 1001, Arowana = 1101, Sardine = 1201, Bass = 1301, Prawn = 1401, Piranha = 1501, Clownfish = 1601,
    Lobster = 1701, Tuna = 1801, Squid = 1901, Crab = 2001, Salmon = 2101, Axe = 103, FishingRod = 203,
    PickAxe = 303, Shovel = 403, Sickle = 503, AnimalFishingRod = 603, PlantPack = 803, CharacterWaterBottle = 903,
    AnimalWaterBottle = 1003, Skateboard = 1103, LadybugBlitz = 104, WarehouseFind = 204, BellRoundup = 504,
    LuckyDuck = 304, FeatherShot = 404, BpExp = 604, ClanToken = 704, ActivityLandBpExp = 804, StarExp = 904,
    Tile = 1004, VirtualTime = 109, LandBpPrivilege = 40106, BpPrivilege = 50106,
};
// The name of a known key; empty for any other.
const char* KnownItemName(int32_t key);

class ICollector {
public:
    virtual ~ICollector() = default;
    CollectManager* Manager = nullptr;
    virtual float QueueInterval() const = 0;
    virtual engine::Vector3 DefaultStartPosition() const = 0;
    virtual ICollectItem* GetItemView(int32_t key) = 0;
    // Whether a flight started.
    virtual bool Play(const std::shared_ptr<CollectRequest>& request, ICollectTargetUpdater* target) = 0;
};

class CollectorBase : public ICollector {
public:
    float QueueInterval() const override { return 0.5f; }
    virtual bool PlayItems(int32_t count, const std::shared_ptr<CollectRequest>& request, ICollectTargetUpdater* target);

private:
    void Launch(int32_t count, const std::shared_ptr<CollectRequest>& request, ICollectTargetUpdater* target);
};

class ItemFlightCollector : public CollectorBase {
public:
    // The rounded square root of the count (halves to even), 1 to 15.
    virtual int32_t ItemCount(int64_t count) const;
    engine::Vector3 DefaultStartPosition() const override;
    ICollectItem* GetItemView(int32_t key) override;
    bool Play(const std::shared_ptr<CollectRequest>& request, ICollectTargetUpdater* target) override;
};

class DefaultCollector final : public ItemFlightCollector {};

class LinearCountCollector final : public ItemFlightCollector {
public:
    int32_t ItemCount(int64_t count) const override;
};

class CollectManagerBase {
public:
    virtual ~CollectManagerBase() = default;
    std::unordered_map<int32_t, ICollector*> collectors;  // per key; none by default

    virtual ICollector* GetCollector(int32_t key);

    void Collect(const public_::Item& item);
    void Collect(const public_::Item& item, std::optional<engine::Vector3> startPosition, std::function<void()> onAllArrived);
    void Play(const std::shared_ptr<CollectRequest>& request);

    // The newest active counter of the key that accepts; else, with `fallbackToNewest`, the
    // newest of the key; else the default target.
    ICollectTargetUpdater* FindTarget(int32_t key, bool fallbackToNewest = false) const;
    static void RegisterTarget(int32_t key, ICollectTargetUpdater* target);
    static void DeactivateTarget(int32_t key, ICollectTargetUpdater* target);
    static void UnregisterTarget(int32_t key, ICollectTargetUpdater* target);
    ICollectTargetUpdater* DefaultTarget() const { return CollectTargetRegistry::Fallback(); }
    void SetDefaultTarget(ICollectTargetUpdater* target) { CollectTargetRegistry::SetFallback(target); }

    // Amounts changed without a flight.
    void RefreshTargets(int32_t key);
    void RefreshTargets(const std::vector<int32_t>& keys);
    // The key's target catches up at once (`onUpdated` when it has); the others pulse.
    ICollectTargetUpdater* UpdateTargetNow(int32_t key, std::function<void()> onUpdated);

    // Sorted by key, each enqueued; a request of a key already queued adds its count there.
    void EnqueueAll(std::vector<std::shared_ptr<CollectRequest>> requests);
    void Enqueue(std::shared_ptr<CollectRequest> request);
    // Plays the queue, request i after the collectors' intervals of those before it; `onDone` with
    // the last one's arrival (at once for an empty queue). (started, any count above 0).
    std::pair<bool, bool> PlayQueued(std::function<void()> onDone);
    std::shared_ptr<CollectRequest> FindQueued(int32_t key) const;
    bool IsQueued(int32_t key) const { return FindQueued(key) != nullptr; }
    size_t QueuedCount() const { return queue_.size(); }

protected:
    void Dispatch(const std::shared_ptr<CollectRequest>& request, ICollector* collector, ICollectTargetUpdater* target);
    ICollectTargetUpdater* FinishWithoutFlight(const std::shared_ptr<CollectRequest>& request);
    void PulseTargets(int32_t key, bool exceptNewest);

private:
    std::deque<std::shared_ptr<CollectRequest>> queue_;
};

class CollectManager final : public CollectManagerBase {
public:
    static CollectManager& Instance();
    ICollector* GetCollector(int32_t key) override;
    void CollectAll(const std::vector<public_::Item>& items);

    CollectManager();

private:
    DefaultCollector defaultCollector_;
};

// The icons of collect flights, one pool per item key: the template "CollectItem/CollectItem_<key>"
// when registered, else "CollectItem/DefaultCollectItem"; none without either.
// The 3D models, one pool per key made from the template of the key's model name; a key without
// one logs an error and is looked up again next time.
class CollectAnimHelper {
public:
    static ICollectItem* GetItem(int32_t key);
    // A model of the key switched on and turned to the camera; none without a template.
    static BaseCollectItem3d* Get3dItem(int32_t key);
    // Back to the key's pool (switched off); a destroyed model or a key without a pool: nothing.
    static void Recycle3d(BaseCollectItem3d* item, int32_t key);
    static void Clear();
};
