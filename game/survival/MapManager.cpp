/*
 * Sets up the tiles of the land scene from the map entity's list and the land data in
 * HomelandContext. Init registers the tiles by id, and HandleOperateResp finds them through that
 * register to unlock them and hand answers on. Both then recompute the walls of the whole map,
 * because one unlock also changes the borders of its neighbours. Init bakes no walkable surface,
 * so BuildNavigation is a separate call; an unlock queues one that Update runs when it is due.
 */
#include "game/survival/MapManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSurface.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/MapGrid.h"
#include "game/survival/MapEntity.h"
#include "game/survival/TileEntity.h"
#include "proto/game/response.pb.h"

namespace {

// Tile queries over the land the map was built from (not necessarily the context's current land).
const homeland_model::TileData* TileDataOf(const LandDetail& land, int32_t id) {
    if (!land.Data) return nullptr;
    const auto* found = land.Data->tileMap.Find(id);
    return found ? found->get() : nullptr;
}
const homeland_model::TileInfoProfile* TileProfileOf(const LandDetail& land, int32_t id) {
    const auto* found = land.TileProfiles.Find(id);
    return found ? found->get() : nullptr;
}
bool VisibleWhenLocked(const LandDetail& land, int32_t id) {
    const homeland_model::TileInfoProfile* p = TileProfileOf(land, id);
    return p && p->attr && p->attr->tags.Contains("visible_when_locked");
}
// dx, dz: the side's grid offset.
bool NeighbourUnlocked(const LandDetail& land, float x, float z, int32_t dx, int32_t dz) {
    auto [cx, cz] = MapGrid::CellOf({x, 0, z});
    // A zero coordinate counts as no cell, so the side is treated as locked.
    if (cx == 0 || cz == 0) return false;
    if (dx) cx = MapGrid::StepCoord(cx, dx);
    if (dz) cz = MapGrid::StepCoord(cz, dz);
    const int32_t* found = land.TileByGridKey.Find(MapGrid::CellKey(cx, cz));
    // A grid entry of 0 counts as no tile. State 1 alone is unlocked, so a missing tile and any
    // other state both lead to a wall.
    const homeland_model::TileData* r = found && *found ? TileDataOf(land, *found) : nullptr;
    return r && r->state == 1;
}

// Looked up through the context on each call, so it gives null once the map data or the map object
// is gone.
MapEntity* Map() {
    auto& e = HomelandContext::MapData;
    engine::GameObject* go = e ? e->MapEntity.Get() : nullptr;
    return go ? go->GetComponent<MapEntity>() : nullptr;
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
    if (!map || !HomelandContext::MapData) return;
    auto& tiles = HomelandContext::MapData->Tiles();
    tiles.EnsureCapacity(tiles.Count() + static_cast<int32_t>(map->tileEntities.size()));
    for (TileEntity* t : map->tileEntities) {
        if (!t) continue;
        // A refused tile is hidden and not registered here; the edge refresh applies the same
        // test, so its position is not turned into a grid cell there.
        if (!FinitePlacement(t)) {
            engine::Log::Error("map: tile " + std::to_string(t->id) + " refused: its placement is not finite");
            t->GetGameObject()->SetActive(false);
            continue;
        }
        InitTile(t);
        // The first tile with an id keeps the entry; a later one with the same id does not replace
        // it.
        tiles.TryEmplace(t->id, t);
    }
    RefreshAllTileEdges();
}

void MapManager::InitTile(TileEntity* tile) {
    // Makes repeat calls harmless: Init and an unlock answer may both reach the same tile.
    if (tile->IsInitialised()) return;
    const LandDetail* land = HomelandContext::LandDetail.get();
    if (!land) return;
    if (const homeland_model::TileData* r = TileDataOf(*land, tile->id)) {
        tile->GetGameObject()->SetActive(true);
        tile->Init(*r, TileProfileOf(*land, tile->id));
    } else {
        // A tile without data is shown or hidden but stays uninitialised, so a later call can
        // still initialise it once the land holds its data.
        tile->GetGameObject()->SetActive(VisibleWhenLocked(*land, tile->id));
    }
}

void MapManager::RefreshAllTileEdges() {
    MapEntity* map = Map();
    if (!map) return;
    for (TileEntity* t : map->tileEntities)
        if (t && FinitePlacement(t)) RefreshTileEdges(t);
}

void MapManager::RefreshTileEdges(TileEntity* tile) {
    const LandDetail* land = HomelandContext::LandDetail.get();
    if (!land) return;
    const engine::Vector3 p = tile->GetTransform()->Position();
    static const struct {
        TileDirection side;
        int dx, dz;
    } sides[] = {{TileDirection::Up, 0, 1}, {TileDirection::Right, 1, 0}, {TileDirection::Down, 0, -1},
                 {TileDirection::Left, -1, 0}};
    // Sides follow the world axes, not the tile's rotation: Up looks one cell along +z, Right one
    // along +x. Land that has no tile raises a wall too.
    for (const auto& s : sides)
        tile->SetEdgeWall(s.side, !NeighbourUnlocked(*land, p.x, p.z, s.dx, s.dz));
}

void MapManager::BuildNavigation() {
    // Counts the call even when there is no surface to bake.
    ++builds_;
    MapEntity* map = Map();
    if (map && map->surface) map->surface->BuildNavMesh();
}

void MapManager::HandleOperateResp(const response::ElementOperateResp& resp) {
    if (resp.behavior() != public_::ElementOperateUnlockTile) return;
    auto* entities = HomelandContext::MapData.get();
    if (!entities) return;
    auto find = [&](int32_t id) -> TileEntity* {
        const engine::Ref<TileEntity>* found = entities->Tiles().Find(id);
        return found ? found->Get() : nullptr;
    };
    // The known tiles the answer unlocks, each once (unknown and repeated ids skipped).
    std::vector<const response::UnlockElementData*> list;
    for (const auto& u : resp.unlockelementlist())
        if (find(u.id()) &&
            std::none_of(list.begin(), list.end(), [&](const response::UnlockElementData* x) { return x->id() == u.id(); }))
            list.push_back(&u);
    if (!list.empty()) {
        // InitTile and the wall refresh below read the land data, which nothing here updates, so
        // it must already hold the unlock when the answer arrives.
        for (const auto* u : list) InitTile(find(u->id()));
        for (const auto* u : list) {
            TileEntity* tile = find(u->id());
            if (auto* fx = dynamic_cast<IUnlockEffect*>(tile)) fx->PlayUnlock();
            PopAnimation::PlayUnlockItems(tile ? tile->GetTransform() : nullptr, *u);
        }
        RefreshAllTileEdges();
        // One rebuild per answer, however many tiles it unlocks. Answers at 10.0 and 10.1 s queue
        // rebuilds for 10.3 and 10.4 s.
        due_.push_back(engine::Time::GameTime() + kRebuildDelay);
    }
    // Runs after the unlocks, so handlers meet tiles that have been through InitTile, and also
    // when the answer unlocked nothing known.
    for (const auto& d : resp.resplist())
        if (TileEntity* t = find(d.id()))
            if (auto* h = dynamic_cast<IOperateRespHandler*>(t)) h->OnOperateResp(resp, d);
}

void MapManager::Update() {
    if (due_.empty()) return;
    // The delay is constant, so entries stand in the order they were added, earliest first, and
    // the scan can stop at the first one not yet due.
    const double now = engine::Time::GameTime();
    size_t ran = 0;
    while (ran < due_.size() && due_[ran] <= now + 1e-9) ++ran;
    if (ran == 0) return;
    // Due entries leave the queue before their builds run. Two due in the same frame still bake
    // twice, once for each answer.
    due_.erase(due_.begin(), due_.begin() + static_cast<std::ptrdiff_t>(ran));
    for (size_t i = 0; i < ran; ++i) BuildNavigation();
}

void MapManager::Shutdown() {
    // Drops pending rebuilds, so a later Update does not bake for a map that was shut down.
    due_.clear();
    MapEntity* map = Map();
    if (map) {
        for (TileEntity* t : map->tileEntities)
            if (t) t->Release();
        map->tileEntities.clear();
    }
    // The register is cleared even when the map entity is already gone.
    if (HomelandContext::MapData) HomelandContext::MapData->Tiles().Clear();
}
