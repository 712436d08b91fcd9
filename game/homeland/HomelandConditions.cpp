/*
 * Connects five condition kinds to live land, item and account data. An evaluator reads the
 * current value on demand, a watcher listens to the data behind it and calls CheckAndFire, and a
 * describer, which itemExist lacks, supplies icons and texts. Land-based values go through LandOf,
 * so they read as 0 while a land of another type is loaded. Evaluators and describers hold no
 * state and are shared, while a watcher keeps its own handlers and what it registered with, so
 * that it can unregister from the same objects later.
 */
#include "game/homeland/HomelandConditions.h"

#include <optional>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/base/Delegate.h"
#include "engine/base/Format.h"
#include "engine/l10n/Localization.h"
#include "game/app/ConditionService.h"
#include "game/homeland/AccountLevelLookup.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ItemStorageSet.h"
#include "game/homeland/LandDetail.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemStorageAccess.h"
#include "model/Component.h"
#include "model/Item.h"
#include "proto/game/response.pb.h"

namespace {

using Condition = ConditionService::Condition;
using ConditionWatcher = ConditionService::ConditionWatcher;

constexpr int32_t kExperienceKey = 401;

// The current land when it is of the condition's land type.
std::shared_ptr<LandDetail> LandOf(const Condition& c) {
    // Copying the shared pointer keeps the land alive for the caller even if the context is given
    // another one meanwhile.
    auto land = HomelandContext::LandDetail;
    return land && land->Data && land->LandType == c.Source ? land : nullptr;
}

std::shared_ptr<homeland_model::ElementData> ElementOf(const Condition& c) {
    auto land = LandOf(c);
    if (!land) return nullptr;
    const auto* e = land->Data->elementMap.Find(c.CheckId);
    // Both a missing key and an empty stored pointer come back as null, so callers need a single
    // test.
    return e ? *e : nullptr;
}

int64_t ElementLevel(const Condition& c) {
    auto e = ElementOf(c);
    // An element without a record or level stage counts as level 0, so the condition can still be
    // compared.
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
    // Released here and not left to the base destructor: by then the overrides and handler members
    // of this class would be gone. The other watchers follow the same rule.
    ~ElementLevelWatcher() override { Release(); }

protected:
    void Subscribe() override {
        // The element may not exist yet when the watch starts. The operation results are therefore
        // watched in either case, and OnResult attaches to the level stage later.
        if (auto e = ElementOf(GetCondition()); e && e->levelStage) Attach(e->levelStage);
        ConditionService::ElementOperationResults().Add(resultHandler_);
    }
    void Unsubscribe() override {
        ConditionService::ElementOperationResults().Remove(resultHandler_);
        // stage_ is the object that was registered with, so the handler comes off the right one
        // even if the land's element now has a different stage.
        if (stage_) stage_->lv.UnRegisterEvent(levelHandler_);
        stage_ = nullptr;
    }

private:
    void Attach(std::shared_ptr<::Core::Model::WorldV2::Element::LevelStage> stage) {
        stage_ = std::move(stage);
        stage_->lv.Register(levelHandler_);
    }
    void OnLevel(int32_t) { CheckAndFire(); }
    // Handles the moment the element is unlocked. If its level already satisfies the condition the
    // watcher fires at once; otherwise it attaches to the new level stage, and later level changes
    // arrive through OnLevel.
    void OnResult(const response::ElementOperateResp& result) {
        if (!Unlocks(result, GetCondition().CheckId)) return;
        if (ConditionService::IsMet(GetCondition())) {
            CheckAndFire();
            return;
        }
        // Attaches only when nothing is attached yet, so the level handler is not registered twice
        // by repeated results.
        if (!stage_)
            if (auto e = ElementOf(GetCondition()); e && e->levelStage) Attach(e->levelStage);
    }

    std::shared_ptr<::Core::Model::WorldV2::Element::LevelStage> stage_;
    // Kept as a member because the same delegate is passed to both Register and UnRegisterEvent.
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
        // The land id is compared as well as the type, so a result for another land of the same
        // type is ignored.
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
        // The set of storages is captured once and kept, so Unsubscribe removes the handler from
        // exactly those it was added to.
        set_.emplace(ItemStorageAccess::GetAllStorages());
        ItemStorageSetObservers::RegisterAll(*set_, handler_);
    }
    void Unsubscribe() override {
        if (set_) ItemStorageSetObservers::UnregisterAll(*set_, handler_);
        set_.reset();
    }

private:
    void OnItems(ItemStorageSetObservers::ItemMap& items) {
        // Tests only whether the changed map contains the key, not whether that entry is the one
        // that changed.
        if (items.Find(experience_ ? kExperienceKey : GetCondition().CheckId)) CheckAndFire();
    }
    // Selects the watched key: true for the fixed experience item, false for the condition's
    // CheckId.
    bool experience_;
    std::optional<ItemStorageSet> set_;  // the storages registered with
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
            // Holding the data keeps it alive and lets Unsubscribe reach it after the context has
            // moved to another land.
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


// Describers: the texts the views print beside a condition.
std::optional<std::string> ModelOf(const std::optional<std::string>& model) {
    return model && !model->empty() ? model : std::nullopt;
}

class ElementLevelDescriber final : public ConditionService::IConditionDescriber {
public:
    // Prefers an icon for the required level and falls back to the plain one: model "barn" with
    // value 3 tries "icon_barn_lv3", then "icon_barn", then gives an empty string.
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
    // Reads the element's profile and not its record in elementMap, so a condition can be
    // described before the element has a record.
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
    // The profile needs its basic part as well as attr, although only attr's modelId goes into the
    // icon name.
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
    // Uses the same experience item that PlayerLevelWatcher listens to.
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
    // The level comes from the account, so neither Source nor CheckId of the condition matters
    // here.
    bool IsMet(const Condition& c) const override { return ConditionService::Compare(c, AccountLevelLookup::CurrentLevel()); }
};


class ItemExistsEvaluator final : public IConditionEvaluator {
public:
    // Asks only whether the item is held; the condition's Value and Compare play no part.
    bool IsMet(const Condition& c) const override { return ItemStorageAccess::HasItem(c.CheckId); }
};

// One instance per type, created on first use and kept until the program ends, so the registered
// pointers stay valid.
template <class T>
const T* Single() {
    static const T instance;
    return &instance;
}

// Makes a new watcher on each call, since a watcher carries its own subscription and cannot be
// shared like the evaluators.
template <class W>
std::shared_ptr<ConditionWatcher> Make() {
    return std::make_shared<W>();
}

}  // namespace

// Ties each kind's name to its evaluator, watcher factory and describer; the names must match
// those used in the configured conditions.
void RegisterHomelandConditions() {
    ConditionService::RegisterKind("ele_lv", {Single<ElementLevelEvaluator>(), &Make<ElementLevelWatcher>, Single<ElementLevelDescriber>()});
    ConditionService::RegisterKind("tile_unlocked", {Single<TileStateEvaluator>(), &Make<TileUnlockedWatcher>, Single<TileUnlockedDescriber>()});
    ConditionService::RegisterKind("land_pg", {Single<LandProgressEvaluator>(), &Make<LandProgressWatcher>, Single<LandProgressDescriber>()});
    ConditionService::RegisterKind("player_lv", {Single<PlayerLevelEvaluator>(), &Make<PlayerLevelWatcher>, Single<PlayerLevelDescriber>()});
    ConditionService::RegisterKind("itemExist", {Single<ItemExistsEvaluator>(), &Make<ItemExistsWatcher>});
}
