/*
 * Server messages fill two tables, land id to configuration name and land id to segment, and
 * TryGetLandInfo resolves an id through them to its configuration. The harvest count joins that
 * configuration with the player's local production stages and the shared attribute table, and the
 * crop report sends one count per land. The player's pools are fetched through GameData on each
 * call, so the lookups answer 0 or false while no user is loaded.
 */
#include "game/homeland/LandRegistry.h"

#include "data/configurator/ConfigManager.h"
#include "data/configurator/ConfigStore.h"
#include "engine/core/Log.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/app/ConfigTables.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "model/LandConfig.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

using namespace ::Core::Model::WorldV2;

engine::Dictionary<int32_t, std::string> LandRegistry::LandNames;
engine::Dictionary<int32_t, std::shared_ptr<response::SegmentUrlInfo>> LandRegistry::LandSegments;
engine::HashSet<std::string> LandRegistry::requested_;

namespace {
void Send(const char* event, const google::protobuf::MessageLite* message) {
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(event, message));
}
}  // namespace

Land::LandPoolDataBundle* LandRegistry::LandPool() {
    auto user = GameData::UserPtr();
    return user && user->landPool ? user->landPool.get() : nullptr;
}

Land::LandPoolLocalDataBundle* LandRegistry::LocalLandPool() {
    auto user = GameData::UserPtr();
    return user && user->landPoolLocal ? user->landPoolLocal.get() : nullptr;
}

LandConfig::MapAttrCfgBundle* LandRegistry::MapAttributes() { return ConfigTables::MapAttr.get(); }

void LandRegistry::OnLandConfig(const ws_proto::GeneralMsgData& message) {
    response::LandConfigResp resp;
    if (!resp.ParseFromString(message.data())) {
        engine::Log::Warning("game.land.config does not decode; the land tables are kept.");
        return;
    }
    // Clearing waits until the message has decoded, so a bad one leaves the old tables in use. The
    // request marks go too, since the new segments may carry other URLs or versions for the same
    // module.
    LandNames.Clear();
    LandSegments.Clear();
    requested_.Clear();
    for (const auto& segment : resp.segmentlist()) {
        // One copy of the segment is shared by all land ids in its map; it must be a copy because
        // resp ends with this function.
        auto shared = std::make_shared<response::SegmentUrlInfo>(segment);
        for (const auto& [landId, mapping] : segment.landmap()) LandSegments.Set(landId, shared);
    }
    for (const auto& land : resp.landlist()) LandNames.Set(land.landid(), land.dataid());
}

void LandRegistry::OnQueryLandCrop(const ws_proto::GeneralMsgData& message) {
    response::QueryLandCrop query;
    if (!query.ParseFromString(message.data())) {
        engine::Log::Warning("game.query.land.crop does not decode; not answered.");
        return;
    }
    ReportLandCrop(std::vector<int32_t>(query.landids().begin(), query.landids().end()));
}

void LandRegistry::ReportEnterMainScene(int32_t landType, int32_t landId) {
    // Recorded locally before the report, so CurrentLandId already answers with the new land.
    // Without a pool the report is still sent.
    if (auto* pool = LandPool()) pool->currentLandId.Set(landType, landId);
    request::ReportEnterMainSceneReq req;
    req.set_landtype(landType);
    req.set_landid(landId);
    Send("report.enter.main.scene", &req);
}

void LandRegistry::ReportLeaveMainScene() { Send("report.leave.main.scene", nullptr); }

int32_t LandRegistry::CurrentLandId(int32_t landType) {
    auto* pool = LandPool();
    if (!pool) return 0;
    // A land recorded for the type wins. Otherwise the first land of that type in metaMap's order
    // is taken, and 0 means there is none.
    if (const int32_t* id = pool->currentLandId.Find(landType)) return *id;
    for (const auto& [id, meta] : pool->metaMap)
        if (meta && meta->landType == landType) return meta->id;
    return 0;
}

int32_t LandRegistry::LandTypeOf(int32_t landId) {
    auto* pool = LandPool();
    if (!pool) return 0;
    const auto* meta = pool->metaMap.Find(landId);
    return meta && *meta ? (*meta)->landType : 0;
}

bool LandRegistry::TryGetLandInfo(int32_t landId, std::shared_ptr<LandInfo>& info) {
    // Cleared first, so a failed lookup does not leave the caller with the previous land.
    info.reset();
    // A name entry settles the result: if ConfigStore cannot resolve it, the segment table is not
    // tried.
    if (const std::string* name = LandNames.Find(landId)) return ConfigStore::TryGetLandInfo(*name, info);
    const auto* found = LandSegments.Find(landId);
    if (!found || !*found) return false;
    const auto& segment = **found;
    auto mapping = segment.landmap().find(landId);
    if (mapping == segment.landmap().end()) return false;
    std::shared_ptr<ConfigStore::SegmentLands> lands;
    if (!ConfigStore::TryGetSegmentLands(segment.module(), lands)) {
        // Before the first sync is done the module is not marked, so a later call can still
        // request it. Callers asking repeatedly while the download runs get false without starting
        // another.
        if (ConfigManager::IsAllSyncDone() && !requested_.Contains(segment.module())) {
            requested_.Add(segment.module());
            ConfigVersions versions;
            ConfigVersion v;
            v.modelName = segment.module();
            v.downloadUrl = segment.url();
            v.latestVersion = segment.configversion();
            versions.data->push_back(v);
            ConfigDownloader::Sync(versions, {segment.module()});
        }
        return false;
    }
    // The module has loaded, so its mark is dropped; should it be absent from the store later, it
    // can be requested again.
    requested_.Remove(segment.module());
    // The segment maps the land id to a mapping id, and that is what the configurations are
    // matched on. If landmap holds 7 -> 3, land 7 gets the entry whose mappingId is 3.
    for (const auto& land : *lands)
        if (land && land->mappingId == mapping->second) {
            info = land;
            return true;
        }
    return false;
}

int32_t LandRegistry::HarvestableCount(int32_t landId) {
    std::shared_ptr<LandInfo> info;
    auto* local = LocalLandPool();
    auto* attrs = MapAttributes();
    // 0 can also mean that the configuration is not loaded yet; the lookup may then have started
    // its download.
    if (!TryGetLandInfo(landId, info) || !local) return 0;
    const auto* detail = local->detailMap.Find(landId);
    if (!detail || !*detail || !(*detail)->eleProduct) return 0;
    int32_t count = 0;
    for (const auto& [eleId, stage] : (*detail)->eleProduct->productMap) {
        // A product names only its element; the land configuration gives the element's attrId,
        // which finds the attributes CanHarvest needs. A gap anywhere in that chain leaves the
        // product uncounted.
        const auto* element = info->elementMap.Find(eleId);
        if (!element || !*element || !attrs) continue;
        const auto* attr = attrs->elementAttrMap.Find((*element)->attrId);
        if (attr && *attr && ElementProductLogic::CanHarvest(stage.get(), attr->get())) ++count;
    }
    return count;
}

void LandRegistry::ReportLandCrop(const std::vector<int32_t>& landIds) {
    request::ReportLandCrop report;
    // Each requested id gets an entry, including unknown lands, which report 0.
    for (int32_t id : landIds) {
        auto* crop = report.add_landcroplist();
        crop->set_landid(id);
        crop->set_nowproductcnt(HarvestableCount(id));
    }
    Send("report.land.crop", &report);
}

void LandRegistry::Reset() {
    LandNames.Clear();
    LandSegments.Clear();
    requested_.Clear();
}
