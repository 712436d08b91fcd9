/*
 * Brings a land's entities to life and keeps them in step with server answers. Init walks the
 * map's lists, initialises what the land data contains, and registers every entity by id,
 * including locked ones, so that a later unlock can find them. HandleOperateResp then initialises
 * newly unlocked elements, plays their effects, informs their groups and passes on the details.
 * Shutdown releases what was taken up and empties the shared registries, so it has to come last.
 */
#include "game/survival/ElementManager.h"

#include <algorithm>
#include <map>

#include "engine/base/HashSet.h"
#include "engine/tasks/Waits.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/EleEntity.h"
#include "game/survival/MapEntity.h"
#include "proto/game/response.pb.h"

namespace {

MapEntity* Map() {
    auto& e = HomelandContext::MapData;
    engine::GameObject* go = e ? e->MapEntity.Get() : nullptr;
    return go ? go->GetComponent<MapEntity>() : nullptr;
}

bool HasTag(const std::vector<std::string>& tags, const char* tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace

bool ElementManager::HasElementData(int32_t id) const {
    const LandDetail* land = HomelandContext::LandDetail.get();
    return land && land->Data && land->Data->elementMap.ContainsKey(id);
}

// Null covers three cases alike: no map data, an unknown id, and an entity destroyed since it was
// registered.
EleEntity* ElementManager::Registered(int32_t id) const {
    auto* entities = HomelandContext::MapData.get();
    if (!entities) return nullptr;
    const engine::Ref<EleEntity>* found = entities->Elements().Find(id);
    return found ? found->Get() : nullptr;
}

void ElementManager::Init(HomelandLogic* world) {
    auto init = InitOverFrames(world, 0);
    init.GetResult();  // runs through: nothing in it waits
}

engine::Task<void> ElementManager::InitOverFrames(HomelandLogic* world, int perFrame) {
    world_ = world;
    MapEntity* map = Map();
    auto* entities = HomelandContext::MapData.get();
    if (!map || !entities) co_return;
    const auto count = [](const auto& list) { return static_cast<int32_t>(list.size()); };
    entities->Elements().EnsureCapacity(entities->Elements().Count() + count(map->eleEntities));
    entities->ElementGroups().EnsureCapacity(entities->ElementGroups().Count() + count(map->eleGroupEntities));
    elements_.reserve(elements_.size() + map->eleEntities.size());
    groups_.reserve(groups_.size() + map->eleGroupEntities.size());
    int done = 0;
    // An index with the size read on each pass survives the suspension below; an iterator held
    // across it would depend on the vector staying unchanged.
    for (size_t i = 0; i < map->eleEntities.size(); ++i) {
        EleEntity* e = map->eleEntities[i];
        if (!e) continue;
        InitElement(e);
        // TryEmplace keeps the first entity when an id occurs twice. The second is still added to
        // elements_, so Shutdown releases it too.
        entities->Elements().TryEmplace(e->id, e);
        elements_.emplace_back(e);
        // With perFrame 20 the pause follows the 20th, 40th and so on; null entries do not count.
        // Testing perFrame first also keeps a zero out of the modulo.
        if (perFrame > 0 && ++done % perFrame == 0) co_await engine::NextFrame();
    }
    for (ElementGroupEntity* g : map->eleGroupEntities) {
        if (!g) continue;
        InitGroup(g);
        entities->ElementGroups().TryEmplace(g->groupId, g);
        groups_.emplace_back(g);
    }
}

// Can be called repeatedly: an initialised element returns at once, while one that was locked gets
// through again and is set up once the land data holds its id.
void ElementManager::InitElement(EleEntity* e) {
    if (e->IsInitialised()) return;
    if (HasElementData(e->id)) {
        if (world_) world_->InitElement(e->id);
        e->GetGameObject()->SetActive(true);
        e->Init();
        return;
    }
    const LandDetail* land = HomelandContext::LandDetail.get();
    bool visible = false;
    if (land) visible = HasTag(e->tags, "visible_when_locked");
    if (visible)
        if (auto* d = dynamic_cast<ILockedDisplay*>(e)) d->ShowLocked();
    // The locked path leaves Init uncalled. The object is hidden unless land data exists and the
    // element carries the tag, even when it has no locked display to show.
    e->GetGameObject()->SetActive(visible);
}

// One element with data is enough to start a group: with ids 3, 4 and 5 of which only 5 has data,
// the group starts. With none it stays untouched and is tried again when one of its elements
// unlocks.
void ElementManager::InitGroup(ElementGroupEntity* g) {
    if (g->IsInitialised()) return;
    const LandDetail* land = HomelandContext::LandDetail.get();
    if (!land) return;
    const engine::HashSet<int32_t>* ids = land->ElementsByGroup.Find(g->groupId);
    if (!ids) return;
    for (int32_t id : *ids)
        if (HasElementData(id)) {
            g->Init();
            return;
        }
}

// Works in fixed stages: all unlocked elements are initialised before the first effect plays, then
// groups are told, then details are delivered. A detail for an element unlocked by the same answer
// therefore reaches it after its setup. The collected pointers refer into resp and are good only
// during this call.
void ElementManager::HandleOperateResp(const response::ElementOperateResp& resp) {
    auto* entities = HomelandContext::MapData.get();
    if (!entities) return;
    // The registered elements the answer unlocks, each once (unknown and repeated ids skipped).
    std::vector<const response::UnlockElementData*> list;
    for (const auto& u : resp.unlockelementlist())
        if (Registered(u.id()) &&
            std::none_of(list.begin(), list.end(), [&](const response::UnlockElementData* x) { return x->id() == u.id(); }))
            list.push_back(&u);
    if (!list.empty()) {
        for (const auto* u : list) InitElement(Registered(u->id()));
        for (const auto* u : list) {
            EleEntity* e = Registered(u->id());
            if (auto* fx = dynamic_cast<IUnlockEffect*>(e)) fx->PlayUnlock();
            PopAnimation::PlayUnlockItems(e ? e->GetTransform() : nullptr, *u);
        }
        // Buckets by configured group, in order of first appearance.
        std::vector<std::pair<int32_t, std::vector<const response::UnlockElementData*>>> buckets;
        const LandDetail* land = HomelandContext::LandDetail.get();
        for (const auto* u : list) {
            if (!land) continue;
            const auto* profile = land->ElementProfiles.Find(u->id());
            // Elements without a profile or basic data, or with group 0, belong to no bucket and
            // inform no group.
            if (!profile || !*profile || !(*profile)->basic || (*profile)->basic->groupId == 0) continue;
            const int32_t gid = (*profile)->basic->groupId;
            // A linear search over a vector keeps the order of first appearance: unlocks with
            // groups 7, 0, 4, 7 give bucket 7 with the first and fourth, then bucket 4 with the
            // third.
            auto b = std::find_if(buckets.begin(), buckets.end(), [&](auto& x) { return x.first == gid; });
            if (b == buckets.end()) b = buckets.insert(buckets.end(), {gid, {}});
            b->second.push_back(u);
        }
        for (auto& [gid, bucket] : buckets) {
            const engine::Ref<ElementGroupEntity>* found = entities->ElementGroups().Find(gid);
            ElementGroupEntity* g = found ? found->Get() : nullptr;
            if (!g) continue;
            // This unlock may have brought the group its first element with data, so the group is
            // initialised before its handler runs.
            InitGroup(g);
            if (auto* h = dynamic_cast<IGroupUnlockHandler*>(g)) h->OnElementsUnlocked(bucket);
        }
    }
    for (const auto& d : resp.resplist())
        if (EleEntity* e = Registered(d.id()))
            if (auto* h = dynamic_cast<IOperateRespHandler*>(e)) h->OnOperateResp(resp, d);
}

// Releases elements before groups, then clears the map's lists and the registry along with its
// own, so none of them keeps entries of the closed land.
void ElementManager::Shutdown() {
    MapEntity* map = Map();
    for (const auto& e : elements_)
        if (EleEntity* live = e.Get()) live->Release();
    for (const auto& g : groups_)
        if (ElementGroupEntity* live = g.Get()) live->Release();
    elements_.clear();
    groups_.clear();
    if (map) {
        map->eleEntities.clear();
        map->eleGroupEntities.clear();
    }
    if (auto* entities = HomelandContext::MapData.get()) {
        entities->Elements().Clear();
        entities->ElementGroups().Clear();
    }
    world_ = nullptr;
}
