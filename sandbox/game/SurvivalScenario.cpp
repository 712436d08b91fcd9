/*
 * Turns one packaged land description into everything a survival test needs: scene objects, the
 * client's land data, a new player's record and a stand-alone server side. The description is
 * parsed once into an immutable fixture that the static builders read, while each scenario
 * instance copies the changeable parts (open tiles, product stages, warehouse stock) into its own
 * maps. Batches come in through Serve, are judged by AnswerBatch and its two helpers against those
 * maps, and leave as record changes followed by the encoded answer. The public members lock the
 * mutex around instance state; the private helpers expect AnswerBatch or StockOf to hold it
 * already.
 */
#include "sandbox/game/SurvivalScenario.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "sandbox/game/GameServer.h"
#include "sandbox/game/IslandProgress.h"
#include "sandbox/game/ItemChangePusher.h"

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/MapGrid.h"
#include "game/survival/ui/CropEntity.h"
#include "game/survival/ui/SurvivalScene.h"
#include "model/ElementConfig.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/model/ItemKey.h"
#include "protocol/model/json/DocumentJson.h"

namespace sandbox {

namespace {

using Json = nlohmann::ordered_json;

// One stage of a product cycle. Items are granted only while isProduct is set, and next 0 means
// there is no following stage, so the element stays where it is.
struct StageCfg {
    bool isProduct = false;
    int32_t next = 0;
};
// The server's reduced view of an element attribute: the stage it starts in, how many units one
// stage holds, and the item each unit pays out.
struct AttrCfg {
    int32_t initStage = 1;
    int32_t units = 0;
    public_::Item item;
    std::map<int32_t, StageCfg> stages;
};

struct Fixture {
    std::vector<SurvivalScenario::TileSpec> tiles;
    std::vector<SurvivalScenario::FixtureElement> elements;
    // Keeps every attribute as raw JSON, because SetElementGroup decodes the whole document into
    // the client's profile. The attrs map below holds only those with product stages, and so
    // decides which elements the server tracks.
    std::map<int32_t, Json> attrJson;
    std::map<int32_t, AttrCfg> attrs;
    std::vector<int32_t> operateTypes;
    std::vector<SurvivalScenario::Warehouse> warehouses;
};

// The static local is filled on the first call and only read afterwards, so references handed out
// by Tiles, Elements and Warehouses stay valid for the rest of the run. Without the data entry it
// stays empty: an error is logged and every list built from it has no entries. A missing key read
// with `at` throws instead.
const Fixture& F() {
    static const Fixture f = [] {
        Fixture x;
        auto text = engine::Resources::LoadText("Survival/fixture_land");
        if (!text) {
            engine::Log::Error("survival sandbox: no \"Survival/fixture_land\" data");
            return x;
        }
        const Json doc = Json::parse(*text);
        for (const auto& t : doc.at("tiles"))
            x.tiles.push_back({t.at("id").get<int32_t>(), t.at("cell")[0].get<int32_t>(), t.at("cell")[1].get<int32_t>(),
                               t.value("yaw", 0.0f), t.value("unlocked", false)});
        for (const auto& e : doc.at("elements")) {
            // The three zeros hold the place of x, y and z in the aggregate; an element without
            // "pos" keeps them and sits at the origin.
            SurvivalScenario::FixtureElement s{e.at("id").get<int32_t>(), e.value("group", 0), e.value("attr", 0),
                                            e.value("kind", std::string()), 0, 0, 0, e.value("data", false)};
            if (e.contains("pos")) s.x = e["pos"][0], s.y = e["pos"][1], s.z = e["pos"][2];
            x.elements.push_back(s);
        }
        for (const auto& [key, a] : doc.at("elementAttrs").items()) {
            const int32_t id = std::stoi(key);
            x.attrJson[id] = a;
            AttrCfg c;
            if (a.contains("init")) c.initStage = a["init"].value("initStage", 1);
            if (a.contains("product")) {
                // Chance is taken out here: the minimum count and the pool's first item are used,
                // so a scripted run gets the same harvest each time.
                c.units = a["product"].value("productMinCnt", 0);
                const auto& pool = a["product"].at("randomPool");
                if (!pool.empty()) {
                    const auto& it = pool[0].at("item");
                    c.item.set_id(it.value("id", 0));
                    c.item.set_type(it.value("type", 0));
                    c.item.set_count(it.value("count", 0));
                }
            }
            // Leaving before the attrs entry is stored keeps such an element out of the stage map,
            // while its raw JSON above is still there for the profile and the warehouse lookup
            // below.
            if (!a.contains("productStage")) continue;  // no product stages (a warehouse)
            for (const auto& [sk, s] : a.at("productStage").at("productStages").items())
                c.stages[std::stoi(sk)] = {s.value("isProductFlag", false), s.value("nextStage", 0)};
            x.attrs[id] = c;
        }
        for (const auto& o : doc.at("plotOperateTypes")) x.operateTypes.push_back(o.get<int32_t>());
        // A warehouse's capacity is its attribute's at its level; its stock is the server's own.
        for (const auto& w : doc.value("warehouses", Json::array())) {
            SurvivalScenario::Warehouse h;
            h.id = w.at("id").get<int32_t>();
            h.level = w.value("level", 1);
            h.stored = w.value("stored", int64_t{0});
            h.revenuePerHour = w.value("revenuePerHour", int64_t{0});
            // Needs the elements and attributes parsed above. A warehouse whose element or
            // attribute is not found keeps no items and capacity 0, so claims on it are refused
            // and its stock reads 0.
            for (const auto& e : x.elements)
                if (e.id == h.id && x.attrJson.count(e.attr)) {
                    const Json& a = x.attrJson.at(e.attr);
                    if (a.contains("storage"))
                        for (const auto& k : a["storage"].value("storageItems", Json::array())) h.items.push_back(k.get<int32_t>());
                    const Json levels = a.contains("level") ? a["level"].value("levelV2", Json::array()) : Json::array();
                    // Level 1 reads entry 0 and level 3 reads entry 2. A level outside the list
                    // leaves the capacity at 0, which holds the stock at 0 too.
                    if (h.level >= 1 && static_cast<size_t>(h.level) <= levels.size())  // level n: entry n - 1
                        h.capacity = levels[static_cast<size_t>(h.level - 1)].value("capacity", int64_t{0});
                }
            x.warehouses.push_back(std::move(h));
        }
        return x;
    }();
    return f;
}

// Centre of a 6-unit cell on one axis. Cell 1 spans 0 to 6 and gives 3, cell 2 gives 9, cell 5
// gives 27, and cell -1 gives -3. Numbering has no cell 0: it would give 3, the same as cell 1.
float CellCentre(int32_t n) { return n > 0 ? (static_cast<float>(n) - 0.5f) * 6 : (static_cast<float>(n) + 0.5f) * 6; }

// A fresh cycle with nothing taken. The single product goes in slot 0, the key a client's
// influence must name. With units 3 and an item count of 5, three takes pay 5 each, 15 in all.
// With units 0 the product map is empty, and an empty map counts as fully taken in
// AnswerCropUpdate.
SurvivalScenario::Stage NewStage(const AttrCfg& c) {
    SurvivalScenario::Stage s;
    s.stage = c.initStage;
    if (c.units > 0) s.products[0] = {protocol::ItemKeyOf(c.item), static_cast<int32_t>(c.item.count()), 0, c.units};
    return s;
}

// MessagePack output is binary and may contain zero bytes, so the string is built from the byte
// range and not from a terminated pointer.
template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

const std::vector<SurvivalScenario::TileSpec>& SurvivalScenario::Tiles() { return F().tiles; }
const std::vector<SurvivalScenario::FixtureElement>& SurvivalScenario::Elements() { return F().elements; }
const std::vector<SurvivalScenario::Warehouse>& SurvivalScenario::Warehouses() { return F().warehouses; }

// Order is that of the fixture's element list, not sorted by id. The reservation is an upper
// bound, since other kinds are skipped.
std::vector<int32_t> SurvivalScenario::Plots() {
    std::vector<int32_t> out;
    out.reserve(Elements().size());
    for (const auto& e : Elements())
        if (e.kind == "plot") out.push_back(e.id);
    return out;
}

MapEntity* SurvivalScenario::Build() {
    // Tile positions come from the same CellCentre that SetTileCell uses, so scene tiles and land
    // data agree. The ground boxes are 1 high and centred at y -0.5, which puts their top at 0,
    // level with the tiles; the west box, centred at x 9 and 18 wide, covers cells 1 to 3 (x 0 to
    // 18).
    SurvivalScene::Layout layout;
    for (const TileSpec& s : Tiles()) layout.tiles.push_back({s.id, {CellCentre(s.cellX), 0, CellCentre(s.cellZ)}, s.yaw});
    // One ground box per island and the bridge between them (cell x 4, z 1).
    layout.ground = {{"GroundWest", {9, -0.5f, 6}, {18, 1, 12}},
                     {"GroundEast", {33, -0.5f, 6}, {18, 1, 12}},
                     {"Bridge", {21, -0.5f, 3}, {6, 1, 2}}};
    for (const FixtureElement& e : Elements()) layout.elements.push_back({e.id, e.group, e.kind, {e.x, e.y, e.z}});
    layout.fieldGroups = {kFieldGroup};
    for (int32_t o : F().operateTypes) layout.plotOperations.push_back(static_cast<FarmOperateType>(o));
    return SurvivalScene::BuildMap(layout);
}

// Fills a land whose Data and LocalData already exist, as both are dereferenced. Elements must go
// in before the warehouses, because the warehouse loop looks up their element data.
void SurvivalScenario::FillLand(LandDetail& land) {
    land.LandType = kLandType;
    land.LandId = kLandId;
    for (const TileSpec& s : Tiles()) {
        SetTileCell(land, s.id, s.cellX, s.cellZ, true);
        // A locked tile gets its cell and profile but no tile record; the record with state 1 is
        // what marks it open.
        if (s.unlocked) SetTileState(land, s.id, 1);
    }
    if (!land.LocalData->eleProduct)
        land.LocalData->eleProduct = std::make_shared<::Core::Model::WorldV2::Element::ElementProductData>();
    for (const FixtureElement& e : Elements()) {
        SetElementGroup(land, e.id, e.group, e.attr);
        if (e.data) SetElementData(land, e.id);
    }
    // The player's own element (the survival road's player 106): its bag takes the harvests.
    auto self = std::make_shared<homeland_model::ElementInfoProfile>();
    self->basic->id = 106;
    self->attr->eleType = static_cast<int32_t>(public_::ElementTypePlayer);
    land.ElementProfiles[self->basic->id] = std::move(self);
    // The warehouses built, with the bag their panel reads (the tile's region is not sent, so the
    // client counts no idle output of its own: the server's answer brings the claim).
    for (const Warehouse& w : Warehouses()) {
        const auto* data = land.Data->elementMap.Find(w.id);
        // A warehouse whose element has no data is not built yet, so it gets neither level nor
        // bag.
        if (!data || !*data) continue;
        if (!(*data)->levelStage) (*data)->levelStage = std::make_shared<::Core::Model::WorldV2::Element::LevelStage>();
        (*data)->levelStage->lv.SetValue(w.level);
        auto bag = std::make_shared<::Core::Model::WorldV2::Element::ElementBagData>();
        bag->capacity.SetValue(w.capacity);
        bag->storedEarn.SetValue(w.stored);
        bag->revenue.SetValue(static_cast<float>(w.revenuePerHour));
        land.Data->elementBagMap.SetItem(w.id, std::move(bag));
    }
}

namespace {

// The fixture's land as a new player's record holds it, under `landId` of `landType`.
void SeedLand(::Core::Model::Base::UserData& user, int32_t landId, int32_t landType) {
    using S = SurvivalScenario;
    namespace M = ::Core::Model::WorldV2;
    // Only open tiles and built elements are stored; a locked tile is simply absent from the map.
    // The caller's land id keys both the meta entry and the detail entry, so one fixture can be
    // stored under several lands.
    auto land = std::make_shared<M::Land::LandDetailData>();
    for (const S::TileSpec& s : S::Tiles()) {
        if (!s.unlocked) continue;
        auto tile = std::make_shared<homeland_model::TileData>();
        tile->id = s.id;
        tile->state = 1;
        land->tileMap.SetItem(s.id, std::move(tile));
    }
    for (const S::FixtureElement& e : S::Elements()) {
        if (!e.data) continue;
        auto data = std::make_shared<homeland_model::ElementData>();
        data->id = e.id;
        land->elementMap.SetItem(e.id, std::move(data));
    }
    for (const S::Warehouse& w : S::Warehouses()) {
        // Relies on the element loop above having run. Elements without data are not in the map,
        // and their warehouses are passed over.
        const auto* data = land->elementMap.Find(w.id);
        if (!data || !*data) continue;
        (*data)->levelStage->lv.SetValueWithoutEvent(w.level);
        auto bag = std::make_shared<M::Element::ElementBagData>();
        bag->capacity.SetValueWithoutEvent(w.capacity);
        bag->storedEarn.SetValueWithoutEvent(w.stored);
        bag->revenue.SetValueWithoutEvent(static_cast<float>(w.revenuePerHour));
        land->elementBagMap.SetItem(w.id, std::move(bag));
    }
    auto meta = std::make_shared<M::Land::LandMetaData>();
    meta->id = landId;
    meta->landType = landType;
    user.landPool->metaMap.SetItem(landId, std::move(meta));
    user.landPool->detailMap.SetItem(landId, std::move(land));
}

}  // namespace

// Also makes this land the current one of its type, which SeedLand leaves to the caller.
void SurvivalScenario::Seed(::Core::Model::Base::UserData& user) {
    SeedLand(user, kLandId, kLandType);
    user.landPool->currentLandId[kLandType] = kLandId;
}

// Leaves currentLandId untouched, unlike Seed; the land is tied to its activity through the
// IslandProgress record instead.
void SurvivalScenario::SeedActivityLand(::Core::Model::Base::UserData& user) {
    SeedLand(user, kActivityLandId, kActivityLandType);
    IslandProgress::Seed(user, kActivityLandId, 0, -1, 0);
}

// Replaces the tile's whole record with a new one, so anything else the old record held is
// dropped.
void SurvivalScenario::SetTileState(LandDetail& land, int32_t id, int32_t state) {
    auto tile = std::make_shared<homeland_model::TileData>();
    tile->id = id;
    tile->state = state;
    land.Data->tileMap.SetItem(id, std::move(tile));
}

// Writes the cell twice, as a grid key and as a world position in the profile. The two must name
// the same cell, or a lookup by key and one by position would disagree.
void SurvivalScenario::SetTileCell(LandDetail& land, int32_t id, int32_t cellX, int32_t cellZ, bool visibleWhenLocked) {
    land.TileByGridKey[MapGrid::CellKey(cellX, cellZ)] = id;
    auto profile = std::make_shared<homeland_model::TileInfoProfile>();
    profile->basic = std::make_shared<::Core::Model::WorldV2::LandConfig::TileInfo>();
    profile->basic->id = id;
    // The cell's centre in the land's configuration units, so an index built from the profiles
    // finds the same cell.
    const float scale = land.ScaleFactor > 0 ? land.ScaleFactor : 1.0f;
    // With a ScaleFactor of 2, cell 2 has its centre at 9 and is stored as 4.5. A factor of zero
    // or below counts as 1, which avoids dividing by it.
    profile->basic->worldPos = {CellCentre(cellX) / scale, 0.0f, CellCentre(cellZ) / scale};
    profile->attr = std::make_shared<::Core::Model::WorldV2::LandTile::TileAttrInfo>();
    if (visibleWhenLocked) profile->attr->tags.Add(std::string("visible_when_locked"));
    land.TileProfiles[id] = std::move(profile);
}

// Replaces the element's profile. Attribute 0, or one the fixture lacks, leaves the profile's
// attribute as constructed, and group 0 means no group, so the element is not listed under any.
void SurvivalScenario::SetElementGroup(LandDetail& land, int32_t id, int32_t groupId, int32_t attrId) {
    auto profile = std::make_shared<homeland_model::ElementInfoProfile>();
    profile->basic->id = id;
    profile->basic->groupId = groupId;
    profile->basic->attrId = attrId;
    auto a = F().attrJson.find(attrId);
    if (attrId != 0 && a != F().attrJson.end()) {
        profile->attr = std::make_shared<homeland_model::ElementAttrInfo>();
        protocol::ReadDocument(a->second, *profile->attr);
    }
    land.ElementProfiles[id] = std::move(profile);
    if (groupId != 0) land.ElementsByGroup[groupId].Add(id);
}

void SurvivalScenario::SetElementData(LandDetail& land, int32_t id) {
    auto data = std::make_shared<homeland_model::ElementData>();
    data->id = id;
    land.Data->elementMap.SetItem(id, std::move(data));
}

// Builds a single ElementOperateResp, not the batch form, and neither reads nor changes any
// scenario's tiles.
std::string SurvivalScenario::AnswerUnlockTile(int32_t tileId, int32_t landId) {
    response::ElementOperateResp r;
    r.set_behavior(public_::ElementOperateUnlockTile);
    r.set_landid(landId);
    r.add_unlockelementlist()->set_id(tileId);
    return r.SerializeAsString();
}

// Copies the shared fixture into this instance, so scenarios do not affect each other. A stage is
// made only for an element that has data and an attribute with product stages; a later batch finds
// any other id unknown.
SurvivalScenario::SurvivalScenario() {
    for (const TileSpec& s : Tiles()) unlocked_[s.id] = s.unlocked;
    for (const FixtureElement& e : Elements()) {
        auto a = F().attrs.find(e.attr);
        if (e.data && a != F().attrs.end()) stages_[e.id] = NewStage(a->second);
    }
    for (const Warehouse& w : Warehouses()) warehouses_[w.id] = w;
}

// Stock at the current clock, worked out without storing anything; the caller holds the mutex.
// With 50 stored, 120 an hour and 1800 seconds gone, 60 is earned and the sum is 110, cut to 100
// if that is the capacity. Division drops fractions, a clock set back earns nothing, and a
// negative capacity counts as 0 so that the clamp's bounds stay in order.
int64_t SurvivalScenario::StockLocked(const Warehouse& w) const {
    const int64_t elapsed = std::max<int64_t>(0, now_ - w.calTime);
    const int64_t earned = w.revenuePerHour > 0 ? w.revenuePerHour * elapsed / 3600 : 0;
    return std::clamp<int64_t>(w.stored + earned, 0, std::max<int64_t>(0, w.capacity));
}

// Takes untyped pointers so the header needs no protobuf types; AnswerBatch passes the request and
// response. Each id is judged alone, so a refused one does not stop the others in the same entry.
void SurvivalScenario::AnswerClaimIdle(const void* reqPtr, void* respPtr, BatchAnswer& out) {
    const auto& req = *static_cast<const request::ElementOperateReq*>(reqPtr);
    auto& resp = *static_cast<response::ElementOperateResp*>(respPtr);
    std::set<int32_t> ids;
    for (const auto& [id, info] : req.operatemap()) ids.insert(id);
    for (int32_t id : ids) {
        auto w = warehouses_.find(id);
        if (w == warehouses_.end() || w->second.items.empty()) {
            out.errCode = kErrRefused;
            if (!out.errMsg.empty()) out.errMsg += "; ";
            out.errMsg += "element " + std::to_string(id) + " refused: not a warehouse";
            continue;
        }
        // The client's own count of the claim is not read.
        Warehouse& h = w->second;
        // The stock must be read before the next two lines, since it depends on both stored and
        // calTime. Resetting them together means a second claim at the same clock time finds 0.
        const int64_t stock = StockLocked(h);
        h.stored = 0;
        h.calTime = now_;
        auto* detail = resp.add_resplist();
        detail->set_id(id);
        // The element is still listed in the answer, only without products.
        if (stock <= 0) continue;  // claimed already: nothing more
        *detail->add_products() = protocol::ItemFromKey(h.items.front(), stock);
        out.claimed[h.items.front()] += stock;
    }
}

int64_t SurvivalScenario::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

// Time moves only through this call. Nothing is recalculated here; the stock follows when it is
// next read or claimed.
void SurvivalScenario::SetNow(int64_t seconds) {
    std::lock_guard lock(mutex_);
    now_ = seconds;
}

int64_t SurvivalScenario::StockOf(int32_t warehouseId) const {
    std::lock_guard lock(mutex_);
    auto w = warehouses_.find(warehouseId);
    return w == warehouses_.end() ? 0 : StockLocked(w->second);
}

// Runs under AnswerBatch's mutex and checks each element in two steps. State and influences are
// validated first, and a failure there skips the element with nothing changed and no entry in the
// answer. After that the amounts are applied, where asking for too much is cut down, not refused,
// though it still sets the error code. Messages of several elements are joined with "; ".
void SurvivalScenario::AnswerCropUpdate(const void* reqPtr, void* respPtr, BatchAnswer& out) {
    const auto& req = *static_cast<const request::ElementOperateReq*>(reqPtr);
    auto& resp = *static_cast<response::ElementOperateResp*>(respPtr);
    // Protobuf map iteration has no fixed order. Sorting the ids makes answers and messages the
    // same from run to run.
    std::set<int32_t> ids;
    for (const auto& [id, info] : req.operatemap()) ids.insert(id);
    auto refuse = [&](int32_t id, const std::string& why) {
        out.errCode = kErrRefused;
        if (!out.errMsg.empty()) out.errMsg += "; ";
        out.errMsg += "element " + std::to_string(id) + " refused: " + why;
    };
    for (int32_t id : ids) {
        const auto& info = req.operatemap().at(id);
        auto st = stages_.find(id);
        const auto& elements = Elements();
        const auto element = std::find_if(elements.begin(), elements.end(), [id](const FixtureElement& e) { return e.id == id; });
        if (st == stages_.end() || element == elements.end()) {
            refuse(id, "unknown element");
            continue;
        }
        Stage& stage = st->second;
        // The client sends the stage it believes the element is in. A repeated or late batch, sent
        // after the stage moved on, therefore stops here and cannot harvest twice.
        if (info.state() != stage.stage) {
            refuse(id, "stage " + std::to_string(info.state()) + " is not " + std::to_string(stage.stage));
            continue;
        }
        // All influences are checked before any is applied, so one bad entry leaves the whole
        // element as it was. It also guarantees that the `at` lookup of each product below
        // succeeds.
        bool bad = false;
        for (const auto& [key, n] : info.influencemap())
            if (!stage.products.count(key) || n < 0 || n > 1'000'000) bad = true;
        if (bad) {
            refuse(id, "malformed influence");
            continue;
        }
        // Cannot miss: the constructor made a stage only where this attribute exists. A stage with
        // no configuration falls back to the defaults, which grant nothing and lead nowhere.
        const AttrCfg& cfg = F().attrs.at(element->attr);
        const StageCfg sc = cfg.stages.count(stage.stage) ? cfg.stages.at(stage.stage) : StageCfg{};
        auto* detail = resp.add_resplist();
        detail->set_id(id);
        std::vector<std::pair<int32_t, int32_t>> take(info.influencemap().begin(), info.influencemap().end());
        std::sort(take.begin(), take.end());
        for (const auto& [key, n] : take) {
            Product& p = stage.products.at(key);
            // With 3 units and 2 already taken, 1 is left; a request for 5 gets 1 and is reported
            // as clamped, and a further request would get 0.
            const int32_t left = p.all - p.taken;
            const int32_t got = std::min(n, left);
            if (got < n) {
                out.errCode = kErrRefused;
                if (!out.errMsg.empty()) out.errMsg += "; ";
                out.errMsg += "element " + std::to_string(id) + " product " + std::to_string(key) + ": " + std::to_string(n) +
                              " clamped to " + std::to_string(got);
            }
            p.taken += got;
            if (sc.isProduct && got > 0) {
                // Widened before multiplying: 5,000 per unit times 1,000,000 units is
                // 5,000,000,000, past the 32-bit range.
                const int64_t count = static_cast<int64_t>(p.preResCnt) * got;
                *detail->add_products() = protocol::ItemFromKey(p.resId, count);
                out.granted[p.resId] += count;
            }
        }
        // An element without products passes at once, so a valid update with no influences is
        // enough to move it to the next stage.
        const bool allTaken = std::all_of(stage.products.begin(), stage.products.end(),
                                          [](const auto& kv) { return kv.second.taken >= kv.second.all; });
        if (allTaken && sc.next != 0) {
            stage.stage = sc.next;
            // Only the taken counts restart; the totals and the item carry over, so each stage of
            // an element holds the same number of units.
            for (auto& [key, p] : stage.products) p.taken = 0;
        }
    }
}

// Holds the mutex for the whole batch, so readers on other threads see it fully applied or not at
// all. Error code 1 stands for success. Bytes that fail to decode return before the lock and are
// neither counted nor kept in the answer list.
SurvivalScenario::BatchAnswer SurvivalScenario::AnswerBatch(const std::string& data) {
    BatchAnswer out;
    request::ElementOperateBatchReq batch;
    if (!batch.ParseFromString(data)) {
        engine::Log::Warning("survival sandbox: an element batch that does not decode");
        return out;
    }
    std::lock_guard lock(mutex_);
    ++batches_;
    response::ElementOperateBatchResp answer;
    for (const auto& req : batch.batchlist()) {
        if (req.landid() != kLandId) continue;
        response::ElementOperateResp& resp = *answer.add_resplist();
        resp.set_behavior(req.behavior());
        resp.set_landid(kLandId);
        resp.set_operatefromid(req.operatefromid());
        std::set<int32_t> ids;
        for (const auto& [id, info] : req.operatemap()) ids.insert(id);
        if (req.behavior() == public_::ElementOperateUnlockTile) {
            for (int32_t id : ids) {
                auto tile = unlocked_.find(id);
                // Unknown and already open tiles are left out without an error, so repeating an
                // unlock gives an entry with an empty list.
                if (tile == unlocked_.end() || tile->second) continue;
                tile->second = true;
                resp.add_unlockelementlist()->set_id(id);
            }
        } else if (req.behavior() == public_::ElementOperateCropUpdate && ids.size() &&
                   std::any_of(ids.begin(), ids.end(), [&](int32_t id) { return stages_.count(id) != 0; })) {
            // Reached as soon as one id of the entry has a stage here, and the ids without one are
            // then refused individually. If none has a stage, the last branch merely acknowledges
            // them.
            AnswerCropUpdate(&req, &resp, out);
        } else if (req.behavior() == public_::ElementOperateClaimIdleRwd) {
            AnswerClaimIdle(&req, &resp, out);
        } else {
            for (int32_t id : ids) resp.add_resplist()->set_id(id);
        }
    }
    // If each entry was for another land, the answer has no fields and encodes to an empty string.
    // Serve relies on that to send nothing, although the batch is still counted and stored.
    out.data = answer.SerializeAsString();
    if (out.errCode != 1) engine::Log::Warning("survival sandbox: " + out.errMsg);
    answers_.push_back(out);
    return out;
}

// The handler keeps `this` and a reference to the server, so both must outlive its use. Events of
// other users are ignored.
void SurvivalScenario::Serve(GameServer& server, int32_t userId) {
    server.AddEventHandler([this, &server, userId](int32_t user, const ws_proto::Req& req) {
        if (user != userId) return;
        const std::string& event = req.sendmsgreq().event();
        if (event == "report.enter.main.scene" || event == "report.leave.main.scene") {
            // Land type and id stay 0 for a leave report and for an enter report whose body does
            // not decode; the report is recorded either way.
            Report report{event};
            request::ReportEnterMainSceneReq body;
            if (event == "report.enter.main.scene" && body.ParseFromString(req.sendmsgreq().data())) {
                report.landType = body.landtype();
                report.landId = body.landid();
            }
            std::lock_guard lock(mutex_);
            reports_.push_back(std::move(report));
        } else if (event == "element.operate.batch.v2") {
            // AnswerBatch has released the mutex by the time it returns, so the server calls below
            // run without it.
            BatchAnswer a = AnswerBatch(req.sendmsgreq().data());
            if (a.data.empty() && a.errCode == 1) return;
            if (!a.granted.empty()) {
                using ItemRecord = Core::Model::Component::Item::Item;
                auto record = server.User(user);
                std::vector<protocol::DataChangeItem> changes;
                std::map<int32_t, ItemRecord> after;
                for (const auto& [key, n] : a.granted) {
                    ItemRecord item;
                    // An item key is the id times 100 plus the type: 1101 splits into id 11 and
                    // type 1.
                    item.id = key / 100;
                    item.type = key % 100;
                    const auto* held = record && record->baseData ? record->baseData->items.Find(key) : nullptr;
                    // The change carries the new balance, not the difference: 40 held and 15
                    // granted gives 55. An item the user does not hold yet counts from 0.
                    item.count = (held && *held ? (*held)->count : 0) + n;
                    after[key] = item;
                    protocol::DataChangeItem c;
                    c.set_pattern("baseData.items." + std::to_string(key));
                    c.set_value(Pack(item));
                    changes.push_back(std::move(c));
                }
                server.Change(
                    user,
                    [after](GameServer::UserData& u) {
                        for (const auto& [key, item] : after) u.baseData->items.SetItem(key, std::make_shared<ItemRecord>(item));
                    },
                    changes);
            }
            if (!a.claimed.empty()) {
                // The building presents the claim from the answer; the push only sets the counts.
                game::ItemChangePusher pusher(server);
                pusher.Grant(user, game::ItemChangePusher::Gains(a.claimed.begin(), a.claimed.end()), response::NoShow,
                             "warehouse");
            }
            // Sent last, so the item counts are already updated when the client handles the
            // answer. A refused batch is pushed too, with its error code.
            server.Push(user, "element.operate.batch.v2", a.data, a.errCode == 1 ? 1 : a.errCode);
        }
    });
}

// Returns a copy made under the lock, so the caller can walk it while the handler keeps adding.
// Answers and StageOf do the same.
std::vector<SurvivalScenario::Report> SurvivalScenario::Reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

size_t SurvivalScenario::Batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

// An id the fixture does not know reads as locked.
bool SurvivalScenario::Unlocked(int32_t tileId) const {
    std::lock_guard lock(mutex_);
    auto tile = unlocked_.find(tileId);
    return tile != unlocked_.end() && tile->second;
}

std::vector<SurvivalScenario::BatchAnswer> SurvivalScenario::Answers() const {
    std::lock_guard lock(mutex_);
    return answers_;
}

SurvivalScenario::Stage SurvivalScenario::StageOf(int32_t elementId) const {
    std::lock_guard lock(mutex_);
    auto it = stages_.find(elementId);
    return it == stages_.end() ? Stage{} : it->second;
}

}  // namespace sandbox
