#pragma once
// A building: an element view with levels. Level 0 is a construction site; each further level is
// paid at the site (or from the upgrade dialog) and most then wait for a timer. Walking into the
// building's area and releasing the joystick opens its dialog (no other dialog visible, the phone
// closed) with a focus camera; upgrade results refresh the look.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "game/kit/ConditionWatcher.h"
#include "game/survival/TriggerRelay.h"
#include "game/homeland/EntityUpgrade.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/IHasUiRoot.h"

class BuildingUpgrade;
class BuildingEntity;
class CameraSample;
class CharacterPlayer;
class Interactable;
class Workable;
struct BuildingUpgradeDialogContext;

// Swaps the main home's model per level (meshes[0] is level 1).
class LevelStateSwitcher : public engine::Behaviour {
public:
    std::vector<engine::GameObject*> meshes;
    engine::GameObject* current = nullptr;
    void Show(int index);
};

// Marks a building whose next upgrade the player can afford: idle upgradable, below the maximum
// level, the level's conditions met, and the bag holding the rest of the cost. Evaluated on every
// change of the player's items while started and of the level's conditions while unmet.
class UpgradeEffectController : public ConditionWatcher {
public:
    BuildingEntity* entity = nullptr;
    engine::GameObject* upgradeEffectRoot = nullptr;
    engine::GameObject* upgradeEffect = nullptr;
    // From the building's registration: the bag is listened to once and the root shown.
    void StartWatching(BuildingEntity* owner);
    // Watches the current level's conditions when not all are met, then evaluates.
    void Refresh();
    void StopWatching() { StopAll(); }
    void Evaluate();

protected:
    void OnConditionsChanged() override { Evaluate(); }
};

class BuildingEntity : public EleEntity,
                       public ITriggerListener,
                       public IOperateRespHandler,
                       public IUnlockEffect,
                       public ILockedDisplay,
                       public IConstructionSite,
                       public IHasUiRoot {
public:
    engine::Transform* root = nullptr;
    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* meshRoot = nullptr;
    engine::GameObject* UiRoot() const override { return uiRoot; }
    engine::Template upgradePre;
    engine::GameObject* triggerPoint = nullptr;  // the interaction point's marker
    Workable* constructionWorkable = nullptr;    // where workers build the site
    UpgradeEffectController* upgradeEffectController = nullptr;
    std::string upgradeCameraPath;
    Interactable* interactable = nullptr;

    BuildingUpgrade* UpgradeView = nullptr;
    CameraSample* FocusCamera = nullptr;
    bool PendingOpen() const { return static_cast<bool>(pendingOpen_); }

    // ITriggerListener (the player only).
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void OnActorStay(Character*) override {}
    void OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) override;
    void PlayUnlock() override { PlayAppear(); }
    void ShowLocked() override;
    Workable* ConstructionWorkable() override { return constructionWorkable; }

    virtual void PlayAppear();
    virtual void OnLevelChanged(int32_t level);
    virtual void RefreshState();
    virtual std::shared_ptr<BuildingUpgradeDialogContext> CreateUpgradeDialogContext();
    virtual void OnUpgraded(const response::OperateDetailResp& detail);
    virtual void OnUpgradeTimeReduced(const response::OperateDetailResp& detail);
    virtual void OnPlayerEnter(CharacterPlayer* player);
    virtual void OnPlayerLeave(CharacterPlayer* player);
    virtual void EnterFocus(const std::string& cameraPath);
    virtual void ExitFocus();
    virtual bool CanInteract() const;
    void OpenUpgradeDialog();
    void OpenWhenIdle(std::function<void()> open);

    // The dialog's OnUpgrade: the level's cost (or nothing with `fill`) as one Upgrade.
    void RequestUpgrade(bool fill);
    void SendUpgrade(const engine::Dictionary<int32_t, int64_t>& invest, bool fill);
    void AskSkipTime();
    void ConfirmSkipTime();
    void SendSkipTime();
    public_::Item SkipTimeCost() const;
    bool UnderConstruction() const;

    void Update() override;

protected:
    void OnRegister() override;
    void OnUnregister() override;
    void EnsureUpgradeView();

private:
    void OnLevelProperty(int32_t level) { OnLevelChanged(level); }
    std::function<void()> pendingOpen_;
    bool levelSubscribed_ = false;
};

class BuildingMainHome : public BuildingEntity {
public:
    LevelStateSwitcher* stateSwitcher = nullptr;
    void OnLevelChanged(int32_t level) override;
    std::shared_ptr<BuildingUpgradeDialogContext> CreateUpgradeDialogContext() override;
    void OnPlayerEnter(CharacterPlayer* player) override;

protected:
    void OnRegister() override;
};

class BuildingWarehouse : public BuildingEntity {
public:
    void OnPlayerEnter(CharacterPlayer* player) override;
};
