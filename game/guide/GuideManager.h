#pragma once
// The guide system's manager: the registry of guide definitions, whether a step of a guide may
// run now, the player's guide record ("guideState" finished, "guideProgress" the running step)
// and the automatic triggers that start a guide when its configured unlock conditions come true.
// A started step is saved on the server at once ("guide.save"). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Core::Model::ModuleGuide {
struct ModuleGuideDataBundle;
struct ModuleGuideCfgBundle;
struct GuideConfig;
}  // namespace Core::Model::ModuleGuide

enum class GuideType : int32_t {
    None = 0, PrivacyPolicy = 1, PhoneUnlock = 2, CameraUnlock = 3, PartyGameUnlock = 5, ActiveTaskUnlock = 6,
    RoomUnlock = 7, FirstMove = 8, RateUs = 9, LadybugBlitz = 10, WarehouseFind = 11, BellRoundup = 12,
    LuckyDuck = 13, FeatherShot = 14, NotifyPermission = 17, AnimalListUnlock = 18, DrawCard = 19,
    Evolution = 20, Prosperity = 21, GuildOrder = 22, Arena = 23, ArenaBp = 24, ShellWish = 25,
    CraftingDrag = 26, HomelandUnlock = 27, FarmGridDrag = 28, ActivityLandRank = 29, ActivityLandReward = 30,
    ActivityLandBp = 31,
    GuideMap1001 = 1001, GuideMap2001 = 2001, GuideMap3001 = 3001, GuideMap4001 = 4001, GuideMap5001 = 5001,
    GuideMap6001 = 6001, GuideMap7001 = 7001, GuideMap8001 = 8001, GuideMap9001 = 9001, GuideMap10001 = 10001,
    GuideMap11001 = 11001, GuideMap12001 = 12001, GuideMap13001 = 13001, GuideMap14001 = 14001,
    GuideMap15001 = 15001, GuideMap16001 = 16001, GuideMapOver = 17001,
    GuideAnimal1002 = 1002, GuideAnimal2002 = 2002, GuideAnimal3002 = 3002, GuideAnimal4002 = 4002,
    GuideAnimal5002 = 5002,
};

// Whether the number names a guide type.
bool IsKnownGuideType(int32_t value);

// Two guides of one layer other than None never run at the same time.
enum class GuideLayer : int32_t { None = 0, UI = 1, ThreeD = 2, ThreeDEleUnlock = 3, ThreeDCamera = 4 };

using GuideAction = std::function<void()>;

class IGuideRunner {
public:
    virtual ~IGuideRunner() = default;
    // Performs the step; `onFinished` must run when the guide is over. Either may be empty.
    virtual void RunStep(int32_t step, const GuideAction& onStepDone, const GuideAction& onFinished) = 0;
};

// The base check: the guide's configuration exists and all its unlock conditions hold.
class GuideUnlockCheck {
public:
    virtual ~GuideUnlockCheck() = default;
    virtual bool CanStart(GuideType type);
};

class GuideDefinition {
public:
    virtual ~GuideDefinition() = default;
    virtual GuideType Type() const = 0;
    virtual GuideLayer Layer() const = 0;
    virtual IGuideRunner& Runner() = 0;
    virtual GuideUnlockCheck& UnlockCheck() = 0;
};

// A definition of fixed values owning its runner and check.
class FixedGuideDefinition : public GuideDefinition {
public:
    FixedGuideDefinition(GuideType type, GuideLayer layer, std::unique_ptr<IGuideRunner> runner,
                         std::unique_ptr<GuideUnlockCheck> check = nullptr);
    GuideType Type() const override { return type_; }
    GuideLayer Layer() const override { return layer_; }
    IGuideRunner& Runner() override { return *runner_; }
    GuideUnlockCheck& UnlockCheck() override { return *check_; }

private:
    GuideType type_;
    GuideLayer layer_;
    std::unique_ptr<IGuideRunner> runner_;
    std::unique_ptr<GuideUnlockCheck> check_;
};

class GuideManager {
public:
    using Data = ::Core::Model::ModuleGuide::ModuleGuideDataBundle;
    using Config = ::Core::Model::ModuleGuide::GuideConfig;

    // The player's guide record (the user data's "moduleGuide"); made when absent.
    static Data& GuideData();
    static bool IsGuideFinished(GuideType type);
    static bool IsGuideRunning(GuideType type);
    static int32_t GetProgress(GuideType type);
    static void SetProgress(GuideType type, int32_t step);
    // Marks the guide finished and sends "guide.save" with it (no reply awaited).
    static void SaveGuide(GuideType type);
    static bool CanStart(GuideType type);
    static bool SameLayer(const GuideDefinition& a, const GuideDefinition& b);
    static bool TryGetGuideConfig(GuideType type, std::shared_ptr<Config>& config);
    // Starts the step when it may run now; true when it was started.
    static bool TryRunStep(GuideType type, int32_t step, GuideAction onStepDone = nullptr);

    // The built-in rows, made by the guide's views (installed at start-up).
    using DefinitionSource = std::vector<std::unique_ptr<GuideDefinition>> (*)();
    static void SetDefinitionSource(DefinitionSource source);
    // The registered definitions in fill order (filled from the source at the first use).
    static const std::vector<std::unique_ptr<GuideDefinition>>& Definitions();
    static GuideDefinition* Find(GuideType type);
    // Replaces the registry (tests; empty: the built-in rows again at the next use).
    static void SetDefinitions(std::vector<std::unique_ptr<GuideDefinition>> definitions);

    // Installs the "module_guide_config" table of the game data's configuration as the module
    // and guide configuration, when none is installed; rows of unknown guide types are dropped
    // with a warning. False when the table is not available.
    static bool InstallConfig();
    // Drops the guide rows of unknown types (warned); gives how many it dropped.
    static int32_t DropUnknownGuides(::Core::Model::ModuleGuide::ModuleGuideCfgBundle& config);
};

// Starts a guide (step 1) once its configured unlock conditions come true.
class GuideAutoTrigger {
public:
    GuideAutoTrigger() = default;
    ~GuideAutoTrigger();
    GuideAutoTrigger(const GuideAutoTrigger&) = delete;
    GuideAutoTrigger& operator=(const GuideAutoTrigger&) = delete;

    void Arm(GuideType type);
    void Disarm();

    GuideType guideType = GuideType::None;
    bool HasWatchers() const { return watchers_ != nullptr; }
    size_t WatcherCount() const;

private:
    void OnAllMet();
    struct Watchers;
    std::shared_ptr<Watchers> watchers_;
};
