#pragma once
// The gesture hint of a guide step: closes itself as soon as the player drags the pointer more
// than kDragPixels from where it went down.
#include "engine/math/Vector3.h"
#include "ui/dialogs/Dialog.h"

class GuideEightDialog : public DialogBase {
public:
    static constexpr const char* kTemplate = "GuideEightDialog";
    static constexpr float kDragPixels = 50;
    engine::Vector3 pressStart;
    void Update() override;
    static void RegisterTemplate();
};
