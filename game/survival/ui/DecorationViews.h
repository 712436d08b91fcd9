#pragma once
// Views on decoration and animal objects of the survival world: a decoration's mesh root and
// points; the prompt of a ruined building that rises while the player stands near
// (`BuildingDecorationRuinChange`); the trigger that hands only the player's entering and leaving
// to its decoration (`DecorationTriggerPopup`); the animator wrapper of production animals.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/survival/TriggerRelay.h"

class DecorationEntity;
namespace engine {
class Animator;
namespace ui {
class CanvasGroup;
}
namespace tween {
class Sequence;
}
}  // namespace engine

class DecorationBase : public engine::Behaviour {
public:
    engine::GameObject* meshRoot = nullptr;
    std::vector<engine::Transform*> interactPoint;
    std::vector<engine::Transform*> playablePoint;
    engine::GameObject* MeshRoot() const { return meshRoot; }
    const std::vector<engine::Transform*>& InteractPoints() const { return interactPoint; }
};

class BuildingDecorationRuinChange : public engine::Behaviour, public ITriggerListener {
public:
    engine::Transform* hammerObj = nullptr;
    engine::Transform* interactPoint = nullptr;
    engine::ui::CanvasGroup* canvasGroup = nullptr;
    engine::GameObject* showObj = nullptr;
    engine::ui::CanvasGroup* showCanvasGroup = nullptr;
    float moveDuration = 0.5f;
    float otherDuration = 0.3f;

    void Init() { Hide(); }
    // The player near: the hammer down to height -2, the prompt in, the shown content faded in.
    void Show();
    // The player gone: the hammer back to height 0, the prompt out, the shown content off.
    void Hide();
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::tween::Sequence> sequence_;
};

class DecorationTriggerPopup : public engine::Behaviour, public ITriggerListener {
public:
    DecorationEntity* Decoration() const { return decoration_; }
    void Awake() override;
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;

private:
    DecorationEntity* decoration_ = nullptr;
};

class AnimalAnim : public engine::Behaviour {
public:
    engine::Animator* animator = nullptr;
    const int32_t MoveHashKey, Idle01HashKey, RunHashKey;
    AnimalAnim();
    void SetTrigger(int32_t hash);
    void SetSpeed(float speed);
};
