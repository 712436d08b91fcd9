#pragma once
// Crop element views. CropEntity: the base of every crop element with its head-info root.
// CropStageEntity: one plot; shows the model of its product stage, plays the effect of the farm
// operation that moved it on, and relays characters entering and leaving its trigger to its
// field. CropStageGroupEntity: one field; its land icon, the farm prompt when the player walks
// on, and while characters farm on it, every physics step one crop update of the plots each
// character's detector reaches (with nine tenths done, the rest in the same operation).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/survival/TriggerRelay.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/EntityCapabilities.h"
#include "engine/core/Ref.h"
#include "game/homeland/EleEntity.h"

namespace Core::Model::WorldV2::Element {
struct ProductGroupStageData;
}
namespace request {
class OperateElementInfo;
}
class Character;
class CharacterPlayer;
class PlantActionBase;
class LandIconCustom;
class CropStageGroupEntity;
namespace engine {
class BoxCollider;
}
namespace engine::tween {
class Sequence;
}

enum class FarmOperateType : int32_t { None = 0, Sowing = 1, Watering = 2, Harvest = 3 };

// A character's current action as the crop field reads it: the farm operation it performs (the
// farm actions implement it; none by default).
class IFarmOperation {
public:
    virtual FarmOperateType OperateType() const { return FarmOperateType::None; }
    // The tool shown for an operation in the farm prompt: 503 harvest, 903 watering, else 803.
    static int32_t ToolItemKey(FarmOperateType type);

protected:
    ~IFarmOperation() = default;
};

class CropEntity : public EleEntity {
public:
    engine::Transform* uiRoot = nullptr;
    engine::Transform* UiRoot() const { return uiRoot; }
    // Element data and configuration of this element (none while locked).
    bool HasData() const;
    int32_t Stage() const;      // the current product stage, 0 without one
    int32_t Seed() const;       // the resource of the first product, 0 without one
    int32_t InitStage() const;  // the configured stage of an empty plot

protected:
    // Run when the element is initialised (its data set) and released.
    void OnRegister() override;
    void OnUnregister() override;
    virtual void OnInit() {}
    virtual void OnRelease() {}
};

class CropStageEntity : public CropEntity, public ITriggerListener, public IHarvestable, public IOperateRespHandler {
public:
    PlantActionBase* plantAction = nullptr;
    engine::BoxCollider* triggerCollider = nullptr;
    std::vector<FarmOperateType> OperateTypes;  // entry i: the operation stage i + 1 needs
    int32_t shownStage = 0;
    CropStageGroupEntity* Group = nullptr;
    std::function<void(CropStageEntity*, Character*)> ActorEntered, ActorExited;

    engine::BoxCollider* TriggerCollider() const { return triggerCollider; }
    // None (logged once) for a stage without an entry.
    FarmOperateType OperateTypeOf(int32_t stage) const;
    FarmOperateType CurrentOperateType() const { return OperateTypeOf(Stage()); }
    // The plot's operation: each product's remaining count and the current stage.
    request::OperateElementInfo BuildPlotOperation() const;

    bool CanHarvest() const override;
    void PlayHitEffect() override {}
    void Harvest(Character* character, const std::vector<std::pair<int32_t, int32_t>>& yield) override;
    void OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) override;
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    // Whether `actor` stands on the plot: it is in reach whichever way the actor faces.
    bool Holds(const Character* actor) const;

    // The characters standing on the plot that are still there.
    std::vector<Character*> Occupants() const;

protected:
    void OnInit() override;
    void OnDestroy() override;

private:
    friend class CropStageGroupEntity;
    mutable bool warnedStage_ = false;
    CropStageGroupEntity* field_ = nullptr;  // the field that lists the plot, released or not
    std::vector<engine::Ref<Character>> occupants_;  // the characters standing on the plot
};

class CropStageGroupEntity : public ElementGroupEntity, public IGroupUnlockHandler {
public:
    LandIconCustom* landIcon = nullptr;

    int32_t GroupKind() const override { return 1; }
    // Initialised with a stage record; without one the field counts as not initialised.
    bool Farming() const { return IsInitialised() && stageData_ != nullptr; }
    int32_t CurrentStage() const;
    int32_t NextStage() const;
    void OnElementsUnlocked(const std::vector<const response::UnlockElementData*>& bucket) override;
    void ShowFarmEnterDialog(CropStageEntity* plot, CharacterPlayer* player);
    // The farming tick.
    void FixedUpdate() override;
    // One crop update of the plots `character` reaches; returns the plot ids sent, in order.
    std::vector<int32_t> CollectAndSend(Character* character, IFarmOperation* action);
    const std::map<Character*, int32_t>& ActorsInside() const { return actorsInside_; }
    // Members that popped in on the last unlock, in order.
    std::vector<int32_t> poppedIn;
    // A plot going away: the characters on it leave it, and the field forgets it.
    void ForgetMember(CropStageEntity* plot);
    void OnDestroy() override;

protected:
    void OnGroupInit() override;
    void OnGroupRelease() override;

private:
    void OnMemberEnter(CropStageEntity* plot, Character* actor);
    void OnMemberExit(CropStageEntity* plot, Character* actor);
    void RefreshLandIcon();
    void PlaceLandIcon();
    void CompleteRest(Character* character, int32_t done, int32_t total, std::vector<int32_t>& order,
                      std::vector<request::OperateElementInfo>& ops);

    std::shared_ptr<::Core::Model::WorldV2::Element::ProductGroupStageData> stageData_;
    std::map<Character*, int32_t> actorsInside_;
    std::vector<Character*> farming_;
    std::vector<CropStageEntity*> plots_;  // the members that are plots, set at Init
    bool warnedNoRecord_ = false;
    std::shared_ptr<engine::tween::Sequence> popIn_;
};
