/*
 * Sets up the map's tiles, keeps walls on the sides that face locked ground, and rebuilds the
 * navigation mesh after unlocks. Init registers the tiles by id, and HandleOperateResp looks them
 * up there. An unlock changes tiles and walls at once but only queues a time in due_; Update has
 * to be called regularly, as it runs the rebuild when that time has come.
 */
#include "game/survivalworld/MapManager.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSurface.h"
#include "game/classes2/homeland/EntityCapabilities.h"
#include "game/classes2/homeland/HomelandContext.h"
#include "game/classes2/homeland/MapGrid.h"
#include "game/survivalworld/MapEntity.h"
#include "game/survivalworld/TileEntity.h"
#include "proto/game/response.pb.h"

namespace {

MapEntity* Map() {
    auto& e = HomelandContext::Entities;
    return e ? e->Map.Get() : nullptr;
}

bool FinitePlacement(const TileEntity* t) {
    const engine::Vector3 p = t->GetTransform()->Position();
    const engine::Quaternion q = t->GetTransform()->Rotation();
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
           std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

void MapManager::Init() {
    MapEntity* map = Map();
    if (!map || !HomelandContext::Entities) return;
    auto& tiles = HomelandContext::Entities->Tiles;
    for (TileEntity* t : map->tileEntities) {
        if (!t) continue;
        // A refused tile is neither initialised nor registered, so no response reaches it. It
        // stays in the map's list, which is why RefreshAllTileEdges tests the placement again.
        if (!FinitePlacement(t)) {
            engine::Log::Error("map: tile " + std::to_string(t->id) + " refused: its placement is not finite");
            t->GetGameObject()->SetActive(false);
            continue;
        }
        InitTile(t);
        tiles.try_emplace(t->id, engine::Ref<TileEntity>(t));
    }
    RefreshAllTileEdges();
}

// Returns at once for an initialised tile, so Init and each response may both call it. A tile
// without a record is only shown or hidden; it stays uninitialised, and a later unlock tries it
// again.
void MapManager::InitTile(TileEntity* tile) {
    if (tile->IsInitialised()) return;
    const LandDetail* land = HomelandContext::Land.get();
    if (!land) return;
    if (const LandTileRecord* r = MapGrid::TryGetData(*land, tile->id)) {
        tile->GetGameObject()->SetActive(true);
        auto info = land->tileInfos.find(tile->id);
        // The profile is optional: the tile gets null when the land has none for its id.
        tile->Init(*r, info == land->tileInfos.end() ? nullptr : &info->second);
    } else {
        tile->GetGameObject()->SetActive(MapGrid::IsVisibleWhenLocked(*land, tile->id));
    }
}

void MapManager::RefreshAllTileEdges() {
    MapEntity* map = Map();
    if (!map) return;
    for (TileEntity* t : map->tileEntities)
        if (t && FinitePlacement(t)) RefreshTileEdges(t);
}

void MapManager::RefreshTileEdges(TileEntity* tile) {
    const LandDetail* land = HomelandContext::Land.get();
    if (!land) return;
    const engine::Vector3 p = tile->GetTransform()->Position();
    static const struct {
        TileDirection side;
        int dx, dz;
    } sides[] = {{TileDirection::Up, 0, 1}, {TileDirection::Right, 1, 0}, {TileDirection::Down, 0, -1},
                 {TileDirection::Left, -1, 0}};
    // A wall stands where the neighbour is not unlocked: for Right the neighbour at dx 1, dz 0 is
    // asked, and if that one is unlocked the wall is switched off.
    for (const auto& s : sides)
        tile->SetEdgeWall(s.side, !MapGrid::IsNeighbourUnlocked(*land, p.x, p.z, s.dx, s.dz));
}

void MapManager::BuildNavigation() {
    ++builds_;
    MapEntity* map = Map();
    if (map && map->surface) map->surface->BuildNavMesh();
}

void MapManager::HandleOperateResp(const response::ElementOperateResp& resp) {
    if (resp.behavior() != public_::ElementOperateUnlockTile) return;
    auto* entities = HomelandContext::Entities.get();
    if (!entities) return;
    auto find = [&](int32_t id) -> TileEntity* {
        auto it = entities->Tiles.find(id);
        return it == entities->Tiles.end() ? nullptr : it->second.Get();
    };
    const auto& list = resp.unlockelementlist();
    if (!list.empty()) {
        bool known = false;
        for (const auto& u : list)
            if (TileEntity* t = find(u.id())) InitTile(t), known = true;
        for (const auto& u : list)
            if (TileEntity* t = find(u.id())) {
                if (auto* fx = dynamic_cast<IUnlockEffect*>(t)) fx->PlayUnlock();
                PopAnimation::PlayUnlockItems(u.id(), u.items_size());
            }
        if (known) {
            // All tiles are refreshed, not just the new ones, because an unlock also changes the
            // facing walls of the tiles around it.
            RefreshAllTileEdges();
            due_.push_back(engine::Time::GameTime() + kRebuildDelay);
        }
    }
    for (const auto& d : resp.resplist())
        if (TileEntity* t = find(d.id()))
            if (auto* h = dynamic_cast<IOperateRespHandler*>(t)) h->OnOperateResp(resp, d);
}

void MapManager::Update() {
    if (due_.empty()) return;
    // Entries are queued as the current time plus kRebuildDelay, so due_ is in ascending order
    // while game time does not run back, and the scan can stop at the first entry still ahead. The
    // 1e-9 absorbs rounding.
    const double now = engine::Time::GameTime();
    size_t ran = 0;
    while (ran < due_.size() && due_[ran] <= now + 1e-9) ++ran;
    if (ran == 0) return;
    due_.erase(due_.begin(), due_.begin() + static_cast<std::ptrdiff_t>(ran));
    // One build for each due entry: two responses that fall due in the same update build twice.
    for (size_t i = 0; i < ran; ++i) BuildNavigation();
}

void MapManager::Shutdown() {
    // Queued rebuilds are dropped, so Update does not run them after the shutdown.
    due_.clear();
    MapEntity* map = Map();
    if (map) {
        for (TileEntity* t : map->tileEntities)
            if (t) t->Release();
        map->tileEntities.clear();
    }
    if (HomelandContext::Entities) HomelandContext::Entities->Tiles.clear();
}
