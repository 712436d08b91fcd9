#pragma once
// The short reveal animations of element views, cards and reward lists: objects dropping in one
// after another with a squash, punched reveals of a container's children, and a group that owns
// the running sequences. A reveal of nothing (no objects, an empty container) completes at once.
#include <array>
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}

class TweenGroup {
public:
    void AddSequence(engine::tween::TweenPtr sequence);
    // Kills every sequence without completing it.
    void KillAll();
    size_t Count() const { return sequences_.size(); }

private:
    std::vector<engine::tween::TweenPtr> sequences_;
};

class ItemRevealAnim {
public:
    static constexpr std::array<const char*, 3> revealSounds{"item_show_0", "item_show_1", "item_show_2"};
    static constexpr engine::Vector3 squashScale{1.15f, 0.85f, 1.0f};
    static constexpr float baseDuration = 0.5f;
    static constexpr float kRevealStep = 0.2f;
    static constexpr const char* kUnlockSound = "Unlock1";

    // Each object drops in kRevealStep after the one before, with a pulse and a sound at its end;
    // onAllShown after the last.
    static void RevealAll(const std::vector<engine::GameObject*>& objects, TweenGroup& group, std::function<void()> onAllShown);
    // A killed reveal puts the object back at its rest position, scale 1 and no rotation.
    static engine::tween::TweenPtr RevealOne(engine::Transform* t, float delay, std::function<void()> onDone);
    // onDone when the punch ends or is killed.
    static engine::tween::TweenPtr PunchReveal(engine::Transform* t, float duration, float delay, std::function<void()> onDone);
    static engine::tween::TweenPtr TryPunchReveal(engine::Transform* t, float duration, float delay, std::function<void()> onDone);
    static void SquashPop(engine::Transform* t);
    // Nothing (and no callback) without entries; the time is divided by the full length.
    static void PunchRevealAll(const std::vector<engine::Transform*>& list, float total, std::function<void()> onDone);
    // Shows root and punches the container's children `step` apart, each with the unlock sound.
    static void UnlockChildren(engine::GameObject* root, engine::Transform* container, float duration, float step,
                               std::function<void()> onDone);

    // The purchase cells' moves. Grows to 1.1 in 0.2 s, turns 90° about the vertical axis in 0.2 s,
    // `onFlipped` (the content switches), turns back in 0.2 s, returns to scale 1 in 0.2 s, then
    // `onDone`.
    static engine::tween::TweenPtr FlipCell(engine::ui::RectTransform* cell, std::function<void()> onFlipped,
                                            std::function<void()> onDone);
    // Grows to 1.1 in 0.2 s, then returns to scale 1 while its width shrinks to 0 in 0.2 s; then
    // `onCollapsed`.
    static engine::tween::TweenPtr CollapseCell(engine::ui::RectTransform* cell, std::function<void()> onCollapsed);
};
