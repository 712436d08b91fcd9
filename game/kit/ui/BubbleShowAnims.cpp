/*
 * Plays a bubble's show animation as one sequence of scale and optional fade. Run kills what is
 * still running, sets the start values and joins the tweens so that they start together; running_
 * keeps the sequence for Stop.
 */
#include "game/kit/ui/BubbleShowAnims.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/kit/EngineKit.h"

namespace tw = engine::tween;

void BubbleShowAnimBase::Stop() {
    if (running_) running_->Kill(false);
    running_ = nullptr;
}

void BubbleShowAnimBase::Run(float fromAlpha, float fadeTime, float fromScale, float scaleTime) {
    Stop();
    auto* group = canvasGroup.Get();
    if (group) {
        EngineKit::SetCanvasGroupActive(group, true);
        group->alpha = fromAlpha;
    }
    auto seq = tw::NewSequence();
    if (auto* c = content.Get()) {
        c->GetTransform()->SetLocalScale({fromScale, fromScale, fromScale});
        auto grow = tw::DOScale(c->GetTransform(), {1, 1, 1}, scaleTime);
        grow->SetEase(tw::Ease::OutBack);
        seq->Join(grow);
    }
    // With a fadeTime of 0 the alpha stays at fromAlpha, so a caller that wants no fade has to
    // pass 1.
    if (group && fadeTime > 0) {
        auto fade = tw::DOFade(group, 1, fadeTime);
        fade->SetEase(tw::Ease::Linear);
        seq->Join(fade);
    }
    seq->SetLink(GetGameObject());
    running_ = seq;
}
