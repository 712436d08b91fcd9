#pragma once
// World icons of the land: the sphere areas (LandIconAreas.h) and `LandIconCustom`, which holds a
// bubble its owner shows or hides.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/homeland/LandIconAreas.h"
#include "game/kit/ui/BubbleTipDisplay.h"

class LandIconCustom : public engine::Behaviour {
public:
    BubbleTipDisplay* bubbleTipDisplay = nullptr;
    int32_t icon = 0;      // the item key shown
    bool visible = false;  // as last set

    // Faces the game camera with the land's other icons, each frame while enabled.
    void OnEnable() override;
    void OnDisable() override;
    void SetBubbleVisible(bool visible);
    void FaceCamera();
    // The crop field's bubble: its item and its visibility (a repeated state does nothing).
    void SetIcon(int32_t itemKey);
    void SetVisible(bool on);
};
