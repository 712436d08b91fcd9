/*
 * Initialises the map's elements and groups from the land data, registers them by id in the shared
 * entity store and applies operation responses to them. HandleOperateResp finds entities only
 * through that registry, so Init has to run before it. Both go through InitElement and InitGroup,
 * which return at once for an entity that is already initialised. Shutdown releases the entities,
 * then empties the map's lists and the registry.
 */
#include "game/survivalworld/ElementManager.h"

#include <algorithm>
#include <map>

#include "game/classes2/homeland/EleGroupEntity.h"
#include "game/classes2/homeland/EntityCapabilities.h"
#include "game/classes2/homeland/HomelandContext.h"
#include "game/homeland/EleEntity.h"
#include "game/survivalworld/MapEntity.h"
#include "proto/game/response.pb.h"

namespace {

MapEntity* Map() {
    auto& e = HomelandContext::Entities;
    return e ? e->Map.Get() : nullptr;
}

bool HasTag(const std::vector<std::string>& tags, const char* tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace

// An element counts as unlocked once the land holds a record for its id; with no land loaded, none
// does.
bool ElementManager::HasElementData(int32_t id) const {
    const LandDetail* land = HomelandContext::Land.get();
    return land && land->elements.count(id) > 0;
}

EleEntity* ElementManager::Registered(int32_t id) const {
    auto* entities = HomelandContext::Entities.get();
    if (!entities) return nullptr;
    auto it = entities->Elements.find(id);
    return it == entities->Elements.end() ? nullptr : it->second.Get();
}

void ElementManager::Init(HomelandLogic* world) {
    world_ = world;
    MapEntity* map = Map();
    auto* entities = HomelandContext::Entities.get();
    if (!map || !entities) return;
    for (EleEntity* e : map->eleEntities) {
        if (!e) continue;
        InitElement(e);
        // try_emplace keeps the first entity under an id: a second one with the same id is still
        // initialised, but HandleOperateResp does not reach it.
        entities->Elements.try_emplace(e->id, engine::Ref<EleEntity>(e));
    }
    for (EleGroupEntity* g : map->eleGroupEntities) {
        if (!g) continue;
        InitGroup(g);
        entities->Groups.try_emplace(g->groupId, engine::Ref<EleGroupEntity>(g));
    }
}

void ElementManager::InitElement(EleEntity* e) {
    if (e->IsInitialised()) return;
    if (HasElementData(e->id)) {
        e->GetGameObject()->SetActive(true);
        e->Init();
        return;
    }
    const LandDetail* land = HomelandContext::Land.get();
    bool visible = false;
    if (land) {
        auto it = land->elementInfos.find(e->id);
        visible = it != land->elementInfos.end() && HasTag(it->second.tags, "visible_when_locked");
    }
    if (visible)
        if (auto* d = dynamic_cast<ILockedDisplay*>(e)) d->ShowLocked();
    e->GetGameObject()->SetActive(visible);
}

// One member with data is enough: with members 4, 5 and 6 and data for 5 only, the group starts at
// 5 and 6 is not looked at. Otherwise it stays uninitialised and can be tried again.
void ElementManager::InitGroup(EleGroupEntity* g) {
    if (g->IsInitialised()) return;
    const LandDetail* land = HomelandContext::Land.get();
    if (!land) return;
    auto it = land->GroupElements.find(g->groupId);
    if (it == land->GroupElements.end()) return;
    for (int32_t id : it->second)
        if (HasElementData(id)) {
            g->Init();
            return;
        }
}

void ElementManager::HandleOperateResp(const response::ElementOperateResp& resp) {
    auto* entities = HomelandContext::Entities.get();
    if (!entities) return;
    const auto& list = resp.unlockelementlist();
    if (!list.empty()) {
        // Initialising has a pass of its own, so that every registered element of the response has
        // been through InitElement before the first unlock effect plays.
        for (const auto& u : list)
            if (EleEntity* e = Registered(u.id())) InitElement(e);
        for (const auto& u : list)
            if (EleEntity* e = Registered(u.id())) {
                if (auto* fx = dynamic_cast<IUnlockEffect*>(e)) fx->PlayUnlock();
                PopAnimation::PlayUnlockItems(u.id(), u.items_size());
            }
        // Buckets by configured group, in order of first appearance.
        std::vector<std::pair<int32_t, std::vector<const response::UnlockElementData*>>> buckets;
        // Unlocks in groups 7, 3, 7 give bucket 7 with the first and third record, then bucket 3
        // with the second. Group 0 means no group.
        const LandDetail* land = HomelandContext::Land.get();
        for (const auto& u : list) {
            if (!Registered(u.id()) || !land) continue;
            auto info = land->elementInfos.find(u.id());
            if (info == land->elementInfos.end() || info->second.groupId == 0) continue;
            const int32_t gid = info->second.groupId;
            auto b = std::find_if(buckets.begin(), buckets.end(), [&](auto& x) { return x.first == gid; });
            if (b == buckets.end()) b = buckets.insert(buckets.end(), {gid, {}});
            // The bucket points into resp, so its entries are valid only as long as the response
            // is.
            b->second.push_back(&u);
        }
        for (auto& [gid, bucket] : buckets) {
            auto it = entities->Groups.find(gid);
            EleGroupEntity* g = it == entities->Groups.end() ? nullptr : it->second.Get();
            if (!g) continue;
            // Init may have passed this group over because no member had data then, so it is tried
            // again before its handler is told.
            InitGroup(g);
            if (auto* h = dynamic_cast<IGroupUnlockHandler*>(g)) h->OnElementsUnlocked(bucket);
        }
    }
    for (const auto& d : resp.resplist())
        if (EleEntity* e = Registered(d.id()))
            if (auto* h = dynamic_cast<IOperateRespHandler*>(e)) h->OnOperateResp(resp, d);
}

void ElementManager::Shutdown() {
    MapEntity* map = Map();
    if (map) {
        // Walks the map's lists, not the registry, so that entities sharing an id are released
        // too; the lists are cleared only afterwards.
        for (EleEntity* e : map->eleEntities)
            if (e) e->Release();
        for (EleGroupEntity* g : map->eleGroupEntities)
            if (g) g->Release();
        map->eleEntities.clear();
        map->eleGroupEntities.clear();
    }
    if (auto* entities = HomelandContext::Entities.get()) {
        entities->Elements.clear();
        entities->Groups.clear();
    }
    world_ = nullptr;
}
