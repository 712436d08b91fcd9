#pragma once
// Configured conditions (ConditionCfg: Key, Expr, Source, CheckId, Value). A list holds when every
// condition in it holds (an empty or absent list holds); each key names one kind of check, and a
// key that is not registered does not hold. The spine's kinds: "guide_finish" (guide CheckId
// finished), "effect_was_activated" (the player's effect map holds CheckId), "animal_draw_times"
// (the animal data's draw count). The homeland registers the land's kinds at start-up: "ele_lv"
// (level of element CheckId in the current land of type Source), "tile_unlocked" (state of tile
// CheckId there), "player_lv" (the account level), "itemExist" (the player has an entry for item
// key CheckId; no comparison), "land_pg" (progress count of the current land of type Source). A
// missing land, element or tile counts as 0.
//
// Watchers follow the game state until their condition holds, then stop and call back once.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"

namespace Core::Model::Component::Condition {
struct ConditionCfg;
}
namespace Core::Model::ModuleGuide {
struct ModuleGuideDataBundle;
struct ModuleGuideCfgBundle;
struct ModuleConfig;
}
namespace Core::Model::Phone {
struct PhoneAppConfig;
}
namespace response {
class ElementOperateResp;
}

class ConditionService {
public:
    using Condition = ::Core::Model::Component::Condition::ConditionCfg;
    using ConditionList = std::vector<std::shared_ptr<Condition>>;

    // Decides whether a condition of one kind holds.
    class IConditionEvaluator {
    public:
        virtual ~IConditionEvaluator() = default;
        virtual bool IsMet(const Condition&) const = 0;
    };

    // The texts a view prints beside a condition; each is empty unless the kind gives one.
    class IConditionDescriber {
    public:
        virtual ~IConditionDescriber() = default;
        virtual std::string Name(const Condition&) const { return {}; }
        virtual std::string IconName(const Condition&) const { return {}; }
        virtual std::string ValueText(const Condition&) const { return {}; }
        virtual std::string RequirementText(const Condition&) const { return {}; }
    };

    struct WatchGroup;

    // The base of the watchers: Start subscribes, CheckAndFire stops and calls back once the
    // condition holds.
    class ConditionWatcher {
    public:
        ConditionWatcher();
        virtual ~ConditionWatcher();
        ConditionWatcher(const ConditionWatcher&) = delete;
        ConditionWatcher& operator=(const ConditionWatcher&) = delete;

        void Start(const Condition& condition, std::function<void()> onMet);
        void Stop();
        void CheckAndFire();

        bool IsWatching() const { return isWatching_; }
        void SetWatching(bool watching) { isWatching_ = watching; }
        const Condition& GetCondition() const { return *condition_; }
        void SetCondition(const Condition& condition);
        const std::function<void()>& OnMet() const { return onMet_; }
        void SetOnMet(std::function<void()> onMet) { onMet_ = std::move(onMet); }

    protected:
        virtual void Subscribe() = 0;
        virtual void Unsubscribe() = 0;
        // For the derived destructors: removes the handlers of a watcher still watching.
        void Release();

    private:
        friend class ConditionService;
        bool isWatching_ = false;
        std::unique_ptr<Condition> condition_;
        std::function<void()> onMet_;
        std::shared_ptr<WatchGroup> group_;  // the list this watcher was made for by WatchAll
    };
    using WatcherList = std::vector<std::shared_ptr<ConditionWatcher>>;

    // One kind of condition: how it is decided, which watcher follows it, its texts (none: empty).
    struct Kind {
        const IConditionEvaluator* evaluator;
        std::shared_ptr<ConditionWatcher> (*watcherType)();
        const IConditionDescriber* describer = nullptr;
    };
    // Registers the kind of `key` (once, at start-up; a later one of the same key replaces it).
    static void RegisterKind(const std::string& key, Kind kind);

    static bool IsMet(const Condition& condition);
    static bool AreAllMet(const ConditionList& conditions);
    // An absent list holds.
    template <class List>
        requires std::same_as<List, std::optional<ConditionList>>
    static bool AreAllMet(const List& conditions) {
        return !conditions || AreAllMet(*conditions);
    }
    // `actual` against the condition's Value with the operator of Expr (">", "<", ">=", "<=",
    // "==", "!="; the actual value on the left); any other operator is false.
    static bool Compare(const Condition& condition, int64_t actual);

    // False and no watcher when the key is not registered or the condition holds already.
    static bool Watch(const Condition& condition, std::function<void()> onMet, std::shared_ptr<ConditionWatcher>& watcher);
    // Watches the conditions not yet holding; onAllMet runs once, when a watcher fires and the
    // whole list holds (an unknown key never does). A condition that lapses meanwhile is watched
    // again. One watcher per condition not yet holding is handed out; none when every condition
    // holds already: false, and onAllMet never runs.
    static bool WatchAll(const ConditionList& conditions, std::function<void()> onAllMet, WatcherList& watchers);
    static void StopAll(const WatcherList& watchers);

    static bool TryGetDescriber(const Condition& condition, const IConditionDescriber*& describer);
    static std::string GetName(const Condition& condition);
    static std::string GetIconName(const Condition& condition);
    static std::string GetValueText(const Condition& condition);
    static std::string GetRequirementText(const Condition& condition);

    // Raised with every element operation result of the server (the operation result handler).
    static engine::Event<const response::ElementOperateResp&>& ElementOperationResults();
};

enum class ModuleType : int32_t {
    None = 0, Phone = 1, Settings = 2, Contacts = 3, Map = 4, Camera = 5, PartyGame = 7, Decoration = 8,
    ActiveTask = 9, Room = 10, Shop = 11, AnimalList = 12, CaptureGacha = 13, Mail = 14, Prosperity = 15,
    Friend = 16, AniChat = 17, Guild = 18, Arena = 19, ShellWishing = 20, HomeLand = 21, ActivityLand = 22,
};

// Whether a module of the game is open: its stored status, else its unlock conditions. The game
// data installs the player's module state and the "module_guide_config" table.
class ModuleUnlock {
public:
    static std::shared_ptr<::Core::Model::ModuleGuide::ModuleGuideDataBundle> GuideData;
    static std::shared_ptr<::Core::Model::ModuleGuide::ModuleGuideCfgBundle> ModuleGuideConfig;

    // Status 1, or no configuration for the module, or all its unlock conditions hold.
    static bool IsModuleUnlocked(ModuleType module);
    static bool TryGetModuleConfig(ModuleType module, std::shared_ptr<::Core::Model::ModuleGuide::ModuleConfig>& config);
    // The first phone app configured for the module, or null.
    static std::shared_ptr<::Core::Model::Phone::PhoneAppConfig> GetPhoneAppConfig(ModuleType module);
};
