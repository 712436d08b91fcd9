#pragma once
// A fish pond: a crop whose product is fish. While harvestable, fish swim in it, one per unit left;
// the player walking in while idle gets the fishing prompt (the rod, tool 203), the confirm slides
// the interface away and starts the fishing action, and every landed fish is a crop update of one
// unit. Leaving aborts the attempt and brings the interface and the tip bubble back.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/survival/TriggerRelay.h"
#include "game/fishing/ui/PondFishingGame.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/survival/ui/CropEntity.h"

class RandomArea;
class Interactable;
class FishPondTipIconController;
namespace Core::Model::WorldV2::Element {
struct ProductStageData;
}

class CropFishPondEntity : public CropEntity, public ITriggerListener, public IOperateRespHandler, public IHarvestable {
public:
    static constexpr int32_t kRodItemKey = 203;
    RandomArea* swimArea = nullptr;
    engine::Transform* fishRoot = nullptr;
    engine::Transform* fishLandingPos = nullptr;
    FishPondTipIconController* fishPondTipIcon = nullptr;
    PondFishingGame Fishing;
    bool KeepFishable = false;
    Interactable* interactable = nullptr;
    int triggerPresses = 0, triggerReleases = 0;

    RandomArea* SwimArea() const { return swimArea; }
    engine::Transform* FishRoot() const { return fishRoot; }
    engine::Transform* FishLandingPos() const { return fishLandingPos; }
    bool CanFish() const { return CanHarvest() || KeepFishable; }
    int32_t FishCount() const { return Fishing.FishCount(); }

    bool CanHarvest() const override;
    void PlayHitEffect() override {}
    void Harvest(Character* character, const std::vector<std::pair<int32_t, int32_t>>& yield) override;
    void OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) override;
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void OnActorStay(Character*) override {}

    // The tip bubble above the pond on `area`, in its own sphere of `radius` (wider than the
    // fishing area), kept as fishPondTipIcon.
    FishPondTipIconController* AddTipIcon(engine::GameObject& area, float radius);
    void ShowFishingDialog();
    void SetBiting(bool on);
    void EndFishing();
    void OnInteract(Character* character);

    void Awake() override;
    void Update() override;

protected:
    void OnInit() override;
    void OnRelease() override;

private:
    void OnStageChanged(int32_t stage);
    std::shared_ptr<::Core::Model::WorldV2::Element::ProductStageData> subscribed_;
};
