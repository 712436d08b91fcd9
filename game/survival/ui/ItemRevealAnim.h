#pragma once
// The short reveal animations of element views, cards and reward lists: objects dropping in one
// after another with a squash, punched reveals of a container's children, and a group that owns
// the running sequences. A reveal of nothing (no objects, an empty container) completes at once.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui
namespace public_ {
class Item;
}
class CropMovableAgent;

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
    static constexpr int32_t kExperienceKey = 401;

    // Each object drops in kRevealStep after the one before, with a pulse and a sound at its end;
    // onAllShown after the last.
    static void RevealAll(const std::vector<engine::GameObject*>& objects, TweenGroup& group, std::function<void()> onAllShown);
    // A killed reveal puts the object back at its rest position, scale 1 and no rotation.
    static engine::tween::TweenPtr RevealOne(engine::Transform* t, float delay, std::function<void()> onDone);
    // onDone when the punch ends or is killed.
    static engine::tween::TweenPtr PunchReveal(engine::Transform* t, float duration, float delay, std::function<void()> onDone);
    static engine::tween::TweenPtr TryPunchReveal(engine::Transform* t, float duration, float delay, std::function<void()> onDone);
    static void SquashPop(engine::Transform* t);
    // Shows the panel, fades it in while it grows to 1.1 over `duration`, then settles at 1 in 0.1 s.
    static engine::tween::TweenPtr PopIn(engine::ui::CanvasGroup* panel, float duration);
    // Hidden, squash-popped after 0.35 s; the crop starts wandering 0.6 s after that.
    static void DelayedCropPop(engine::Transform* t, CropMovableAgent* agent);
    // Nothing (and no callback) without entries; the time is divided by the full length.
    static void PunchRevealAll(const std::vector<engine::Transform*>& list, float total, std::function<void()> onDone);
    // Shows root and punches the container's children `step` apart, each with the unlock sound.
    static void UnlockChildren(engine::GameObject* root, engine::Transform* container, float duration, float step,
                               std::function<void()> onDone);

    // Rewards of an element fly from it: experience with the experience flight, other items with a
    // known model and a holding display condition as one drop each; items without a model record
    // are skipped.
    static void FlyRewards(engine::Transform* source, const std::vector<public_::Item>& items);
    // The item's configured display conditions all hold (true when none is configured).
    static bool ShouldShowReward(int32_t key);

    // The cards' moves. Grows to 1.1 in 0.2 s, turns to -90° about the vertical axis in 0.2 s,
    // `onTurned` (the content switches), turns back in 0.2 s, returns to scale 1 in 0.2 s, then
    // `onDone`.
    static engine::tween::TweenPtr FlipCard(engine::ui::RectTransform* card, std::function<void()> onTurned,
                                            std::function<void()> onDone);
    // Grows to 1.1 in 0.2 s, then returns to scale 1 while its width shrinks to 0 in 0.2 s; then
    // `onDone`.
    static engine::tween::TweenPtr CollapseCard(engine::ui::RectTransform* card, std::function<void()> onDone);
};
