/*
 * Plays the server side of one land: it decodes element batches, applies each request to the
 * user's record and answers with the result plus the record paths the client must take over. A
 * batch runs from ServeBatches through GameServer::Update into Answer, which calls Apply per
 * request and Apply the operation's own method. Those methods note touched ids in a Diff, and
 * Answer reads the values from the record afterwards. Time is the settable now_, moved by SetNow,
 * which also completes what has fallen due. The server's lock is taken first and mutex_ inside it,
 * so code holding mutex_ must not call the server.
 */
#include "sandbox/game/HomelandScenario.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "data/configurator/ConfigLoader.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Component.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Item.h"
#include "model/Land.h"
#include "model/LandConfig.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/game/request.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/HomelandSkins.h"
#include "sandbox/game/HomelandSlots.h"
#include "sandbox/game/IslandProgress.h"

namespace sandbox {

namespace M = ::Core::Model;
using M::WorldV2::Element::ElementData;
using M::WorldV2::Land::LandDetailData;
using ItemRecord = M::Component::Item::Item;

namespace {

// Reads one configuration document. A read or parse error is logged and, like a null result, ends
// in an empty T, so the returned pointer is never null and the members built from it can be
// dereferenced unchecked.
template <class T>
std::shared_ptr<T> LoadDocument(const std::string& name) {
    const std::string path = engine::Paths::ResourcesPath() + "/" + ConfigLoader::FilePrefix + name + ".json";
    try {
        if (auto doc = ConfigLoader::Deserialize<T>(engine::File::ReadAllBytes(path))) return doc;
    } catch (const std::exception& e) {
        engine::Log::Warning("homeland sandbox: " + path + ": " + e.what());
    }
    engine::Log::Warning("homeland sandbox: no document " + name + "; it is empty");
    return std::make_shared<T>();
}

// Serialises to MessagePack and returns the bytes as a std::string, the type the protobuf value
// fields are set from. It serves whole records as well as single numbers such as the land's
// progress.
template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}

// Map keys in order: the answer does not depend on a protobuf map's order.
template <class Map>
std::vector<int32_t> Keys(const Map& map) {
    std::vector<int32_t> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

// The paths a batch changed (or a refusal restores), each once.
struct HomelandScenario::Diff {
    // Only ids are collected here, and Answer looks their values up when the whole batch has run.
    // An item touched by three requests of a batch is therefore sent once, with its final count.
    std::set<int32_t> items, elements, tiles, crafting, bags;
    HomelandSlots::Records records;  // other paths and their values (empty: deleted)
};

// A document that cannot be loaded leaves its part of the configuration empty rather than stopping
// the server. With no roles, for instance, Apply answers each request for this land with
// kNotAPlayer, unless its behaviour is refused by command.
HomelandScenario::HomelandScenario()
    : land_(LoadDocument<M::WorldV2::LandConfig::LandInfo>("land_" + std::to_string(kLandId))),
      attrs_(LoadDocument<M::WorldV2::LandConfig::MapAttrCfgBundle>("element_attr_config")),
      roles_(LoadDocument<M::WorldV2::RoleConfig::RoleCfgBundle>("role_config")),
      res_(LoadDocument<M::WorldV2::Resource::ResCfgBundle>("basic_resource_cfg")) {}

HomelandScenario::~HomelandScenario() = default;

namespace {

using Attrs = M::WorldV2::LandConfig::MapAttrCfgBundle;
using Res = M::WorldV2::Resource::ResCfgBundle;

std::shared_ptr<M::WorldV2::ElementConfig::ElementAttrInfo> AttrOf(const Attrs& attrs, int32_t attrId) {
    const auto* a = attrs.elementAttrMap.Find(attrId);
    return a ? *a : nullptr;
}

// Null when the user has no land pool or no record of this land. Apply tests this before it
// dispatches, which is why the operation methods dereference the result directly.
LandDetailData* LandOf(HomelandScenario::UserData& user) {
    if (!user.landPool) return nullptr;
    const auto* land = user.landPool->detailMap.Find(HomelandScenario::kLandId);
    return land && *land ? land->get() : nullptr;
}

// Whether the land meets a tile's unlock conditions: the land's progress count ("land_pg") and
// other tiles' states ("tile_unlocked"); a condition of another kind is not met here.
bool ConditionsMet(const LandDetailData& land, const M::Component::Unlock::UnlockCfg* cfg) {
    // A tile without a configuration has nothing to meet. Otherwise every condition must hold, and
    // an empty entry or one without a key counts as unmet.
    if (!cfg) return true;
    for (const auto& c : cfg->condList) {
        if (!c || !c->Key) return false;
        int64_t actual = 0;
        if (*c->Key == "land_pg") {
            actual = land.pgCnt.Value();
        } else if (*c->Key == "tile_unlocked") {
            const auto* t = land.tileMap.Find(c->CheckId);
            // A tile the land does not have is compared as state 0, the same as a locked one.
            actual = t && *t ? (*t)->state : 0;
        } else {
            return false;
        }
        const std::string expr = c->Expr ? *c->Expr : std::string();
        // With "land_pg", ">=" and a value of 3, a progress of 2 is not enough and 3 is. An
        // operator outside this list makes the condition unmet.
        const bool met = expr == ">"    ? actual > c->Value
                         : expr == "<"  ? actual < c->Value
                         : expr == ">=" ? actual >= c->Value
                         : expr == "<=" ? actual <= c->Value
                         : expr == "==" ? actual == c->Value
                         : expr == "!=" ? actual != c->Value
                                        : false;
        if (!met) return false;
    }
    return true;
}

// Where an item is kept: the land's storage for an item of the homeland's land type, else the
// player's base storage (as the client's storage set decides).
M::Base::IItemStorage* StorageOf(HomelandScenario::UserData& user, const Res& res, int32_t key) {
    // An item missing from the configuration is treated as land type 0. The result can be null
    // when the chosen storage does not exist; Held then reads 0 and SetHeld writes nothing.
    const auto* model = res.assetsModel.Find(key);
    const int32_t landType = model && *model ? (*model)->landType : 0;
    if (landType == HomelandScenario::kLandType) return LandOf(user);
    return user.baseData.get();
}

// Compares the storage StorageOf picks instead of repeating its rule, so the path sent to the
// client names the same place that SetHeld writes to.
std::string StoragePath(HomelandScenario::UserData& user, const Res& res, int32_t key) {
    if (StorageOf(user, res, key) == user.baseData.get()) return "baseData.items." + std::to_string(key);
    return "landPool.detailMap." + std::to_string(HomelandScenario::kLandId) + ".items." + std::to_string(key);
}

int64_t Held(HomelandScenario::UserData& user, const Res& res, int32_t key) {
    auto* storage = StorageOf(user, res, key);
    if (!storage) return 0;
    const auto* record = storage->Items().Find(key);
    return record && *record ? (*record)->count : 0;
}

// A new record each change: the old one may be shared with what was already serialised.
void SetHeld(HomelandScenario::UserData& user, const Res& res, int32_t key, int64_t count) {
    auto* storage = StorageOf(user, res, key);
    if (!storage) return;
    auto record = std::make_shared<ItemRecord>();
    // The record's id and type come from the key alone, so an item never held before gets a
    // complete record without a lookup.
    const public_::Item item = protocol::ItemFromKey(key, 0);
    record->id = item.id();
    record->type = item.type();
    // Negative counts are stored as 0. That hides an overdraft, so callers that take items must
    // check the stock first.
    record->count = std::max<int64_t>(0, count);
    storage->Items().SetItem(key, std::move(record));
}

// The configuration of the next level (its cost and duration), none at the top level.
const M::WorldV2::ElementConfig::ElementLevelCfg* NextLevel(const M::WorldV2::ElementConfig::ElementAttrInfo* attr,
                                                           const ElementData& element) {
    if (!attr || !attr->level) return nullptr;
    const auto& list = attr->level->levelV2;
    const int32_t lv = element.levelStage ? element.levelStage->lv.Value() : 0;
    // The last entry's level is the top one; at or above it there is nothing to upgrade to.
    if (list.empty() || !list.back() || lv >= list.back()->lv) return nullptr;
    if (lv < 0 || static_cast<size_t>(lv) >= list.size()) return nullptr;
    // Level n sits at index n - 1, so the current level used as an index gives the next one: at
    // level 1 of 3, list[1] is level 2.
    return list[static_cast<size_t>(lv)].get();
}

// An end time of 0 means no upgrade is running. LevelUp writes the 0 back, so an element becomes
// upgradable again by the same step that raises its level.
bool Upgrading(const ElementData& e) { return e.levelStage && e.levelStage->endTime.Value() != 0; }

// The configuration of `lv`, none outside the element's levels.
const M::WorldV2::ElementConfig::ElementLevelCfg* LevelCfg(const M::WorldV2::ElementConfig::ElementAttrInfo* attr, int32_t lv) {
    // Levels count from 1 and the list from 0, hence the lower bound of 1 and the index lv - 1.
    // Level 0, which an element without a level stage reports, has no configuration.
    if (!attr || !attr->level || lv < 1 || static_cast<size_t>(lv) > attr->level->levelV2.size()) return nullptr;
    return attr->level->levelV2[static_cast<size_t>(lv - 1)].get();
}

// One level up: the land's capacity grows by what the new level adds over the old one, as the
// client counts it (a level without configuration changes nothing). True when the capacity
// changed: its path goes to the client with the element's.
bool LevelUp(LandDetailData& land, const M::WorldV2::ElementConfig::ElementAttrInfo* attr, ElementData& e) {
    // Raises the level and ends the upgrade in one go. The caller must have made sure that
    // levelStage exists, as Upgrading and NextLevel do.
    const int32_t lv = e.levelStage->lv.Value() + 1;
    e.levelStage->lv.SetValueWithoutEvent(lv);
    e.levelStage->endTime.SetValueWithoutEvent(0);
    const auto* cfg = LevelCfg(attr, lv);
    if (!cfg) return false;
    const auto* before = LevelCfg(attr, lv - 1);
    // addCap is the level's total, not its increment: going from a level with 10 to one with 25
    // adds 15 to the land. Adding the full 25 would count the first 10 twice.
    const int64_t step = cfg->addCap - (before ? before->addCap : 0);
    land.maxCapacity.SetValueWithoutEvent(land.maxCapacity.Value() + step);
    return step != 0;
}

const std::string& ProgressPath() {
    static const std::string path = "landPool.detailMap." + std::to_string(HomelandScenario::kLandId) + ".pgCnt";
    return path;
}

const std::string& CapacityPath() {
    static const std::string path = "landPool.detailMap." + std::to_string(HomelandScenario::kLandId) + ".maxCapacity";
    return path;
}

// --- crafting, idle rewards, products --------------------------------------------------------------

using M::WorldV2::Element::ElementCraftingData;
using M::WorldV2::Element::ElementCraftingSlotData;
using M::WorldV2::Resource::RecipeInfo;
using Conditions = std::vector<std::shared_ptr<M::Component::Condition::ConditionCfg>>;
// States of a queue entry, passed in this order. RefreshQueue starts waiting entries and finishes
// those that are due; SpeedCrafting sets kFinish ahead of time. Only kFinish can be claimed.
constexpr int32_t kWaiting = 0, kCrafting = 1, kFinish = 2;

// a * b, or false when it does not fit or either is negative.
bool Multiply(int64_t a, int64_t b, int64_t& out) {
    if (a < 0 || b < 0) return false;
    // Dividing the maximum by a tests for overflow without causing one; a == 0 is let through
    // first because it cannot be a divisor. On false, `out` keeps whatever it held, so callers
    // must not read it.
    if (a != 0 && b > std::numeric_limits<int64_t>::max() / a) return false;
    out = a * b;
    return true;
}

// An element that is missing or has no level stage reads as level 0, so a condition such as
// "ele_lv" >= 1 on it fails.
int32_t LevelIn(const LandDetailData& land, int32_t id) {
    const auto* e = land.elementMap.Find(id);
    return e && *e && (*e)->levelStage ? (*e)->levelStage->lv.Value() : 0;
}

// The conditions this server can judge ("ele_lv" against its own levels); any other is unmet.
bool Met(const Conditions& list, const LandDetailData& land) {
    // All conditions must hold, and an empty list is met. Two things differ from ConditionsMet: a
    // null entry is skipped instead of failing the list, and "=" is accepted beside "==".
    for (const auto& c : list) {
        if (!c) continue;
        if (c->Key.value_or("") != "ele_lv") return false;
        const int64_t v = LevelIn(land, c->CheckId);
        const std::string expr = c->Expr.value_or("");
        const bool ok = expr == ">=" ? v >= c->Value : expr == ">" ? v > c->Value : expr == "<=" ? v <= c->Value
                      : expr == "<" ? v < c->Value : expr == "==" || expr == "=" ? v == c->Value : expr == "!=" ? v != c->Value : false;
        if (!ok) return false;
    }
    return true;
}

bool CanCraft(const M::WorldV2::ElementConfig::ElementAttrInfo* attr) {
    // Needs both the crafting settings and the crafting bit of the capability mask. After a true
    // result callers may use attr->craft without a further check.
    return attr && attr->craft && ((attr->capability >> public_::Capability_Crafting) & 1);
}

// Slots and workers of a workshop as its configuration and this server's levels give them.
std::pair<int32_t, int32_t> Capacity(const M::WorldV2::ElementConfig::CraftingInfo& craft, const LandDetailData& land) {
    // Slots add up, while workers come from the last entry whose conditions are met, so the order
    // of maxWorkerCond matters. With slot conditions on levels 1, 2 and 3 and the element at level
    // 2, two slots result; worker entries of 1 and 2 that are both met give 2 workers, not 3.
    int32_t slots = 0, workers = 0;
    for (const auto& cond : craft.conditionSlots)
        if (cond && Met(cond->condList, land)) ++slots;
    for (const auto& cond : craft.maxWorkerCond)
        if (cond && Met(cond->condList, land)) workers = cond->workerCnt;
    return {slots, workers};
}

const RecipeInfo* RecipeOf(const Attrs& attrs, int32_t id) {
    const auto* r = attrs.recipeInfoMap.Find(id);
    return r && *r ? r->get() : nullptr;
}

// The earliest unfinished entries run (as many as there are workers); a running entry whose end
// has come is finished. True when an entry changed.
bool RefreshQueue(ElementCraftingData& data, const Attrs& attrs, int64_t now) {
    // One pass in queue order, with `workers` as the number still free. Finished entries take no
    // worker, and an entry that finishes here frees its own, so the next waiting one can start in
    // the same pass. Call it after each change to the queue or the clock; otherwise waiting
    // entries stay where they are.
    int32_t workers = data.maxWorkerCnt.Value();
    bool changed = false;
    for (int32_t i = 0; i < data.slotQueue.Count(); ++i) {
        const auto& entry = data.slotQueue[static_cast<size_t>(i)];
        if (!entry) continue;
        const int32_t state = entry->state.Value();
        if (state == kFinish) continue;
        // The end is inclusive: an entry ending at 130 is finished when the clock reads 130.
        if (state == kCrafting && now >= entry->endTs) {
            entry->state.SetValueWithoutEvent(kFinish);
            changed = true;
            continue;
        }
        if (state == kWaiting) {
            // A waiting entry with an unknown recipe stays waiting and takes no worker, so it does
            // not block those behind it.
            if (const RecipeInfo* recipe = RecipeOf(attrs, entry->recipeId)) {
                int64_t duration;
                // A duration that does not fit, or a negative factor, falls back to the largest
                // 32-bit number of seconds.
                if (!Multiply(recipe->cd, entry->count, duration)) duration = std::numeric_limits<int32_t>::max();
                // The entry starts at the clock of this pass, not at its predecessor's end. A
                // recipe of 10 seconds made 3 times and started at 100 ends at 130; if the next
                // refresh comes at 500, the following entry starts at 500.
                entry->endTs = now + duration;
                entry->state.SetValueWithoutEvent(kCrafting);
                changed = true;
            }
        }
        // Counts only entries that still have time to run. One with a duration of 0 ends at `now`,
        // takes no worker and is marked finished by the next refresh.
        if (entry->state.Value() == kCrafting && now < entry->endTs) --workers;
        if (workers <= 0) break;
    }
    return changed;
}

// The configured price of `amount` of an item (its conversion formula of interval kind A).
bool Price(const Res& res, int32_t itemKey, int64_t amount, int32_t& currency, int64_t& cost) {
    // Prices by the interval the amount falls in, at that interval's own rate, rounded up to whole
    // currency. `currency` and `cost` are set only on true; an item without a usable formula has
    // no price.
    const auto* formula = res.itemConvertFormula.Find(itemKey);
    if (!formula || !*formula || (*formula)->formulaType != 1) return false;
    const auto* param = res.formulaTypeAParam.Find((*formula)->formulaParamId);
    if (!param || !*param || (*param)->intervalList.empty()) return false;
    const M::WorldV2::Resource::FormulaAInterval* chosen = nullptr;
    for (const auto& in : (*param)->intervalList)
        if (in && in->itemStart <= amount && amount < in->itemEnd) chosen = in.get();
    // An amount outside all intervals is charged at the rate of the last one, extended past its
    // end.
    if (!chosen) chosen = (*param)->intervalList.back().get();
    if (!chosen) return false;
    const double per = static_cast<double>(chosen->itemEnd - chosen->itemStart) / static_cast<double>(chosen->costEnd - chosen->costStart);
    // For an interval of items 0 to 60 costing 0 to 10, `per` is 6 items per coin: 30 items cost
    // 5, and 31 cost 5.17, rounded up to 6. By the fallback above, 120 items would cost 20.
    const double value = std::ceil(static_cast<double>(amount - chosen->itemStart) / per + static_cast<double>(chosen->costStart));
    // An item interval of zero width makes `per` 0 or not a number, and the result is then not
    // finite. The upper bound keeps the cast below the limit of a 64-bit integer.
    if (!std::isfinite(value) || value < 0 || value > 9.2e18) return false;
    currency = (*formula)->costId;
    cost = static_cast<int64_t>(value);
    return true;
}

constexpr int32_t kTimeItem = 109;  // the item whose conversion prices a time skip

ElementCraftingData* QueueOf(LandDetailData& land, int32_t id) {
    const auto* q = land.craftingQueueMap.Find(id);
    return q && *q ? q->get() : nullptr;
}

// A slot of an element's crafting queue that a batch names.
struct QueueSlot {
    int32_t id;
    // Points into the land's record and is not owned here. The index holds only until an entry is
    // removed from the queue, so each step uses its slot before removing it.
    ElementCraftingData* queue;
    int32_t index;

    // Looks the entry up anew on each call, so it shows the queue as it is now; after a removal
    // the same index names the following entry.
    const std::shared_ptr<ElementCraftingSlotData>& Entry() const { return queue->slotQueue[static_cast<size_t>(index)]; }
};

// Finds slot `index` of element id's queue: kUnknownId without the element or its queue,
// kNotAllowed for an index outside the queue, else kOk. With `settled`, the queue first catches up
// with the clock `now`; an id whose queue that changed goes into settled.
int32_t FindSlot(LandDetailData& land, int32_t id, int32_t index, const Attrs& attrs, int64_t now, std::set<int32_t>* settled,
                 QueueSlot& slot) {
    ElementCraftingData* queue = land.elementMap.ContainsKey(id) ? QueueOf(land, id) : nullptr;
    if (!queue) return HomelandScenario::kUnknownId;
    // The catch-up comes before the index check and stays in the record even if the request is
    // refused afterwards. That is why the id is noted at once: Answer also merges the Diff of a
    // refused request, and the client sees the moved queue.
    if (settled && RefreshQueue(*queue, attrs, now)) settled->insert(id);
    if (index < 0 || index >= queue->slotQueue.Count()) return HomelandScenario::kNotAllowed;
    slot = {id, queue, index};
    return HomelandScenario::kOk;
}

// Whether the user holds every cost.
bool Affords(HomelandScenario::UserData& user, const Res& res, const std::map<int32_t, int64_t>& costs) {
    // Each cost is tested on its own, so the caller must first add up everything it wants of one
    // item in the map. Testing two demands of 60 separately against a stock of 100 would pass
    // both.
    for (const auto& [key, n] : costs)
        if (Held(user, res, key) < n) return false;
    return true;
}

// Adds n of the item to the user's stock; the key goes into `changed`.
void Give(HomelandScenario::UserData& user, const Res& res, int32_t key, int64_t n, std::set<int32_t>& changed) {
    // Reads and writes through the same storage choice, and notes the key so that the new count
    // reaches the client.
    SetHeld(user, res, key, Held(user, res, key) + n);
    changed.insert(key);
}

// A new entry of the answer, for element or tile id.
response::OperateDetailResp& AddDetail(response::ElementOperateResp& resp, int32_t id) {
    auto& detail = *resp.add_resplist();
    detail.set_id(id);
    return detail;
}

// Takes the costs from the user's stock; the keys go into `changed`.
void Pay(HomelandScenario::UserData& user, const Res& res, const std::map<int32_t, int64_t>& costs, std::set<int32_t>& changed) {
    // Takes without checking. Affords must have passed for the same map; otherwise SetHeld's floor
    // of 0 would let the user pay less than the price.
    for (const auto& [key, n] : costs) {
        SetHeld(user, res, key, Held(user, res, key) - n);
        changed.insert(key);
    }
}

// What a client that applied `req` locally may have changed beyond what the request names: the
// outputs of the element's recipes, its queue, its bag and the items it stores or exchanges.
template <class D>
void TouchedByConfig(HomelandScenario::UserData& user, const Attrs& attrs, const Res& res, const request::ElementOperateReq& req,
                     D& diff) {
    // Lists more than may really have changed, which does no harm: Answer sends the server's
    // present value for each id, and a value the client already has changes nothing. Behaviours
    // without a case here are covered by the ids that Touched takes from the request.
    LandDetailData* land = LandOf(user);
    if (!land) return;
    for (const auto& [id, info] : req.operatemap()) {
        const auto* e = land->elementMap.Find(id);
        const auto attr = e && *e ? AttrOf(attrs, (*e)->attrId) : nullptr;
        switch (req.behavior()) {
            case public_::ElementOperateCrafting:
            case public_::ElementOperateCancelCrafting:
            case public_::ElementOperateSpeedCrafting:
            case public_::ElementOperateClaimCrafting:
            case public_::ElementOperateCraftingClaimAll:
                diff.crafting.insert(id);
                if (attr && attr->craft)
                    for (const auto& item : attr->craft->craftingItemList)
                        if (const RecipeInfo* recipe = item ? RecipeOf(attrs, item->recipeId) : nullptr) {
                            // Every recipe of the workshop is included, not just the requested
                            // one, since a cancel or a claim names a slot and not its recipe.
                            diff.items.insert(protocol::ItemKeyOf(recipe->outputItem));
                            for (const auto& cost : recipe->costItems) {
                                const int32_t key = protocol::ItemKeyOf(cost);
                                diff.items.insert(key);
                                // A fill pays what is missing in the cost's conversion currency.
                                const auto* f = res.itemConvertFormula.Find(key);
                                if (req.behavior() == public_::ElementOperateCrafting && f && *f) diff.items.insert((*f)->costId);
                            }
                        }
                // Skipping time is paid in the time item's conversion currency, which the request
                // does not mention.
                if (req.behavior() == public_::ElementOperateSpeedCrafting)
                    if (const auto* f = res.itemConvertFormula.Find(kTimeItem); f && *f) diff.items.insert((*f)->costId);
                break;
            case public_::ElementOperateReduceTs:  // the skip's price
                if (const auto* f = res.itemConvertFormula.Find(kTimeItem); f && *f) diff.items.insert((*f)->costId);
                break;
            case public_::ElementOperateClaimIdleRwd:
                diff.bags.insert(id);
                if (attr && attr->storage)
                    for (int32_t key : attr->storage->storageItems) diff.items.insert(key);
                break;
            case public_::ElementOperateExchange:
                if (attr && attr->exchange)
                    for (const auto& ex : attr->exchange->exchangeInventory) {
                        if (!ex) continue;
                        // Both sides of each exchange: the item given away and the reward
                        // received.
                        diff.items.insert(ex->exchangeId);
                        if (ex->exchangeReward) diff.items.insert(protocol::ItemKeyOf(*ex->exchangeReward));
                    }
                break;
            default:
                break;
        }
    }
}

}  // namespace

// Builds the land in stages that depend on each other: elements with their levels, tiles, the
// capacity from those levels, then queues and bags. The land is attached to the user near the end
// and the stock is filled in last. The user's landPool must already exist.
void HomelandScenario::Seed(UserData& user, const std::map<int32_t, int64_t>& stock) const {
    auto land = std::make_shared<LandDetailData>();
    for (const auto& [id, info] : land_->elementMap) {
        if (!info) continue;
        auto e = std::make_shared<ElementData>();
        e->id = id;
        e->attrId = info->attrId;
        e->tileId = info->tileId;
        auto attr = AttrOf(*attrs_, info->attrId);
        // An element without an initial level in its configuration starts at level 1.
        e->levelStage->lv.SetValueWithoutEvent(attr && attr->init ? attr->init->initLv : 1);
        land->elementMap.SetItem(id, std::move(e));
    }
    for (const auto& [id, tile] : land_->tileMap) {
        auto t = std::make_shared<M::WorldV2::LandTile::TileData>();
        t->id = id;
        // A tile with unlock settings starts locked (0); one without them is open (1) from the
        // start.
        t->state = tile && tile->unlockCfg ? 0 : 1;
        land->tileMap.SetItem(id, std::move(t));
    }
    auto meta = std::make_shared<M::WorldV2::Land::LandMetaData>();
    meta->id = kLandId;
    meta->landType = kLandType;
    // The capacity the seeded levels add up to, as levelling them one by one would have left it.
    int64_t capacity = 0;
    // Adds the total of each element's current level: levels worth 50 and 30 give 80. LevelUp
    // later adds only differences, so this sum has to be the right starting point.
    for (const auto& [id, e] : land->elementMap) {
        const auto attr = AttrOf(*attrs_, e->attrId);
        const int32_t lv = e->levelStage->lv.Value();
        if (attr && attr->level && lv >= 1 && static_cast<size_t>(lv) <= attr->level->levelV2.size())
            if (const auto& cfg = attr->level->levelV2[static_cast<size_t>(lv - 1)]) capacity += cfg->addCap;
    }
    land->maxCapacity.SetValueWithoutEvent(capacity);
    // Each workshop's queue with the slots and workers its levels give, and each warehouse's bag
    // at its level's capacity counted from now: the records a client reads on entering the land.
    for (const auto& [id, e] : land->elementMap) {
        const auto attr = AttrOf(*attrs_, e->attrId);
        if (CanCraft(attr.get())) {
            auto queue = std::make_shared<ElementCraftingData>();
            // Needs the levels of all elements, because a slot's condition may name another
            // element. Filling the queues in the first loop would judge some conditions against
            // elements not yet there.
            const auto [slots, workers] = Capacity(*attr->craft, *land);
            queue->maxSlotCnt.SetValueWithoutEvent(slots);
            queue->maxWorkerCnt.SetValueWithoutEvent(workers);
            land->craftingQueueMap.SetItem(id, std::move(queue));
        }
        if (attr && attr->storage) {
            auto bag = std::make_shared<M::WorldV2::Element::ElementBagData>();
            const int32_t lv = e->levelStage->lv.Value();
            if (attr->level && lv >= 1 && static_cast<size_t>(lv) <= attr->level->levelV2.size())
                if (const auto& cfg = attr->level->levelV2[static_cast<size_t>(lv - 1)]) bag->capacity.SetValueWithoutEvent(cfg->capacity);
            // Idle earnings count from this moment. Now() locks mutex_ itself, and Seed holds no
            // lock of its own when it gets here.
            bag->calTime.SetValueWithoutEvent(Now());
            land->elementBagMap.SetItem(id, std::move(bag));
        }
    }
    user.landPool->metaMap.SetItem(kLandId, std::move(meta));
    user.landPool->detailMap.SetItem(kLandId, std::move(land));
    user.landPool->currentLandType = kLandType;
    user.landPool->currentLandId[kLandType] = kLandId;
    // Runs only after the land is attached: SetHeld finds the land's storage through the user, and
    // before that it would drop the land's items without a word.
    for (const auto& [key, count] : stock) SetHeld(user, *res_, key, count);
}

// Tells whether Answer should handle the batch. Bytes that are too large, undecodable or empty of
// requests name no land, and they count as this scenario's. One request for this land is enough to
// take the whole batch; its requests for other lands then get kOtherLand from Apply.
bool HomelandScenario::NamesLand(const std::string& data) {
    request::ElementOperateBatchReq batch;
    if (data.size() > kMaxBatchBytes || !batch.ParseFromString(data)) return true;  // refused by Answer
    if (batch.batchlist_size() == 0) return true;
    for (const auto& req : batch.batchlist())
        if (req.landid() == kLandId) return true;
    return false;
}

void HomelandScenario::Serve(GameServer& server, int32_t userId, std::map<int32_t, int64_t> stock) {
    // Only sets how a record is filled when the server first makes it, so it must run before the
    // user's record exists. The stock is moved into the callback, which keeps it for later users
    // too.
    server.SetUserSetup([this, stock = std::move(stock)](UserData& user) { Seed(user, stock); });
    ServeBatches(server, userId);
}

void HomelandScenario::ServeBatches(GameServer& server, int32_t userId) {
    // `this` and the server are captured without ownership and must outlive the handler.
    server.AddEventHandler([this, &server, userId](int32_t user, const ws_proto::Req& req) {
        if (user != userId || req.sendmsgreq().event() != "element.operate.batch.v2") return;
        const std::string data = req.sendmsgreq().data();
        if (!NamesLand(data)) return;  // another land's batch: its own scenario answers it
        // Answer runs inside Update with the server's lock held, so the record cannot change
        // between the first request and the reading of the values. For the same reason Answer and
        // everything below it must not call the server.
        server.Update(user, [this, &data](UserData& record) { return Answer(record, data); });
    });
}

// Applies the requests in order to the same record, so a later one sees what an earlier one paid
// or opened. A refusal neither stops the batch nor undoes the requests before it. Afterwards the
// collected ids become data changes, and reply and changes travel in one message.
std::vector<ws_proto::GeneralMsgData> HomelandScenario::Answer(UserData& user, const std::string& data) {
    request::ElementOperateBatchReq batch;
    if (data.size() > kMaxBatchBytes || !batch.ParseFromString(data) || batch.batchlist_size() > kMaxRequests) {
        // Such a batch gets no reply at all and is not counted in batches_, Answers or ErrCodes.
        engine::Log::Warning("homeland sandbox: an element batch that does not decode or is too large; ignored");
        return {};
    }
    std::lock_guard lock(mutex_);
    ++batches_;
    response::ElementOperateBatchResp answer;
    Diff diff;
    // The first refusal's code becomes the message's error code, while the text lists all of them
    // as index:behaviour:code. A refusal of the third request with behaviour 7 and code 4 would
    // read "2:7:4".
    int32_t first = kOk;
    std::string refusals;
    for (int i = 0; i < batch.batchlist_size(); ++i) {
        const auto& req = batch.batchlist(i);
        auto& resp = *answer.add_resplist();
        resp.set_behavior(req.behavior());
        resp.set_operatefromid(req.operatefromid());
        resp.set_landid(req.landid());
        // A fresh Diff per request, merged below whatever the outcome: a refused request can still
        // have moved a crafting queue on to the present.
        Diff changed;
        const int32_t code = Apply(user, req, resp, changed);
        if (code != kOk) {
            // The entries filled in before the refusal was found are taken back, so a refused
            // request reports no costs or products.
            resp.clear_resplist();
            resp.clear_unlockelementlist();
            // The client may already have applied the request to its own copy. Listing all it
            // could have touched sends the server's values for those paths, which puts the client
            // back in step.
            Touched(req, diff);
            TouchedByConfig(user, *attrs_, *res_, req, diff);
            if (first == kOk) first = code;
            if (!refusals.empty()) refusals += ";";
            refusals += std::to_string(i) + ":" + std::to_string(static_cast<int>(req.behavior())) + ":" + std::to_string(code);
        }
        diff.items.insert(changed.items.begin(), changed.items.end());
        diff.elements.insert(changed.elements.begin(), changed.elements.end());
        diff.tiles.insert(changed.tiles.begin(), changed.tiles.end());
        diff.crafting.insert(changed.crafting.begin(), changed.crafting.end());
        diff.bags.insert(changed.bags.begin(), changed.bags.end());
        diff.records.insert(changed.records.begin(), changed.records.end());
    }
    protocol::UserDataSync sync;
    sync.set_timestamp(now_);
    LandDetailData* land = LandOf(user);
    const std::string landPath = "landPool.detailMap." + std::to_string(kLandId);
    for (int32_t key : diff.items) {
        auto* item = sync.add_data_change_list();
        // The path depends on the item: the land's storage for items of its land type, the base
        // storage for the rest.
        item->set_pattern(StoragePath(user, *res_, key));
        auto* storage = StorageOf(user, *res_, key);
        const auto* record = storage ? storage->Items().Find(key) : nullptr;
        if (record && *record) {
            item->set_value(Pack(**record));
        } else {  // none held: the client's record goes (a delete carries a nil value)
            item->set_value(std::string("\xC0", 1));
            item->set_is_delete(true);
        }
    }
    for (int32_t id : diff.elements) {
        const auto* e = land ? land->elementMap.Find(id) : nullptr;
        // An element the land does not have is left out, not deleted. Only items, queues and bags
        // are sent as deletions when the server has none.
        if (!e || !*e) continue;
        auto* item = sync.add_data_change_list();
        item->set_pattern(landPath + ".elementMap." + std::to_string(id));
        item->set_value(Pack(**e));
    }
    for (int32_t id : diff.tiles) {
        const auto* t = land ? land->tileMap.Find(id) : nullptr;
        if (!t || !*t) continue;
        auto* item = sync.add_data_change_list();
        item->set_pattern(landPath + ".tileMap." + std::to_string(id));
        item->set_value(Pack(**t));
    }
    for (int32_t id : diff.crafting) {
        auto* item = sync.add_data_change_list();
        item->set_pattern(landPath + ".craftingQueueMap." + std::to_string(id));
        const ElementCraftingData* q = land ? QueueOf(*land, id) : nullptr;
        if (q) {
            item->set_value(Pack(*q));
        } else {  // none on the server: the client's queue goes
            item->set_value(std::string("\xC0", 1));
            item->set_is_delete(true);
        }
    }
    for (int32_t id : diff.bags) {
        const auto* b = land ? land->elementBagMap.Find(id) : nullptr;
        auto* item = sync.add_data_change_list();
        item->set_pattern(landPath + ".elementBagMap." + std::to_string(id));
        if (b && *b) {
            item->set_value(Pack(**b));
        } else {
            item->set_value(std::string("\xC0", 1));
            item->set_is_delete(true);
        }
    }
    for (const auto& [path, value] : diff.records) {
        auto* item = sync.add_data_change_list();
        item->set_pattern(path);
        item->set_value(value.empty() ? std::string("\xC0", 1) : value);
        item->set_is_delete(value.empty());
    }
    // Recorded before the withhold test, so tests can see what was decided even when no message
    // goes out. The record's changes stand in that case too.
    answers_.push_back(answer);
    codes_.push_back(first);
    if (withhold_) return {};
    ws_proto::GeneralMsgData msg;
    msg.set_event("element.operate.batch.v2");
    msg.set_data(answer.SerializeAsString());
    msg.set_datachange(sync.SerializeAsString());
    msg.set_errcode(first);
    msg.set_errmsg(refusals);
    std::vector<ws_proto::GeneralMsgData> out{msg};
    // The same content twice in the list. Update pushes each returned message under its own next
    // number, so this is a repeated message to the client and not a resend of one number.
    if (duplicate_) out.push_back(msg);
    return out;
}

// Checks what all behaviours share, then dispatches. The order decides the code reported: a
// refusal set by command comes before a wrong land, and that before an unknown role. A result
// other than kOk makes Answer drop the reply's entries and restore the client's values.
int32_t HomelandScenario::Apply(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp,
                                Diff& diff) {
    if (refused_.count(req.behavior())) return kRefusedByCommand;
    // Also covers a user without this land's record, so nothing below needs to test LandOf again.
    if (req.landid() != kLandId || !LandOf(user)) return kOtherLand;
    if (!roles_->playerRoleCfg.ContainsKey(req.operatefromid())) return kNotAPlayer;
    // The slot rules live elsewhere and reach the stock only through these two callbacks. The
    // second one notes each key it writes, so the client is told of every item changed that way.
    if (HomelandSlots::Handles(req.behavior()))
        return HomelandSlots::Apply(*LandOf(user), user.animal.get(), *attrs_, req, resp,
                                    {[&](int32_t k) { return Held(user, *res_, k); },
                                     [&](int32_t k, int64_t n) { SetHeld(user, *res_, k, n), diff.items.insert(k); }},
                                    diff.records);
    if (HomelandSkins::Handles(req.behavior()))
        return HomelandSkins::Apply(*LandOf(user), *HomelandSkins::Skins(), req, resp,
                                    {[&](int32_t k) { return Held(user, *res_, k); },
                                     [&](int32_t k, int64_t n) { SetHeld(user, *res_, k, n), diff.items.insert(k); }},
                                    diff.records);
    switch (req.behavior()) {
        case public_::ElementOperateUpgrade: return Upgrade(user, req, resp, diff);
        case public_::ElementOperateReduceTs: return ReduceTs(user, req, resp, diff);
        case public_::ElementOperateUnlockTile: return UnlockTile(user, req, resp, diff);
        case public_::ElementOperateStore: return Store(user, req, resp, diff);
        case public_::ElementOperateCropUpdate: return CropUpdate(user, req, resp, diff);
        case public_::ElementOperateCrafting: return Crafting(user, req, resp, diff);
        case public_::ElementOperateCancelCrafting: return CancelCrafting(user, req, resp, diff);
        case public_::ElementOperateSpeedCrafting: return SpeedCrafting(user, req, resp, diff);
        case public_::ElementOperateClaimCrafting: return ClaimCrafting(user, req, resp, diff);
        case public_::ElementOperateCraftingClaimAll: return CraftingClaimAll(user, req, resp, diff);
        case public_::ElementOperateClaimIdleRwd: return ClaimIdleReward(user, req, resp, diff);
        case public_::ElementOperateExchange: return Exchange(user, req, resp, diff);
        default:
            // A behaviour without a rule of its own is accepted: the reply names the ids and the
            // record stays as it is.
            for (int32_t id : Keys(req.operatemap())) resp.add_resplist()->set_id(id);
            return kOk;
    }
}

// Works in two passes. The first works out for each element what it takes and checks it; the
// second pays, stores the investment and starts or completes the upgrade. Since all returns with
// an error lie before the second pass, no element is left half paid. An investment may be partial
// and is then kept for a later request.
int32_t HomelandScenario::Upgrade(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp,
                                  Diff& diff) {
    LandDetailData& land = *LandOf(user);
    // Checked in full first: a refused request changes nothing.
    struct Step {
        std::shared_ptr<ElementData> element;
        const M::WorldV2::ElementConfig::ElementLevelCfg* cfg;
        std::map<int32_t, int64_t> take;
    };
    std::vector<Step> steps;
    std::map<int32_t, int64_t> spent;
    for (int32_t id : Keys(req.operatemap())) {
        const auto* e = land.elementMap.Find(id);
        if (!e || !*e) return kUnknownId;
        const auto attr = AttrOf(*attrs_, (*e)->attrId);
        const auto* cfg = NextLevel(attr.get(), **e);
        // No next level, or an upgrade already running, refuses the whole request and not just
        // this element.
        if (!cfg || Upgrading(**e)) return kNotAllowed;
        Step step{*e, cfg, {}};
        const auto& invested = (*e)->levelStage->investedResMap;
        const auto& offered = req.operatemap().at(id).investmap();
        for (int32_t key : Keys(offered)) {
            const int64_t amount = offered.at(key);
            const int64_t* required = cfg->requiredItems.Find(key);
            if (amount < 0 || !required) return kNotAllowed;
            // Takes no more than is still missing: with 100 required, 30 invested and 90 offered,
            // it takes 70. The surplus of the offer is ignored, not refused.
            const int64_t take = std::min(amount, std::max<int64_t>(0, *required - invested.GetValueOrDefault(key, 0)));
            if (take > 0) step.take[key] = take;
        }
        if (req.isfill())  // the rest of the cost paid now
            for (const auto& [key, required] : cfg->requiredItems) {
                // step.take[key] counts what the offer already covers and creates a 0 entry where
                // there is none; such entries are skipped when paying.
                const int64_t rest = required - invested.GetValueOrDefault(key, 0) - step.take[key];
                if (rest > 0) step.take[key] += rest;
            }
        // Summed over all elements, because they draw on one stock: two elements needing 60 each
        // are refused with 100 held, although either alone would fit.
        for (const auto& [key, n] : step.take) spent[key] += n;
        steps.push_back(std::move(step));
    }
    if (!Affords(user, *res_, spent)) return kNotEnough;
    for (auto& step : steps) {
        auto& stage = *step.element->levelStage;
        auto& detail = AddDetail(resp, step.element->id);
        for (const auto& [key, n] : step.take) {
            if (n <= 0) continue;
            SetHeld(user, *res_, key, Held(user, *res_, key) - n);
            stage.investedResMap.SetItem(key, stage.investedResMap.GetValueOrDefault(key, 0) + n);
            *detail.add_costs() = protocol::ItemFromKey(key, n);
            diff.items.insert(key);
        }
        // Looks at the stored investment and not at this request alone, so earlier part payments
        // count.
        bool paid = true;
        for (const auto& [key, required] : step.cfg->requiredItems)
            if (stage.investedResMap.GetValueOrDefault(key, 0) < required) paid = false;
        if (paid) {
            // Cleared so that the next level's cost starts from nothing; what remained would be
            // taken as already paid.
            stage.investedResMap.Clear();
            // Without a duration the level rises at once. Otherwise only the end time is set, and
            // FinishUpgrades raises the level when the clock reaches it, unless ReduceTs buys the
            // rest first.
            if (step.cfg->duration <= 0) {
                if (LevelUp(land, AttrOf(*attrs_, step.element->attrId).get(), *step.element))
                    diff.records[CapacityPath()] = Pack(land.maxCapacity.Value());
            } else {
                stage.endTime.SetValueWithoutEvent(static_cast<int32_t>(now_ + step.cfg->duration));
            }
        }
        diff.elements.insert(step.element->id);
    }
    return kOk;
}

// Ends running upgrades at once for the price of the time left. All prices are worked out and
// added up per currency before the first payment, so either all listed elements level up or none
// does.
int32_t HomelandScenario::ReduceTs(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp,
                                   Diff& diff) {
    LandDetailData& land = *LandOf(user);
    // Priced in full first, on this server's clock: a refused request changes nothing.
    struct Step {
        std::shared_ptr<ElementData> element;
        int32_t currency;
        int64_t price;
    };
    std::vector<Step> steps;
    std::map<int32_t, int64_t> prices;
    for (int32_t id : Keys(req.operatemap())) {
        const auto* e = land.elementMap.Find(id);
        if (!e || !*e) return kUnknownId;
        if (!Upgrading(**e)) return kNotAllowed;
        // With an end at 1000 and the clock at 940, 60 seconds are priced. An end already past
        // gives 0 instead of a negative amount.
        const int64_t left = std::clamp<int64_t>((*e)->levelStage->endTime.Value() - now_, 0, std::numeric_limits<int32_t>::max());
        Step step{*e, 0, 0};
        if (!Price(*res_, kTimeItem, left, step.currency, step.price)) return kNotAllowed;
        prices[step.currency] += step.price;
        steps.push_back(std::move(step));
    }
    if (!Affords(user, *res_, prices)) return kNotEnough;
    for (auto& step : steps) {
        auto& e = *step.element;
        SetHeld(user, *res_, step.currency, Held(user, *res_, step.currency) - step.price);
        diff.items.insert(step.currency);
        // LevelUp also clears the end time, so FinishUpgrades will not raise the same element a
        // second time.
        if (LevelUp(land, AttrOf(*attrs_, e.attrId).get(), e)) diff.records[CapacityPath()] = Pack(land.maxCapacity.Value());
        *AddDetail(resp, e.id).add_costs() = protocol::ItemFromKey(step.currency, step.price);
        diff.elements.insert(e.id);
    }
    return kOk;
}

int32_t HomelandScenario::UnlockTile(UserData& user, const request::ElementOperateReq& req,
                                     response::ElementOperateResp& resp, Diff& diff) {
    LandDetailData& land = *LandOf(user);
    // As the client's rule: each tile takes what is offered of its cost, bounded by what is still
    // missing and by the stock; it opens once its whole cost is in (a fill pays the rest). Unknown,
    // already unlocked and repeated ids are left out. Checked in full first: a refused request
    // changes nothing.
    struct Step {
        std::shared_ptr<M::WorldV2::LandTile::TileData> tile;
        std::shared_ptr<M::Component::Unlock::UnlockCfg> cfg;
        std::map<int32_t, int64_t> take;
        bool opens = true;
    };
    std::vector<Step> steps;
    std::map<int32_t, int64_t> left;  // the stock after the steps so far
    // Gives a running balance, read from the record on first use and lowered by the steps. With
    // 100 held, a tile taking 70 leaves 30 for the next. References into a std::map stay valid
    // when others are added, so `held` can be kept while the map grows.
    auto stock = [&](int32_t key) -> int64_t& {
        auto it = left.find(key);
        return it != left.end() ? it->second : left.emplace(key, Held(user, *res_, key)).first->second;
    };
    for (int32_t id : Keys(req.operatemap())) {
        const auto* t = land.tileMap.Find(id);
        const auto* info = land_->tileMap.Find(id);
        if (!t || !*t || (*t)->state != 0 || !info || !*info) continue;
        // Judged against the land as it was before this request. A tile whose condition names
        // another tile of the same request is therefore refused, and the whole request with it.
        if (!ConditionsMet(land, (*info)->unlockCfg.get())) return kNotAllowed;
        Step step{*t, (*info)->unlockCfg, {}, true};
        if (step.cfg) {
            const auto& invested = step.tile->investedResMap;
            const auto& offered = req.operatemap().at(id).investmap();
            for (const auto& [key, need] : step.cfg->requiredItems) {
                const int64_t missing = need - invested.GetValueOrDefault(key, 0);
                if (missing < 1) continue;
                const auto o = offered.find(key);
                int64_t& held = stock(key);
                // With 50 needed, 10 invested and 100 held, 40 are missing; an offer of 25 puts in
                // 25 and leaves the tile closed. A fill raises the 25 to 40 and opens it. An item
                // that is not offered counts as 0.
                int64_t take = std::min({o == offered.end() ? int64_t{0} : o->second, missing, held});
                if (take < 0) take = 0;
                if (take < missing && req.isfill()) {  // the rest paid now, or the request refused
                    if (held < missing) return kNotEnough;
                    take = missing;
                }
                if (take > 0) step.take[key] = take, held -= take;
                // One item short is enough to keep the tile closed, but the deposits of the others
                // are still taken.
                if (take < missing) step.opens = false;
            }
        }
        steps.push_back(std::move(step));
    }
    // Each opened tile raises the land's progress by one; tile items among its rewards count
    // there too instead of entering the bag.
    const int32_t progressBefore = land.pgCnt.Value();
    int32_t opened = 0;
    for (auto& step : steps) {
        auto& tile = *step.tile;
        auto& detail = AddDetail(resp, tile.id);
        for (const auto& [key, n] : step.take) {
            SetHeld(user, *res_, key, Held(user, *res_, key) - n);
            tile.investedResMap.SetItem(key, tile.investedResMap.GetValueOrDefault(key, 0) + n);
            *detail.add_costs() = protocol::ItemFromKey(key, n);
            diff.items.insert(key);
        }
        // A tile that costs nothing opens with an empty `take`, so opening alone must also send
        // it. One that neither took nor opened has not changed.
        if (!step.take.empty() || step.opens) diff.tiles.insert(tile.id);
        if (!step.opens) continue;
        tile.investedResMap.Clear();
        tile.state = 1;
        ++opened;
        // Opening counts 1 and tile items in the rewards count on top: from a progress of 4, a
        // tile with 2 of them leads to 7.
        land.pgCnt.SetValueWithoutEvent(land.pgCnt.Value() + 1);
        auto& unlocked = *resp.add_unlockelementlist();
        unlocked.set_id(tile.id);
        if (step.cfg)
            for (const auto& reward : step.cfg->unlockRewards) {
                if (!reward || reward->count <= 0) continue;
                const int32_t key = protocol::ItemKeyOf(reward->id, reward->type);
                *unlocked.add_items() = protocol::ItemFromKey(key, reward->count);
                if (key == kTileItem) {
                    // Added in 64 bits and capped, since the sum may exceed the 32-bit progress
                    // value.
                    const int64_t raised = std::min<int64_t>(int64_t{land.pgCnt.Value()} + reward->count, std::numeric_limits<int32_t>::max());
                    land.pgCnt.SetValueWithoutEvent(static_cast<int32_t>(raised));
                    continue;
                }
                Give(user, *res_, key, reward->count, diff.items);
            }
    }
    if (land.pgCnt.Value() != progressBefore) diff.records[ProgressPath()] = Pack(land.pgCnt.Value());
    // Comes after the rewards and gets the number of tiles really opened, which can be 0. What it
    // gives goes through Give, so its items reach the client together with the tiles' own.
    IslandProgress::OnTilesUnlocked(user, kLandId, opened,
                                    [&](int32_t key, int64_t count) { Give(user, *res_, key, count, diff.items); },
                                    diff.records);
    return kOk;
}

// Takes the listed outputs out of the user's stock and gives nothing in return. Amounts are added
// up over all elements before the check, and zero or negative ones are ignored, so a negative
// entry cannot add to the stock.
int32_t HomelandScenario::Store(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp,
                                Diff& diff) {
    std::map<int32_t, int64_t> removed;
    for (int32_t id : Keys(req.operatemap()))
        for (const auto& [key, n] : req.operatemap().at(id).outputmap())
            if (n > 0) removed[key] += n;
    if (!Affords(user, *res_, removed)) return kNotEnough;
    Pay(user, *res_, removed, diff.items);
    for (int32_t id : Keys(req.operatemap())) resp.add_resplist()->set_id(id);
    return kOk;
}

// Pays out crops up to what this server thinks the elements offer, and not what the client claims.
// First each element's product stage is brought up to date and turned into an offer of units; then
// the claimed items are served from the offers. Claiming too much is not an error: the answer
// lists what was granted, and the data changes correct the client's counts.
int32_t HomelandScenario::CropUpdate(UserData& user, const request::ElementOperateReq& req,
                                     response::ElementOperateResp& resp, Diff& diff) {
    // An installed hook goes first. A nonzero code ends the request with that code; 0 goes on with
    // the rules below.
    if (const int32_t hooked = cropHook ? cropHook(user, req, resp, diff.items) : 0) return hooked;
    LandDetailData& land = *LandOf(user);
    const auto ids = Keys(req.operatemap());
    for (int32_t id : ids)
        if (!land.elementMap.ContainsKey(id)) return kUnknownId;
    // What each element's own product stage offers now: units left in a producing stage (at most
    // the highest roll, and the allowance), each unit worth its pool's items.
    struct Offer {
        int32_t id;
        int64_t units = 0;
        std::map<int32_t, int64_t> perUnit;  // item key -> count per unit
    };
    std::vector<Offer> offers;
    for (int32_t id : ids) {
        Offer offer{id, 0, {}};
        const auto attr = AttrOf(*attrs_, (*land.elementMap.Find(id))->attrId);
        if (attr && attr->product && attr->productStage) {
            const auto& stages = attr->productStage->productStages;
            auto stageCfg = [&](int32_t stage) {
                const auto* c = stages.Find(stage);
                return c && *c ? c->get() : nullptr;
            };
            // Starts a stage afresh: nothing taken yet, and an end time only if the stage has a
            // duration. An end time of 0 means there is no wait.
            auto enter = [&](Producing& p, int32_t stage) {
                const auto* cfg = stageCfg(stage);
                p.stage = stage;
                p.taken = 0;
                p.endTime = cfg && cfg->durationMin > 0 ? now_ + cfg->durationMin : 0;
            };
            const int64_t most = std::max(0, attr->product->productMaxCnt);
            // The stage is kept between requests in producing_. An element enters its initial
            // stage the first time it is named here, so its timing starts then.
            auto [it, fresh] = producing_.try_emplace(id);
            Producing& p = it->second;
            if (fresh) enter(p, attr->init ? attr->init->initStage : 0);
            // A stage whose products are all taken and whose time has run moves on.
            if (const auto* cfg = stageCfg(p.stage); cfg && p.taken >= most && (p.endTime == 0 || now_ >= p.endTime)) {
                // At most one stage forward per request, however much time has passed, because the
                // new stage's time starts at now_.
                if (stageCfg(cfg->nextStage))
                    enter(p, cfg->nextStage);
                else
                    p.taken = 0;  // the last stage offers its products again
            }
            const auto* cfg = stageCfg(p.stage);
            if (cfg && cfg->isProductFlag) {
                // The default is copied when the element is first asked about. A default set later
                // does not reach it; SetCropAllowance does.
                const int64_t allowance = allowance_.try_emplace(id, defaultAllowance_).first->second;
                // With at most 5 units, 3 already taken and an allowance of 10, two are on offer.
                // The smaller limit wins, and a negative rest counts as 0.
                offer.units = std::max<int64_t>(0, std::min(most - p.taken, allowance));
                for (const auto& w : attr->product->randomPool)
                    if (w && w->item && w->item->count() > 0) {
                        int64_t& per = offer.perUnit[protocol::ItemKeyOf(*w->item)];
                        // Pool entries of the same item are alternatives, so the largest count is
                        // the worth of one unit and they are not added up.
                        per = std::max<int64_t>(per, w->item->count());
                    }
            }
        }
        offers.push_back(std::move(offer));
    }
    // All granted products go into this one entry, whichever element they came from; the other ids
    // get empty ones. The reference survives the later additions because protobuf keeps the
    // messages of a repeated field behind pointers.
    auto& first = AddDetail(resp, ids.empty() ? 0 : ids.front());
    for (int32_t id : ids)
        if (id != first.id()) resp.add_resplist()->set_id(id);
    // The land's limited items share its capacity: a claim takes at most the room left, and stock
    // already above the capacity stays as it is.
    const auto* rule = attrs_->operationRuleMap.Find(land_->operationRuleId);
    const bool limited = rule && *rule && (*rule)->resLimitType == 1 && !(*rule)->filterItem.Empty();
    int64_t room = std::numeric_limits<int64_t>::max();
    if (limited) {
        room = land.maxCapacity.Value();
        // The items share one limit: with a capacity of 100 and 60 and 30 held of two of them, 10
        // more fit in total.
        for (int32_t key : (*rule)->filterItem) room -= Held(user, *res_, key);
        room = std::max<int64_t>(0, room);
    }
    auto isLimited = [&](int32_t key) {
        return limited && (*rule)->filterItem.Contains(key);
    };
    // The claimed outputs, in key order, take what the offers leave.
    for (int32_t key : Keys(req.outputmap())) {
        diff.items.insert(key);  // the client added what it claimed
        int64_t want = std::max<int64_t>(0, req.outputmap().at(key)), granted = 0;
        if (isLimited(key)) want = std::min(want, room);
        for (auto& offer : offers) {
            auto per = offer.perUnit.find(key);
            if (want <= 0 || offer.units <= 0 || per == offer.perUnit.end()) continue;
            int64_t can = 0;
            // A product too large for 64 bits is capped; the minimum with `want` brings it back to
            // a real amount.
            if (!Multiply(offer.units, per->second, can)) can = std::numeric_limits<int64_t>::max();
            const int64_t take = std::min(want, can);
            // Rounds up to whole units: at 3 per unit, a claim of 7 uses 3 units and the 2 items
            // left over are not kept.
            const int64_t units = (take + per->second - 1) / per->second;
            offer.units -= units;
            // Stage and allowance are charged together with the local offer. The next request
            // builds its offer from these two, so leaving one out would let the same units be
            // claimed again.
            producing_[offer.id].taken += units;
            allowance_[offer.id] -= units;
            want -= take;
            granted += take;
        }
        if (granted <= 0) continue;
        // Room used by one item is gone for the limited items that follow in key order.
        if (isLimited(key)) room -= granted;
        SetHeld(user, *res_, key, Held(user, *res_, key) + granted);
        *first.add_products() = protocol::ItemFromKey(key, granted);
    }
    return kOk;
}

// Queues one entry per element. The first pass checks recipe, conditions, free slot and costs of
// all of them; then the total is paid, and only after that the queues change. A fill replaces what
// the stock lacks by currency.
int32_t HomelandScenario::Crafting(UserData& user, const request::ElementOperateReq& req,
                                   response::ElementOperateResp& resp, Diff& diff) {
    LandDetailData& land = *LandOf(user);
    // Checked in full first: a refused request changes nothing.
    struct Step {
        int32_t id;
        const RecipeInfo* recipe;
        int64_t count;
        std::pair<int32_t, int32_t> capacity;
        std::map<int32_t, int64_t> costs;
    };
    std::vector<Step> steps;
    std::map<int32_t, int64_t> spent;
    for (int32_t id : Keys(req.operatemap())) {
        const auto* e = land.elementMap.Find(id);
        if (!e || !*e) return kUnknownId;
        const auto attr = AttrOf(*attrs_, (*e)->attrId);
        if (!CanCraft(attr.get())) return kNotAllowed;
        const auto& info = req.operatemap().at(id);
        const RecipeInfo* recipe = RecipeOf(*attrs_, info.recipeid());
        bool offered = false;
        // The recipe must be on this workshop's own list with its conditions met; being a known
        // recipe is not enough.
        for (const auto& item : attr->craft->craftingItemList)
            if (item && item->recipeId == info.recipeid() && Met(item->condList, land)) offered = true;
        if (!recipe || !offered || info.recipecnt() < 1) return kNotAllowed;
        Step step{id, recipe, info.recipecnt(), Capacity(*attr->craft, land), {}};
        const ElementCraftingData* queue = QueueOf(land, id);
        // Finished entries that have not been claimed still occupy their slots and count here.
        if ((queue ? queue->slotQueue.Count() : 0) >= step.capacity.first) return kNotAllowed;
        for (const auto& item : recipe->costItems) {
            int64_t cost;
            // A count so large that the cost does not fit in 64 bits is refused, so it cannot wrap
            // round to a small price.
            if (!Multiply(item.count(), step.count, cost)) return kNotAllowed;
            step.costs[protocol::ItemKeyOf(item)] += cost;
        }
        for (const auto& [key, n] : step.costs) spent[key] += n;
        steps.push_back(std::move(step));
    }
    // What is paid: the costs from the stock; with a fill, what the stock lacks at its conversion.
    std::map<int32_t, int64_t> paid;
    for (const auto& [key, n] : spent) {
        // With 50 needed and 30 held, a fill takes the 30 and buys the other 20. Without a fill
        // all 50 are charged, and the check below refuses.
        const int64_t fromStock = req.isfill() ? std::min(n, Held(user, *res_, key)) : n;
        if (fromStock > 0) paid[key] += fromStock;
        if (n - fromStock <= 0) continue;
        int32_t currency;
        int64_t price;
        if (!Price(*res_, key, n - fromStock, currency, price)) return kNotEnough;
        // Added to the same map as the item costs. If the currency is also an ingredient, both
        // demands are checked against the stock together.
        paid[currency] += price;
    }
    if (!Affords(user, *res_, paid)) return kNotEnough;
    Pay(user, *res_, paid, diff.items);
    bool firstStep = true;
    for (auto& step : steps) {
        auto& detail = AddDetail(resp, step.id);
        // Without a fill each entry names its recipe's costs; a fill's payment is named once.
        for (const auto& [key, n] : req.isfill() ? (firstStep ? paid : std::map<int32_t, int64_t>{}) : step.costs)
            if (n > 0) *detail.add_costs() = protocol::ItemFromKey(key, n);
        firstStep = false;
        ElementCraftingData* queue = QueueOf(land, step.id);
        if (!queue) {
            auto made = std::make_shared<ElementCraftingData>();
            // The raw pointer stays good after the move, because the map now holds the queue.
            queue = made.get();
            land.craftingQueueMap.SetItem(step.id, std::move(made));
        }
        // Written again with each order, since the levels that decide slots and workers may have
        // risen since the queue was made.
        queue->maxSlotCnt.SetValueWithoutEvent(step.capacity.first);
        queue->maxWorkerCnt.SetValueWithoutEvent(step.capacity.second);
        auto entry = std::make_shared<ElementCraftingSlotData>();
        entry->recipeId = step.recipe->id;
        entry->count = step.count;
        queue->slotQueue.Add(std::move(entry));
        // Starts the new entry at once if a worker is free, so the end time is already in the
        // record this answer sends.
        RefreshQueue(*queue, *attrs_, now_);
        diff.crafting.insert(step.id);
    }
    return kOk;
}

// Removes one entry per element and gives back the full cost of what it still holds. Refunds are
// worked out for all elements first, so an unknown recipe or a bad index refuses before anything
// is returned.
int32_t HomelandScenario::CancelCrafting(UserData& user, const request::ElementOperateReq& req,
                                         response::ElementOperateResp& resp, Diff& diff) {
    LandDetailData& land = *LandOf(user);
    struct Step : QueueSlot {
        std::map<int32_t, int64_t> refund;
    };
    std::vector<Step> steps;
    for (int32_t id : Keys(req.operatemap())) {
        QueueSlot slot;
        if (int32_t code = FindSlot(land, id, req.operatemap().at(id).slotindex(), *attrs_, now_, nullptr, slot); code != kOk)
            return code;
        const auto& entry = slot.Entry();
        const RecipeInfo* recipe = entry ? RecipeOf(*attrs_, entry->recipeId) : nullptr;
        if (!recipe) return kNotAllowed;
        Step step{slot, {}};
        for (const auto& item : recipe->costItems) {  // the recipe's costs times the entry's count
            int64_t n;
            if (!Multiply(item.count(), entry->count, n)) return kNotAllowed;
            // An entry of 3 whose recipe takes 2 of an item gives back 6. Costs naming the same
            // item twice are added up.
            step.refund[protocol::ItemKeyOf(item)] += n;
        }
        steps.push_back(std::move(step));
    }
    for (auto& step : steps) {
        auto& detail = AddDetail(resp, step.id);
        for (const auto& [key, n] : step.refund) {
            if (n <= 0) continue;
            Give(user, *res_, key, n, diff.items);
            *detail.add_products() = protocol::ItemFromKey(key, n);
        }
        step.queue->slotQueue.RemoveAt(step.index);
        // If the removed entry was running, its worker is free now and the next waiting entry
        // starts here.
        RefreshQueue(*step.queue, *attrs_, now_);
        diff.crafting.insert(step.id);
    }
    return kOk;
}

// Finishes running entries for the price of their remaining time. As in ReduceTs, all of them are
// priced and summed before the first is paid.
int32_t HomelandScenario::SpeedCrafting(UserData& user, const request::ElementOperateReq& req,
                                        response::ElementOperateResp& resp, Diff& diff) {
    LandDetailData& land = *LandOf(user);
    struct Step : QueueSlot {
        int32_t currency;
        int64_t price;
    };
    std::vector<Step> steps;
    std::map<int32_t, int64_t> prices;
    for (int32_t id : Keys(req.operatemap())) {
        QueueSlot slot;
        // Catches the queue up first, so an entry that has just run out is found finished and
        // refused instead of being sold time it no longer needs.
        if (int32_t code = FindSlot(land, id, req.operatemap().at(id).slotindex(), *attrs_, now_, &diff.crafting, slot); code != kOk)
            return code;
        const auto& entry = slot.Entry();
        if (!entry || entry->state.Value() != kCrafting) return kNotAllowed;
        // The time left on this server's clock, at the time item's price.
        const int64_t left = std::clamp<int64_t>(entry->endTs - now_, 0, std::numeric_limits<int32_t>::max());
        Step step{slot, 0, 0};
        if (!Price(*res_, kTimeItem, left, step.currency, step.price)) return kNotAllowed;
        prices[step.currency] += step.price;
        steps.push_back(step);
    }
    if (!Affords(user, *res_, prices)) return kNotEnough;
    for (auto& step : steps) {
        SetHeld(user, *res_, step.currency, Held(user, *res_, step.currency) - step.price);
        diff.items.insert(step.currency);
        // Only the state changes and the entry keeps its slot until it is claimed. The refresh
        // that follows hands its worker to the next waiting entry.
        step.Entry()->state.SetValueWithoutEvent(kFinish);
        RefreshQueue(*step.queue, *attrs_, now_);
        *AddDetail(resp, step.id).add_costs() = protocol::ItemFromKey(step.currency, step.price);
        diff.crafting.insert(step.id);
    }
    return kOk;
}

// Claims all or part of one finished entry per element. Catching up with the clock is what lets an
// entry be claimed in the first request after its end. The products are worked out before any
// entry is changed, and the entry's count falls by the number claimed.
int32_t HomelandScenario::ClaimCrafting(UserData& user, const request::ElementOperateReq& req,
                                        response::ElementOperateResp& resp, Diff& diff) {
    LandDetailData& land = *LandOf(user);
    struct Step : QueueSlot {
        int64_t count;
        public_::Item item;
    };
    std::vector<Step> steps;
    for (int32_t id : Keys(req.operatemap())) {
        const auto& info = req.operatemap().at(id);
        QueueSlot slot;  // on this server's clock first
        if (int32_t code = FindSlot(land, id, info.slotindex(), *attrs_, now_, &diff.crafting, slot); code != kOk) return code;
        if (info.recipecnt() < 1) return kNotAllowed;
        const auto& entry = slot.Entry();
        if (!entry || entry->state.Value() != kFinish || entry->count < info.recipecnt()) return kNotAllowed;
        const RecipeInfo* recipe = RecipeOf(*attrs_, entry->recipeId);
        int64_t count;
        if (!recipe || !Multiply(recipe->outputItem.count(), info.recipecnt(), count)) return kNotAllowed;
        public_::Item item = recipe->outputItem;
        item.set_count(count);
        steps.push_back({slot, info.recipecnt(), item});
    }
    for (auto& step : steps) {
        const int32_t key = protocol::ItemKeyOf(step.item);
        Give(user, *res_, key, step.item.count(), diff.items);
        const auto& entry = step.Entry();
        // An entry of 5 with 2 claimed keeps 3 and its slot; the slot is freed only when nothing
        // is left.
        entry->count -= step.count;
        if (entry->count < 1) {
            step.queue->slotQueue.RemoveAt(step.index);
            RefreshQueue(*step.queue, *attrs_, now_);
        }
        *AddDetail(resp, step.id).add_products() = step.item;
        diff.crafting.insert(step.id);
    }
    return kOk;
}

// Collects everything finished in the named queues. All ids are checked before the first queue is
// touched; after that nothing refuses, and an entry that cannot be claimed is passed over and
// stays.
int32_t HomelandScenario::CraftingClaimAll(UserData& user, const request::ElementOperateReq& req,
                                           response::ElementOperateResp& resp, Diff& diff) {
    LandDetailData& land = *LandOf(user);
    for (int32_t id : Keys(req.operatemap()))
        if (!land.elementMap.ContainsKey(id) || !QueueOf(land, id)) return kUnknownId;
    for (int32_t id : Keys(req.operatemap())) {
        ElementCraftingData& queue = *QueueOf(land, id);
        RefreshQueue(queue, *attrs_, now_);
        diff.crafting.insert(id);  // the client may have taken what this server has not finished
        std::vector<public_::Item> items;
        // The index moves only past entries that stay. Removing one shifts its successor to the
        // same index, and stepping on would skip it.
        for (int32_t i = 0; i < queue.slotQueue.Count();) {
            const auto entry = queue.slotQueue[static_cast<size_t>(i)];
            const RecipeInfo* recipe = entry ? RecipeOf(*attrs_, entry->recipeId) : nullptr;
            int64_t count;
            if (!entry || entry->state.Value() != kFinish || !recipe || !Multiply(recipe->outputItem.count(), entry->count, count)) {
                ++i;
                continue;
            }
            public_::Item item = recipe->outputItem;
            item.set_count(count);
            const int32_t key = protocol::ItemKeyOf(item);
            Give(user, *res_, key, count, diff.items);
            items.push_back(item);
            queue.slotQueue.RemoveAt(i);
        }
        RefreshQueue(queue, *attrs_, now_);
        TouchedByConfig(user, *attrs_, *res_, req, diff);
        // A queue with nothing finished gets no entry in the answer, but its record is still sent.
        if (items.empty()) continue;
        auto& detail = AddDetail(resp, id);
        for (const auto& item : items) *detail.add_products() = item;
    }
    return kOk;
}

// Pays out what warehouses earned while nobody claimed. The earnings follow from the time since
// the bag's last count, are limited by the level's capacity and are split over the items the
// region yields. Time that did not make up a whole item is carried over by setting the bag's count
// time back.
int32_t HomelandScenario::ClaimIdleReward(UserData& user, const request::ElementOperateReq& req,
                                          response::ElementOperateResp& resp, Diff& diff) {
    LandDetailData& land = *LandOf(user);
    for (int32_t id : Keys(req.operatemap()))
        if (!land.elementMap.ContainsKey(id)) return kUnknownId;
    const int64_t unit = res_->idleCfg ? res_->idleCfg->warehouseIdleRateUnits : 0;
    for (int32_t id : Keys(req.operatemap())) {
        auto& detail = AddDetail(resp, id);
        diff.bags.insert(id);
        const auto& element = **land.elementMap.Find(id);
        const auto* found = land.elementBagMap.Find(id);
        const auto attr = AttrOf(*attrs_, element.attrId);
        // Without a bag or storage settings the id is still answered, with an entry that has no
        // products.
        if (!found || !*found || !attr || !attr->storage) continue;
        auto& bag = **found;
        for (int32_t key : attr->storage->storageItems) diff.items.insert(key);
        // Earned since the bag's last count, up to what the warehouse's level holds.
        const auto* levelCfg = attr->level && element.levelStage && element.levelStage->lv.Value() >= 1 &&
                                       static_cast<size_t>(element.levelStage->lv.Value()) <= attr->level->levelV2.size()
                                   ? attr->level->levelV2[static_cast<size_t>(element.levelStage->lv.Value() - 1)].get()
                                   : nullptr;
        const int64_t capacity = levelCfg ? levelCfg->capacity : 0;
        // A clock set back behind the last count gives 0 and not negative earnings.
        const int64_t elapsed = std::max<int64_t>(0, now_ - bag.calTime.Value());
        const float revenue = bag.revenue.Value();
        int64_t earned = 0, leftover = 0;
        if (unit > 0 && revenue > 0) {
            // With a unit of 3600, a revenue of 10 and 1000 seconds, 2.78 items are earned and 2
            // are counted.
            const double e = std::floor(static_cast<double>(revenue) * static_cast<double>(elapsed) / static_cast<double>(unit));
            earned = std::isfinite(e) ? static_cast<int64_t>(std::min(e, 9.0e18)) : 0;
        }
        const int64_t room = std::max<int64_t>(0, capacity - bag.storedEarn.Value());
        // Earnings beyond the room are dropped along with their time: `leftover` stays 0, so they
        // do not come back at the next claim.
        if (earned > room) {
            earned = room;
        } else if (revenue > 0 && unit > 0) {
            // The time the whole items took: 2 items at the numbers above use 720 of the 1000
            // seconds, and 280 are left to carry over.
            const float used = static_cast<float>(earned) * static_cast<float>(unit) / revenue;
            leftover = std::max<int64_t>(0, static_cast<int64_t>(std::trunc(static_cast<float>(elapsed) - used)));
        } else {
            leftover = unit > 0 ? 0 : elapsed;
        }
        // Split over the stored items the element's region produces (key order, the rest to the first).
        std::vector<int32_t> keys;
        const auto* tile = land_->tileMap.Find(element.tileId);
        const auto* region = tile && *tile ? land.regionMap.Find((*tile)->regionId) : nullptr;
        if (region && *region)
            for (int32_t key : attr->storage->storageItems)
                if ((*region)->resMap.ContainsKey(key)) keys.push_back(key);
        std::sort(keys.begin(), keys.end());
        const int64_t total = keys.empty() ? 0 : bag.storedEarn.Value() + earned;
        if (keys.empty()) leftover = elapsed;
        // Nothing to pay, or no item to pay it in. The count time is not moved, so the elapsed
        // time goes on adding up and small earnings are not lost by claiming often.
        if (total <= 0) continue;
        const auto n = static_cast<int64_t>(keys.size());
        std::map<int32_t, int64_t> split;
        if (total / n > 0)
            for (int32_t key : keys) split[key] = total / n;
        // A total of 7 over three items gives 3, 2 and 2. A total of 2 is less than one each, and
        // the first item gets both.
        split[keys.front()] += total % n;
        for (const auto& [key, count] : split) {
            SetHeld(user, *res_, key, Held(user, *res_, key) + count);
            *detail.add_products() = protocol::ItemFromKey(key, count);
        }
        // Set back by the carried time, so the 280 seconds count again at the next claim. The
        // stored earnings were part of the total and start again from 0.
        bag.calTime.SetValueWithoutEvent(now_ - leftover);
        bag.storedEarn.SetValueWithoutEvent(0);
    }
    return kOk;
}

// Turns the whole stock of each exchangeable item into its reward. The amounts in the request play
// no part; only its element ids are used. With nothing held the exchange is passed over and the
// request still succeeds.
int32_t HomelandScenario::Exchange(UserData& user, const request::ElementOperateReq& req,
                                   response::ElementOperateResp& resp, Diff& diff) {
    LandDetailData& land = *LandOf(user);
    for (int32_t id : Keys(req.operatemap()))
        if (!land.elementMap.ContainsKey(id)) return kUnknownId;
    for (int32_t id : Keys(req.operatemap())) {
        auto& detail = AddDetail(resp, id);
        const auto attr = AttrOf(*attrs_, (*land.elementMap.Find(id))->attrId);
        if (!attr || !attr->exchange) continue;
        // Everything held of each exchanged item, at the configured reward per unit.
        for (const auto& ex : attr->exchange->exchangeInventory) {
            if (!ex || !ex->exchangeReward) continue;
            // Noted even when nothing is exchanged, since the client may have counted differently
            // and then needs the server's numbers.
            diff.items.insert(ex->exchangeId);
            const int32_t reward = protocol::ItemKeyOf(*ex->exchangeReward);
            diff.items.insert(reward);
            const int64_t held = Held(user, *res_, ex->exchangeId);
            int64_t gained;
            // 4 held at a reward of 25 each give 100. A product that does not fit skips this
            // exchange and leaves the stock alone.
            if (held <= 0 || !Multiply(held, std::max<int64_t>(0, ex->exchangeReward->count()), gained)) continue;
            // Emptied before the reward is read and added, so an item exchanged for itself would
            // end with the reward and not lose it.
            SetHeld(user, *res_, ex->exchangeId, 0);
            SetHeld(user, *res_, reward, Held(user, *res_, reward) + gained);
            *detail.add_products() = protocol::ItemFromKey(reward, gained);
            *detail.add_costs() = protocol::ItemFromKey(ex->exchangeId, held);
        }
    }
    return kOk;
}

// Moves all queues of the land on to now_ and returns the ids that changed, for the caller to
// send. It takes no lock itself; SetNow holds mutex_ around it.
std::set<int32_t> HomelandScenario::AdvanceCrafting(UserData& user) {
    std::set<int32_t> changed;
    LandDetailData* land = LandOf(user);
    if (!land) return changed;
    for (int32_t id : Keys(land->craftingQueueMap))
        if (ElementCraftingData* q = QueueOf(*land, id); q && RefreshQueue(*q, *attrs_, now_)) changed.insert(id);
    return changed;
}

// Collects what the request itself names. It does not look at the record, so ids may be unknown
// there; Answer sorts that out when it reads the values. TouchedByConfig adds what follows from
// the configuration.
void HomelandScenario::Touched(const request::ElementOperateReq& req, Diff& diff) {
    for (const auto& [key, n] : req.outputmap()) diff.items.insert(key);
    for (const auto& [id, info] : req.operatemap()) {
        if (req.behavior() == public_::ElementOperateUnlockTile)
            diff.tiles.insert(id);  // its deposits, and below the items they came from
        else
            diff.elements.insert(id);
        for (const auto& [key, n] : info.investmap()) diff.items.insert(key);
        for (const auto& [key, n] : info.outputmap()) diff.items.insert(key);
    }
}

// Completes upgrades and crafting that are due at now_ and returns them as one message, or none
// when nothing was due. An upgrade is due when its end is at or before the clock. Like
// AdvanceCrafting, it expects the caller to hold mutex_.
std::vector<ws_proto::GeneralMsgData> HomelandScenario::FinishUpgrades(UserData& user) {
    LandDetailData* land = LandOf(user);
    if (!land) return {};
    protocol::UserDataSync sync;
    sync.set_timestamp(now_);
    for (int32_t id : Keys(land->elementMap)) {
        const auto& e = *land->elementMap.Find(id);
        if (!e || !Upgrading(*e) || e->levelStage->endTime.Value() > now_) continue;
        const bool capacity = LevelUp(*land, AttrOf(*attrs_, e->attrId).get(), *e);
        auto* item = sync.add_data_change_list();
        item->set_pattern("landPool.detailMap." + std::to_string(kLandId) + ".elementMap." + std::to_string(id));
        item->set_value(Pack(*e));
        // The capacity is a path of its own and is sent only when the new level changed it; the
        // element's record does not contain it.
        if (capacity) {
            auto* cap = sync.add_data_change_list();
            cap->set_pattern(CapacityPath());
            cap->set_value(Pack(land->maxCapacity.Value()));
        }
    }
    for (int32_t id : AdvanceCrafting(user)) {
        auto* item = sync.add_data_change_list();
        item->set_pattern("landPool.detailMap." + std::to_string(kLandId) + ".craftingQueueMap." + std::to_string(id));
        item->set_value(Pack(*QueueOf(*land, id)));
    }
    if (sync.data_change_list_size() == 0) return {};
    ws_proto::GeneralMsgData msg;
    msg.set_event("game.data.change");
    msg.set_datachange(sync.SerializeAsString());
    msg.set_errcode(1);
    return {msg};
}

// Holds for later requests until it is lifted with `refuse` false. Apply asks for it before
// anything else, so such a request changes nothing in the record.
void HomelandScenario::Refuse(public_::ElementOperate behaviour, bool refuse) {
    std::lock_guard lock(mutex_);
    if (refuse)
        refused_.insert(behaviour);
    else
        refused_.erase(behaviour);
}

// Raises the stock to at least the given count and returns what is held afterwards. A stock that
// is already large enough is left alone and nothing is pushed.
int64_t HomelandScenario::TopUpStock(GameServer& server, int32_t userId, int32_t itemKey, int64_t atLeast) {
    int64_t held = 0;
    server.Update(userId, [&](UserData& user) {
        std::lock_guard lock(mutex_);
        held = Held(user, *res_, itemKey);
        // The empty list makes this Update a plain read under the server's lock: no message
        // results.
        return std::vector<ws_proto::GeneralMsgData>{};
    });
    if (held >= atLeast) return held;
    // Called after the first Update has returned, because a change callback must not call back
    // into the server.
    SetStock(server, userId, itemKey, atLeast);
    return atLeast;
}

// Sets an absolute count in the record and pushes it in the same Update, so the client gets the
// change under the next number. A negative count becomes 0 in both places.
void HomelandScenario::SetStock(GameServer& server, int32_t userId, int32_t itemKey, int64_t count) {
    server.Update(userId, [this, itemKey, count](UserData& user) {
        std::lock_guard lock(mutex_);
        SetHeld(user, *res_, itemKey, count);
        protocol::UserDataSync sync;
        sync.set_timestamp(now_);
        auto* item = sync.add_data_change_list();
        item->set_pattern(StoragePath(user, *res_, itemKey));
        ItemRecord record;
        const public_::Item parts = protocol::ItemFromKey(itemKey, std::max<int64_t>(0, count));
        record.id = parts.id(), record.type = parts.type(), record.count = parts.count();
        item->set_value(Pack(record));
        ws_proto::GeneralMsgData msg;
        msg.set_event("game.data.change");
        msg.set_datachange(sync.SerializeAsString());
        msg.set_errcode(1);
        return std::vector<ws_proto::GeneralMsgData>{msg};
    });
}

// Replaces what is left of the element's allowance; it does not add to it. CropUpdate then charges
// the new number unit by unit.
void HomelandScenario::SetCropAllowance(int32_t elementId, int64_t units) {
    std::lock_guard lock(mutex_);
    allowance_[elementId] = std::max<int64_t>(0, units);
}

// Applies to elements without an allowance entry. Those CropUpdate has already looked at in a
// producing stage keep their own remainder.
void HomelandScenario::SetDefaultCropAllowance(int64_t units) {
    std::lock_guard lock(mutex_);
    defaultAllowance_ = std::max<int64_t>(0, units);
}

// Keeps back the answers to batches only. The messages of SetStock and SetNow do not look at this
// flag.
void HomelandScenario::WithholdPush(bool withhold) {
    std::lock_guard lock(mutex_);
    withhold_ = withhold;
}

void HomelandScenario::DuplicatePush(bool duplicate) {
    std::lock_guard lock(mutex_);
    duplicate_ = duplicate;
}

// Sets the clock and completes what is due in one Update, so no batch can run between the two and
// see the new time with old levels. The change goes to the given user's record only, although now_
// is shared by the whole scenario.
void HomelandScenario::SetNow(GameServer& server, int32_t userId, int64_t seconds) {
    server.Update(userId, [this, seconds](UserData& user) {
        std::lock_guard lock(mutex_);
        now_ = seconds;
        return FinishUpgrades(user);
    });
}

int64_t HomelandScenario::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

// Counts the batches that were decoded and answered, withheld ones included.
size_t HomelandScenario::Batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

std::vector<response::ElementOperateBatchResp> HomelandScenario::Answers() const {
    std::lock_guard lock(mutex_);
    return answers_;
}

// One code for each answered batch, in the same order as Answers: kOk when nothing was refused,
// else the code of its first refusal.
std::vector<int32_t> HomelandScenario::ErrCodes() const {
    std::lock_guard lock(mutex_);
    return codes_;
}

}  // namespace sandbox
