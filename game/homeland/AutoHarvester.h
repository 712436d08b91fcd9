#pragma once
// The player's automatic harvest of the crops in reach: crops register while the player is in
// their trigger; each frame, with the "Movement" joystick released, it chooses a ripe crop (the
// first within 60 degrees of the facing, else the last found), checks the bag and the crop's
// interaction conditions, and starts on it when the player is free, turning the player to it.
// A crop failing the check stays blocked until the player leaves it. Holding the joystick ends
// the work.
#include <cstddef>

#include "engine/base/Dictionary.h"
#include "engine/base/HashSet.h"

class CharacterPlayer;
class Interactable;
class CropResProgressEntity;

class AutoHarvester {
public:
    static constexpr float kConeDegrees = 60;
    static constexpr const char* kWarehouseFull = "label_homeland_warehouse_full";
    explicit AutoHarvester(CharacterPlayer* player) : player_(player) {}
    void OnCropEnter(Interactable* target, CropResProgressEntity* crop);
    void OnCropExit(Interactable* target);
    void Tick();
    // The crop the next step would choose, or none.
    Interactable* Pick() const;
    // True to go ahead; a false check shows why (the full bag's tip or the limit bubble).
    bool CheckHarvest(Interactable* target);
    size_t Count() const { return static_cast<size_t>(crops_.Count()); }
    bool IsBlocked(Interactable* target) const { return blocked_.Contains(target); }

private:
    bool InCone(Interactable* target) const;
    bool IsBusy();
    void Face(Interactable* target);

    engine::Dictionary<Interactable*, CropResProgressEntity*> crops_;
    engine::HashSet<Interactable*> blocked_;
    CharacterPlayer* player_;
};
