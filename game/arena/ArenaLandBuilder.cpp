/*
 * Translates the protocol messages of a battle start into the land model's own objects.
 * BuildLandData fills an empty land in two passes, first the changing state (tiles, elements,
 * resources), then the fixed description (attributes, profiles, groups, region, environment), and
 * builds the lookup indices last. The helpers in the unnamed namespace convert single messages and
 * hold no state. Attribute records are converted once per attribute id and then shared by the
 * profiles that name them, so a change made through one profile shows in the others. IsPlayable is
 * a separate check that does not run as part of the building.
 */
#include "game/arena/ArenaLandBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/observables/ObservableDictionary.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/LandDetailIndexer.h"
#include "game/app/ConfigTables.h"
#include "model/LandConfig.h"
#include "proto/game/response.pb.h"

namespace ec = ::Core::Model::WorldV2::ElementConfig;
namespace lc = ::Core::Model::WorldV2::LandConfig;
namespace lt = ::Core::Model::WorldV2::LandTile;
namespace lr = ::Core::Model::WorldV2::LandRegion;
namespace le = ::Core::Model::WorldV2::LandEnvironment;
namespace el = ::Core::Model::WorldV2::Element;

namespace {
// A protocol map's keys in ascending order (the wire order is not kept by the decoder).
template <class M>
std::vector<int32_t> Keys(const M& map) {
    std::vector<int32_t> keys;
    keys.reserve(map.size());
    for (const auto& [key, value] : map) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

template <class R>
std::vector<int32_t> Ints(const R& repeated) {
    return std::vector<int32_t>(repeated.begin(), repeated.end());
}
template <class R>
std::vector<float> Floats(const R& repeated) {
    return std::vector<float>(repeated.begin(), repeated.end());
}

// The item is copied when the message carries one; otherwise the model's own default stays in
// place instead of the protocol's default value. The weight is copied in both cases.
std::shared_ptr<ec::ItemWeight> ToWeight(const public_::ItemWeight& source) {
    auto weight = std::make_shared<ec::ItemWeight>();
    if (source.has_item()) weight->item = source.item();
    weight->weight = source.weight();
    return weight;
}

std::shared_ptr<lt::TileAttrInfo> ToTileAttr(const public_::TileAttrInfo& source) {
    auto attr = std::make_shared<lt::TileAttrInfo>();
    attr->attrId = source.attrid();
    attr->modelId = source.modelid();
    for (const auto& tag : source.tags()) attr->tags.Add(tag);
    return attr;
}

// The product, stage, storage, init and level parts are created when their message is present and
// stay null otherwise, so readers must test the pointer first, as ArenaMatchFlow::IsCropOpen does
// with productStage.
std::shared_ptr<ec::ElementAttrInfo> ToElementAttr(const public_::ElementAttrInfo& source) {
    auto attr = std::make_shared<ec::ElementAttrInfo>();
    attr->attrId = source.attrid();
    attr->modelId = source.modelid();
    attr->eleType = source.eletype();
    for (const auto& tag : source.tags()) attr->tags.Add(tag);
    if (source.has_productinfo()) {
        auto product = std::make_shared<ec::ProductInfo>();
        // The response carries one settled count where the model holds a range, so both ends get
        // the same value: a productmaxcnt of 5 becomes the range 5 to 5.
        product->productMinCnt = product->productMaxCnt = source.productinfo().productmaxcnt();
        for (const auto& entry : source.productinfo().randompool()) product->randomPool.push_back(ToWeight(entry));
        attr->product = std::move(product);
    }
    if (source.has_stageinfo()) {
        auto stages = std::make_shared<ec::ProductStageInfo>();
        const auto& map = source.stageinfo().productstages();
        // Stages are stored under the protocol map's key, not under stageId. IsCropOpen looks a
        // crop's current stage up by this key.
        for (int32_t key : Keys(map)) {
            const auto& s = map.at(key);
            auto stage = std::make_shared<ec::ProductStageDetailCfg>();
            stage->stageId = s.stageid();
            // The duration is collapsed in the same way: 30 gives a minimum and a maximum of 30.
            stage->durationMin = stage->durationMax = s.duration();
            stage->requiredOperate = public_::ElementOperate(s.requiredoperate());
            stage->updateProductFlag = s.updateproductflag();
            stage->isProductFlag = s.isproductflag();
            stage->nextStage = s.nextstage();
            stages->productStages.TryAdd(key, std::move(stage));
        }
        attr->productStage = std::move(stages);
    }
    if (source.has_storageinfo()) {
        auto storage = std::make_shared<ec::StorageInfo>();
        for (int32_t item : source.storageinfo().storageitems()) storage->storageItems.Add(item);
        attr->storage = std::move(storage);
    }
    if (source.has_initinfo()) {
        auto init = std::make_shared<ec::ElementInitInfo>();
        init->initLv = source.initinfo().initlv();
        init->initStage = source.initinfo().initstage();
        attr->init = init;
        // The level list gets a single entry, the initial level, so an element starting at level 3
        // has a list holding just level 3. Without init info both init and level stay null.
        auto level = std::make_shared<ec::LevelInfo>();
        auto cfg = std::make_shared<ec::ElementLevelCfg>();
        cfg->lv = init->initLv;
        level->levelV2.push_back(std::move(cfg));
        attr->level = std::move(level);
    }
    return attr;
}

// An empty list counts as finite, so a position without components passes here. Code that reads
// coordinates has to check the size itself, as ArenaNpcBehavior::CropPosition does.
template <class R>
bool Finite(const R& values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}
}  // namespace

// A null response is replaced by an empty message, which lets the copy methods dereference
// startResp_ without a test. The land built from it has no tiles or elements and a scale of 0,
// which IsPlayable would refuse.
ArenaLandBuilder::ArenaLandBuilder(std::shared_ptr<const response::ArenaBattleStartResp> startResp,
                                   engine::Ref<engine::GameObject> mapEntity)
    : startResp_(startResp ? std::move(startResp) : std::make_shared<response::ArenaBattleStartResp>()),
      mapEntity_(std::move(mapEntity)) {}

// Stops at the first problem found and writes the reason for that one alone; on success the
// caller's string is left untouched. A null reason pointer is allowed.
bool ArenaLandBuilder::IsPlayable(const response::ArenaBattleStartResp& resp, std::string* reason) {
    auto fail = [reason](const std::string& why) {
        if (reason) *reason = why;
        return false;
    };
    const auto& map = resp.mapdata();
    // NaN compares false with <= 0, so the sign test alone would let it through; the finiteness
    // test is what catches it, along with infinity.
    if (!std::isfinite(map.scalefactor()) || map.scalefactor() <= 0) return fail("the field's scale is not a positive number");
    for (const auto& [id, tile] : map.landinfov2().tilemap())
        if (!Finite(tile.worldpos())) return fail("tile " + std::to_string(id) + " has a non-finite position");
    for (const auto& [id, element] : map.landinfov2().elementinfomap())
        if (!Finite(element.worldpos())) return fail("element " + std::to_string(id) + " has a non-finite position");
    for (const auto* player : {&resp.self(), &resp.other()})
        for (const auto& pos : player->initposlist())
            if (!Finite(pos.worldpos())) return fail("a start position of " + player->userid() + " is not finite");
    return true;
}

// The indexers are called after both copies because they work on the finished land. An element or
// tile added later is not covered by this indexing pass. Each call returns a new, independent
// land.
std::shared_ptr<ArenaLandData> ArenaLandBuilder::BuildLandData() const {
    auto land = std::make_shared<ArenaLandData>();
    CopyLandData(*land);
    CopyLandInfo(*land);
    LandDetailIndexer::BuildElementIndices(*land);
    LandDetailIndexer::BuildTileGridIndex(*land);
    return land;
}

std::shared_ptr<ArenaMapEntityStore> ArenaLandBuilder::BuildEntityStore() const {
    auto store = std::make_shared<ArenaMapEntityStore>();
    store->MapEntity = mapEntity_;
    return store;
}

// Writes through land.Data and each new element's levelStage without a null test, so both must
// exist as soon as their owners are constructed. Of the level-stage message only the level is
// taken over.
void ArenaLandBuilder::CopyLandData(ArenaLandData& land) const {
    land.LandId = 0;
    land.LandType = 0;
    const auto& source = startResp_->mapdata().landdatav2();
    auto& data = *land.Data;
    for (int32_t key : Keys(source.tilemap())) {
        const auto& t = source.tilemap().at(key);
        auto tile = std::make_shared<lt::TileData>();
        tile->id = t.id();
        tile->state = t.state();
        data.tileMap[key] = std::move(tile);
    }
    for (int32_t key : Keys(source.elementmap())) {
        const auto& e = source.elementmap().at(key);
        auto element = std::make_shared<el::ElementData>();
        element->id = e.id();
        element->skinId = e.skinid();
        element->levelStage->lv.SetValue(e.levelstage().lv());
        element->pos = Ints(e.pos());
        element->attrId = e.attrid();
        data.elementMap[key] = std::move(element);
    }
    for (int32_t key : Keys(source.resmap())) data.resMap[key] = source.resmap().at(key);
}

// The two attribute tables must be complete before the tile and element loops, which resolve their
// attribute ids against them.
void ArenaLandBuilder::CopyLandInfo(ArenaLandData& land) const {
    const auto& map = startResp_->mapdata();
    const auto& info = map.landinfov2();
    engine::Dictionary<int32_t, std::shared_ptr<lt::TileAttrInfo>> tileAttrs;
    for (int32_t key : Keys(map.tileattrmap())) {
        const auto& a = map.tileattrmap().at(key);
        // The table is keyed by the attribute's own id, not by the map key. TryAdd keeps the first
        // entry, and the sorted keys make that choice repeatable: if keys 3 and 7 both carry
        // attribute id 10, the record under key 3 wins.
        tileAttrs.TryAdd(a.attrid(), ToTileAttr(a));
    }
    engine::Dictionary<int32_t, std::shared_ptr<ec::ElementAttrInfo>> elementAttrs;
    for (int32_t key : Keys(map.eleattrmap())) {
        const auto& a = map.eleattrmap().at(key);
        elementAttrs.TryAdd(a.attrid(), ToElementAttr(a));
    }
    for (int32_t key : Keys(info.tilemap())) {
        const auto& t = info.tilemap().at(key);
        auto profile = std::make_shared<lc::TileInfoProfile>();
        auto basic = std::make_shared<lc::TileInfo>();
        basic->id = t.id();
        basic->regionId = 0;
        basic->attrId = t.attrid();
        basic->pos = Ints(t.pos());
        basic->nearIds = Ints(t.nearids());
        basic->worldPos = Floats(t.worldpos());
        basic->worldRotate = t.worldrotate();
        profile->basic = std::move(basic);
        // An attribute id missing from the table leaves a null attr; the tile profile itself is
        // still added.
        profile->attr = tileAttrs.GetValueOrDefault(t.attrid());
        land.TileProfiles.TryAdd(key, std::move(profile));
    }
    for (int32_t key : Keys(info.elementinfomap())) {
        const auto& e = info.elementinfomap().at(key);
        auto profile = std::make_shared<ec::ElementInfoProfile>();
        // Unlike the tile profile above, whose basic part is made here, the element profile must
        // bring its own basic object when constructed.
        auto& basic = *profile->basic;
        basic.id = e.id();
        basic.attrId = e.attrid();
        basic.pos = Ints(e.pos());
        basic.groupId = e.groupid();
        basic.tileId = e.tileid();
        basic.worldPos = Floats(e.worldpos());
        basic.worldRotate = e.worldrotate();
        profile->attr = elementAttrs.GetValueOrDefault(e.attrid());  // none when unknown
        land.ElementProfiles.TryAdd(key, std::move(profile));
    }
    for (int32_t key : Keys(info.groupmap())) {
        const auto& g = info.groupmap().at(key);
        auto group = std::make_shared<ec::ElementGroupInfo>();
        group->id = g.id();
        for (const auto& entry : g.randompool()) group->randomPool.push_back(ToWeight(entry));
        land.ElementGroups.TryAdd(key, std::move(group));
    }
    // Positions are kept unscaled in the profiles and the factor is stored beside them, so readers
    // multiply for themselves: a worldPos component of 4 with a factor of 0.5 lies at 2 on the
    // field. Scaling them here as well would apply the factor twice.
    land.ScaleFactor = map.scalefactor();
    auto region = std::make_shared<lr::RegionInfo>();
    region->id = 0;
    region->themeId = info.themeid();
    // Cleared first so that region 0 is the sole region left, matching the regionId of 0 given to
    // the tiles above.
    land.Regions.Clear();
    land.Regions[0] = std::move(region);
    // Stays null when the configuration table is not loaded or does not know the environment id. A
    // default environment then takes its place, so land.Environment is never null after this
    // method.
    std::shared_ptr<le::LandEnvironmentInfo> environment;
    if (ConfigTables::MapAttr) environment = ConfigTables::MapAttr->envPool.GetValueOrDefault(info.envid());
    land.Environment = environment ? environment : std::make_shared<le::LandEnvironmentInfo>();
}
