#pragma once
// The tip bubble above a fish pond: a land icon area whose icon is the bubble, shown while the
// player is inside and the pond has fish, hidden otherwise. The pond also hides it while the
// player fishes there and shows it again when the player leaves.
#include "game/homeland/LandIconAreas.h"

class BubbleTipDisplay;
class CropFishPondEntity;

class FishPondTipIconController : public LandIconSphereArea {
public:
    CropFishPondEntity* fishPond = nullptr;
    BubbleTipDisplay* bubbleTipDisplay = nullptr;

    // `iconCanvas` is not used: the bubble fades in or out instead.
    void SetIconVisible(bool inside) override;
    bool HasFish() const;
};
