#pragma once
// World icons of the land. `LandIconSphereArea` shows a camera-facing icon
// canvas while the player stands in its sphere; `BuildingUpgradeTipArea` shows it only while the
// building's condition holds too. `LandIconCustom` holds a bubble its owner shows or hides.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "game/survival/TriggerRelay.h"
#include "game/kit/ui/BubbleTipDisplay.h"

namespace engine {
namespace ui {
class CanvasGroup;
class Image;
}  // namespace ui
namespace tween {
class Tween;
}
}  // namespace engine

// Turns `target` to the game camera's forward direction (nothing without such a camera).
void FaceGameCamera(engine::Transform* target);

class LandIconSphereArea : public engine::Behaviour, public ITriggerListener {
public:
    float triggerRadius = 5.0f;
    engine::GameObject* iconCanvas = nullptr;
    engine::Event<> onPlayerEnter;

    void Awake() override;
    void Start() override;
    void Update() override { FaceCamera(); }

    virtual void SetIconVisible(bool visible);
    void FaceCamera();
    engine::Event<>& OnPlayerEnter() { return onPlayerEnter; }

    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
};

class BuildingUpgradeTipArea : public LandIconSphereArea {
public:
    std::function<bool()> ShowCondition;

    void SetIconVisible(bool inside) override;
    void RefreshIcon();
    bool PlayerInside() const { return inside_; }

private:
    bool inside_ = false;
};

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
