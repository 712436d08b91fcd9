/*
 * Evaluates configured conditions and watches unmet ones until they hold. A condition's key
 * selects an evaluator and a watcher factory from one registry; the watcher subscribes to the data
 * behind the condition, re-evaluates on each relevant change and fires its callback once. Lists
 * are watched through a shared group that waits for its last active watcher. Module unlocking
 * builds on the same checks, after consulting the stored module status.
 */
#include "game/classes3/ConditionService.h"

#include <string>
#include <string_view>

#include "engine/base/Delegate.h"
#include "engine/base/Dictionary.h"
#include "game/classes2/ItemStorageAccess.h"
#include "game/classes2/homeland/AccountLevelLookup.h"
#include "game/classes2/homeland/HomelandContext.h"
#include "game/classes2/homeland/ItemStorageSet.h"
#include "game/classes2/homeland/LandDetail.h"
#include "model/Component.h"
#include "model/Item.h"
#include "model/Social.h"
#include "proto/game/response.pb.h"

using Condition = ConditionService::Condition;
using ConditionWatcher = ConditionService::ConditionWatcher;

std::shared_ptr<::Core::Model::ModuleGuide::ModuleGuideDataBundle> ModuleUnlock::GuideData;
std::shared_ptr<::Core::Model::ModuleGuide::ModuleGuideCfgBundle> ModuleUnlock::ModuleGuideConfig;

namespace {

constexpr int32_t kExperienceKey = 401;

// The current land when it is of the condition's land type.
std::shared_ptr<LandDetail> LandOf(const Condition& c) {
    auto land = HomelandContext::LandDetail;
    return land && land->Data && land->LandType == c.Source ? land : nullptr;
}

// Null when the current land is of another type, or when the element is absent from its map.
std::shared_ptr<homeland_model::ElementData> ElementOf(const Condition& c) {
    auto land = LandOf(c);
    if (!land) return nullptr;
    const auto* e = land->Data->elementMap.Find(c.CheckId);
    return e ? *e : nullptr;
}

// A missing element counts as level 0, so "<" with Value 1 holds for it while ">=" with Value 1
// does not.
int64_t ElementLevel(const Condition& c) {
    auto e = ElementOf(c);
    return e && e->levelStage ? e->levelStage->lv.Value() : 0;
}

int64_t TileState(const Condition& c) {
    auto land = LandOf(c);
    if (!land) return 0;
    const auto* t = land->Data->tileMap.Find(c.CheckId);
    return t && *t ? (*t)->state : 0;
}

bool Unlocks(const response::ElementOperateResp& result, int32_t id) {
    for (const auto& u : result.unlockelementlist())
        if (u.id() == id) return true;
    return false;
}

// "ele_lv": the element's level, and operation results that unlock the element.
class ElementLevelWatcher final : public ConditionWatcher {
public:
    // Release runs in the most derived destructor because it calls the virtual Unsubscribe; by the
    // time the base destructor runs, that override and the handlers it uses are gone.
    ~ElementLevelWatcher() override { Release(); }

protected:
    void Subscribe() override {
        // The element may have no level stage yet; the operation results subscribed to below give
        // a later chance to attach to one.
        if (auto e = ElementOf(GetCondition()); e && e->levelStage) Attach(e->levelStage);
        ConditionService::ElementOperationResults().Add(resultHandler_);
    }
    void Unsubscribe() override {
        ConditionService::ElementOperationResults().Remove(resultHandler_);
        if (stage_) stage_->lv.UnRegisterEvent(levelHandler_);
        // Clearing the stage keeps a second Unsubscribe from unregistering the level handler
        // again.
        stage_ = nullptr;
    }

private:
    void Attach(std::shared_ptr<::Core::Model::WorldV2::Element::LevelStage> stage) {
        stage_ = std::move(stage);
        stage_->lv.Register(levelHandler_);
    }
    void OnLevel(int32_t) { CheckAndFire(); }
    void OnResult(const response::ElementOperateResp& result) {
        if (!Unlocks(result, GetCondition().CheckId)) return;
        if (ConditionService::IsMet(GetCondition())) {
            CheckAndFire();
            // Return without attaching: CheckAndFire has ended the watch, and a level handler
            // registered now would outlive it.
            return;
        }
        // Unlocked but not yet at the wanted level: follow the level from here on, unless a stage
        // is already attached.
        if (!stage_)
            if (auto e = ElementOf(GetCondition()); e && e->levelStage) Attach(e->levelStage);
    }

    std::shared_ptr<::Core::Model::WorldV2::Element::LevelStage> stage_;
    // Kept as members so that the delegates removed are the same ones that were added. They point
    // at this watcher, which must therefore unsubscribe before it dies.
    engine::Delegate<void(int32_t)> levelHandler_{this, &ElementLevelWatcher::OnLevel};
    engine::Delegate<void(const response::ElementOperateResp&)> resultHandler_{this, &ElementLevelWatcher::OnResult};
};

// "tile_unlocked": operation results of a land of the condition's type that unlock the tile.
class TileUnlockedWatcher final : public ConditionWatcher {
public:
    ~TileUnlockedWatcher() override { Release(); }

protected:
    void Subscribe() override { ConditionService::ElementOperationResults().Add(handler_); }
    void Unsubscribe() override { ConditionService::ElementOperationResults().Remove(handler_); }

private:
    void OnResult(const response::ElementOperateResp& result) {
        const auto& land = HomelandContext::LandDetail;
        // Results for another land are ignored, since the tile state is read from the current land
        // only.
        if (!land || land->LandId != result.landid() || land->LandType != GetCondition().Source) return;
        if (Unlocks(result, GetCondition().CheckId)) CheckAndFire();
    }
    engine::Delegate<void(const response::ElementOperateResp&)> handler_{this, &TileUnlockedWatcher::OnResult};
};

// Watchers over the item maps of all the player's storages: fire when a changed map holds `key`.
class ItemMapWatcher : public ConditionWatcher {
protected:
    explicit ItemMapWatcher(bool experience) : experience_(experience) {}
    void Subscribe() override {
        // The set is kept for the whole watch so that unregistering covers the same storages as
        // registering.
        set_ = std::make_unique<ItemStorageSet>(ItemStorageAccess::GetAllStorages());
        ItemStorageSetObservers::RegisterAll(*set_, handler_);
    }
    void Unsubscribe() override {
        if (set_) ItemStorageSetObservers::UnregisterAll(*set_, handler_);
        set_.reset();
    }

private:
    void OnItems(ItemStorageSetObservers::ItemMap& items) {
        // Only a cheap filter: the key being in the changed map triggers the check, and
        // CheckAndFire then evaluates the whole condition.
        if (items.Find(experience_ ? kExperienceKey : GetCondition().CheckId)) CheckAndFire();
    }
    bool experience_;
    std::unique_ptr<ItemStorageSet> set_;
    ItemStorageSetObservers::MapHandler handler_{this, &ItemMapWatcher::OnItems};
};

// "player_lv": changes of the experience item.
class PlayerLevelWatcher final : public ItemMapWatcher {
public:
    PlayerLevelWatcher() : ItemMapWatcher(true) {}
    ~PlayerLevelWatcher() override { Release(); }
};

// "itemExist": changes of the item CheckId.
class ItemExistsWatcher final : public ItemMapWatcher {
public:
    ItemExistsWatcher() : ItemMapWatcher(false) {}
    ~ItemExistsWatcher() override { Release(); }
};

// Plain function pointers, so evaluators written as lambdas cannot capture. Both members must be
// set, as they are called without a null check.
struct ConditionKind {
    bool (*evaluator)(const Condition&);
    std::shared_ptr<ConditionWatcher> (*makeWatcher)();
};

template <class W>
std::shared_ptr<ConditionWatcher> Make() {
    return std::make_shared<W>();
}

// Built on first use. A new kind of condition is added here, with its evaluator and its watcher
// together.
const engine::Dictionary<std::string, ConditionKind>& Registry() {
    static const engine::Dictionary<std::string, ConditionKind> registry = {
        {"ele_lv", {[](const Condition& c) { return ConditionService::Compare(c, ElementLevel(c)); }, &Make<ElementLevelWatcher>}},
        {"tile_unlocked", {[](const Condition& c) { return ConditionService::Compare(c, TileState(c)); }, &Make<TileUnlockedWatcher>}},
        {"player_lv", {[](const Condition& c) { return ConditionService::Compare(c, AccountLevelLookup::CurrentLevel()); },
                       &Make<PlayerLevelWatcher>}},
        {"itemExist", {[](const Condition& c) { return ItemStorageAccess::HasItem(c.CheckId); }, &Make<ItemExistsWatcher>}},
    };
    return registry;
}

const ConditionKind* KindOf(const Condition& c) { return c.Key ? Registry().Find(*c.Key) : nullptr; }

// The watchers of one list and the callback for when all of them have fired.
struct WatchGroup {
    // Weak, because each watcher's callback holds the group; strong references would form a cycle
    // that keeps both alive.
    std::vector<std::weak_ptr<ConditionWatcher>> watchers;
    std::function<void()> onAllMet;
    bool done = false;

    void OnOneMet() {
        if (done) return;
        // A watcher clears its flag before calling back, so the one that just fired no longer
        // counts. With three watchers, the first two calls return here and the third goes on;
        // stopped or destroyed watchers do not hold the group up either.
        for (const auto& w : watchers)
            if (auto watcher = w.lock(); watcher && watcher->IsWatching()) return;
        done = true;
        if (onAllMet) onAllMet();
    }
};

}  // namespace

ConditionWatcher::ConditionWatcher() : condition_(std::make_unique<Condition>()) {}
ConditionWatcher::~ConditionWatcher() = default;

void ConditionWatcher::SetCondition(const Condition& condition) { *condition_ = condition; }

// The condition is stored before Subscribe because the overrides read it to find what to watch.
void ConditionWatcher::Start(const Condition& condition, std::function<void()> onMet) {
    isWatching_ = true;
    SetCondition(condition);
    onMet_ = std::move(onMet);
    Subscribe();
}

// Unlike Release, this unsubscribes even when the watcher has already fired, so every Unsubscribe
// override has to cope with a repeated call. The callback is not run.
void ConditionWatcher::Stop() {
    isWatching_ = false;
    Unsubscribe();
}

void ConditionWatcher::CheckAndFire() {
    if (!isWatching_ || !ConditionService::IsMet(*condition_)) return;
    // The watch ends before the callback runs, so a change made inside the callback cannot fire it
    // a second time.
    isWatching_ = false;
    Unsubscribe();
    // The local copy keeps the function alive if the watcher is destroyed during the call; no
    // member may be touched after it.
    auto onMet = onMet_;  // the callback may drop this watcher
    if (onMet) onMet();
}

void ConditionWatcher::Release() {
    if (!isWatching_) return;
    isWatching_ = false;
    Unsubscribe();
}

bool ConditionService::IsMet(const Condition& c) {
    const ConditionKind* kind = KindOf(c);
    return kind && kind->evaluator(c);
}

bool ConditionService::AreAllMet(const ConditionList& conditions) {
    for (const auto& c : conditions)
        if (!c || !IsMet(*c)) return false;
    return true;
}

// An actual level of 5 against Value 5 passes ">=" but not ">". A condition without Expr matches
// no operator and fails.
bool ConditionService::Compare(const Condition& c, int64_t actual) {
    const std::string_view expr = c.Expr ? std::string_view(*c.Expr) : std::string_view();
    if (expr == ">") return actual > c.Value;
    if (expr == "<") return actual < c.Value;
    if (expr == ">=") return actual >= c.Value;
    if (expr == "<=") return actual <= c.Value;
    if (expr == "==") return actual == c.Value;
    if (expr == "!=") return actual != c.Value;
    return false;
}

// False means nothing is being watched, because the condition already holds or its kind is not
// registered; onMet is not called in either case.
bool ConditionService::Watch(const Condition& c, std::function<void()> onMet, std::shared_ptr<ConditionWatcher>& watcher) {
    watcher = nullptr;
    const ConditionKind* kind = KindOf(c);
    if (!kind || kind->evaluator(c)) return false;
    watcher = kind->makeWatcher();
    watcher->Start(c, std::move(onMet));
    return true;
}

// A false result means no watcher was started and onAllMet will never run, so the caller has to
// handle that case itself. The caller's list owns the watchers; dropping it ends the watch.
bool ConditionService::WatchAll(const ConditionList& conditions, std::function<void()> onAllMet, WatcherList& watchers) {
    watchers.clear();
    auto group = std::make_shared<WatchGroup>();
    group->onAllMet = std::move(onAllMet);
    for (const auto& c : conditions) {
        if (!c) continue;
        std::shared_ptr<ConditionWatcher> watcher;
        if (!Watch(*c, [group] { group->OnOneMet(); }, watcher)) continue;
        group->watchers.push_back(watcher);
        watchers.push_back(std::move(watcher));
    }
    return !watchers.empty();
}

void ConditionService::StopAll(const WatcherList& watchers) {
    for (const auto& w : watchers)
        if (w) w->Stop();
}

// One event shared by all watchers, created on first use.
engine::Event<const response::ElementOperateResp&>& ConditionService::ElementOperationResults() {
    static engine::Event<const response::ElementOperateResp&> results;
    return results;
}

// Fails alike when the configuration is not installed, has no such module or holds a null entry;
// config is then null.
bool ModuleUnlock::TryGetModuleConfig(ModuleType module, std::shared_ptr<::Core::Model::ModuleGuide::ModuleConfig>& config) {
    config = nullptr;
    const auto* found = ModuleGuideConfig ? ModuleGuideConfig->moduleUnlockCfg.Find(static_cast<int32_t>(module)) : nullptr;
    if (!found || !*found) return false;
    config = *found;
    return true;
}

bool ModuleUnlock::IsModuleUnlocked(ModuleType module) {
    if (GuideData) {
        const int32_t* status = GuideData->moduleStatus.Find(static_cast<int32_t>(module));
        // Status 1 unlocks regardless of the conditions; any other status, or none, leaves the
        // decision to them.
        if (status && *status == 1) return true;
    }
    std::shared_ptr<::Core::Model::ModuleGuide::ModuleConfig> config;
    // A module without configuration has nothing to lock it.
    if (!TryGetModuleConfig(module, config)) return true;
    return ConditionService::AreAllMet(config->unlockCondition);
}
