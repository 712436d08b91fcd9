/*
 * Builds the tween sequences for a cell that flips over to new content or collapses to zero width.
 * Steps are appended so that they run one after another, with the callbacks placed between or
 * after them, and the finished sequence is linked to the cell's game object.
 */
#include "game/classes2/world/ItemRevealAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace tw = engine::tween;

namespace {
tw::TweenPtr TurnTo(engine::ui::RectTransform* cell, float degrees, float duration) {
    engine::Transform* t = cell->GetTransform();
    // Starts from the current vertical angle; each update writes x and z as 0, so any other tilt
    // is lost.
    return tw::ToFloat([t] { return t->LocalEulerAngles().y; },
                       [t](const float& y) { t->SetLocalRotation(engine::Quaternion::Euler({0, y, 0})); }, degrees, duration);
}
}  // namespace

ItemRevealAnim::SequencePtr ItemRevealAnim::FlipCell(engine::ui::RectTransform* cell, std::function<void()> onFlipped,
                                                     std::function<void()> onDone) {
    auto seq = tw::NewSequence();
    // A null cell yields an empty sequence, and neither callback will run.
    if (!cell) return seq;
    engine::Transform* t = cell->GetTransform();
    seq->Append(tw::DOScale(t, {1.1f, 1.1f, 1.1f}, 0.2f));
    seq->Append(TurnTo(cell, 90, 0.2f));
    // At 90° the cell is edge-on, which hides the content switch.
    seq->AppendCallback(std::move(onFlipped));
    seq->Append(TurnTo(cell, 0, 0.2f));
    seq->Append(tw::DOScale(t, {1, 1, 1}, 0.2f));
    seq->AppendCallback(std::move(onDone));
    seq->SetLink(cell->GetGameObject());
    return seq;
}

ItemRevealAnim::SequencePtr ItemRevealAnim::CollapseCell(engine::ui::RectTransform* cell, std::function<void()> onCollapsed) {
    auto seq = tw::NewSequence();
    if (!cell) return seq;
    engine::Transform* t = cell->GetTransform();
    seq->Append(tw::DOScale(t, {1.1f, 1.1f, 1.1f}, 0.2f));
    seq->Append(tw::DOScale(t, {1, 1, 1}, 0.2f));
    // Joined, so the width shrinks alongside the scale-down and the callback comes 0.4 s after the
    // start.
    seq->Join(tw::ToFloat([cell] { return cell->sizeDelta.x; }, [cell](const float& w) { cell->sizeDelta.x = w; }, 0.0f, 0.2f));
    seq->AppendCallback(std::move(onCollapsed));
    seq->SetLink(cell->GetGameObject());
    return seq;
}
