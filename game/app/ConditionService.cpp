#include "game/app/ConditionService.h"

#include <string>
#include <string_view>

#include "engine/base/Delegate.h"
#include "engine/assets/AssetLoader.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Format.h"
#include "engine/l10n/Localization.h"
#include "game/items/ItemAssets.h"
#include "game/app/GameData.h"
#include "model/Animal.h"
#include "model/UserData.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/AccountLevelLookup.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ItemStorageSet.h"
#include "game/homeland/LandDetail.h"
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

std::shared_ptr<homeland_model::ElementData> ElementOf(const Condition& c) {
    auto land = LandOf(c);
    if (!land) return nullptr;
    const auto* e = land->Data->elementMap.Find(c.CheckId);
    return e ? *e : nullptr;
}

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

int64_t LandProgress(const Condition& c) {
    auto land = LandOf(c);
    return land ? land->Data->pgCnt.Value() : 0;
}

bool Unlocks(const response::ElementOperateResp& result, int32_t id) {
    for (const auto& u : result.unlockelementlist())
        if (u.id() == id) return true;
    return false;
}

// "ele_lv": the element's level, and operation results that unlock the element.
class ElementLevelWatcher final : public ConditionWatcher {
public:
    ~ElementLevelWatcher() override { Release(); }

protected:
    void Subscribe() override {
        if (auto e = ElementOf(GetCondition()); e && e->levelStage) Attach(e->levelStage);
        ConditionService::ElementOperationResults().Add(resultHandler_);
    }
    void Unsubscribe() override {
        ConditionService::ElementOperationResults().Remove(resultHandler_);
        if (stage_) stage_->lv.UnRegisterEvent(levelHandler_);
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
            return;
        }
        if (!stage_)
            if (auto e = ElementOf(GetCondition()); e && e->levelStage) Attach(e->levelStage);
    }

    std::shared_ptr<::Core::Model::WorldV2::Element::LevelStage> stage_;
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
        set_ = std::make_unique<ItemStorageSet>(ItemStorageAccess::GetAllStorages());
        ItemStorageSetObservers::RegisterAll(*set_, handler_);
    }
    void Unsubscribe() override {
        if (set_) ItemStorageSetObservers::UnregisterAll(*set_, handler_);
        set_.reset();
    }

private:
    void OnItems(ItemStorageSetObservers::ItemMap& items) {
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

// "land_pg": the progress count of the current land of type Source (watched only when that land
// is there when the watch starts).
class LandProgressWatcher final : public ConditionWatcher {
public:
    ~LandProgressWatcher() override { Release(); }

protected:
    void Subscribe() override {
        if (auto land = LandOf(GetCondition())) {
            data_ = land->Data;
            data_->pgCnt.Register(handler_);
        }
    }
    void Unsubscribe() override {
        if (data_) data_->pgCnt.UnRegisterEvent(handler_);
        data_ = nullptr;
    }

private:
    void OnCount(int32_t) { CheckAndFire(); }
    std::shared_ptr<homeland_model::LandDetailData> data_;
    engine::Delegate<void(int32_t)> handler_{this, &LandProgressWatcher::OnCount};
};

// A watcher over one observable map of the player's record: fires when the changed map holds
// CheckId. `Map` gives the map (made when missing) or null.
template <class Dict, Dict* (*Map)()>
class MapKeyWatcher : public ConditionWatcher {
public:
    ~MapKeyWatcher() override { Release(); }

protected:
    void Subscribe() override {
        map_ = Map();
        if (map_) map_->Register(handler_);
    }
    void Unsubscribe() override {
        if (map_) map_->UnRegisterEvent(handler_);
        map_ = nullptr;
    }

private:
    void OnMap(Dict& map) {
        if (map.Find(GetCondition().CheckId)) CheckAndFire();
    }
    Dict* map_ = nullptr;
    typename Dict::DictListener handler_{this, &MapKeyWatcher::OnMap};
};

using GuideStateMap = decltype(::Core::Model::ModuleGuide::ModuleGuideDataBundle::guideState);
using EffectMap = decltype(homeland_model::EffectDataBundle::effectMap);

GuideStateMap* GuideStates() {
    auto& user = GameData::User();
    if (!user.moduleGuide) user.moduleGuide = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideDataBundle>();
    return &user.moduleGuide->guideState;
}

EffectMap* Effects() {
    auto& user = GameData::User();
    if (!user.effect) user.effect = std::make_shared<homeland_model::EffectDataBundle>();
    return &user.effect->effectMap;
}

// "guide_finish": the guide state map.
class GuideFinishedWatcher final : public MapKeyWatcher<GuideStateMap, &GuideStates> {};
// "effect_was_activated": the player's effect map.
class EffectActivatedWatcher final : public MapKeyWatcher<EffectMap, &Effects> {};

bool GuideFinished(const Condition& c) {
    const int32_t* state = GuideStates()->Find(c.CheckId);
    return state && *state > 0;
}

int64_t AnimalDrawTimes() {
    const auto& animal = GameData::User().animal;
    return animal ? animal->animalDrawTimes.Value() : 0;
}

// "animal_draw_times": the animal data's draw count.
class AnimalDrawTimesWatcher final : public ConditionWatcher {
public:
    ~AnimalDrawTimesWatcher() override { Release(); }

protected:
    void Subscribe() override {
        auto& user = GameData::User();
        if (!user.animal) user.animal = std::make_shared<::Core::Model::Animal::AnimalDataBundle>();
        animal_ = user.animal;
        animal_->animalDrawTimes.Register(handler_);
    }
    void Unsubscribe() override {
        if (animal_) animal_->animalDrawTimes.UnRegisterEvent(handler_);
        animal_ = nullptr;
    }

private:
    void OnTimes(int32_t) { CheckAndFire(); }
    std::shared_ptr<::Core::Model::Animal::AnimalDataBundle> animal_;
    engine::Delegate<void(int32_t)> handler_{this, &AnimalDrawTimesWatcher::OnTimes};
};

// Describers: the texts the views print beside a condition.
std::optional<std::string> ModelOf(const std::optional<std::string>& model) {
    return model && !model->empty() ? model : std::nullopt;
}

class ElementLevelDescriber final : public ConditionService::IConditionDescriber {
public:
    std::string IconName(const Condition& c) const override {
        auto model = Model(c);
        if (!model) return {};
        const std::string level = engine::Format("icon_{0}_lv{1}", *model, c.Value);
        if (engine::AssetLoader::Exists(level)) return level;
        const std::string plain = "icon_" + *model;
        return engine::AssetLoader::Exists(plain) ? plain : std::string();
    }
    std::string ValueText(const Condition& c) const override { return engine::Format("Lv.{0}", c.Value); }
    std::string RequirementText(const Condition& c) const override {
        auto model = Model(c);
        if (!model) return {};
        return engine::Localization::Format("label_building_level_requirement", engine::Localization::Get("name_" + *model),
                                            c.Value);
    }

private:
    static std::optional<std::string> Model(const Condition& c) {
        auto land = LandOf(c);
        if (!land) return std::nullopt;
        const auto* profile = land->ElementProfiles.Find(c.CheckId);
        if (!profile || !*profile || !(*profile)->attr) return std::nullopt;
        return ModelOf((*profile)->attr->modelId);
    }
};

class TileUnlockedDescriber final : public ConditionService::IConditionDescriber {
public:
    std::string IconName(const Condition& c) const override {
        auto land = LandOf(c);
        if (!land) return {};
        const auto* profile = land->TileProfiles.Find(c.CheckId);
        if (!profile || !*profile || !(*profile)->basic || !(*profile)->attr) return {};
        auto model = ModelOf((*profile)->attr->modelId);
        if (!model) return {};
        const std::string icon = "icon_" + *model;
        return engine::AssetLoader::Exists(icon) ? icon : std::string();
    }
};

class LandProgressDescriber final : public ConditionService::IConditionDescriber {
public:
    std::string IconName(const Condition&) const override { return ItemAssets::IconKey(1004, IconStyle::normal); }
};

class PlayerLevelDescriber final : public ConditionService::IConditionDescriber {
public:
    std::string IconName(const Condition&) const override { return ItemAssets::IconKey(kExperienceKey, IconStyle::normal); }
    std::string ValueText(const Condition& c) const override { return std::to_string(c.Value); }
};

// Evaluators: the actual value of each kind against the condition (a missing record counts as 0).
using IConditionEvaluator = ConditionService::IConditionEvaluator;

class ElementLevelEvaluator final : public IConditionEvaluator {
public:
    bool IsMet(const Condition& c) const override { return ConditionService::Compare(c, ElementLevel(c)); }
};

class TileStateEvaluator final : public IConditionEvaluator {
public:
    bool IsMet(const Condition& c) const override { return ConditionService::Compare(c, TileState(c)); }
};

class LandProgressEvaluator final : public IConditionEvaluator {
public:
    bool IsMet(const Condition& c) const override { return ConditionService::Compare(c, LandProgress(c)); }
};

class PlayerLevelEvaluator final : public IConditionEvaluator {
public:
    bool IsMet(const Condition& c) const override { return ConditionService::Compare(c, AccountLevelLookup::CurrentLevel()); }
};

// No comparison: Expr and Value are not read by the next three.
class GuideFinishedEvaluator final : public IConditionEvaluator {
public:
    bool IsMet(const Condition& c) const override { return GuideFinished(c); }
};

class ItemExistsEvaluator final : public IConditionEvaluator {
public:
    bool IsMet(const Condition& c) const override { return ItemStorageAccess::HasItem(c.CheckId); }
};

class EffectActivatedEvaluator final : public IConditionEvaluator {
public:
    bool IsMet(const Condition& c) const override { return Effects()->Find(c.CheckId) != nullptr; }
};

class AnimalDrawTimesEvaluator final : public IConditionEvaluator {
public:
    bool IsMet(const Condition& c) const override { return ConditionService::Compare(c, AnimalDrawTimes()); }
};

template <class T>
const T* Single() {
    static const T instance;
    return &instance;
}

// One entry of the registry: how the kind is decided, which watcher follows it, its texts.
struct ConditionKind {
    const IConditionEvaluator* evaluator;
    std::shared_ptr<ConditionWatcher> (*watcherType)();
    const ConditionService::IConditionDescriber* describer = nullptr;
};

template <class W>
std::shared_ptr<ConditionWatcher> Make() {
    return std::make_shared<W>();
}

const engine::Dictionary<std::string, ConditionKind>& Registry() {
    static const engine::Dictionary<std::string, ConditionKind> registry = {
        {"ele_lv", {Single<ElementLevelEvaluator>(), &Make<ElementLevelWatcher>, Single<ElementLevelDescriber>()}},
        {"tile_unlocked", {Single<TileStateEvaluator>(), &Make<TileUnlockedWatcher>, Single<TileUnlockedDescriber>()}},
        {"land_pg", {Single<LandProgressEvaluator>(), &Make<LandProgressWatcher>, Single<LandProgressDescriber>()}},
        {"player_lv", {Single<PlayerLevelEvaluator>(), &Make<PlayerLevelWatcher>, Single<PlayerLevelDescriber>()}},
        {"guide_finish", {Single<GuideFinishedEvaluator>(), &Make<GuideFinishedWatcher>}},
        {"itemExist", {Single<ItemExistsEvaluator>(), &Make<ItemExistsWatcher>}},
        {"effect_was_activated", {Single<EffectActivatedEvaluator>(), &Make<EffectActivatedWatcher>}},
        {"animal_draw_times", {Single<AnimalDrawTimesEvaluator>(), &Make<AnimalDrawTimesWatcher>}},
    };
    return registry;
}

const ConditionKind* KindOf(const Condition& c) { return c.Key ? Registry().Find(*c.Key) : nullptr; }

}  // namespace

// The watchers of one list and the callback for when all of its conditions hold. Completion
// tests the whole list: a condition that held when the group was made and has lapsed since is
// watched again. The watchers handed out own the group; the group owns the idle watchers of the
// conditions that held at the start; callbacks reach the group weakly.
struct ConditionService::WatchGroup : std::enable_shared_from_this<WatchGroup> {
    ConditionList conditions;
    std::vector<std::weak_ptr<ConditionWatcher>> watchers;  // by condition, none for an unknown key
    std::vector<std::shared_ptr<ConditionWatcher>> idle;
    std::function<void()> onAllMet;
    bool done = false;

    std::function<void()> Callback() {
        return [weak = weak_from_this()] {
            if (auto group = weak.lock()) group->OnOneMet();
        };
    }
    void OnOneMet() {
        if (done) return;
        for (const auto& w : watchers)
            if (auto watcher = w.lock(); watcher && watcher->IsWatching()) return;
        if (AreAllMet(conditions)) {
            done = true;
            auto keep = shared_from_this();  // the callback may drop the watchers
            auto onMet = onAllMet;
            if (onMet) onMet();
            return;
        }
        for (size_t i = 0; i < conditions.size(); ++i) {
            auto watcher = watchers[i].lock();
            if (watcher && !watcher->IsWatching() && !IsMet(*conditions[i])) watcher->Start(*conditions[i], Callback());
        }
    }
    void Stop() {
        done = true;
        for (const auto& w : watchers)
            if (auto watcher = w.lock(); watcher && watcher->IsWatching()) watcher->Stop();
    }
};

ConditionWatcher::ConditionWatcher() : condition_(std::make_unique<Condition>()) {}
ConditionWatcher::~ConditionWatcher() = default;

void ConditionWatcher::SetCondition(const Condition& condition) { *condition_ = condition; }

void ConditionWatcher::Start(const Condition& condition, std::function<void()> onMet) {
    isWatching_ = true;
    SetCondition(condition);
    onMet_ = std::move(onMet);
    Subscribe();
}

void ConditionWatcher::Stop() {
    isWatching_ = false;
    Unsubscribe();
}

void ConditionWatcher::CheckAndFire() {
    if (!isWatching_ || !ConditionService::IsMet(*condition_)) return;
    isWatching_ = false;
    Unsubscribe();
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
    return kind && kind->evaluator->IsMet(c);
}

bool ConditionService::AreAllMet(const ConditionList& conditions) {
    for (const auto& c : conditions)
        if (!c || !IsMet(*c)) return false;
    return true;
}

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

bool ConditionService::Watch(const Condition& c, std::function<void()> onMet, std::shared_ptr<ConditionWatcher>& watcher) {
    watcher = nullptr;
    const ConditionKind* kind = KindOf(c);
    if (!kind || kind->evaluator->IsMet(c)) return false;
    watcher = kind->watcherType();
    watcher->Start(c, std::move(onMet));
    return true;
}

bool ConditionService::WatchAll(const ConditionList& conditions, std::function<void()> onAllMet, WatcherList& watchers) {
    watchers.clear();
    auto group = std::make_shared<WatchGroup>();
    group->onAllMet = std::move(onAllMet);
    for (const auto& c : conditions) {
        if (!c) continue;
        group->conditions.push_back(c);
        const ConditionKind* kind = KindOf(*c);
        if (!kind) {
            group->watchers.emplace_back();
            continue;
        }
        auto watcher = kind->watcherType();
        group->watchers.push_back(watcher);
        if (kind->evaluator->IsMet(*c)) {
            watcher->SetCondition(*c);  // idle until it lapses
            group->idle.push_back(std::move(watcher));
            continue;
        }
        watcher->group_ = group;
        watcher->Start(*c, group->Callback());
        watchers.push_back(std::move(watcher));
    }
    return !watchers.empty();
}

void ConditionService::StopAll(const WatcherList& watchers) {
    for (const auto& w : watchers) {
        if (!w) continue;
        w->Stop();
        if (auto group = w->group_) group->Stop();
    }
}

bool ConditionService::TryGetDescriber(const Condition& condition, const IConditionDescriber*& describer) {
    const ConditionKind* kind = KindOf(condition);
    describer = kind ? kind->describer : nullptr;
    return describer != nullptr;
}

std::string ConditionService::GetName(const Condition& c) {
    const IConditionDescriber* d = nullptr;
    return TryGetDescriber(c, d) ? d->Name(c) : std::string();
}

std::string ConditionService::GetIconName(const Condition& c) {
    const IConditionDescriber* d = nullptr;
    return TryGetDescriber(c, d) ? d->IconName(c) : std::string();
}

std::string ConditionService::GetValueText(const Condition& c) {
    const IConditionDescriber* d = nullptr;
    return TryGetDescriber(c, d) ? d->ValueText(c) : std::string();
}

std::string ConditionService::GetRequirementText(const Condition& c) {
    const IConditionDescriber* d = nullptr;
    return TryGetDescriber(c, d) ? d->RequirementText(c) : std::string();
}

engine::Event<const response::ElementOperateResp&>& ConditionService::ElementOperationResults() {
    static engine::Event<const response::ElementOperateResp&> results;
    return results;
}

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
        if (status && *status == 1) return true;
    }
    std::shared_ptr<::Core::Model::ModuleGuide::ModuleConfig> config;
    if (!TryGetModuleConfig(module, config)) return true;
    return ConditionService::AreAllMet(config->unlockCondition);
}

std::shared_ptr<::Core::Model::Phone::PhoneAppConfig> ModuleUnlock::GetPhoneAppConfig(ModuleType module) {
    if (!ModuleGuideConfig || !ModuleGuideConfig->phoneConfig) return nullptr;
    for (const auto& app : *ModuleGuideConfig->phoneConfig)
        if (app && app->moduleId == static_cast<int32_t>(module)) return app;
    return nullptr;
}
