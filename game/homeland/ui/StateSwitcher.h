#pragma once
// Small view scripts of the homeland's elements: a switcher between looks (one mesh with its
// effects per state), a workshop's idle/working animation, the interaction point's ring, a bobbing
// arrow and the bubble that names the level an element needs.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class ParticleSystem;
class SpriteRenderer;
namespace tween {
class Tween;
}
namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui
}  // namespace engine
class AnimEventHelper;

struct StateSwitcherVM {
    engine::GameObject* mesh = nullptr;
    std::vector<engine::ParticleSystem*> effects;
};

class StateSwitcher : public engine::Behaviour {
public:
    static constexpr float kHideDuration = 0.35f;
    static constexpr float kPunchDuration = 0.3f;
    std::vector<StateSwitcherVM> stateSwitcherVMs;

    // Hides the current look and shows look `index`; nothing for an index outside the looks or
    // for the look already shown.
    virtual void SwitchTo(int index);
    int Current() const { return current_; }

protected:
    virtual void HideState(int index);
    virtual void ShowState(int index);
    virtual void PlayEffects(int index);
    virtual void OnSwitched(int index) = 0;

private:
    int current_ = 0;
    bool switched_ = false;  // the starting look is hidden by the first switch, even to itself
};

class WorkShopAnimatorController : public engine::Behaviour {
public:
    engine::Animator* animator = nullptr;
    engine::ParticleSystem* eventParticle = nullptr;
    engine::ParticleSystem* loopParticle = nullptr;
    AnimEventHelper* animEventHelper = nullptr;
    engine::GameObject* onPlayShowGo = nullptr;
    engine::GameObject* onPlayNoShowGo = nullptr;

    void Start() override;
    void Play();
    void Idle();
};

class TriggerPointView : public engine::Behaviour {
public:
    static constexpr float kDuration = 0.2f;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Pressed while the player stands in the trigger: grown 1.2 times, half opaque.
    void Show();
    void Hide();
    bool Shown() const { return shown_; }

private:
    void Animate(float scale, float alpha);
    bool shown_ = false;
    engine::Vector3 restScale_{1, 1, 1};
    engine::SpriteRenderer* renderer_ = nullptr;
    std::shared_ptr<engine::tween::Tween> sequence_;
};

class ArrowUpAnim : public engine::Behaviour {
public:
    float moveDistance = 8;
    float moveDuration = 0.3f;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<engine::tween::Tween> tween_;
    float startY_ = 0;
};

class InteractLimitBubble : public engine::Behaviour {
public:
    engine::ui::Text* limitText = nullptr;
    engine::ui::CanvasGroup* canvasGroup = nullptr;
    float animTime = 0.2f;

    // The bubble's template, "Bubble/InteractLimitBubble": a faded panel with the needed level.
    static void RegisterTemplate();
    void ShowBubble(int level);
    void CloseAfter(float delay, std::function<void()> onClosed);
    void OnDestroy() override;

private:
    std::shared_ptr<engine::tween::Tween> fade_, close_;
};
