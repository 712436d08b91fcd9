/*
 * Decides configured conditions by looking up their key in one registry, which supplies an
 * evaluator, a watcher factory and optional texts. A watcher subscribes to the player's data, asks
 * the evaluator again on a change, and unsubscribes before it calls back. WatchAll ties several
 * watchers into a group that tests the whole list once none of them is still watching. The caller
 * keeps the group alive through the watchers it receives, so dropping them ends the watch.
 * ModuleUnlock builds on the same checks to tell whether a module is open.
 */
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
#include "model/Component.h"
#include "model/Effect.h"
#include "model/Item.h"
#include "model/Social.h"
#include "proto/game/response.pb.h"

using Condition = ConditionService::Condition;
using ConditionWatcher = ConditionService::ConditionWatcher;

std::shared_ptr<::Core::Model::ModuleGuide::ModuleGuideDataBundle> ModuleUnlock::GuideData;
std::shared_ptr<::Core::Model::ModuleGuide::ModuleGuideCfgBundle> ModuleUnlock::ModuleGuideConfig;

namespace {

// A watcher over one observable map of the player's record: fires when the changed map holds
// CheckId. `Map` gives the map (made when missing) or null.
template <class Dict, Dict* (*Map)()>
class MapKeyWatcher : public ConditionWatcher {
public:
    // Release has to run here, not in the base destructor: by then the derived part, with its
    // Unsubscribe and handler_, is gone.
    ~MapKeyWatcher() override { Release(); }

protected:
    void Subscribe() override {
        map_ = Map();
        if (map_) map_->Register(handler_);
    }
    void Unsubscribe() override {
        // Stop can reach a watcher that has already unsubscribed, so a null map_ must be accepted.
        if (map_) map_->UnRegisterEvent(handler_);
        map_ = nullptr;
    }

private:
    void OnMap(Dict& map) {
        // Finding the key is only a first filter; CheckAndFire still asks the evaluator. A guide
        // stored with state 0 passes here but does not fire.
        if (map.Find(GetCondition().CheckId)) CheckAndFire();
    }
    Dict* map_ = nullptr;
    typename Dict::DictListener handler_{this, &MapKeyWatcher::OnMap};
};

using GuideStateMap = decltype(::Core::Model::ModuleGuide::ModuleGuideDataBundle::guideState);
using EffectMap = decltype(::Core::Model::WorldV2::Effect::EffectDataBundle::effectMap);

// Never returns null: a missing bundle is created, so a watcher can register before any guide data
// exists. Evaluating the condition goes through here too and also creates it.
GuideStateMap* GuideStates() {
    auto& user = GameData::User();
    if (!user.moduleGuide) user.moduleGuide = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideDataBundle>();
    return &user.moduleGuide->guideState;
}

EffectMap* Effects() {
    auto& user = GameData::User();
    if (!user.effect) user.effect = std::make_shared<::Core::Model::WorldV2::Effect::EffectDataBundle>();
    return &user.effect->effectMap;
}

// "guide_finish": the guide state map.
class GuideFinishedWatcher final : public MapKeyWatcher<GuideStateMap, &GuideStates> {};
// "effect_was_activated": the player's effect map.
class EffectActivatedWatcher final : public MapKeyWatcher<EffectMap, &Effects> {};

bool GuideFinished(const Condition& c) {
    // An entry alone is not enough; its state must be above 0. The effect check differs, as there
    // the presence of the key decides.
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
        // Holding the bundle by shared pointer keeps the observed counter alive until Unsubscribe,
        // even if the user data lets go of it.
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

// Evaluators: the actual value of each kind against the condition (a missing record counts as 0).
using IConditionEvaluator = ConditionService::IConditionEvaluator;

// No comparison: Expr and Value are not read by the next three.
using IConditionEvaluator = ConditionService::IConditionEvaluator;

class GuideFinishedEvaluator final : public IConditionEvaluator {
public:
    bool IsMet(const Condition& c) const override { return GuideFinished(c); }
};

class EffectActivatedEvaluator final : public IConditionEvaluator {
public:
    bool IsMet(const Condition& c) const override { return Effects()->Find(c.CheckId) != nullptr; }
};

class AnimalDrawTimesEvaluator final : public IConditionEvaluator {
public:
    bool IsMet(const Condition& c) const override { return ConditionService::Compare(c, AnimalDrawTimes()); }
};

// One immutable instance per evaluator type, living until program end, so the raw pointer stored
// in a Kind stays valid. Evaluators must therefore hold no state per condition.
template <class T>
const T* Single() {
    static const T instance;
    return &instance;
}


// Gives the registry a plain function pointer per watcher type; each call makes a new watcher,
// since a watcher carries its own condition and callback.
template <class W>
std::shared_ptr<ConditionWatcher> Make() {
    return std::make_shared<W>();
}

using ConditionKind = ConditionService::Kind;

// The spine's own kinds; the land's kinds are registered by the homeland at start-up.
engine::Dictionary<std::string, ConditionKind>& Registry() {
    // Built on first use, so RegisterKind works however early it is called. These three kinds set
    // no describer, so their texts come out empty.
    static engine::Dictionary<std::string, ConditionKind> registry = {
        {"guide_finish", {Single<GuideFinishedEvaluator>(), &Make<GuideFinishedWatcher>}},
        {"effect_was_activated", {Single<EffectActivatedEvaluator>(), &Make<EffectActivatedWatcher>}},
        {"animal_draw_times", {Single<AnimalDrawTimesEvaluator>(), &Make<AnimalDrawTimesWatcher>}},
    };
    return registry;
}

const ConditionKind* KindOf(const Condition& c) { return c.Key ? Registry().Find(*c.Key) : nullptr; }

}  // namespace

// The evaluator and watcherType must not be null: lookups test only whether the kind exists and
// then use both directly.
void ConditionService::RegisterKind(const std::string& key, Kind kind) { Registry()[key] = kind; }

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
    // Runs each time a watcher of the group fires. While another is still watching, the list
    // cannot be complete, so the last one to fire does the full test.
    void OnOneMet() {
        if (done) return;
        for (const auto& w : watchers)
            if (auto watcher = w.lock(); watcher && watcher->IsWatching()) return;
        if (AreAllMet(conditions)) {
            // Set before the callback, so a later or nested call returns at once and onAllMet runs
            // at most once.
            done = true;
            auto keep = shared_from_this();  // the callback may drop the watchers
            auto onMet = onAllMet;
            if (onMet) onMet();
            return;
        }
        // Some condition no longer holds. Suppose A held at the start and B did not: if B fires
        // after A has lapsed, A's idle watcher starts here, and its firing tests both again.
        // Unknown keys have no watcher and are skipped.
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

// Starts with a default condition so that GetCondition can be dereferenced before Start.
ConditionWatcher::ConditionWatcher() : condition_(std::make_unique<Condition>()) {}
ConditionWatcher::~ConditionWatcher() = default;

void ConditionWatcher::SetCondition(const Condition& condition) { *condition_ = condition; }

// Call it only on a watcher that is not watching, because Subscribe registers the handler without
// removing an earlier one. The flag is set first, so a change reported during Subscribe can
// already fire.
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

// The flag and the subscription are cleared before the callback because the group may start this
// same watcher again from inside it. Start then replaces onMet_, which is why the running function
// is a copy.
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

// A null entry counts as not holding.
bool ConditionService::AreAllMet(const ConditionList& conditions) {
    for (const auto& c : conditions)
        if (!c || !IsMet(*c)) return false;
    return true;
}

bool ConditionService::Compare(const Condition& c, int64_t actual) {
    // A missing Expr matches no operator and gives false. With Value 10 and an actual 10, ">="
    // holds and ">" does not.
    const std::string_view expr = c.Expr ? std::string_view(*c.Expr) : std::string_view();
    if (expr == ">") return actual > c.Value;
    if (expr == "<") return actual < c.Value;
    if (expr == ">=") return actual >= c.Value;
    if (expr == "<=") return actual <= c.Value;
    if (expr == "==") return actual == c.Value;
    if (expr == "!=") return actual != c.Value;
    return false;
}

// False has two meanings, an unknown key or a condition that already holds; a caller that must
// tell them apart can ask IsMet. On true the caller owns the watcher, and releasing it ends the
// subscription.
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
    group->conditions.reserve(conditions.size());
    group->watchers.reserve(conditions.size());
    watchers.reserve(conditions.size());
    for (const auto& c : conditions) {
        // Null entries are left out of the group and so do not hold up its completion.
        if (!c) continue;
        group->conditions.push_back(c);
        const ConditionKind* kind = KindOf(*c);
        if (!kind) {
            // The empty slot keeps watchers and conditions aligned by index, which the restart
            // loop in OnOneMet relies on. For a held A, an unmet B and an unknown C, the group has
            // three slots, one idle watcher and one handed out.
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
        // Only handed-out watchers own the group. The group refers back to them weakly, and idle
        // watchers get no group_, so no ownership cycle arises.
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
        // Marks the group done and also stops watchers that began idle and were started later,
        // which the caller's list does not contain.
        if (auto group = w->group_) group->Stop();
    }
}

// False covers both an unknown key and a kind registered without texts; the getters below then
// return an empty string.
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
    // A single event for the whole program, created on first use, so raiser and listeners share it
    // whichever comes first.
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
        // Only status 1 decides by itself. Any other status falls through, so a module with status
        // 0 is still open if it has no configuration or its unlock conditions hold.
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
