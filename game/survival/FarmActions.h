#pragma once
// The farm actions: sowing, watering and harvesting a plot of a crop field. While working the
// character holds the operation's tool, plays its work animation and holds the bonus of
// effectData. The player is offered the next operation when the plot moves on; a worker walks on
// to a random plot of the field that still needs the next stage. The grid variants serve the
// homeland's farm groups and are for the player only.
#include <cstdint>
#include <string>

#include "game/survival/ActionBasic.h"
#include "game/survival/CharacterData.h"
#include "game/survival/FarmGroupStage.h"
#include "game/survival/ui/CropEntity.h"

class CharacterPlayer;
class CharacterNPC;

class ActionFarmBasic : public ActionBasic, public IFarmOperation {
public:
    BonusEffectData effectData;

    FarmOperateType OperateType() const override = 0;
    virtual const char* WorkAnim() const = 0;
    virtual int32_t ToolFor(Character* character) const = 0;
    virtual void BeginWork(Character* character, Interactable* target);

    void Start(Character* character, Interactable* target) override;
    void End(Character* character, Interactable* target) override;
    bool CanPerform(Character* character, Interactable* target) override;
    void Tick(Character* character, Interactable* target) override;
    // "effectData": {"type": attribute code, "value", "duration"}.
    void Read(const nlohmann::json& entry) override;

    // The plot is of an initialised field and its current stage needs `type`.
    static bool PlotCheck(FarmOperateType type, Interactable* target);

protected:
    void PlayerTick(CharacterPlayer* player, Interactable* target);
    void WorkerTick(CharacterNPC* worker, Interactable* target);
};

class ActionFarmSeeding : public ActionFarmBasic {
public:
    FarmOperateType OperateType() const override { return FarmOperateType::Sowing; }
    const char* WorkAnim() const override { return "Seeding"; }
    int32_t ToolFor(Character*) const override { return 803; }
    void BeginWork(Character* character, Interactable* target) override;
    void End(Character* character, Interactable* target) override;
};

class ActionFarmWatering : public ActionFarmBasic {
public:
    FarmOperateType OperateType() const override { return FarmOperateType::Watering; }
    const char* WorkAnim() const override { return "Watering"; }
    int32_t ToolFor(Character* character) const override;
};

class ActionFarmHarvesting : public ActionFarmBasic {
public:
    FarmOperateType OperateType() const override { return FarmOperateType::Harvest; }
    const char* WorkAnim() const override { return "Reaping"; }
    int32_t ToolFor(Character*) const override { return 503; }
};

// The grid variants: the stage of the farm group holding the target decides (none: false); never
// a worker; no tick.
template <class Base>
class ActionFarmGrid : public Base {
public:
    bool CanPerform(Character* character, Interactable* target) override;
    void Tick(Character*, Interactable*) override {}
};
using ActionFarmGridSeeding = ActionFarmGrid<ActionFarmSeeding>;
using ActionFarmGridWatering = ActionFarmGrid<ActionFarmWatering>;
using ActionFarmGridHarvesting = ActionFarmGrid<ActionFarmHarvesting>;

