/*
 * Builds a table of crop elements from the packaged configuration, then answers the player's
 * requests against it. Serve connects it: settles and frights arrive as server events, crop
 * updates through the homeland's hook. A settle is priced from the bird table and paid in coins; a
 * crop update takes units from the table and grants the configured product. One mutex guards the
 * units, the operations already seen and the recorded counts, while the bird and resource tables
 * are only read after construction.
 */
#include "sandbox/game/BirdScenario.h"

#include <algorithm>
#include <cmath>

#include "data/configurator/ConfigLoader.h"
#include "engine/base/Number.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "model/ElementConfig.h"
#include "model/Item.h"
#include "model/Land.h"
#include "model/LandConfig.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/HomelandScenario.h"

namespace sandbox {

namespace M = ::Core::Model;
using ItemRecord = M::Component::Item::Item;

namespace {

// Falls back to a default-constructed T when the file cannot be read or parsed, so callers can
// dereference the result without a check. A failed load therefore leaves an empty table: no crops,
// or every settle refused as an unknown bird.
template <class T>
std::shared_ptr<T> Load(const std::string& name) {
    const std::string path = engine::Paths::ResourcesPath() + "/" + ConfigLoader::FilePrefix + name + ".json";
    try {
        if (auto doc = ConfigLoader::Deserialize<T>(engine::File::ReadAllBytes(path))) return doc;
    } catch (const std::exception& e) {
        engine::Log::Warning("bird sandbox: " + path + ": " + e.what());
    }
    return std::make_shared<T>();
}

// Scans for the configuration's own id field, whereas the constructor tests the table's key. Null
// entries are skipped.
const M::WorldV2::BirdConfig::BirdCfg* BirdById(const M::WorldV2::BirdConfig::BirdCfgBundle& birds, int32_t id) {
    for (const auto& [key, cfg] : birds.birdBasicCfg)
        if (cfg && cfg->id == id) return cfg.get();
    return nullptr;
}

template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Keeps only the land elements that have a product with a first random-pool item, and of those the
// ponds and the ones whose item key is in the bird table. The attributes and the land are needed
// only here, so they stay local.
BirdScenario::BirdScenario()
    : birds_(Load<M::WorldV2::BirdConfig::BirdCfgBundle>("bird_config")),
      res_(Load<M::WorldV2::Resource::ResCfgBundle>("basic_resource_cfg")) {
    const auto attrs = Load<M::WorldV2::LandConfig::MapAttrCfgBundle>("element_attr_config");
    const auto land = Load<M::WorldV2::LandConfig::LandInfo>("land_" + std::to_string(HomelandScenario::kLandId));
    for (const auto& [id, info] : land->elementMap) {
        if (!info) continue;
        const auto* a = attrs->elementAttrMap.Find(info->attrId);
        if (!a || !*a || !(*a)->product || (*a)->product->randomPool.empty()) continue;
        // Only the pool's first entry counts; it fixes the one item this element will ever grant.
        const auto& pool = (*a)->product->randomPool.front();
        if (!pool || !pool->item) continue;
        const int32_t key = protocol::ItemKeyOf(*pool->item);
        const bool pond = (*a)->tags.Contains(std::string("pond"));
        // A pond is kept whatever its product is, so fish need no entry in the bird table.
        if (!pond && !birds_->birdBasicCfg.ContainsKey(key)) continue;
        // A negative configured count becomes 0, which makes CropUpdate refuse any take from the
        // element.
        const int64_t most = std::max<int64_t>(0, (*a)->product->productMaxCnt);
        crops_[id] = Crop{key, most, pond, most};
    }
}

BirdScenario::~BirdScenario() = default;

int64_t BirdScenario::EntryCoins(int32_t priceCnt, float coeff) {
    if (!std::isfinite(coeff) || coeff < 0) return 0;
    // The client's arithmetic: the stars as a float at one decimal, then times the price in double.
    const float stars =
        static_cast<float>(engine::Math::Round(std::min(static_cast<double>(coeff), 4.0), 1, engine::MidpointRounding::ToEven));
    // The float step shows in the result: 2.3 as a float is slightly below 2.3, so a price of 10
    // gives 22.9999995 and is cut to 22, not 23. A coefficient of 2.25 rounds to the even 2.2 and
    // also gives 22.
    const double coins = static_cast<double>(stars) * static_cast<double>(priceCnt);
    // Also covers a zero or negative configured price.
    if (!(coins > 0)) return 0;
    return coins >= static_cast<double>(kMaxEntryCoins) ? kMaxEntryCoins : static_cast<int64_t>(coins);
}

// All or nothing: one bad entry drops the coins of those before it. Takes no lock, because Settle
// calls it with the non-recursive mutex_ already held.
BirdScenario::Priced BirdScenario::Price(const request::GameplayBirdSettle& settle) const {
    Priced out;
    if (settle.settlelist_size() == 0 || settle.settlelist_size() > kMaxEntries) {
        out.code = kBadSettle;
        return out;
    }
    for (const auto& e : settle.settlelist()) {
        const auto* cfg = BirdById(*birds_, e.birdid());
        if (!cfg) {
            out.code = kUnknownBird;
            break;
        }
        if (!std::isfinite(e.coeff()) || e.coeff() < 0) {
            out.code = kBadCoefficient;
            break;
        }
        out.entries.push_back(EntryCoins(cfg->priceCnt, e.coeff()));
        out.total += out.entries.back();
    }
    if (out.code != kOk) {
        out.entries.clear();
        out.total = 0;
    }
    return out;
}

// A missing or null record counts as 0. user.baseData must be set.
int64_t BirdScenario::Held(UserData& user, int32_t key) const {
    const auto* record = user.baseData->items.Find(key);
    return record && *record ? (*record)->count : 0;
}

// Puts a fresh record in place of the old one, with only id, type and count filled in; a negative
// count is stored as 0.
void BirdScenario::SetHeld(UserData& user, int32_t key, int64_t count) const {
    auto record = std::make_shared<ItemRecord>();
    const public_::Item item = protocol::ItemFromKey(key, 0);
    record->id = item.id();
    record->type = item.type();
    record->count = std::max<int64_t>(0, count);
    user.baseData->items.SetItem(key, std::move(record));
}

std::vector<ws_proto::GeneralMsgData> BirdScenario::Settle(UserData& user, const std::string& operation, const std::string& data) {
    std::lock_guard lock(mutex_);
    // The operation is marked before pricing, so a refused settle uses up its id too and a repeat
    // gets no answer. An empty operation is never treated as a repeat.
    if (!operation.empty() && !operations_.insert(operation).second) return {};
    ws_proto::GeneralMsgData reply;
    reply.set_event("gameplay.bird.settle");
    reply.set_optid(operation);
    request::GameplayBirdSettle req;
    Priced priced;
    if (data.size() > kMaxSettleBytes || !req.ParseFromString(data))
        priced.code = kBadSettle;
    else
        priced = Price(req);
    // Refusals are recorded as well; repeats returned earlier and are not.
    codes_.push_back(priced.code);
    reply.set_errcode(priced.code);
    // A refusal carries its code alone, with no products and no data change.
    if (priced.code != kOk) return {reply};
    const int64_t coins = Held(user, kCoinKey) + priced.total;
    SetHeld(user, kCoinKey, coins);
    response::GameplayBirdSettleResp resp;
    *resp.add_products() = protocol::ItemFromKey(kCoinKey, priced.total);
    reply.set_data(resp.SerializeAsString());
    protocol::UserDataSync sync;
    // The products state the gain, the data change the whole new record: with 500 coins held and
    // 22 earned, they say 22 and 522. SetHeld has just stored the record, so Find cannot miss
    // here.
    auto* change = sync.add_data_change_list();
    change->set_pattern("baseData.items." + std::to_string(kCoinKey));
    change->set_value(Pack(**user.baseData->items.Find(kCoinKey)));
    reply.set_datachange(sync.SerializeAsString());
    return {reply};
}

// Malformed data or a count outside 1 to 100 is dropped without an answer. Parsing needs no shared
// state, so the lock is taken only for the sum.
void BirdScenario::Terrify(const std::string& data) {
    request::ElementBirdTerrifyReq req;
    if (data.size() > kMaxSettleBytes || !req.ParseFromString(data) || req.terrifycnt() <= 0 || req.terrifycnt() > kMaxEntries) return;
    std::lock_guard lock(mutex_);
    terrified_ += req.terrifycnt();
}

// Checks every element first and changes units and bag only in a second pass, so a refusal leaves
// both untouched.
int32_t BirdScenario::CropUpdate(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp,
                                 std::set<int32_t>& items) {
    std::lock_guard lock(mutex_);
    bool ours = false, others = false;
    for (const auto& [id, info] : req.operatemap()) (crops_.count(id) ? ours : others) = true;
    if (!ours) return 0;
    if (others) return HomelandScenario::kNotAllowed;  // one request for birds and plain crops: refused whole
    std::vector<int32_t> ids;
    for (const auto& [id, info] : req.operatemap()) ids.push_back(id);
    // A protobuf map has no defined order; sorting makes the order of checks and of the answer's
    // entries repeatable.
    std::sort(ids.begin(), ids.end());
    std::map<int32_t, int64_t> take;
    for (int32_t id : ids) {
        int64_t want = 0;
        for (const auto& [key, n] : req.operatemap().at(id).influencemap()) {
            // Bounding each amount keeps a negative one from offsetting another in the sum.
            if (n <= 0 || n > 1000) return HomelandScenario::kNotAllowed;
            want += n;
        }
        // With 3 units left, influences of 2 and 2 sum to 4 and are refused. An element with no
        // influences sums to 0 and is refused the same way.
        if (want == 0 || want > crops_.at(id).units) return HomelandScenario::kNotEnough;
        take[id] = want;
    }
    // The claimed amounts are ignored; only the keys are passed on.
    for (const auto& [key, n] : req.outputmap()) items.insert(key);  // the client added what it claimed
    for (int32_t id : ids) {
        Crop& crop = crops_.at(id);
        crop.units -= take[id];
        public_::Item granted = protocol::ItemFromKey(crop.itemKey, take[id]);
        // The converted item's count is per unit: a conversion to 5 of an item, with 2 units
        // taken, grants 10.
        if (const auto* conv = res_->productConvert.Find(crop.itemKey); conv && *conv) {
            granted = (*conv)->tranItem;
            granted.set_count(granted.count() * take[id]);
        }
        // Taken from the granted item, since a conversion can change the key. The answer below
        // still names the unconverted product.
        const int32_t key = protocol::ItemKeyOf(granted);
        SetHeld(user, key, Held(user, key) + granted.count());
        items.insert(key);
        auto* detail = resp.add_resplist();
        detail->set_id(id);
        *detail->add_products() = protocol::ItemFromKey(crop.itemKey, take[id]);
    }
    return HomelandScenario::kOk;
}

// The callbacks keep this and a reference to the server, so both must outlive the last call to
// them.
void BirdScenario::Serve(GameServer& server, HomelandScenario& homeland, int32_t userId) {
    homeland.cropHook = [this](UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp,
                               std::set<int32_t>& items) { return CropUpdate(user, req, resp, items); };
    // The birds and fish taken in an earlier session are back at the player's next login, as the
    // client's land shows them.
    server.AddLaunchPush([this, userId, logins = 0](int32_t to) mutable {
        // The counter moves only on this player's logins. The first one refills nothing, as the
        // constructor already set the units full; the second and later ones do. No message is
        // pushed either way.
        if (to == userId && logins++ > 0) {
            std::lock_guard lock(mutex_);
            for (auto& [id, crop] : crops_) crop.units = crop.most;
        }
        return std::vector<ws_proto::GeneralMsgData>{};
    });
    server.AddEventHandler([this, &server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId) return;
        const auto& event = req.sendmsgreq().event();
        if (event == "element.bird.terrify") {
            Terrify(req.sendmsgreq().data());
        } else if (event == "gameplay.bird.settle") {
            const std::string operation = req.operation(), data = req.sendmsgreq().data();
            // The callback refers to the two local strings, so it relies on Update running it
            // before returning.
            server.Update(userId, [this, &operation, &data](UserData& user) { return Settle(user, operation, data); });
        }
    });
}

// Hands out the file's text unparsed; if it cannot be read, an empty JSON object keeps the
// document parseable.
std::string BirdScenario::ConfigDocument() {
    const std::string path = engine::Paths::ResourcesPath() + "/" + ConfigLoader::FilePrefix + "bird_config.json";
    try {
        return engine::File::ReadAllText(path);
    } catch (const std::exception&) {
        return "{}";
    }
}

// False for the pond as well as for an id not in the table.
bool BirdScenario::IsBirdCrop(int32_t id) const {
    std::lock_guard lock(mutex_);
    auto it = crops_.find(id);
    return it != crops_.end() && !it->second.pond;
}
// 0 means either an emptied crop or an unknown id.
int64_t BirdScenario::UnitsLeft(int32_t id) const {
    std::lock_guard lock(mutex_);
    auto it = crops_.find(id);
    return it == crops_.end() ? 0 : it->second.units;
}
int32_t BirdScenario::Terrified() const {
    std::lock_guard lock(mutex_);
    return terrified_;
}
// Counts refused settles too.
size_t BirdScenario::Settles() const {
    std::lock_guard lock(mutex_);
    return codes_.size();
}
std::vector<int32_t> BirdScenario::SettleCodes() const {
    std::lock_guard lock(mutex_);
    return codes_;
}
// Ids come out in ascending order, as crops_ is an ordered map.
std::vector<int32_t> BirdScenario::BirdCrops() const {
    std::lock_guard lock(mutex_);
    std::vector<int32_t> out;
    for (const auto& [id, c] : crops_)
        if (!c.pond) out.push_back(id);
    return out;
}

}  // namespace sandbox
