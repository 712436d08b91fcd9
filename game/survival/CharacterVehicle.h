#pragma once
// The board a character rides: the movement tuning applied while riding and the character's
// skateboard handler.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"

struct VehicleSettings {
    int32_t vehicleId = 1103;
    std::string templateName = "player_vehicle_skate";
    float dampSpeedDown = 0.5f;
    float maxTurnAngle = 90;
    float characterModelRotationSmooth = 0.02f;
};

class Character;
class VehicleInteract;
namespace Core::Model::WorldV2::Effect {
struct EffectDataBundle;
}
using VehicleConfig = VehicleSettings;

// A character's skateboard (one per character): whether the skateboard effect of its role runs
// (`Data.VehicleEnabled`) and the board it rides. Mount: only when not riding, enabled and no
// board exists; the board template is instantiated under the character and pops in. Dismount:
// only when riding with a board; it pops out. Refresh re-reads the effect and, while the
// character has no current action, mounts or dismounts by it.
class CharacterVehicle {
public:
    explicit CharacterVehicle(Character* character);
    const VehicleConfig& Config() const { return config_; }
    void Refresh();
    void Mount();
    void Dismount();
    // While riding, "Skate_Up" sets the character's vehicle layer weight to 1.
    void OnAnimTrigger(const std::string& id);
    void SetVisible(bool visible);
    VehicleInteract* Board() const;
    // Follows the land's running effects from the character's set-up to its release.
    void Subscribe();
    void Unsubscribe();

private:
    Character* character_;
    VehicleConfig config_;
    engine::Ref<VehicleInteract> board_;  // empties when the board's object is destroyed
    std::shared_ptr<::Core::Model::WorldV2::Effect::EffectDataBundle> effects_;
    engine::Delegate<void()> listener_;
    bool warnedTemplate_ = false;
};
