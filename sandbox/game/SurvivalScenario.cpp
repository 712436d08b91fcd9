#include "sandbox/game/SurvivalScenario.h"

#include "sandbox/game/GameServer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Physics.h"
#include "engine/core/Log.h"
#include "game/classes2/homeland/ElementGroupEntity.h"
#include "game/classes2/homeland/LandDetail.h"
#include "game/classes2/homeland/MapGrid.h"
#include "game/homeland/EleEntity.h"
#include "game/survivalworld/MapEntity.h"
#include "game/survivalworld/TileEntity.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

namespace sandbox {

namespace {

float CellCentre(int32_t n) { return n > 0 ? (static_cast<float>(n) - 0.5f) * 6 : (static_cast<float>(n) + 0.5f) * 6; }

engine::BoxCollider* Box(engine::GameObject* parent, engine::Vector3 local, engine::Vector3 size, const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    go->GetTransform()->SetLocalPosition(local);
    auto* b = go->AddComponent<engine::BoxCollider>();
    b->size = size;
    return b;
}

}  // namespace

const std::vector<SurvivalScenario::TileSpec>& SurvivalScenario::Tiles() {
    static const std::vector<TileSpec> tiles{
        {1, 1, 1, 0, true},  {2, 2, 1, 0, true},  {3, 3, 1, 0, true},  {4, 1, 2, 0, true},
        {5, 2, 2, 90, true}, {6, 3, 2, 0, true},  {7, 5, 1, 0, false}, {8, 6, 1, 0, false},
        {9, 7, 1, 0, false}, {10, 5, 2, 0, false}, {11, 6, 2, 0, false}, {12, 7, 2, 0, false},
    };
    return tiles;
}

MapEntity* SurvivalScenario::Build() {
    auto* mapObject = engine::GameObject::Create("Map");
    auto* map = mapObject->AddComponent<MapEntity>();
    auto* surface = mapObject->AddComponent<engine::NavSurface>();
    surface->settings.agentRadius = 0.3f;
    map->surface = surface;
    for (const TileSpec& s : Tiles()) {
        auto* go = engine::GameObject::Create("Tile_" + std::to_string(s.id));
        go->GetTransform()->SetParent(mapObject->GetTransform());
        go->GetTransform()->SetPosition({CellCentre(s.cellX), 0, CellCentre(s.cellZ)});
        go->GetTransform()->SetRotation(engine::Quaternion::Euler(0, s.yaw, 0));
        auto* t = go->AddComponent<TileEntity>();
        t->id = s.id;
        Box(go, {0, -0.5f, 0}, {6, 1, 6}, "Ground");
        t->edgeWalls = {Box(go, {0, 1, 2.9f}, {6, 2, 0.2f}, "WallUp"), Box(go, {2.9f, 1, 0}, {0.2f, 2, 6}, "WallRight"),
                        Box(go, {0, 1, -2.9f}, {6, 2, 0.2f}, "WallDown"), Box(go, {-2.9f, 1, 0}, {0.2f, 2, 6}, "WallLeft")};
        map->tileEntities.push_back(t);
    }
    // A bridge between the islands (cell x 4, z 1) that only walls separate.
    Box(mapObject, {21, -0.5f, 3}, {6, 1, 2}, "Bridge");
    const int32_t elements[4][2] = {{100, 1}, {101, 1}, {200, 2}, {201, 2}};
    for (const auto& e : elements) {
        auto* go = engine::GameObject::Create("Ele_" + std::to_string(e[0]));
        go->GetTransform()->SetParent(mapObject->GetTransform());
        go->AddComponent<EleEntity>()->id = e[0];
        map->eleEntities.push_back(go->GetComponent<EleEntity>());
    }
    for (int32_t g : {1, 2}) {
        auto* go = engine::GameObject::Create("Group_" + std::to_string(g));
        go->GetTransform()->SetParent(mapObject->GetTransform());
        auto* group = go->AddComponent<ElementGroupEntity>();
        group->groupId = g;
        map->eleGroupEntities.push_back(group);
    }
    return map;
}

void SurvivalScenario::FillLand(LandDetail& land) {
    land.LandType = kLandType;
    land.LandId = kLandId;
    for (const TileSpec& s : Tiles()) {
        SetTileCell(land, s.id, s.cellX, s.cellZ, true);
        if (s.unlocked) SetTileState(land, s.id, 1);
    }
    SetElementData(land, 100);
    SetElementData(land, 200);
    SetElementGroup(land, 100, 1);
    SetElementGroup(land, 101, 1);
    SetElementGroup(land, 200, 2);
    SetElementGroup(land, 201, 2);
}

void SurvivalScenario::SetTileState(LandDetail& land, int32_t id, int32_t state) {
    auto tile = std::make_shared<homeland_model::TileData>();
    tile->id = id;
    tile->state = state;
    land.Data->tileMap.SetItem(id, std::move(tile));
}

void SurvivalScenario::SetTileCell(LandDetail& land, int32_t id, int32_t cellX, int32_t cellZ, bool visibleWhenLocked) {
    land.TileByGridKey[MapGrid::CellKey(cellX, cellZ)] = id;
    auto profile = std::make_shared<homeland_model::TileInfoProfile>();
    profile->basic = std::make_shared<::Core::Model::WorldV2::LandConfig::TileInfo>();
    profile->basic->id = id;
    profile->attr = std::make_shared<::Core::Model::WorldV2::LandTile::TileAttrInfo>();
    if (visibleWhenLocked) profile->attr->tags.Add(std::string("visible_when_locked"));
    land.TileProfiles[id] = std::move(profile);
}

void SurvivalScenario::SetElementGroup(LandDetail& land, int32_t id, int32_t groupId) {
    auto profile = std::make_shared<homeland_model::ElementInfoProfile>();
    profile->basic->id = id;
    profile->basic->groupId = groupId;
    land.ElementProfiles[id] = std::move(profile);
    land.ElementsByGroup[groupId].Add(id);
}

void SurvivalScenario::SetElementData(LandDetail& land, int32_t id) {
    auto data = std::make_shared<homeland_model::ElementData>();
    data->id = id;
    land.Data->elementMap.SetItem(id, std::move(data));
}

std::string SurvivalScenario::AnswerUnlockTile(int32_t tileId, int32_t landId) {
    response::ElementOperateResp r;
    r.set_behavior(public_::ElementOperateUnlockTile);
    r.set_landid(landId);
    r.add_unlockelementlist()->set_id(tileId);
    return r.SerializeAsString();
}

SurvivalScenario::SurvivalScenario() {
    for (const TileSpec& s : Tiles()) unlocked_[s.id] = s.unlocked;
}

std::vector<std::string> SurvivalScenario::AnswerBatch(const std::string& data) {
    request::ElementOperateBatchReq batch;
    if (!batch.ParseFromString(data)) {
        engine::Log::Warning("survival sandbox: an element batch that does not decode");
        return {};
    }
    std::lock_guard lock(mutex_);
    ++batches_;
    std::vector<std::string> answers;
    for (const auto& req : batch.batchlist()) {
        if (req.landid() != kLandId) continue;
        response::ElementOperateResp resp;
        resp.set_behavior(req.behavior());
        resp.set_landid(kLandId);
        if (req.behavior() == public_::ElementOperateUnlockTile) {
            // Map keys in order, so the answer does not depend on the encoder's map order.
            std::set<int32_t> ids;
            for (const auto& [id, info] : req.operatemap()) ids.insert(id);
            for (int32_t id : ids) {
                auto tile = unlocked_.find(id);
                if (tile == unlocked_.end() || tile->second) continue;
                tile->second = true;
                resp.add_unlockelementlist()->set_id(id);
            }
        } else {
            std::set<int32_t> ids;
            for (const auto& [id, info] : req.operatemap()) ids.insert(id);
            for (int32_t id : ids) resp.add_resplist()->set_id(id);
        }
        answers.push_back(resp.SerializeAsString());
    }
    return answers;
}

void SurvivalScenario::Serve(GameServer& server, int32_t userId) {
    server.AddEventHandler([this, &server, userId](int32_t user, const ws_proto::Req& req) {
        if (user != userId) return;
        const std::string& event = req.sendmsgreq().event();
        if (event == "report.enter.main.scene" || event == "report.leave.main.scene") {
            Report report{event};
            request::ReportEnterMainSceneReq body;
            if (event == "report.enter.main.scene" && body.ParseFromString(req.sendmsgreq().data())) {
                report.landType = body.landtype();
                report.landId = body.landid();
            }
            std::lock_guard lock(mutex_);
            reports_.push_back(std::move(report));
        } else if (event == "element.operate.batch.v2") {
            for (const std::string& answer : AnswerBatch(req.sendmsgreq().data()))
                server.Push(user, "element.operate.batch.v2", answer);
        }
    });
}

std::vector<SurvivalScenario::Report> SurvivalScenario::Reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

size_t SurvivalScenario::Batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

bool SurvivalScenario::Unlocked(int32_t tileId) const {
    std::lock_guard lock(mutex_);
    auto tile = unlocked_.find(tileId);
    return tile != unlocked_.end() && tile->second;
}

}  // namespace sandbox
