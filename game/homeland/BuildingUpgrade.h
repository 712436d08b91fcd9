#pragma once
// A building's construction site: its look while the building is at level 0, upgrading or shown
// locked, and the place where the player pays for the next level by standing still in its area
// (resources stream from the bag each frame; one Upgrade leaves when the player walks out or
// nothing more can move). The top widget shows the name, costs with progress, the timer and the
// fill-up bubble when resources are missing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/kit/ResourceDeployer.h"

#include "game/survival/TriggerRelay.h"
#include "game/homeland/EntityUpgrade.h"
#include "game/homeland/ElementDataProfile.h"

class BuildingEntity;
class ConstructionTopInfo;
class BuildingUpgradeTipArea;

// An element's upgrade model: the invested amounts and end time of its level stage.
class ElementUpgradeData : public UpgradeData {
public:
    ElementDataProfile Element;
    int32_t ElementId() const;
    const InvestedAmounts* InvestedMap() const override;
    // The level stage's invested amounts (none without the record).
    const InvestedAmounts* InvestedResources() const { return InvestedMap(); }
    int64_t UpgradeEndTime() const override;
};

class BuildingUpgradeModel : public ElementUpgradeData {
public:
    std::shared_ptr<homeland_model::ElementInfoProfile> Info;
    int32_t State() const override;
};

// The site's lock panel: the building's localised name ("name_" + model id).
class ConstructionLockInfo : public engine::Behaviour {
public:
    std::string buildingName;
    void Init(const BuildingUpgradeModel& model);
    // The name again in the current language.
    void Refresh(int32_t elementId);

private:
    std::string modelId_;
};

// The element flavour of the paying view: investing is open at level state 1, an upgrade runs at
// 2 (neither without a readable state), and the amounts not yet sent leave as one Upgrade.
class ElementUpgrade : public EntityUpgrade {
public:
    bool CanInvest() const;
    bool IsUpgrading() const;
    // Ends a running loop; sends Upgrade with the amounts not yet sent when any is above 0 or
    // `fill` is set, and empties them in every case. True when it sent.
    bool Commit(bool fill);

protected:
    ElementUpgradeData* ElementModel() const;
    void CommitPending(const UpgradeData::Amounts& pending) override { SendUpgrade(pending, false); }
    // Default: the element operation, applied locally first by the sender.
    virtual void SendUpgrade(const UpgradeData::Amounts& invest, bool fill);

private:
    int32_t LevelState() const;
};

class BuildingUpgrade : public ElementUpgrade, public ITriggerListener {
public:
    static constexpr float kProgressOffset = 80;
    static constexpr int32_t kDeployIntervalMs = 120;
    static constexpr int32_t kLaunchPoint = 3;       // the player's head bind point
    static constexpr float kDeployTargetDrop = 3.0f;  // the pieces land this far below the costs
    BuildingEntity* building = nullptr;
    ConstructionTopInfo* topInfo = nullptr;
    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* constructionTrigger = nullptr;
    engine::GameObject* constructingEffect = nullptr;
    engine::GameObject* meshRoot = nullptr;
    engine::GameObject* upgradeRoot = nullptr;
    // Shows the upgrade sign while the player is near and the site has a model.
    BuildingUpgradeTipArea* tipArea = nullptr;

    bool PlayerInside() const { return playerInside_; }
    // While paying: one stream of pieces per resource still owed and held (by item key).
    const std::map<int32_t, std::unique_ptr<ResourceDeployer>>& Deployers() const { return deployers_; }
    bool CanFill() const { return canFill_; }
    std::unique_ptr<BuildingUpgradeModel> model;

    void SetModel(std::unique_ptr<BuildingUpgradeModel> m);
    void ShowConstruction();
    void ShowPlainMesh();
    void PunchSite();
    void ReleaseSite();
    // The bubble's click: the shortage goes to the fill-up offer; completing it sends Upgrade with
    // the fill flag.
    void FillUpFlow();

    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void SendUpgrade(const UpgradeData::Amounts& invest, bool fill) override;
    void RefreshFillUp() override;
    void OnAllocationStart() override { tickTimer_ = 0; }
    void OnAllocationFrame(float dt) override;
    void OnAllocationEnd() override;

private:
    UpgradeData::Amounts Lacking() const;
    void OnTipAreaEntered();
    void RefreshDeployers();
    void StopDeployers();
    engine::Vector3 LaunchPosition() const;
    std::map<int32_t, std::unique_ptr<ResourceDeployer>> deployers_;
    engine::Ref<Character> visitor_;
    bool playerInside_ = false;
    bool waitingStill_ = false;  // entered; waiting for the joystick's release
    bool canFill_ = false;
    float tickTimer_ = 0;
    int lastUpgradable_ = -1;
};
