#pragma once
// The survival scene's interface canvas (least form: records its calls).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/classes2/homeland/HomelandContext.h"

class CoreGameCanvas : public engine::Behaviour, public IHomelandCanvas {
public:
    virtual void Init() { calls.push_back("Init"); }
    virtual void Release() { calls.push_back("Release"); }
    engine::Transform* HeadPointRoot() { return GetTransform(); }
    void SlideUi(bool in) { calls.push_back(in ? "SlideUi(in)" : "SlideUi(out)"); }
    void SetHidden(bool hidden) { calls.push_back(hidden ? "SetHidden(true)" : "SetHidden(false)"); }
    void HideUi() { calls.push_back("HideUi"); }
    // The HUD's camera button (photo mode) and the head-point layer.
    void OnButtonShowCamera() { calls.push_back("OnButtonShowCamera"); }
    void ShowHeadPoints(bool visible) { calls.push_back(visible ? "ShowHeadPoints(true)" : "ShowHeadPoints(false)"); }
    // Shows the arena hub again (after a battle or a refused start).
    void OnButtonShowArena() { calls.push_back("OnButtonShowArena"); }
    std::vector<std::string> calls;
};
