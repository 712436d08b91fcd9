/*
 * Keeps the icon's transform on the billboard list while the component is enabled, and passes its
 * item and visibility on to the bubble, if it has one.
 */
#include "game/homeland/ui/LandIcons.h"

#include "game/survival/CameraFacing.h"

void LandIconCustom::SetBubbleVisible(bool visible) {
    if (!bubbleTipDisplay) return;
    if (visible) bubbleTipDisplay->Show();
    else bubbleTipDisplay->Hide();
}

void LandIconCustom::OnEnable() { AddGameBillboard(GetTransform()); }
void LandIconCustom::OnDisable() { RemoveGameBillboard(GetTransform()); }
void LandIconCustom::FaceCamera() { FaceGameCamera(GetTransform()); }

void LandIconCustom::SetIcon(int32_t itemKey) {
    icon = itemKey;
    if (bubbleTipDisplay) bubbleTipDisplay->SetIcon(itemKey);
}

void LandIconCustom::SetVisible(bool on) {
    // The flag changes only through this method; calling SetBubbleVisible directly leaves it as it
    // was.
    if (visible == on) return;
    visible = on;
    SetBubbleVisible(on);
}
