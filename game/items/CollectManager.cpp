/*
 * Turns a gained item into icons that fly to a counter, and reports their progress through the
 * request's callbacks. A request is played directly or waits in the queue, whose starts PlayQueued
 * staggers. Play picks the collector and the target; Dispatch then finishes a count below 1 at
 * once or lets the collector launch icons taken from pools kept per key. Arrivals come back
 * through HandleArrival, which updates and pulses the target. Requests are shared pointers, so
 * delayed starts and arrival callbacks keep them alive, while counters are raw pointers this code
 * does not own.
 */
#include "game/items/CollectManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/base/Format.h"
#include "game/items/BaseCollectItem.h"
#include "game/items/BaseCollectItem3d.h"
#include "game/items/ItemAssets.h"
#include "game/kit/ViewInstanceList.h"
#include "game/items/FlightStart.h"

const char* KnownItemName(int32_t key) {
    static const std::unordered_map<int32_t, const char*> names = {
        {0, "None"}, {101, "Coin"}, {201, "Wood"}, {301, "Star"}, {401, "PlayerExp"}, {501, "Ore"}, {3601, "GreenGem"},
        {4501, "ShinyCoin"}, {4601, "ArenaTicket"}, {8501, "Shell"}, {11401, "Pearl"}, {15401, "PurplePotion"},
        {701, "Corn"}, {2201, "Sunflower"}, {1001, "GoldFish"}, {1101, "Arowana"}, {1201, "Sardine"}, {1301, "Bass"},
        {1401, "Prawn"}, {1501, "Piranha"}, {1601, "Clownfish"}, {1701, "Lobster"}, {1801, "Tuna"}, {1901, "Squid"},
        {2001, "Crab"}, {2101, "Salmon"}, {103, "Axe"}, {203, "FishingRod"}, {303, "PickAxe"}, {403, "Shovel"},
        {503, "Sickle"}, {603, "AnimalFishingRod"}, {803, "PlantPack"}, {903, "CharacterWaterBottle"},
        {1003, "AnimalWaterBottle"}, {1103, "Skateboard"}, {104, "LadybugBlitz"}, {204, "WarehouseFind"},
        {504, "BellRoundup"}, {304, "LuckyDuck"}, {404, "FeatherShot"}, {604, "BpExp"}, {704, "ClanToken"},
        {804, "ActivityLandBpExp"}, {904, "StarExp"}, {1004, "Tile"}, {109, "VirtualTime"}, {40106, "LandBpPrivilege"},
        {50106, "BpPrivilege"},
    };
    auto it = names.find(key);
    // An unknown key gives an empty string rather than null, because PlayItems dereferences the
    // result to test it.
    return it == names.end() ? "" : it->second;
}

namespace {

void Run(const std::function<void()>& f) {
    if (f) f();
}

// Creates the callbacks on demand: a request that was not made by CollectRequest::Create may have
// none.
CollectCallbacks& CallbacksOf(CollectRequest& r) {
    if (!r.Callbacks) r.Callbacks = std::make_shared<CollectCallbacks>();
    return *r.Callbacks;
}

// Runs once per landed icon, with a 0-based index. For three icons the order is OnItemArrived(1),
// Receive, OnFirstArrived, Pulse; then OnItemArrived(2), Pulse; then OnItemArrived(3, last),
// Pulse, OnAllArrived. A single icon is both first and last and goes through all of it.
void HandleArrival(const std::shared_ptr<CollectRequest>& request, ICollectTargetUpdater* target, int32_t index, bool last) {
    CollectCallbacks& cb = CallbacksOf(*request);
    if (cb.OnItemArrived) cb.OnItemArrived(index + 1, last);
    if (index == 0) {
        if (target) target->Receive(cb.OnTargetUpdated);
        Run(cb.OnFirstArrived);
    }
    if (target) target->Pulse();
    if (last) Run(cb.OnAllArrived);
}

}  // namespace

// OnStart runs even when there is no target. The false result then makes Dispatch run the closing
// callbacks, since no icon will arrive to do it.
bool CollectorBase::PlayItems(int32_t count, const std::shared_ptr<CollectRequest>& request, ICollectTargetUpdater* target) {
    Run(CallbacksOf(*request).OnStart);
    if (!target) {
        const char* name = KnownItemName(request->Key());
        engine::Log::Info(std::string("get collect target updater error. collector type :") +
                          (*name ? std::string(name) : std::to_string(request->Key())));
        return false;
    }
    Launch(count, request, target);
    return true;
}

void CollectorBase::Launch(int32_t count, const std::shared_ptr<CollectRequest>& request, ICollectTargetUpdater* target) {
    // Resolved once, so all icons of a request land on the same point even if the counter moves
    // meanwhile.
    const engine::Vector3 end = request->EndPosition ? *request->EndPosition : target->LandingPosition();
    bool firstHasView = false;
    for (int32_t i = 0; i < count; ++i) {
        const bool last = i >= count - 1;
        ICollectItem* view = GetItemView(request->Key());
        // Once per request and before the first icon flies, whether or not that icon has a view.
        if (i == 0) target->CaptureTarget();
        if (!view) {
            // No icon for this index. The last one lands at once, so the request still ends.
            if (last) {
                // A first icon that flies hands OnTargetUpdated to the target when it lands, so
                // running it here as well would report the update twice.
                if (!firstHasView) Run(CallbacksOf(*request).OnTargetUpdated);
                CollectCallbacks& cb = CallbacksOf(*request);
                if (cb.OnItemArrived) cb.OnItemArrived(i + 1, true);
                target->Pulse();
                Run(cb.OnAllArrived);
            }
            continue;
        }
        if (i == 0) firstHasView = true;
        const engine::Vector3 start = request->StartPosition ? *request->StartPosition : DefaultStartPosition();
        view->Setup(request);
        // The start and end are captured by value, so later changes to the request do not bend a
        // flight under way. The arrival callback holds the request itself, which keeps its
        // callbacks alive until the icon lands.
        view->Fly([start] { return start; }, [end] { return end; }, i, std::nullopt,
                  [request, target, i, last] { HandleArrival(request, target, i, last); });
    }
}

int32_t ItemFlightCollector::ItemCount(int64_t count) const {
    // Negative counts become 0 first, as the root of a negative number is not a number.
    const float root = std::sqrt(static_cast<float>(std::max<int64_t>(count, 0)));
    const auto n = static_cast<int64_t>(std::nearbyint(root));  // halves to even
    // Examples: 2 has the root 1.41 and gives one icon, 7 has 2.65 and gives three, 100 gives ten,
    // and from 225 on the cap of 15 is reached or holds.
    if (n < 2) return 1;
    return static_cast<int32_t>(std::min<int64_t>(n, 15));
}

// One icon per unit: 5 gives five, 40 gives 15, and 0 still gives one.
int32_t LinearCountCollector::ItemCount(int64_t count) const {
    return static_cast<int32_t>(std::clamp<int64_t>(count, 1, 15));
}

engine::Vector3 ItemFlightCollector::DefaultStartPosition() const {
    if (auto* canvas = FlightStart::LandCanvas()) return canvas->GetTransform()->Position();
    return {};
}

ICollectItem* ItemFlightCollector::GetItemView(int32_t key) { return CollectAnimHelper::GetItem(key); }

bool ItemFlightCollector::Play(const std::shared_ptr<CollectRequest>& request, ICollectTargetUpdater* target) {
    return PlayItems(ItemCount(request->Item.count()), request, target);
}

// A plain lookup that yields null for a key without a collector. Play and PlayQueued call it
// virtually, so CollectManager's override supplies the default collector there.
ICollector* CollectManagerBase::GetCollector(int32_t key) {
    auto it = collectors.find(key);
    return it == collectors.end() ? nullptr : it->second;
}

void CollectManagerBase::Collect(const public_::Item& item) { Collect(item, std::nullopt, nullptr); }

void CollectManagerBase::Collect(const public_::Item& item, std::optional<engine::Vector3> startPosition,
                                 std::function<void()> onAllArrived) {
    auto request = CollectRequest::Create(item);
    request->StartPosition = startPosition;
    // Create has already made the callbacks, so they can be written to directly.
    request->Callbacks->OnAllArrived = std::move(onAllArrived);
    Play(request);
}

void CollectManagerBase::Play(const std::shared_ptr<CollectRequest>& request) {
    if (!request) return;
    ICollector* collector = GetCollector(request->Key());
    // The target is looked up when the request is played, not when it is queued, so a delayed
    // request goes to the counter that is live at that moment.
    Dispatch(request, collector, collector ? FindTarget(request->Key(), false) : nullptr);
}

ICollectTargetUpdater* CollectManagerBase::FindTarget(int32_t key, bool fallbackToNewest) const {
    const auto* list = CollectTargetRegistry::Targets(key);
    if (!list) return DefaultTarget();
    ICollectTargetUpdater* found = CollectTargetRegistry::Find(key);
    // Find reports that no counter accepts by returning the default target, hence the comparison.
    // A key whose list has become empty keeps the default.
    if (found == DefaultTarget() && fallbackToNewest && !list->empty()) found = list->back();
    return found;
}

void CollectManagerBase::RegisterTarget(int32_t key, ICollectTargetUpdater* target) { CollectTargetRegistry::Register(key, target); }
void CollectManagerBase::DeactivateTarget(int32_t key, ICollectTargetUpdater* target) {
    // The registry's Deactivate would create a list for an unseen key and put the counter in it;
    // the check prevents that.
    if (CollectTargetRegistry::Targets(key)) CollectTargetRegistry::Deactivate(key, target);
}
void CollectManagerBase::UnregisterTarget(int32_t key, ICollectTargetUpdater* target) { CollectTargetRegistry::Remove(key, target); }

// Reaches inactive counters of the key too, unlike the registry's NotifyTargets.
void CollectManagerBase::RefreshTargets(int32_t key) {
    if (const auto* list = CollectTargetRegistry::Targets(key)) {
        const std::vector<ICollectTargetUpdater*> targets = *list;  // a refresh may re-register
        for (ICollectTargetUpdater* t : targets) t->CaptureTarget();
    }
}

void CollectManagerBase::RefreshTargets(const std::vector<int32_t>& keys) {
    for (int32_t key : keys) RefreshTargets(key);
}

// The target re-reads the owned amount before it shows it. Without a target `onUpdated` is not
// called, and the key's whole list pulses.
ICollectTargetUpdater* CollectManagerBase::UpdateTargetNow(int32_t key, std::function<void()> onUpdated) {
    ICollectTargetUpdater* target = FindTarget(key, false);
    if (target) target->RefreshAndReceive(std::move(onUpdated));
    PulseTargets(key, target != nullptr);
    return target;
}

void CollectManagerBase::PulseTargets(int32_t key, bool exceptNewest) {
    const auto* list = CollectTargetRegistry::Targets(key);
    if (!list || list->empty()) return;
    std::vector<ICollectTargetUpdater*> targets(list->rbegin(), list->rend());  // newest first
    // The copy is reversed, so its first element is the newest counter. The list was checked to be
    // non-empty above, which makes the erase valid.
    if (exceptNewest) targets.erase(targets.begin());
    for (ICollectTargetUpdater* t : targets) t->Pulse();
}

ICollectTargetUpdater* CollectManagerBase::FinishWithoutFlight(const std::shared_ptr<CollectRequest>& request) {
    ICollectTargetUpdater* target = UpdateTargetNow(request->Key(), CallbacksOf(*request).OnTargetUpdated);
    // Follows at once, target or not; it does not wait for the target's display to catch up.
    Run(CallbacksOf(*request).OnAllArrived);
    return target;
}

void CollectManagerBase::Dispatch(const std::shared_ptr<CollectRequest>& request, ICollector* collector,
                                  ICollectTargetUpdater* target) {
    // Called for its side effect: it guarantees that request->Callbacks exists for the direct uses
    // below.
    CallbacksOf(*request);
    // Has to be tested before the collector is asked, because ItemCount gives at least one icon
    // even for a count of 0.
    if (request->Item.count() < 1) {
        FinishWithoutFlight(request);
        return;
    }
    const bool started = collector && collector->Play(request, target);
    // After a start the newest counter is left out, since the landing icons pulse their target;
    // without a start the whole list pulses.
    PulseTargets(request->Key(), started);
    // Once a flight has started, these callbacks belong to the arrivals and must not run here too.
    if (!started) {
        Run(request->Callbacks->OnAllArrived);
        Run(request->Callbacks->OnTargetUpdated);
    }
}

void CollectManagerBase::EnqueueAll(std::vector<std::shared_ptr<CollectRequest>> requests) {
    // The stable sort keeps requests of one key in their given order, so the first of them is the
    // one that stays in the queue and absorbs the counts of the others.
    std::stable_sort(requests.begin(), requests.end(), [](const auto& a, const auto& b) {
        return a && b && a->Key() < b->Key();
    });
    for (auto& r : requests) Enqueue(std::move(r));
}

void CollectManagerBase::Enqueue(std::shared_ptr<CollectRequest> request) {
    if (!request) return;
    if (auto queued = FindQueued(request->Key())) {
        // Only the count is taken over: the queued request keeps its own start, end and callbacks.
        // Counts of 3 and 5 become one request of 8, which the default collector shows as three
        // icons. The queued object is changed in place, so whoever shares it sees the new count.
        queued->Item.set_count(queued->Item.count() + request->Item.count());
        return;
    }
    queue_.push_back(std::move(request));
}

std::pair<bool, bool> CollectManagerBase::PlayQueued(std::function<void()> onDone) {
    if (queue_.empty()) {
        Run(onDone);
        return {false, false};
    }
    bool anyPositive = false;
    // Seconds until the next request starts. Three requests on the default collector start at 0,
    // 0.5 and 1.0.
    float delay = 0;
    while (!queue_.empty()) {
        std::shared_ptr<CollectRequest> request = std::move(queue_.front());
        // Removed before it plays, so a gain of the same key that comes in during the delay forms
        // a new request instead of adding to this one.
        queue_.pop_front();
        anyPositive = anyPositive || request->Item.count() > 0;
        if (queue_.empty() && onDone) {
            auto& cb = CallbacksOf(*request);
            // The previous OnAllArrived is moved into the new function, so the request's own
            // callback runs first and `onDone` after it.
            cb.OnAllArrived = [first = std::move(cb.OnAllArrived), onDone = std::move(onDone)] {
                Run(first);
                onDone();
            };
        }
        if (delay <= 0) {
            Play(request);
        } else {
            engine::tween::DelayedCall(delay, [this, request] { Play(request); }, true);
        }
        // Added after the request has been scheduled, so the interval postpones only those behind
        // it. A key without a collector adds nothing, and the next request then starts at the same
        // time.
        if (ICollector* c = GetCollector(request->Key())) delay += c->QueueInterval();
    }
    return {true, anyPositive};
}

std::shared_ptr<CollectRequest> CollectManagerBase::FindQueued(int32_t key) const {
    for (const auto& r : queue_)
        if (r && r->Key() == key) return r;
    return nullptr;
}

CollectManager::CollectManager() {
    for (auto& [key, c] : collectors)
        if (c) c->Manager = this;
    defaultCollector_.Manager = this;
}

CollectManager& CollectManager::Instance() {
    static CollectManager manager;
    return manager;
}

// Falls back to the default collector, so the result is not null and every key can be played.
ICollector* CollectManager::GetCollector(int32_t key) {
    if (ICollector* c = CollectManagerBase::GetCollector(key)) return c;
    return &defaultCollector_;
}

// Goes through the queue, so equal keys merge and requests already waiting are played as well.
// With an empty queue, 5 of key 201, 3 of key 101 and 4 of key 201 become 3 of key 101 at once and
// 9 of key 201 half a second later.
void CollectManager::CollectAll(const std::vector<public_::Item>& items) {
    std::vector<std::shared_ptr<CollectRequest>> requests;
    requests.reserve(items.size());
    for (const auto& item : items) requests.push_back(CollectRequest::Create(item));
    EnqueueAll(std::move(requests));
    PlayQueued(nullptr);
}

namespace {
struct IconPools {
    // Shared pointers, because several keys may use the one fallback pool. A null entry records
    // that neither template was found.
    std::unordered_map<int32_t, std::shared_ptr<ViewInstanceList<BaseCollectItem>>> byKey;
    std::shared_ptr<ViewInstanceList<BaseCollectItem>> fallback;
    // Set after the first try even if the template was missing, so it is not looked up again until
    // Clear.
    bool fallbackLooked = false;
    std::unordered_map<int32_t, std::unique_ptr<ViewInstanceList<BaseCollectItem3d>>> models;
};
IconPools& Pools() {
    static IconPools pools;
    return pools;
}
}  // namespace

ICollectItem* CollectAnimHelper::GetItem(int32_t key) {
    auto& pools = Pools();
    auto it = pools.byKey.find(key);
    if (it == pools.byKey.end()) {
        // A template missing for a key is looked up once.
        const std::string name = "CollectItem/CollectItem_" + std::to_string(key);
        std::shared_ptr<ViewInstanceList<BaseCollectItem>> pool;
        if (engine::Template::IsRegistered(name)) {
            pool = std::make_shared<ViewInstanceList<BaseCollectItem>>(engine::Template::Get(name));
        } else {
            if (!pools.fallbackLooked && engine::Template::IsRegistered("CollectItem/DefaultCollectItem"))
                pools.fallback = std::make_shared<ViewInstanceList<BaseCollectItem>>(engine::Template::Get("CollectItem/DefaultCollectItem"));
            pools.fallbackLooked = true;
            pool = pools.fallback;
        }
        it = pools.byKey.emplace(key, std::move(pool)).first;
    }
    if (!it->second) return nullptr;
    // Weak, so that an icon still in flight does not keep its pool alive after Clear.
    std::weak_ptr<ViewInstanceList<BaseCollectItem>> weak = it->second;
    BaseCollectItem* item = it->second->Next(nullptr);
    if (!item) return nullptr;
    item->releaseToPool = [weak](BaseCollectItem* self) {
        // If the pool is gone there is nothing to return to, and the icon is only switched off.
        if (auto pool = weak.lock()) pool->Release(self);
        else if (self->GetGameObject()) self->GetGameObject()->SetActive(false);
    };
    return item;
}

namespace {
ViewInstanceList<BaseCollectItem3d>* Pool3dFor(int32_t key) {
    auto& models = Pools().models;
    if (auto it = models.find(key); it != models.end()) return it->second.get();
    const std::string name = ItemAssets::ModelKey(key);
    if (!engine::Template::IsRegistered(name)) {
        engine::Log::Error(engine::Format("加载对象池失败，没有这个类型对应的3d模型 id = {0}", key));
        return nullptr;  // not remembered: the next call looks again
    }
    // Reached only with a registered template, so the map holds no null pools; Recycle3d relies on
    // this when it dereferences the entry.
    auto& pool = models[key];
    pool = std::make_unique<ViewInstanceList<BaseCollectItem3d>>(engine::Template::Get(name));
    return pool.get();
}
}  // namespace

BaseCollectItem3d* CollectAnimHelper::Get3dItem(int32_t key) {
    ViewInstanceList<BaseCollectItem3d>* pool = Pool3dFor(key);
    if (!pool) return nullptr;
    BaseCollectItem3d* model = pool->Next(nullptr);
    if (model) model->FaceCamera = true;
    return model;
}

// The pool is chosen by the key alone, so pass the key the model was taken with.
void CollectAnimHelper::Recycle3d(BaseCollectItem3d* item, int32_t key) {
    if (!item) return;
    auto& models = Pools().models;
    if (auto it = models.find(key); it != models.end()) it->second->Release(item);
}

// Replacing the whole struct also forgets the failed lookups, so templates registered since then
// are found by the next call.
void CollectAnimHelper::Clear() { Pools() = IconPools{}; }
