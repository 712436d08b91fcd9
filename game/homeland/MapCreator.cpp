/*
 * A build clears the previous one, then makes islands, tiles and elements in that order, because
 * tiles and elements are parented under the island of their region. Each object is recorded both
 * in the map's lists and in last_, which Clear later uses to take back exactly what was built.
 * Build and BuildOverFrames share one coroutine; the frame budget alone decides whether it pauses.
 * Ids are sorted before each stage, so creation order does not depend on table order.
 */
#include "game/homeland/MapCreator.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Waits.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/EleEntity.h"
#include "game/survival/IslandEntity.h"
#include "game/survival/MapEntity.h"
#include "game/survival/TileEntity.h"

namespace {

// Templates by name: the first of a name is used; a second one is a content error, logged.
// The names are views of the templates' own, which the list keeps.
std::unordered_map<std::string_view, const engine::Template*> ByName(const std::vector<engine::Template>& list, const char* kind) {
    // The map points into the given list, so assetData's template lists must not change while a
    // build is in progress.
    std::unordered_map<std::string_view, const engine::Template*> out;
    out.reserve(list.size());
    for (const auto& t : list) {
        if (!t.IsValid()) continue;
        auto [it, added] = out.try_emplace(t.Name(), &t);
        if (!added)
            engine::Log::Warning(engine::Format("map creator: two {0} templates named {1}; the first is used", kind, t.Name()));
    }
    return out;
}

template <class T>
T* Find(const std::vector<std::pair<int32_t, T*>>& v, int32_t id) {
    // A linear search; null tells the caller that the region has no island, and the object is
    // skipped.
    for (const auto& [k, p] : v)
        if (k == id) return p;
    return nullptr;
}

}  // namespace

engine::Vector3 MapCreator::WorldPosition(const std::vector<float>& p, float scale) {
    // Values past the third are ignored. With scale 0.5, {2, 4, 6} becomes {1, 2, 3}.
    if (p.size() < 3) return {0, 0, 0};
    return {p[0] * scale, p[1] * scale, p[2] * scale};
}

engine::Quaternion MapCreator::WorldRotation(int32_t worldRotate) {
    // The configured value is a turn in degrees about the vertical axis only.
    return engine::Quaternion::Euler({0, static_cast<float>(worldRotate), 0});
}

void MapCreator::Clear() {
    // The map's lists are cleaned before the objects are destroyed, so they do not keep pointers
    // to dead ones. Only this build's entries are removed; others in the lists stay.
    if (map) {
        auto drop = [](auto& list, const auto& built) {
            for (const auto& [id, p] : built) list.erase(std::remove(list.begin(), list.end(), p), list.end());
        };
        drop(map->islandEntities, last_.islands);
        drop(map->tileEntities, last_.tiles);
        drop(map->eleEntities, last_.elements);
        drop(map->eleGroupEntities, last_.groups);
    }
    // Only islands are destroyed directly: tiles, elements and groups were created beneath their
    // roots and go with them.
    for (const auto& [id, island] : last_.islands) engine::DestroyImmediate(island->GetGameObject());
    // Emptying the record makes a repeated Clear harmless.
    last_ = {};
}

void MapCreator::Build(MapEntityStore* entities, LandDetail* land) {
    // With a budget of 0, due() is false each time, so no co_await is reached and the result is
    // ready at once.
    auto build = BuildOverFrames(entities, land, 0);
    build.GetResult();  // runs through: nothing in it waits
}

engine::Task<void> MapCreator::BuildOverFrames(MapEntityStore* entities, LandDetail* land, int perFrame) {
    Clear();  // a second build replaces the first
    // The store gets the map object even when there is no land to build.
    if (entities && map) entities->MapEntity = map->GetGameObject();
    if (!land) co_return;
    // One counter runs through all three stages. With perFrame 3 the build pauses after objects 3,
    // 6 and 9; skipped entries do not count, and a group is not counted apart from its element.
    int made = 0;
    // After each `perFrame` objects made, the rest waits for the next frame.
    auto due = [&made, perFrame] { return perFrame > 0 && ++made % perFrame == 0; };
    const float scale = land->ScaleFactor;
    const auto tiles = ByName(assetData.tileEntityPres, "tile");
    const auto elements = ByName(assetData.eleEntityPres, "element");
    std::unordered_map<int32_t, const MapAssetData::GroupTemplate*> groupPres;
    for (const auto& g : assetData.eleGroupEntityPres) {
        if (!g.pre.IsValid()) continue;
        auto [it, added] = groupPres.try_emplace(g.groupType, &g);
        if (!added)
            engine::Log::Warning(engine::Format("map creator: group templates {0} and {1} share group type {2}; the first is used",
                                                it->second->pre.Name(), g.pre.Name(), g.groupType));
    }

    // Islands, one per region, in region id order.
    std::vector<int32_t> regions;
    regions.reserve(static_cast<size_t>(land->Regions.Count()));
    for (const auto& [rid, r] : land->Regions) regions.push_back(rid);
    std::sort(regions.begin(), regions.end());
    // Without a valid island template no island exists, so the tile and element stages skip all
    // their entries too.
    if (assetData.islandEntityPre.IsValid())
        for (int32_t rid : regions) {
            engine::GameObject* go = engine::Instantiate(assetData.islandEntityPre, GetTransform());
            go->SetName(engine::Format("{0}_{1}", assetData.islandEntityPre.Name(), rid));
            auto* island = go->GetOrAddComponent<IslandEntity>();
            island->id = rid;
            last_.islands.emplace_back(rid, island);
            if (map) map->islandEntities.push_back(island);
            if (due()) co_await engine::NextFrame();
        }

    // Tiles on their regions' islands.
    std::vector<int32_t> tileIds;
    tileIds.reserve(static_cast<size_t>(land->TileProfiles.Count()));
    for (const auto& [tid, t] : land->TileProfiles) tileIds.push_back(tid);
    std::sort(tileIds.begin(), tileIds.end());
    for (int32_t tid : tileIds) {
        const auto& profile = *land->TileProfiles.Find(tid);
        // An incomplete profile or one without a model id is passed over silently.
        if (!profile || !profile->basic || !profile->attr || !profile->attr->modelId) continue;
        IslandEntity* island = Find(last_.islands, profile->basic->regionId);
        auto pre = tiles.find(*profile->attr->modelId);
        if (!island || pre == tiles.end()) continue;
        engine::GameObject* go = engine::Instantiate(*pre->second, island->TileRoot());
        go->GetTransform()->SetPosition(WorldPosition(profile->basic->worldPos, scale));
        go->GetTransform()->SetRotation(WorldRotation(profile->basic->worldRotate));
        auto* tile = go->GetOrAddComponent<TileEntity>();
        tile->id = tid;
        last_.tiles.emplace_back(tid, tile);
        if (map) map->tileEntities.push_back(tile);
        if (due()) co_await engine::NextFrame();
    }

    // Elements on the island of their tile (the tile of the player's data when it moved).
    std::unordered_map<int32_t, ElementGroupEntity*> groupsById;
    std::vector<int32_t> eleIds;
    eleIds.reserve(static_cast<size_t>(land->ElementProfiles.Count()));
    for (const auto& [eid, e] : land->ElementProfiles) eleIds.push_back(eid);
    std::sort(eleIds.begin(), eleIds.end());
    for (int32_t eid : eleIds) {
        const auto& profile = *land->ElementProfiles.Find(eid);
        if (!profile || !profile->basic || !profile->attr || !profile->attr->modelId) continue;
        // Data's tile wins over the profile's. If Data says 12 and the profile 8, the element goes
        // to the island of tile 12; if Data has no entry or says 0, tile 8 is used. When both are
        // 0 the element is skipped.
        int32_t tileId = 0;
        if (land->Data)
            if (const auto* d = land->Data->elementMap.Find(eid); d && *d) tileId = (*d)->tileId;
        if (tileId == 0) tileId = profile->basic->tileId;
        if (tileId == 0) continue;
        // Only the tile's profile is needed, to find the region; the tile object itself may have
        // been skipped for lack of a template.
        const auto* tileProfile = land->TileProfiles.Find(tileId);
        if (!tileProfile || !*tileProfile || !(*tileProfile)->basic) continue;
        IslandEntity* island = Find(last_.islands, (*tileProfile)->basic->regionId);
        auto pre = elements.find(*profile->attr->modelId);
        if (!island || pre == elements.end()) continue;
        engine::GameObject* go = engine::Instantiate(*pre->second, island->ElementRoot());
        auto* view = go->GetComponent<EleEntity>();
        if (!view) {
            engine::Log::Warning(engine::Format("map creator: template {0} has no element view", pre->first));
            engine::DestroyImmediate(go);
            continue;
        }
        std::vector<std::string> tags;
        // Sorted so that SetIdentity receives the tags in a fixed order, whatever order the
        // profile yields.
        if (!profile->attr->tags.Empty()) {
            tags.assign(profile->attr->tags.begin(), profile->attr->tags.end());
            std::sort(tags.begin(), tags.end());
        }
        view->SetIdentity(eid, std::move(tags));
        if (map) map->eleEntities.push_back(view);
        const int32_t gid = profile->basic->groupId;
        // Group id 0 means no group. An element whose group type has no template stays directly
        // under its island.
        if (gid != 0)
            if (auto g = groupPres.find(ElementGroupEntity::GroupTypeOf(gid)); g != groupPres.end()) {
                // A new group id starts as a null slot, so the first element creates the group and
                // later ones reuse it. The group sits under that first element's island, even if
                // later members belong to another.
                ElementGroupEntity*& group = groupsById[gid];
                if (!group) {
                    engine::GameObject* ggo = engine::Instantiate(g->second->pre, island->ElementRoot());
                    group = ggo->GetOrAddComponent<ElementGroupEntity>();
                    group->groupId = gid;
                    group->templateGroupType = g->second->groupType;
                    last_.groups.emplace_back(gid, group);
                    if (map) map->eleGroupEntities.push_back(group);
                }
                go->GetTransform()->SetParent(group->GetTransform(), false);
                group->entities.push_back(view);
            }
        // The pose is set after any move under a group, so the element ends at its configured
        // place whichever parent it has.
        go->GetTransform()->SetPositionAndRotation(WorldPosition(profile->basic->worldPos, scale),
                                                   WorldRotation(profile->basic->worldRotate));
        last_.elements.emplace_back(eid, view);
        // The pause comes after the element is posed and recorded, so a frame does not see it half
        // set up.
        if (due()) co_await engine::NextFrame();
    }
}
