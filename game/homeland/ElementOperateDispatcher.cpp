/*
 * Applies element operations to the local homeland state and then hands them to the batcher for
 * the server. Submit copies the request onto an arena and picks a handler by behaviour; the
 * handler changes the state through logic_, writes what came of it into the copy and a response,
 * and publishes those on the event bus before the copy is batched. A crop update that is not
 * nested in another operation can instead run over the caller's request, with its results kept in
 * reused members. Attach has to come before Submit, and Detach sends what is pending. Listeners
 * may submit again while an operation runs, so depth_ decides who may use the reused members and
 * when the arena is emptied.
 */
#include "game/homeland/ElementOperateDispatcher.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/crafting/ElementCraftingLogic.h"
#include "game/homeland/ElementSkinLogic.h"
#include "game/homeland/LocalOutputEvent.h"
#include "game/homeland/LandRegistry.h"
#include "game/homeland/DynamicOutputCalculator.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/ElementUpgradeLogic.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/OfflineRewardCalculator.h"
#include "game/homeland/TileUnlockLogic.h"
#include "game/homeland/WarehouseIdleOutput.h"
#include "game/app/ConfigTables.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "protocol/model/ItemKey.h"

using namespace homeland_model;
using Req = request::ElementOperateReq;

namespace {
// Looked up on each call, since the bus object may not exist yet or may be gone. Null means there
// is nobody to publish to, and callers skip their events.
EventBus* Bus() {
    EventBusObj* o = EventBusObj::Instance();
    EngineEventBus* e = o ? o->MyEventBus.Get() : nullptr;
    return e ? e->Bus() : nullptr;
}
// First blocks of the two arenas. An arena keeps its first block through Reset, so operations that
// fit in it need no further heap blocks; larger ones still work, with extra blocks that the next
// Reset frees.
constexpr size_t kArenaBlock = 16 * 1024;
constexpr size_t kOutputsBlock = 8 * 1024;
constexpr int kOutputsUses = 32;  // crop updates between resets of the outputs' arena

// The usual order: each id of the map once (a short order is checked pairwise, without a copy).
bool IsExactOrder(const Req& r, const std::vector<int32_t>& order) {
    const auto n = static_cast<size_t>(r.operatemap_size());
    if (order.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!r.operatemap().count(order[i])) return false;
        // Above 16 ids the pairwise test would grow quadratically, so this loop then checks
        // membership only and duplicates are found in the sorted copy below.
        if (n > 16) continue;
        for (size_t j = 0; j < i; ++j)
            if (order[j] == order[i]) return false;
    }
    if (n <= 16) return true;
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

// The ids of the request's map: those of `order` first (once each), then any it missed, by key.
std::vector<int32_t> WalkOrder(const Req& r, const std::vector<int32_t>& order) {
    std::vector<int32_t> walk;
    const auto n = static_cast<size_t>(r.operatemap_size());
    walk.reserve(n);
    if (order.size() == n) {  // the usual case: each id once, in the map
        bool exact = true;
        for (int32_t id : order)
            if (!r.operatemap().count(id)) {
                exact = false;
                break;
            }
        if (exact) {
            walk = order;
            std::vector<int32_t> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            // Right size and all ids known still allows a repeat, as in 1, 1, 2 for a map of 1, 2,
            // 3. The copy is then discarded and the walk is built again without the repeat.
            if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) return walk;
            walk.clear();
        }
    }
    std::unordered_set<int32_t> seen;
    seen.reserve(n);
    for (int32_t id : order)
        if (r.operatemap().count(id) && seen.insert(id).second) walk.push_back(id);
    if (walk.size() != n) {
        std::vector<int32_t> rest;
        for (const auto& [id, info] : r.operatemap())
            if (!seen.count(id)) rest.push_back(id);
        // A protobuf map iterates in no defined order, so the missed ids are sorted to make the
        // walk repeatable.
        std::sort(rest.begin(), rest.end());
        walk.insert(walk.end(), rest.begin(), rest.end());
    }
    return walk;
}
// The map's operator[] would insert an empty entry for an unknown id, and that entry would go to
// the server. Handlers therefore pass only ids from the walk, which all come from the map.
request::OperateElementInfo& InfoOf(Req& r, int32_t id) { return (*r.mutable_operatemap())[id]; }
// The reference stays valid while more details are added, because a repeated message field holds
// its elements by pointer.
response::OperateDetailResp& AddDetail(response::ElementOperateResp& resp, int32_t id) {
    auto* d = resp.add_resplist();
    d->set_id(id);
    return *d;
}
void AddItems(google::protobuf::RepeatedPtrField<public_::Item>* list, const google::protobuf::Map<int32_t, int64_t>& map) {
    // Key order, so the detail does not depend on the map's layout.
    std::vector<std::pair<int32_t, int64_t>> pairs(map.begin(), map.end());
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [k, v] : pairs) *list->Add() = protocol::ItemFromKey(k, v);
}
std::vector<public_::Item> ToVector(const google::protobuf::RepeatedPtrField<public_::Item>& items) {
    return std::vector<public_::Item>(items.begin(), items.end());
}
}  // namespace

// Each arena is built over a block this object owns, so the block has to outlive its arena.
ElementOperateDispatcher::ElementOperateDispatcher(ElementOperateBatcher::Sink sink)
    : batcher_(std::move(sink)),
      block_(std::make_unique<char[]>(kArenaBlock)),
      arena_(std::make_unique<google::protobuf::Arena>(block_.get(), kArenaBlock)),
      outputsBlock_(std::make_unique<char[]>(kOutputsBlock)),
      outputsArena_(std::make_unique<google::protobuf::Arena>(outputsBlock_.get(), kOutputsBlock)) {
    // One slot for each value up to ElementOperateInvalid, null unless set below. A behaviour with
    // a null slot has no local effect and no local events, but Submit still batches it. A new
    // handler has to be entered here to run.
    handlers_.assign(public_::ElementOperateInvalid + 1, nullptr);
    handlers_[public_::ElementOperateCropUpdate] = &ElementOperateDispatcher::OnCropUpdate;
    handlers_[public_::ElementOperateUpgrade] = &ElementOperateDispatcher::OnUpgrade;
    handlers_[public_::ElementOperateStore] = &ElementOperateDispatcher::OnStore;
    handlers_[public_::ElementOperateExchange] = &ElementOperateDispatcher::OnExchange;
    handlers_[public_::ElementOperateUpdateSkin] = &ElementOperateDispatcher::OnUpdateSkin;
    handlers_[public_::ElementOperateUnlockSkin] = &ElementOperateDispatcher::OnUnlockSkin;
    handlers_[public_::ElementOperateReduceTs] = &ElementOperateDispatcher::OnReduceTs;
    handlers_[public_::ElementOperateUnlockTile] = &ElementOperateDispatcher::OnUnlockTile;
    handlers_[public_::ElementOperateClaimIdleRwd] = &ElementOperateDispatcher::OnClaimIdleReward;
    handlers_[public_::ElementOperateCrafting] = &ElementOperateDispatcher::OnCrafting;
    handlers_[public_::ElementOperateCancelCrafting] = &ElementOperateDispatcher::OnCancelCrafting;
    handlers_[public_::ElementOperateSpeedCrafting] = &ElementOperateDispatcher::OnSpeedCrafting;
    handlers_[public_::ElementOperateClaimCrafting] = &ElementOperateDispatcher::OnClaimCrafting;
    handlers_[public_::ElementOperateCraftingClaimAll] = &ElementOperateDispatcher::OnCraftingClaimAll;
}

// Unsubscribes only if the current bus is still the one subscribed to. The stored pointer is
// compared before it is used, so a bus that has been replaced or destroyed is not touched.
ElementOperateDispatcher::~ElementOperateDispatcher() {
    if (subscribed_ && Bus() == subscribed_)
        subscribed_->Unsubscribe<OperateFlushEvent>(
            EventHandler<OperateFlushEvent>(this, &ElementOperateDispatcher::OnPlayerInteractionEnd));
}

// May be called again with another logic: the pointer is replaced while the subscription is kept,
// so one flush event does not arrive twice. If there was no bus yet, nothing is recorded and a
// later Attach tries again.
void ElementOperateDispatcher::Attach(HomelandLogic* logic) {
    logic_ = logic;
    if (subscribed_) return;
    if (EventBus* bus = Bus()) {
        bus->Subscribe<OperateFlushEvent>(EventHandler<OperateFlushEvent>(this, &ElementOperateDispatcher::OnPlayerInteractionEnd));
        subscribed_ = bus;
    }
}

// Sends the pending batch first, then drops the subscription and the logic. From here on Submit
// drops requests with a warning until Attach is called again.
void ElementOperateDispatcher::Detach() {
    batcher_.Flush();
    if (subscribed_ && Bus() == subscribed_)
        subscribed_->Unsubscribe<OperateFlushEvent>(
            EventHandler<OperateFlushEvent>(this, &ElementOperateDispatcher::OnPlayerInteractionEnd));
    subscribed_ = nullptr;
    logic_ = nullptr;
}

void ElementOperateDispatcher::Flush() { batcher_.Flush(); }
void ElementOperateDispatcher::OnPlayerInteractionEnd(const OperateFlushEvent&) { batcher_.Flush(); }

namespace {
[[gnu::always_inline]] inline bool PlayerRole(int32_t id) {
    // While the role table is not loaded nobody counts as a player. Triggers then add nothing, and
    // behaviours in localOnlyUnlessPlayer are not batched.
    const auto& roles = ConfigTables::Roles;
    return roles && roles->playerRoleCfg.ContainsKey(id);
}
}  // namespace

bool ElementOperateDispatcher::IsPlayerRole(int32_t id) { return PlayerRole(id); }

// For callers without an order of their own. Ids are walked in ascending order, since the map's
// own iteration order is not defined and would make results differ between runs.
void ElementOperateDispatcher::Submit(const Req& request) {
    std::vector<int32_t> order;
    order.reserve(static_cast<size_t>(request.operatemap_size()));
    for (const auto& [id, info] : request.operatemap()) order.push_back(id);
    std::sort(order.begin(), order.end());
    Submit(request, order);
}

// Runs the operation locally, then queues it. The order may hold repeats, unknown ids or gaps; the
// walk made from it does not. The caller's request is not changed on any path.
void ElementOperateDispatcher::Submit(const Req& request, const std::vector<int32_t>& order) {
    if (!logic_) {
        engine::Log::Warning("Element operation " + std::to_string(static_cast<int>(request.behavior())) +
                             " submitted while the dispatcher is not attached; dropped.");
        return;
    }
    // Counts the nesting of Submit, which happens when a listener or observer submits during an
    // operation. The arena is emptied only as the outermost call ends, because outer calls still
    // use their copies on it. Being a destructor, this also covers the early returns below.
    struct Depth {
        ElementOperateDispatcher& d;
        explicit Depth(ElementOperateDispatcher& owner) : d(owner) { ++d.depth_; }
        ~Depth() {
            if (--d.depth_ == 0 && d.arenaUsed_) {
                d.arena_->Reset();
                d.arenaUsed_ = false;
            }
        }
    } depth(*this);
    // Only the outermost operation may run in place: entries_, taken_, flatOutputs_ and answer_
    // exist once, and a nested crop update would overwrite them while the outer one still reads
    // them. Nested ones take the copying path below.
    if (depth_ == 1 && inPlaceCropUpdates && request.behavior() == public_::ElementOperateCropUpdate) {
        if (const auto& map = request.operatemap(); order.size() == 1 && map.size() == 1) {
            const auto only = map.begin();
            // With one id in the order and one in the map, this comparison is the whole order
            // check. A single wrong id falls through to WalkOrder, which replaces it with the
            // map's id.
            if (only->first == order[0]) {
                HarvestOne(request, order, only->second);  // the usual harvest of one element
                return;
            }
        }
        std::vector<int32_t> walked;
        CropUpdateInPlace(request, IsExactOrder(request, order) ? order : (walked = WalkOrder(request, order)));
        return;
    }
    // Set only on the copying path, so in-place crop updates do not pay for an arena reset.
    arenaUsed_ = true;
    Req& r = *google::protobuf::Arena::CreateMessage<Req>(arena_.get());
    r.CopyFrom(request);
    // Holds the repaired order, if one is needed, for as long as walk refers to it. Both branches
    // of the conditional are lvalues, so an exact order is used without a copy.
    std::vector<int32_t> walked;
    const Walk& walk = IsExactOrder(r, order) ? order : (walked = WalkOrder(r, order));
    // A negative behaviour turns into a huge index here and fails the range check, so values
    // outside the table simply have no handler.
    const auto b = static_cast<size_t>(r.behavior());
    if (b < handlers_.size() && handlers_[b]) {
        Resp& resp = *google::protobuf::Arena::CreateMessage<Resp>(arena_.get());
        resp.set_behavior(r.behavior());
        resp.set_operatefromid(r.operatefromid());
        resp.set_landid(r.landid());
        (this->*handlers_[b])(r, walk, resp);
    }
    // Queued after the handler, so the server gets what the handler wrote into the copy, such as
    // after-states and outputs. It also means that a request submitted by a listener during the
    // handler enters the batch ahead of the one that caused it.
    if (!localOnlyUnlessPlayer.count(r.behavior()) || IsPlayerRole(r.operatefromid())) batcher_.Add(r, walk);
}

// The event carries a bare pointer to a response on the arena, which is emptied when the outermost
// Submit ends. A listener that needs the data later has to copy it.
void ElementOperateDispatcher::PublishResult(const Resp& resp) {
    if (EventBus* bus = Bus()) bus->Publish(LocalOperateResultEvent{&resp});
}

void ElementOperateDispatcher::PublishOutput(const Req& r) {
    if (EventBus* bus = Bus()) bus->Publish(LocalOutputEvent{&r.outputmap()});
}

// --- triggers -----------------------------------------------------------------------------------

void ElementOperateDispatcher::ItemTrigger(const char* name, Req& r, const public_::Item& item) {
    if (!IsPlayerRole(r.operatefromid())) return;
    DynamicOutputCalculator::AddItemOutput(name, LandRegistry::LandTypeOf(r.landid()), item, *r.mutable_outputmap());
}

void ElementOperateDispatcher::ItemsTrigger(const char* name, Req& r,
                                            const google::protobuf::RepeatedPtrField<public_::Item>& items) {
    if (!IsPlayerRole(r.operatefromid())) return;
    DynamicOutputCalculator::AddItemsOutput(name, LandRegistry::LandTypeOf(r.landid()), ToVector(items),
                                            *r.mutable_outputmap());
}

void ElementOperateDispatcher::ElementTrigger(const char* name, Req& r, int32_t eleId,
                                              const response::OperateDetailResp* detail) {
    if (!IsPlayerRole(r.operatefromid())) return;
    const int32_t landType = LandRegistry::LandTypeOf(r.landid());
    auto& out = *r.mutable_outputmap();
    DynamicOutputCalculator::AddIdleScoreOutput(name, landType, eleId, out);
    DynamicOutputCalculator::AddStarPointsOutput(name, landType, eleId, out);
    // Only a caller that passes a detail gets this part, computed from the detail's products. The
    // detail must be filled before the trigger runs.
    if (detail) DynamicOutputCalculator::AddBpScoreOutput(name, landType, eleId, ToVector(detail->products()), out);
}

void ElementOperateDispatcher::StoreProduct(const Req& r, const public_::Item& item) {
    StoreProduct(r.operatefromid(), protocol::ItemKeyOf(item), item.count());
}

// Without a storage for the owner nothing is stored and no error is raised; the product still
// counts in the outputs and the result. Relies on logic_ being set, which Submit has checked.
void ElementOperateDispatcher::StoreProduct(int32_t owner, int32_t key, int64_t count) {
    if (IElementStorage* storage = nullptr; logic_->Storages().TryGetStorage(owner, storage))
        StoreProduct(*storage, owner, key, count);
}

// A conversion found in the table affects only what goes into storage: outputs and result details
// keep the key that was harvested. A missing table, a missing entry or a null entry all store the
// product unchanged.
[[gnu::always_inline]] inline void ElementOperateDispatcher::StoreProduct(IElementStorage& storage, int32_t owner, int32_t key,
                                                                         int64_t count) {
    const auto& res = ConfigTables::Res;
    if (res) {
        const auto* conv = res->productConvert.Find(key);
        if (conv && *conv) {
            const auto& tran = (*conv)->tranItem;
            storage.Add(owner, protocol::ItemKeyOf(tran), tran.count());
            return;
        }
    }
    storage.Add(owner, key, count);
}

// --- handlers -----------------------------------------------------------------------------------

void ElementOperateDispatcher::OnCropUpdate(Req& r, const Walk& walk, Resp& resp) {
    auto& products = logic_->Products();
    std::vector<public_::Item> nested;
    // The member is reused to save allocations, but only by the outermost operation; a nested
    // update would otherwise replace the items while the outer loop is still reading them.
    std::vector<public_::Item>& items = depth_ == 1 ? harvested_ : nested;
    for (int32_t id : walk) {
        auto& info = InfoOf(r, id);
        products.Harvest(id, info.influencemap(), items);
        products.AdvanceIfFinished(id);
        auto& detail = AddDetail(resp, id);
        for (const auto& item : items) {
            *detail.add_products() = item;
            (*r.mutable_outputmap())[protocol::ItemKeyOf(item)] += item.count();
            StoreProduct(r, item);
            ItemTrigger("ele_crop_product", r, item);
        }
    }
    // A second pass, because harvesting a later element can still change the stage of an earlier
    // one. An element without a product stage keeps the afterState the request came with.
    for (int32_t id : walk) {
        std::shared_ptr<ProductStageData> stage;
        if (ElementDataExtensions::TryGetProductStage(id, stage) && stage) InfoOf(r, id).set_afterstate(stage->stage.Value());
    }
    PublishResult(resp);
    PublishOutput(r);
}

// Gives an empty map that stays valid until the next call, which clears or replaces it. Clearing
// need not give node memory back to the arena, so the arena is reset at intervals to bound its
// growth: one call creates the map, the next 31 clear it, and the one after that resets the arena
// and starts again.
google::protobuf::Map<int32_t, int64_t>& ElementOperateDispatcher::FreshOutputs() {
    if (!outputs_ || ++outputsUses_ == kOutputsUses) {
        outputsUses_ = 0;
        // The old map lives on the arena, so the pointer is dropped before the reset destroys it.
        outputs_ = nullptr;
        outputsArena_->Reset();
        // A message's map field is the map kind that takes its nodes from the arena.
        outputs_ = google::protobuf::Arena::CreateMessage<Req>(outputsArena_.get())->mutable_outputmap();
    } else {
        outputs_->clear();
    }
    return *outputs_;
}

namespace {
using Counts = std::vector<std::pair<int32_t, int64_t>>;  // by key
// Adds to a list kept sorted by key with each key once, the form CropCompletion asks for. With
// (5,2) and (9,1) in the list, adding key 7 count 3 inserts it between them, and adding key 5
// count 4 turns the first into (5,6). The sum is done unsigned, so an overflow wraps instead of
// being undefined.
void AddCount(Counts& counts, int32_t key, int64_t count) {
    if (counts.empty() || counts.back().first < key) {  // the usual first or next key
        counts.emplace_back(key, count);
        return;
    }
    auto it = counts.begin();
    while (it != counts.end() && it->first < key) ++it;  // a handful of keys
    if (it != counts.end() && it->first == key)
        it->second = static_cast<int64_t>(static_cast<uint64_t>(it->second) + static_cast<uint64_t>(count));
    else
        counts.insert(it, {key, count});
}
// Replaces the old content. Map keys are unique, so sorting the pairs sorts by key alone.
void SortedCopy(Counts& counts, const google::protobuf::Map<int32_t, int64_t>& map) {
    counts.clear();
    if (map.empty()) return;
    counts.assign(map.begin(), map.end());
    std::sort(counts.begin(), counts.end());
}
}  // namespace

// OnCropUpdate over the caller's request: what the handler would write into its working copy (the
// outputs, the after-states) is kept beside it and handed to the batcher as the completion. The
// local result and a protobuf map of the outputs are made only while something reads them.
void ElementOperateDispatcher::CropUpdateInPlace(const Req& r, const Walk& walk, const request::OperateElementInfo* only) {
    auto& products = logic_->Products();
    EventBus* bus = Bus();
    // The response is built only for a listener. answer_ is reused by the next update, so a
    // listener must not keep the pointer.
    Resp* resp = bus && bus->HandlerCount<LocalOperateResultEvent>() > 0 ? &answer_ : nullptr;
    if (resp) {
        resp->Clear();
        resp->set_behavior(r.behavior());
        resp->set_operatefromid(r.operatefromid());
        resp->set_landid(r.landid());
    }
    const bool player = IsPlayerRole(r.operatefromid());
    const bool dynamic = player && DynamicOutputCalculator::AnyActive();
    // Outputs are gathered in one of two forms. The map is needed for listeners and for dynamic
    // outputs, which are added straight into it; otherwise the sorted flatOutputs_ is enough. As
    // dynamic implies the map, the dereference in the loop below is never of null.
    google::protobuf::Map<int32_t, int64_t>* outputs =
        dynamic || (bus && bus->HandlerCount<LocalOutputEvent>() > 0) ? &FreshOutputs() : nullptr;
    // Starts from the outputs the request already carries, as the copying path does. With 5:1
    // given and products 5:2 and 3:1 harvested, the result is 3:1 and 5:3.
    if (const auto& given = r.outputmap(); outputs) {
        for (const auto& [key, count] : given) (*outputs)[key] = count;
    } else if (given.empty()) {
        flatOutputs_.clear();
    } else {
        SortedCopy(flatOutputs_, given);
    }
    int32_t landType = 0;
    bool landTypeKnown = false;
    entries_.clear();
    // The owner's storage, looked up at the first product (the storages outlive the operation).
    IElementStorage* storage = nullptr;
    // Remembers that the lookup was made, even if it found nothing, so an owner without a storage
    // is not looked up again for every product.
    bool storageKnown = false;
    const bool single = walk.size() == 1;
    for (int32_t id : walk) {  // each id of the map once
        // The shortcuts spare a hash lookup. at() finds its id because the walk holds only ids
        // from the map.
        const auto& info = only ? *only : r.operatemap().size() == 1 ? r.operatemap().begin()->second : r.operatemap().at(id);
        const auto* stage = products.HarvestAndAdvance(id, info.influencemap(), taken_);
        // One element: the stage it is left in is read now (nothing else of the walk can move it).
        entries_.push_back({id, &info, single && stage ? stage->stage.Value() : info.afterstate()});
        response::OperateDetailResp* detail = resp ? &AddDetail(*resp, id) : nullptr;
        for (const auto& [key, count] : taken_) {
            if (detail) *detail->add_products() = protocol::ItemFromKey(key, count);
            if (outputs)
                (*outputs)[key] += count;
            else
                AddCount(flatOutputs_, key, count);
            // Storing can notify observers, which may submit or subscribe in turn. This is why
            // nested updates must stay off these members and why the output listeners are counted
            // again after the loop.
            if (!storageKnown) storageKnown = true, logic_->Storages().TryGetStorage(r.operatefromid(), storage);
            if (storage) StoreProduct(*storage, r.operatefromid(), key, count);
            if (!dynamic) continue;
            if (!landTypeKnown) landType = LandRegistry::LandTypeOf(r.landid()), landTypeKnown = true;
            DynamicOutputCalculator::AddItemOutput("ele_crop_product", landType, protocol::ItemFromKey(key, count), *outputs);
        }
    }
    if (!single)  // a later element of a group can still move an earlier one's stage
        for (auto& e : entries_)
            if (const auto* stage = ElementDataExtensions::FindProductStage(e.id)) e.afterState = stage->stage.Value();
    if (bus) {
        if (resp) bus->Publish(LocalOperateResultEvent{resp});
        if (!outputs && bus->HandlerCount<LocalOutputEvent>() > 0) {  // subscribed since (by the result or a record's observer)
            outputs = &FreshOutputs();
            for (const auto& [key, count] : flatOutputs_) (*outputs)[key] = count;
        }
        if (outputs) bus->Publish(LocalOutputEvent{outputs});
    }
    // Checked only after the local work and the events, since a local-only operation still has
    // both; it just does not reach the server.
    if (!player && localOnlyUnlessPlayer.count(r.behavior())) return;
    // While the map was in use, flatOutputs_ was not filled and may still hold an earlier update's
    // counts. The copy also brings in the dynamic outputs.
    if (outputs) SortedCopy(flatOutputs_, *outputs);
    // The completion only points at members and at the request, so all of them must stay unchanged
    // until AddCompleted returns.
    ElementOperateBatcher::CropCompletion completion;
    completion.outputs = &flatOutputs_;
    completion.entries = &entries_;
    batcher_.AddCompleted(r, walk, completion);
}

// CropUpdateInPlace of a one-element request where nobody listens for its local result or
// outputs, no outputs are given and no dynamic output is active, as the player harvests.
[[gnu::always_inline]] inline void ElementOperateDispatcher::HarvestOne(const Req& r, const Walk& walk,
                                                                       const request::OperateElementInfo& info) {
    EventBus* bus = Bus();
    // If any of these conditions fails, the general path does the work. The test has to come
    // before the harvest, which changes state and must not run twice.
    if ((bus && (bus->HandlerCount<LocalOperateResultEvent>() > 0 || bus->HandlerCount<LocalOutputEvent>() > 0)) ||
        !r.outputmap().empty() || !PlayerRole(r.operatefromid()) || DynamicOutputCalculator::AnyActive()) {
        CropUpdateInPlace(r, walk, &info);
        return;
    }
    const int32_t id = walk[0];
    const auto* stage = logic_->Products().HarvestAndAdvance(id, info.influencemap(), taken_);
    // With a single element no later harvest can move its stage, so the stage is read at once.
    // Without a stage the request's afterState stands.
    const ElementOperateBatcher::CropEntry entry{id, &info, stage ? stage->stage.Value() : info.afterstate()};
    if (!taken_.empty()) {
        IElementStorage* storage = nullptr;
        if (logic_->Storages().TryGetStorage(r.operatefromid(), storage))
            for (const auto& [key, count] : taken_) StoreProduct(*storage, r.operatefromid(), key, count);
    }
    if (bus && bus->HandlerCount<LocalOutputEvent>() > 0) {  // subscribed since (by a record's observer)
        auto& outputs = FreshOutputs();
        // The same key may occur more than once among the products, so counts are added up, not
        // assigned, and the sum wraps as in AddCount.
        for (const auto& [key, count] : taken_)
            outputs[key] = static_cast<int64_t>(static_cast<uint64_t>(outputs[key]) + static_cast<uint64_t>(count));
        bus->Publish(LocalOutputEvent{&outputs});
    }
    batcher_.AddHarvest(r, walk, entry, taken_);
}

// Investment comes first and the start of the upgrade second. An element that is skipped gets no
// detail in the result but stays in the request that Submit batches.
void ElementOperateDispatcher::OnUpgrade(Req& r, const Walk& walk, Resp& resp) {
    auto& upgrades = logic_->Upgrades();
    for (int32_t id : walk) {
        std::shared_ptr<ElementInfoProfile> profile;
        std::shared_ptr<ElementData> data;
        if (!ElementDataExtensions::TryGetProfile(id, profile) || !profile ||
            !ElementDataExtensions::TryGetElementData(id, data) || !data)
            continue;
        auto& info = InfoOf(r, id);
        if (!upgrades.Invest(r.operatefromid(), *profile, data, info.mutable_investmap())) continue;
        bool started = upgrades.TryStartUpgrade(profile, data);
        // Paying for the remainder is tried only if the investment alone did not start the upgrade
        // and the request asks for filling.
        if (!started && r.isfill())
            started = upgrades.TryPayAndStartUpgrade(r.operatefromid(), profile, data, info.mutable_investmap());
        if (started) {
            logic_->Skins().GrantFreeSkins(r.operatefromid(), *data);
            ElementTrigger("ele_upgrade", r, id, nullptr);
        }
        // Read after both steps, as each of them is given the investMap to write to; earlier, the
        // costs could miss what the second step added.
        AddItems(AddDetail(resp, id).mutable_costs(), info.investmap());
    }
    PublishResult(resp);
    PublishOutput(r);
}

void ElementOperateDispatcher::OnStore(Req& r, const Walk& walk, Resp& resp) {
    for (int32_t id : walk) {
        const auto& info = InfoOf(r, id);
        auto& detail = AddDetail(resp, id);
        std::vector<std::pair<int32_t, int64_t>> pairs(info.outputmap().begin(), info.outputmap().end());
        // Removal and detail follow key order, not the map's undefined order, so the same request
        // gives the same result list.
        std::sort(pairs.begin(), pairs.end());
        for (const auto& [key, count] : pairs) {
            if (count <= 0) continue;  // a negative removal would add
            logic_->Storages().Remove(r.operatefromid(), key, count);
            *detail.add_products() = protocol::ItemFromKey(key, count);
        }
    }
    PublishResult(resp);
}

// Trades in the whole held amount of each exchangeable item. With 3 held and a reward count of 5,
// it removes 3, adds 15 of the reward, and lists 15 as product and 3 as cost.
void ElementOperateDispatcher::OnExchange(Req& r, const Walk& walk, Resp& resp) {
    auto& storages = logic_->Storages();
    for (int32_t id : walk) {
        // Added before the profile is looked up, so an element without a profile still appears in
        // the result, with empty lists.
        auto& detail = AddDetail(resp, id);
        std::shared_ptr<ElementInfoProfile> profile;
        if (!ElementDataExtensions::TryGetProfile(id, profile) || !profile) continue;
        if (profile->attr && profile->attr->exchange) {
            for (const auto& ex : profile->attr->exchange->exchangeInventory) {
                if (!ex || !ex->exchangeReward) continue;
                const int64_t held = storages.GetHeld(r.operatefromid(), ex->exchangeId);
                if (held <= 0) continue;
                const int64_t unit = ElementQuery::GetExchangeRewardCount(*ex);
                const int32_t reward = protocol::ItemKeyOf(*ex->exchangeReward);
                storages.Remove(r.operatefromid(), ex->exchangeId, held);
                storages.Add(r.operatefromid(), reward, held * unit);
                *detail.add_products() = protocol::ItemFromKey(reward, held * unit);
                *detail.add_costs() = protocol::ItemFromKey(ex->exchangeId, held);
            }
        }
        // Run once per element after all its exchanges, so the detail is complete. The item
        // trigger sees the items given up, while the element trigger scores the products received.
        ItemsTrigger("ele_res_exchange", r, detail.costs());
        ElementTrigger("ele_res_exchange", r, id, &detail);
    }
    PublishResult(resp);
    PublishOutput(r);
}

void ElementOperateDispatcher::OnUpdateSkin(Req& r, const Walk& walk, Resp& resp) {
    // Only elements whose skin was really set get a detail; listeners can read the list as the
    // successes.
    for (int32_t id : walk)
        if (logic_->Skins().SetSkin(id, InfoOf(r, id).skinid())) AddDetail(resp, id);
    PublishResult(resp);
}

void ElementOperateDispatcher::OnUnlockSkin(Req& r, const Walk& walk, Resp& resp) {
    for (int32_t id : walk) {
        std::vector<public_::Item> costs;
        if (!logic_->Skins().TryUnlockSkin(r.operatefromid(), InfoOf(r, id).skinid(), costs)) continue;
        auto& detail = AddDetail(resp, id);
        // Rebuilt from key and count, so the detail carries the same form of item as the other
        // handlers produce.
        for (const auto& c : costs) *detail.add_costs() = protocol::ItemFromKey(protocol::ItemKeyOf(c), c.count());
    }
    PublishResult(resp);
}

void ElementOperateDispatcher::OnReduceTs(Req& r, const Walk& walk, Resp& resp) {
    for (int32_t id : walk) {
        std::shared_ptr<ElementInfoProfile> profile;
        std::shared_ptr<ElementData> data;
        if (!ElementDataExtensions::TryGetProfile(id, profile) || !profile ||
            !ElementDataExtensions::TryGetElementData(id, data) || !data)
            continue;
        public_::Item cost;
        if (!logic_->Upgrades().TrySpeedUp(r.operatefromid(), profile, data, cost)) continue;
        // Free skins are granted here as well as in OnUpgrade, so both ways of moving an upgrade
        // on lead to the same grants.
        logic_->Skins().GrantFreeSkins(r.operatefromid(), *data);
        *AddDetail(resp, id).add_costs() = cost;
    }
    PublishResult(resp);
}

void ElementOperateDispatcher::OnUnlockTile(Req& r, const Walk& walk, Resp& resp) {
    for (int32_t id : walk) {
        auto& info = InfoOf(r, id);
        // The whole response goes in, in place of a detail added here, so what the result says
        // about a tile is up to TryUnlockTile.
        if (logic_->Tiles().TryUnlockTile(r.operatefromid(), id, info.mutable_investmap(), resp, r.isfill()))
            ElementTrigger("ele_unlock_tile", r, id, nullptr);
    }
    PublishResult(resp);
    PublishOutput(r);
}

void ElementOperateDispatcher::OnClaimIdleReward(Req& r, const Walk& walk, Resp& resp) {
    for (int32_t id : walk) {
        auto& detail = AddDetail(resp, id);
        std::shared_ptr<ElementBagData> bag;
        if (!ElementQuery::TryGetBag(id, bag) || !bag) continue;
        // Computed before the bag is reset, as both work on the same bag.
        auto [items, leftover] = WarehouseIdleOutput::Compute(id, *bag);
        for (const auto& [key, count] : items) {
            logic_->Storages().Add(r.operatefromid(), key, count);
            *detail.add_products() = protocol::ItemFromKey(key, count);
        }
        // A bag that gave no items is left as it was, so claiming too early does not restart its
        // accumulation.
        if (items.Count() > 0) OfflineRewardCalculator::Reset(*bag, leftover);
        // Unlike the exchange, the item trigger here gets the products, as a claim has no costs.
        ItemsTrigger("ele_res_take", r, detail.products());
        ElementTrigger("ele_res_take", r, id, &detail);
    }
    PublishResult(resp);
    PublishOutput(r);
}

void ElementOperateDispatcher::OnCrafting(Req& r, const Walk& walk, Resp& resp) {
    auto& crafting = logic_->Crafting();
    for (int32_t id : walk) {
        std::shared_ptr<ElementCraftingData> data;
        if (!ElementQuery::TryGetCrafting(id, data) || !data) continue;
        auto& info = InfoOf(r, id);
        // Either start call may change the element's info, including its investMap, so the costs
        // are read from it only after a successful start.
        const bool ok = r.isfill() ? crafting.TryStartWithFill(r.operatefromid(), info, data)
                                   : crafting.TryStart(r.operatefromid(), info, data);
        if (ok) AddItems(AddDetail(resp, id).mutable_costs(), info.investmap());
    }
    PublishResult(resp);
}

void ElementOperateDispatcher::OnCancelCrafting(Req& r, const Walk& walk, Resp& resp) {
    for (int32_t id : walk) {
        std::shared_ptr<ElementCraftingData> data;
        if (!ElementQuery::TryGetCrafting(id, data) || !data) continue;
        std::vector<public_::Item> items;
        // A failed cancel adds no detail, so the result names only the elements where a slot was
        // really cancelled.
        if (!logic_->Crafting().TryCancel(r.operatefromid(), id, InfoOf(r, id).slotindex(), data, items)) continue;
        auto& detail = AddDetail(resp, id);
        for (const auto& i : items) *detail.add_products() = i;
    }
    PublishResult(resp);
}

void ElementOperateDispatcher::OnSpeedCrafting(Req& r, const Walk& walk, Resp& resp) {
    for (int32_t id : walk) {
        std::shared_ptr<ElementCraftingData> data;
        if (!ElementQuery::TryGetCrafting(id, data) || !data) continue;
        public_::Item cost;
        if (logic_->Crafting().TrySpeedUp(r.operatefromid(), id, InfoOf(r, id).slotindex(), data, cost))
            *AddDetail(resp, id).add_costs() = cost;
    }
    PublishResult(resp);
}

void ElementOperateDispatcher::OnClaimCrafting(Req& r, const Walk& walk, Resp& resp) {
    for (int32_t id : walk) {
        std::shared_ptr<ElementCraftingData> data;
        if (!ElementQuery::TryGetCrafting(id, data) || !data) continue;
        public_::Item item;
        if (logic_->Crafting().TryClaim(r.operatefromid(), id, InfoOf(r, id), data, item))
            *AddDetail(resp, id).add_products() = item;
    }
    PublishResult(resp);
}

// Claims per element, not per slot: no slotIndex is read. The items of one element are gathered in
// a single detail, and an element with nothing claimed is left out.
void ElementOperateDispatcher::OnCraftingClaimAll(Req& r, const Walk& walk, Resp& resp) {
    for (int32_t id : walk) {
        std::shared_ptr<ElementCraftingData> data;
        if (!ElementQuery::TryGetCrafting(id, data) || !data) continue;
        std::vector<public_::Item> items;
        if (!logic_->Crafting().TryClaimAll(r.operatefromid(), id, data, items)) continue;
        auto& detail = AddDetail(resp, id);
        for (const auto& i : items) *detail.add_products() = i;
    }
    PublishResult(resp);
}
