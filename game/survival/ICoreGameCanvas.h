#pragma once
// What the other systems ask of the survival scene's interface canvas: hiding and sliding its
// panels, the head points' layer, whether a dialog covers it, and the buttons that bring up the
// phone, the arena hub and the clan from it.
#include <functional>

#include "game/homeland/HomelandContext.h"

namespace engine {
class Transform;
}

class ICoreGameCanvas : public IHomelandCanvas {
public:
    // The panels slide off their edges (in true) or home; `onStarted` gets the slide's duration.
    virtual void SlideUi(bool in, const std::function<void(float)>& onStarted = {}) = 0;
    // The panels off their edges and the head points hidden, or both back.
    virtual void SetHidden(bool hidden) = 0;
    // Shows (hide false) or hides the interface, at once or with its animation.
    virtual void HideUi(bool hide, bool instant) = 0;
    virtual void ShowHeadPoints(bool visible) = 0;
    virtual engine::Transform* HeadPointRoot() = 0;
    // A dialog is shown, other than the farm-enter and common guide dialogs.
    virtual bool IsCoveredByDialog() const = 0;
    virtual void OnButtonShowPhone() = 0;
    virtual void OnButtonShowArena() = 0;
    virtual void OnButtonShowClan() = 0;
};
