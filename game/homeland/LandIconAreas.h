#pragma once
// The land's icon areas. `LandIconSphereArea` shows a camera-facing icon canvas while the player
// stands in its sphere; `BuildingUpgradeTipArea` shows it only while the building's condition
// holds too. Variants replace SetIconVisible.
#include <functional>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "game/survival/TriggerRelay.h"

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
