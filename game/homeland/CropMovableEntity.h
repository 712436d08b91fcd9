#pragma once
// A producing element that walks about: it wanders near its place, runs away from the player and
// collects its products when the player steers again, and is knocked back and stunned by a hit
// (a hit by the player collects at once). A bubble shows its product while its stage produces.
#include <cstdint>
#include <vector>

#include "game/survival/TriggerRelay.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/homeland/ModelAliases.h"
#include "game/survival/ui/CropEntity.h"

class CropMovableAgent;
class BubbleTipDisplay;

class CropMovableEntity : public CropEntity, public ITriggerListener, public IOperateRespHandler {
public:
    static constexpr float kFirstWander = 0.6f;  // seconds of real time after registration
    CropMovableAgent* agent = nullptr;
    BubbleTipDisplay* display = nullptr;

    bool HarvestPending() const { return pendingHarvest_; }
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    virtual void PlayAppear();
    virtual bool CanHarvest() const;
    virtual void OnHarvestStarted() {}
    // Sends one crop update from the character with what is left of each product; nothing when
    // the stage does not produce or all is collected.
    virtual void Harvest(Character* character);
    virtual bool OnHit(Character* hitter);
    void OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) override;
    void ShowStage(int32_t stage);
    void Update() override;

protected:
    void OnInit() override;
    void OnRelease() override;

private:
    std::shared_ptr<homeland_model::ProductStageData> watched_;
    bool pendingHarvest_ = false;
};
