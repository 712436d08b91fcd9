#pragma once
// The on-screen camera button: hidden when registered, then shown and hidden as the player enters
// and leaves photo spots, while the camera module is open.
#include "game/kit/UiEntity.h"

struct CameraEntryVisibilityEvent;
class EventBus;

class CameraEntry : public InterfaceModuleBase {
public:
    void OnVisibility(const CameraEntryVisibilityEvent& e);
    void OnDestroy() override { Release(); }

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    EventBus* bus_ = nullptr;  // subscribed to while registered
};
