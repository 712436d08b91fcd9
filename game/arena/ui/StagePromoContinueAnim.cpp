/*
 * Builds one endless scale sequence in Awake, links it to the game object and kills it in
 * OnDestroy.
 */
#include "game/arena/ui/StagePromoContinueAnim.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace tw = engine::tween;

void StagePromoContinueAnim::Awake() {
    // An unset continueRect falls back to the component's own transform, so the tween below has a
    // target.
    if (!continueRect) continueRect = engine::Ref<engine::Transform>(GetTransform());
    auto seq = tw::NewSequence();
    auto grow = tw::DOScale(continueRect.Get(), engine::Vector3(1.1f, 1.1f, 1.1f), 0.5f);
    grow->SetEase(tw::Ease::InSine);
    seq->Append(grow);
    seq->SetLoops(-1, tw::LoopType::Yoyo);
    seq->SetLink(GetGameObject());
    pulse_ = seq;
}

void StagePromoContinueAnim::OnDestroy() {
    if (pulse_) pulse_->Kill();
    pulse_.reset();
}

bool StagePromoContinueAnim::Pulsing() const { return pulse_ && pulse_->IsActive(); }
