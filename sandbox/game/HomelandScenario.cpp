#include "sandbox/game/HomelandScenario.h"

#include <algorithm>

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
#include "sandbox/game/HomelandSlots.h"

namespace sandbox {

namespace M = ::Core::Model;
using M::WorldV2::Element::ElementData;
using M::WorldV2::Land::LandDetailData;
using ItemRecord = M::Component::Item::Item;

namespace {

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
    std::set<int32_t> items, elements, tiles;
    HomelandSlots::Records records;  // other paths and their values (empty: deleted)
};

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

LandDetailData* LandOf(HomelandScenario::UserData& user) {
    if (!user.landPool) return nullptr;
    const auto* land = user.landPool->detailMap.Find(HomelandScenario::kLandId);
    return land && *land ? land->get() : nullptr;
}

// Where an item is kept: the land's storage for an item of the homeland's land type, else the
// player's base storage (as the client's storage set decides).
M::Base::IItemStorage* StorageOf(HomelandScenario::UserData& user, const Res& res, int32_t key) {
    const auto* model = res.assetsModel.Find(key);
    const int32_t landType = model && *model ? (*model)->landType : 0;
    if (landType == HomelandScenario::kLandType) return LandOf(user);
    return user.baseData.get();
}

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
    const public_::Item item = protocol::ItemFromKey(key, 0);
    record->id = item.id();
    record->type = item.type();
    record->count = std::max<int64_t>(0, count);
    storage->Items().SetItem(key, std::move(record));
}

// The configuration of the next level (its cost and duration), none at the top level.
const M::WorldV2::ElementConfig::ElementLevelCfg* NextLevel(const M::WorldV2::ElementConfig::ElementAttrInfo* attr,
                                                           const ElementData& element) {
    if (!attr || !attr->level) return nullptr;
    const auto& list = attr->level->levelV2;
    const int32_t lv = element.levelStage ? element.levelStage->lv.Value() : 0;
    if (list.empty() || !list.back() || lv >= list.back()->lv) return nullptr;
    if (lv < 0 || static_cast<size_t>(lv) >= list.size()) return nullptr;
    return list[static_cast<size_t>(lv)].get();
}

bool Upgrading(const ElementData& e) { return e.levelStage && e.levelStage->endTime.Value() != 0; }

}  // namespace

void HomelandScenario::Seed(UserData& user, const std::map<int32_t, int64_t>& stock) const {
    auto land = std::make_shared<LandDetailData>();
    for (const auto& [id, info] : land_->elementMap) {
        if (!info) continue;
        auto e = std::make_shared<ElementData>();
        e->id = id;
        e->attrId = info->attrId;
        e->tileId = info->tileId;
        auto attr = AttrOf(*attrs_, info->attrId);
        e->levelStage->lv.SetValueWithoutEvent(attr && attr->init ? attr->init->initLv : 1);
        land->elementMap.SetItem(id, std::move(e));
    }
    for (const auto& [id, tile] : land_->tileMap) {
        auto t = std::make_shared<M::WorldV2::LandTile::TileData>();
        t->id = id;
        t->state = tile && tile->unlockCfg ? 0 : 1;
        land->tileMap.SetItem(id, std::move(t));
    }
    auto meta = std::make_shared<M::WorldV2::Land::LandMetaData>();
    meta->id = kLandId;
    meta->landType = kLandType;
    user.landPool->metaMap.SetItem(kLandId, std::move(meta));
    user.landPool->detailMap.SetItem(kLandId, std::move(land));
    user.landPool->currentLandType = kLandType;
    user.landPool->currentLandId[kLandType] = kLandId;
    for (const auto& [key, count] : stock) SetHeld(user, *res_, key, count);
}

bool HomelandScenario::NamesLand(const std::string& data) {
    request::ElementOperateBatchReq batch;
    if (data.size() > kMaxBatchBytes || !batch.ParseFromString(data)) return true;  // refused by Answer
    if (batch.batchlist_size() == 0) return true;
    for (const auto& req : batch.batchlist())
        if (req.landid() == kLandId) return true;
    return false;
}

void HomelandScenario::Serve(GameServer& server, int32_t userId, std::map<int32_t, int64_t> stock) {
    server.SetUserSetup([this, stock = std::move(stock)](UserData& user) { Seed(user, stock); });
    server.AddEventHandler([this, &server, userId](int32_t user, const ws_proto::Req& req) {
        if (user != userId || req.sendmsgreq().event() != "element.operate.batch.v2") return;
        const std::string data = req.sendmsgreq().data();
        if (!NamesLand(data)) return;  // another land's batch: its own scenario answers it
        server.Update(user, [this, &data](UserData& record) { return Answer(record, data); });
    });
}

std::vector<ws_proto::GeneralMsgData> HomelandScenario::Answer(UserData& user, const std::string& data) {
    request::ElementOperateBatchReq batch;
    if (data.size() > kMaxBatchBytes || !batch.ParseFromString(data) || batch.batchlist_size() > kMaxRequests) {
        engine::Log::Warning("homeland sandbox: an element batch that does not decode or is too large; ignored");
        return {};
    }
    std::lock_guard lock(mutex_);
    ++batches_;
    response::ElementOperateBatchResp answer;
    Diff diff;
    int32_t first = kOk;
    std::string refusals;
    for (int i = 0; i < batch.batchlist_size(); ++i) {
        const auto& req = batch.batchlist(i);
        auto& resp = *answer.add_resplist();
        resp.set_behavior(req.behavior());
        resp.set_operatefromid(req.operatefromid());
        resp.set_landid(req.landid());
        Diff changed;
        const int32_t code = Apply(user, req, resp, changed);
        if (code != kOk) {
            resp.clear_resplist();
            resp.clear_unlockelementlist();
            Touched(req, diff);
            if (first == kOk) first = code;
            if (!refusals.empty()) refusals += ";";
            refusals += std::to_string(i) + ":" + std::to_string(static_cast<int>(req.behavior())) + ":" + std::to_string(code);
        }
        diff.items.insert(changed.items.begin(), changed.items.end());
        diff.elements.insert(changed.elements.begin(), changed.elements.end());
        diff.tiles.insert(changed.tiles.begin(), changed.tiles.end());
        diff.records.insert(changed.records.begin(), changed.records.end());
    }
    protocol::UserDataSync sync;
    sync.set_timestamp(now_);
    LandDetailData* land = LandOf(user);
    const std::string landPath = "landPool.detailMap." + std::to_string(kLandId);
    for (int32_t key : diff.items) {
        auto* item = sync.add_data_change_list();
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
    for (const auto& [path, value] : diff.records) {
        auto* item = sync.add_data_change_list();
        item->set_pattern(path);
        item->set_value(value.empty() ? std::string("\xC0", 1) : value);
        item->set_is_delete(value.empty());
    }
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
    if (duplicate_) out.push_back(msg);
    return out;
}

int32_t HomelandScenario::Apply(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp,
                                Diff& diff) {
    if (refused_.count(req.behavior())) return kRefusedByCommand;
    if (req.landid() != kLandId || !LandOf(user)) return kOtherLand;
    if (!roles_->playerRoleCfg.ContainsKey(req.operatefromid())) return kNotAPlayer;
    if (HomelandSlots::Handles(req.behavior()))
        return HomelandSlots::Apply(*LandOf(user), user.animal.get(), *attrs_, req, resp,
                                    {[&](int32_t k) { return Held(user, *res_, k); },
                                     [&](int32_t k, int64_t n) { SetHeld(user, *res_, k, n), diff.items.insert(k); }},
                                    diff.records);
    switch (req.behavior()) {
        case public_::ElementOperateUpgrade: return Upgrade(user, req, resp, diff);
        case public_::ElementOperateReduceTs: return ReduceTs(user, req, resp, diff);
        case public_::ElementOperateUnlockTile: return UnlockTile(user, req, resp, diff);
        case public_::ElementOperateStore: return Store(user, req, resp, diff);
        case public_::ElementOperateCropUpdate: return CropUpdate(user, req, resp, diff);
        default:
            for (int32_t id : Keys(req.operatemap())) resp.add_resplist()->set_id(id);
            return kOk;
    }
}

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
        if (!cfg || Upgrading(**e)) return kNotAllowed;
        Step step{*e, cfg, {}};
        const auto& invested = (*e)->levelStage->investedResMap;
        const auto& offered = req.operatemap().at(id).investmap();
        for (int32_t key : Keys(offered)) {
            const int64_t amount = offered.at(key);
            const int64_t* required = cfg->requiredItems.Find(key);
            if (amount < 0 || !required) return kNotAllowed;
            const int64_t take = std::min(amount, std::max<int64_t>(0, *required - invested.GetValueOrDefault(key, 0)));
            if (take > 0) step.take[key] = take;
        }
        if (req.isfill())  // the rest of the cost paid now
            for (const auto& [key, required] : cfg->requiredItems) {
                const int64_t rest = required - invested.GetValueOrDefault(key, 0) - step.take[key];
                if (rest > 0) step.take[key] += rest;
            }
        for (const auto& [key, n] : step.take) spent[key] += n;
        steps.push_back(std::move(step));
    }
    for (const auto& [key, n] : spent)
        if (Held(user, *res_, key) < n) return kNotEnough;
    for (auto& step : steps) {
        auto& stage = *step.element->levelStage;
        auto& detail = *resp.add_resplist();
        detail.set_id(step.element->id);
        for (const auto& [key, n] : step.take) {
            if (n <= 0) continue;
            SetHeld(user, *res_, key, Held(user, *res_, key) - n);
            stage.investedResMap.SetItem(key, stage.investedResMap.GetValueOrDefault(key, 0) + n);
            *detail.add_costs() = protocol::ItemFromKey(key, n);
            diff.items.insert(key);
        }
        bool paid = true;
        for (const auto& [key, required] : step.cfg->requiredItems)
            if (stage.investedResMap.GetValueOrDefault(key, 0) < required) paid = false;
        if (paid) {
            stage.investedResMap.Clear();
            if (step.cfg->duration <= 0) {
                stage.lv.SetValueWithoutEvent(stage.lv.Value() + 1);
                stage.endTime.SetValueWithoutEvent(0);
            } else {
                stage.endTime.SetValueWithoutEvent(static_cast<int32_t>(now_ + step.cfg->duration));
            }
        }
        diff.elements.insert(step.element->id);
    }
    return kOk;
}

int32_t HomelandScenario::ReduceTs(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp,
                                   Diff& diff) {
    LandDetailData& land = *LandOf(user);
    std::vector<std::shared_ptr<ElementData>> running;
    for (int32_t id : Keys(req.operatemap())) {
        const auto* e = land.elementMap.Find(id);
        if (!e || !*e) return kUnknownId;
        if (!Upgrading(**e)) return kNotAllowed;
        running.push_back(*e);
    }
    for (auto& e : running) {
        e->levelStage->endTime.SetValueWithoutEvent(0);
        e->levelStage->lv.SetValueWithoutEvent(e->levelStage->lv.Value() + 1);
        resp.add_resplist()->set_id(e->id);
        diff.elements.insert(e->id);
    }
    return kOk;
}

int32_t HomelandScenario::UnlockTile(UserData& user, const request::ElementOperateReq& req,
                                     response::ElementOperateResp& resp, Diff& diff) {
    LandDetailData& land = *LandOf(user);
    // Unknown, already unlocked and repeated ids are left out; the others are paid for together.
    std::vector<std::pair<std::shared_ptr<M::WorldV2::LandTile::TileData>, std::shared_ptr<M::Component::Unlock::UnlockCfg>>> open;
    std::map<int32_t, int64_t> cost;
    for (int32_t id : Keys(req.operatemap())) {
        const auto* t = land.tileMap.Find(id);
        const auto* info = land_->tileMap.Find(id);
        if (!t || !*t || (*t)->state != 0 || !info || !*info) continue;
        open.emplace_back(*t, (*info)->unlockCfg);
        if ((*info)->unlockCfg)
            for (const auto& [key, n] : (*info)->unlockCfg->requiredItems) cost[key] += n;
    }
    for (const auto& [key, n] : cost)
        if (Held(user, *res_, key) < n) return kNotEnough;
    for (const auto& [key, n] : cost) {
        SetHeld(user, *res_, key, Held(user, *res_, key) - n);
        diff.items.insert(key);
    }
    for (auto& [tile, cfg] : open) {
        tile->state = 1;
        auto& unlocked = *resp.add_unlockelementlist();
        unlocked.set_id(tile->id);
        if (cfg)
            for (const auto& reward : cfg->unlockRewards) {
                if (!reward || reward->count <= 0) continue;
                const int32_t key = protocol::ItemKeyOf(reward->id, reward->type);
                SetHeld(user, *res_, key, Held(user, *res_, key) + reward->count);
                *unlocked.add_items() = protocol::ItemFromKey(key, reward->count);
                diff.items.insert(key);
            }
        diff.tiles.insert(tile->id);
    }
    return kOk;
}

int32_t HomelandScenario::Store(UserData& user, const request::ElementOperateReq& req, response::ElementOperateResp& resp,
                                Diff& diff) {
    std::map<int32_t, int64_t> removed;
    for (int32_t id : Keys(req.operatemap()))
        for (const auto& [key, n] : req.operatemap().at(id).outputmap())
            if (n > 0) removed[key] += n;
    for (const auto& [key, n] : removed)
        if (Held(user, *res_, key) < n) return kNotEnough;
    for (const auto& [key, n] : removed) {
        SetHeld(user, *res_, key, Held(user, *res_, key) - n);
        diff.items.insert(key);
    }
    for (int32_t id : Keys(req.operatemap())) resp.add_resplist()->set_id(id);
    return kOk;
}

int32_t HomelandScenario::CropUpdate(UserData& user, const request::ElementOperateReq& req,
                                     response::ElementOperateResp& resp, Diff& diff) {
    LandDetailData& land = *LandOf(user);
    const auto ids = Keys(req.operatemap());
    for (int32_t id : ids)
        if (!land.elementMap.ContainsKey(id)) return kUnknownId;
    // The claimed outputs, in key order, take what the elements' allowance leaves.
    int64_t left = 0;
    for (int32_t id : ids) left += allowance_.try_emplace(id, defaultAllowance_).first->second;
    int64_t granted = 0;
    auto& first = *resp.add_resplist();
    first.set_id(ids.empty() ? 0 : ids.front());
    for (int32_t id : ids)
        if (id != first.id()) resp.add_resplist()->set_id(id);
    for (int32_t key : Keys(req.outputmap())) {
        const int64_t claimed = req.outputmap().at(key);
        diff.items.insert(key);  // the client added what it claimed
        const int64_t take = std::min(std::max<int64_t>(0, claimed), left);
        if (take <= 0) continue;
        left -= take;
        granted += take;
        SetHeld(user, *res_, key, Held(user, *res_, key) + take);
        *first.add_products() = protocol::ItemFromKey(key, take);
    }
    for (int32_t id : ids) {
        int64_t& a = allowance_[id];
        const int64_t used = std::min(a, granted);
        a -= used;
        granted -= used;
    }
    return kOk;
}

void HomelandScenario::Touched(const request::ElementOperateReq& req, Diff& diff) {
    for (const auto& [key, n] : req.outputmap()) diff.items.insert(key);
    for (const auto& [id, info] : req.operatemap()) {
        if (req.behavior() == public_::ElementOperateUnlockTile) {
            diff.tiles.insert(id);
            continue;
        }
        diff.elements.insert(id);
        for (const auto& [key, n] : info.investmap()) diff.items.insert(key);
        for (const auto& [key, n] : info.outputmap()) diff.items.insert(key);
    }
}

std::vector<ws_proto::GeneralMsgData> HomelandScenario::FinishUpgrades(UserData& user) {
    LandDetailData* land = LandOf(user);
    if (!land) return {};
    protocol::UserDataSync sync;
    sync.set_timestamp(now_);
    for (int32_t id : Keys(land->elementMap)) {
        const auto& e = *land->elementMap.Find(id);
        if (!e || !Upgrading(*e) || e->levelStage->endTime.Value() > now_) continue;
        e->levelStage->endTime.SetValueWithoutEvent(0);
        e->levelStage->lv.SetValueWithoutEvent(e->levelStage->lv.Value() + 1);
        auto* item = sync.add_data_change_list();
        item->set_pattern("landPool.detailMap." + std::to_string(kLandId) + ".elementMap." + std::to_string(id));
        item->set_value(Pack(*e));
    }
    if (sync.data_change_list_size() == 0) return {};
    ws_proto::GeneralMsgData msg;
    msg.set_event("game.data.change");
    msg.set_datachange(sync.SerializeAsString());
    msg.set_errcode(1);
    return {msg};
}

void HomelandScenario::Refuse(public_::ElementOperate behaviour, bool refuse) {
    std::lock_guard lock(mutex_);
    if (refuse)
        refused_.insert(behaviour);
    else
        refused_.erase(behaviour);
}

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

void HomelandScenario::SetCropAllowance(int32_t elementId, int64_t units) {
    std::lock_guard lock(mutex_);
    allowance_[elementId] = std::max<int64_t>(0, units);
}

void HomelandScenario::SetDefaultCropAllowance(int64_t units) {
    std::lock_guard lock(mutex_);
    defaultAllowance_ = std::max<int64_t>(0, units);
}

void HomelandScenario::WithholdPush(bool withhold) {
    std::lock_guard lock(mutex_);
    withhold_ = withhold;
}

void HomelandScenario::DuplicatePush(bool duplicate) {
    std::lock_guard lock(mutex_);
    duplicate_ = duplicate;
}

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

size_t HomelandScenario::Batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

std::vector<response::ElementOperateBatchResp> HomelandScenario::Answers() const {
    std::lock_guard lock(mutex_);
    return answers_;
}

std::vector<int32_t> HomelandScenario::ErrCodes() const {
    std::lock_guard lock(mutex_);
    return codes_;
}

}  // namespace sandbox
