#pragma once
// The survival scene's interface canvas (least form: records its calls).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/classes2/homeland/HomelandContext.h"
#include "game/classes2/ui/UiEntity.h"

class CoreGameCanvas : public engine::Behaviour, public IHomelandCanvas {
public:
    // Opening the home screen inits every entity of `uiEntities` (one also in `ignoreUiEntities`
    // is deactivated instead); closing it releases them all.
    virtual void Init() {
        calls.push_back("Init");
        for (auto& e : uiEntities) {
            if (!e) continue;
            bool ignored = false;
            for (auto& i : ignoreUiEntities) ignored = ignored || i.Get() == e.Get();
            if (ignored) {
                e->GetGameObject()->SetActive(false);
            } else {
                e->Init();
            }
        }
    }
    virtual void Release() {
        calls.push_back("Release");
        for (auto& e : uiEntities)
            if (e) e->Release();
    }
    void OnButtonShowPhone() { calls.push_back("OnButtonShowPhone"); }
    // A dialog is shown, other than the farm-enter and common guide dialogs.
    bool IsCoveredByDialog() const;
    std::vector<engine::Ref<UiEntity>> uiEntities;
    std::vector<engine::Ref<UiEntity>> ignoreUiEntities;
    engine::Transform* HeadPointRoot() { return GetTransform(); }
    void SlideUi(bool in) { calls.push_back(in ? "SlideUi(in)" : "SlideUi(out)"); }
    void SetHidden(bool hidden) { calls.push_back(hidden ? "SetHidden(true)" : "SetHidden(false)"); }
    void HideUi() { calls.push_back("HideUi"); }
    // Shows (hide false) or hides the interface, at once or with its animation.
    void HideUi(bool hide, bool instant) {
        calls.push_back(std::string("HideUi(") + (hide ? "hide" : "show") + (instant ? ", instant)" : ")"));
    }
    // The HUD's camera button (photo mode) and the head-point layer.
    void OnButtonShowCamera() { calls.push_back("OnButtonShowCamera"); }
    void ShowHeadPoints(bool visible) { calls.push_back(visible ? "ShowHeadPoints(true)" : "ShowHeadPoints(false)"); }
    // Shows the arena hub again (after a battle or a refused start).
    void OnButtonShowArena() { calls.push_back("OnButtonShowArena"); }
    std::vector<std::string> calls;
};
