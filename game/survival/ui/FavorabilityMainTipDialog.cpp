/*
 * Plays a tip dialog from entry to closing as a chain of tween sequences. Show sets the hidden
 * start state and slides the head in; when that completes, the head shakes, the speech box pops up
 * and the leaving is scheduled. With the default durations the slide ends at 0.4 s, the box is
 * open at 1.0 s, the way out starts at 2.9 s and the dialog closes at 3.3 s. The head, the box and
 * the schedule each have their own sequence, so that the first two can be replaced while the
 * schedule runs on.
 */
#include "game/survival/ui/FavorabilityMainTipDialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/AudioController.h"

using engine::tween::Ease;

std::string NpcHeadInfo::HeadSpriteName(int32_t modelId) { return "Icon_LikeHead_" + std::to_string(modelId); }

void NpcHeadInfo::SetHead(int32_t modelId) {
    if (!headImage) return;
    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->name = HeadSpriteName(modelId);
    // Has to be set before SetNativeSize, which sizes the image by its sprite.
    sprite->size = {128, 128};
    headImage->sprite = sprite;
    headImage->SetNativeSize();
}

void NpcHeadInfo::Shake() {
    if (!headRoot) return;
    auto* t = headRoot->GetTransform();
    auto seq = engine::tween::NewSequence();
    // Captured in place of this: the shake touches nothing but the root, and each callback tests
    // that it still exists.
    engine::Ref<engine::GameObject> root = headRoot;
    auto tilt = [root](float z, float duration) {
        return engine::tween::ToFloat([root] { return root ? root->GetTransform()->LocalEulerAngles().z : 0.0f; },
                                      [root](const float& v) {
                                          if (root) root->GetTransform()->SetLocalEulerAngles({0, 0, v});
                                      },
                                      z, duration);
    };
    for (int32_t i = 0; i < shakeCount; ++i) {
        // One round tilts to 5 degrees and then to -5. With the defaults, 6 rounds of two 0.1 s
        // tilts last 1.2 s.
        seq->Append(tilt(5.0f, animTime));
        seq->Append(tilt(-5.0f, animTime));
    }
    // The last tilt ends at -5 degrees, so the head has to be set upright once the sequence is
    // done.
    seq->SetLink(headRoot.Get()).OnComplete([root] {
        if (root) root->GetTransform()->SetLocalEulerAngles({0, 0, 0});
    });
    (void)t;
}

FavorabilityMainTipDialog* FavorabilityMainTipDialog::Build(engine::GameObject* root) {
    auto* d = root->AddComponent<FavorabilityMainTipDialog>();
    auto* head = engine::GameObject::Create("headGo", root->GetTransform());
    d->headGo = head->AddComponent<engine::ui::RectTransform>();
    d->headCanvasGroup = head->AddComponent<engine::ui::CanvasGroup>();
    auto* info = head->AddComponent<NpcHeadInfo>();
    // The shake turns this child while the slide moves its parent, so the two animations never
    // write to the same transform.
    info->headRoot = engine::GameObject::Create("headRoot", head->GetTransform());
    info->headImage = info->headRoot->AddComponent<engine::ui::Image>();
    d->info = info;
    auto* box = engine::GameObject::Create("dialog", root->GetTransform());
    d->dialog = box->AddComponent<engine::ui::RectTransform>();
    d->dialogCanvasGroup = box->AddComponent<engine::ui::CanvasGroup>();
    d->dialogText = engine::GameObject::Create("dialogText", box->GetTransform())->AddComponent<engine::ui::Text>();
    return d;
}

void FavorabilityMainTipDialog::OnDestroy() {
    for (auto* t : {&headSequence, &textSequence})
        if (*t) (*t)->Kill();
    // The schedule goes too, or its callbacks could still start the way out of a destroyed dialog.
    if (outSchedule_) outSchedule_->Kill();
}

void FavorabilityMainTipDialog::Show() {
    // The start values are written before PlayIn because the tweens run from whatever values they
    // find: alpha 0, box scale 0 and the head at x -400 by default.
    if (dialogCanvasGroup) dialogCanvasGroup->alpha = 0.0f;
    if (dialog) dialog->GetGameObject()->GetTransform()->SetLocalScale({0, 0, 0});
    if (headCanvasGroup) headCanvasGroup->alpha = 0.0f;
    if (headGo) headGo->anchoredPosition = {static_cast<float>(initAnchorPos), 0.0f};
    if (info && dialogContext) info->SetHead(dialogContext->NpcModelId);
    PlayIn();
}

namespace {
engine::tween::TweenPtr Fade(engine::ui::CanvasGroup* group, float to, float duration, Ease ease) {
    auto t = engine::tween::DOFade(group, to, duration);
    t->SetEase(ease);
    return t;
}
engine::tween::TweenPtr MoveX(engine::ui::RectTransform* rect, float x, float duration, Ease ease) {
    // Keeps the present y as the target, so only x changes. The rect is dereferenced here, so
    // callers test it first.
    auto t = engine::tween::DOAnchorPos(rect, {x, rect->anchoredPosition.y}, duration);
    t->SetEase(ease);
    return t;
}
engine::tween::TweenPtr Scale(engine::ui::RectTransform* rect, float s, float duration, Ease ease) {
    auto t = engine::tween::DOScale(rect->GetGameObject()->GetTransform(), {s, s, s}, duration);
    t->SetEase(ease);
    return t;
}
}  // namespace

void FavorabilityMainTipDialog::PlayIn() {
    if (headSequence) headSequence->Kill();
    auto seq = engine::tween::NewSequence();
    // OutBack runs a little past the target and settles back, which gives the head its bounce.
    if (headGo) seq->Append(MoveX(headGo.Get(), 0.0f, animDuration, Ease::OutBack));
    if (headCanvasGroup) seq->Join(Fade(headCanvasGroup.Get(), 1.0f, animDuration, Ease::Linear));
    // Holds the time open when there is no head to animate. The completion below still comes after
    // animDuration, and with it the text and the closing.
    if (!headGo && !headCanvasGroup) seq->AppendInterval(animDuration);
    engine::Ref<FavorabilityMainTipDialog> self(this);
    seq->SetLink(this).OnComplete([self] {
        if (self) self->OnHeadIn();
    });
    headSequence = seq;
    AudioController::Instance().PlayOneShotSfx("Pop1", 1.0f);
}

void FavorabilityMainTipDialog::OnHeadIn() {
    if (info) info->Shake();
    // The box does not wait for the shake: by default it opens from 0.2 s to 0.6 s after this
    // point, while the head shakes for 1.2 s.
    ShowText();
    ScheduleOut();
}

void FavorabilityMainTipDialog::ShowText() {
    if (dialogText && dialogContext) {
        dialogText->text = dialogContext->Text;
        // One line centred, more lines on the middle line's left.
        dialogText->alignment = dialogContext->Text.find('\n') == std::string::npos ? engine::ui::TextAnchor::MiddleCenter
                                                                                      : engine::ui::TextAnchor::MiddleLeft;
    }
    if (textSequence) textSequence->Kill();
    auto seq = engine::tween::NewSequence();
    seq->AppendInterval(0.2f);
    if (dialogCanvasGroup) seq->Append(Fade(dialogCanvasGroup.Get(), 1.0f, animDuration, Ease::OutQuad));
    // Joined to the fade, so the box grows and becomes opaque over the same animDuration after the
    // 0.2 s pause.
    if (dialog) seq->Join(Scale(dialog.Get(), 1.0f, animDuration, Ease::OutBack));
    seq->SetLink(this);
    textSequence = seq;
}

void FavorabilityMainTipDialog::ScheduleOut() {
    auto seq = engine::tween::NewSequence();
    engine::Ref<FavorabilityMainTipDialog> self(this);
    seq->AppendInterval(2.5f);
    seq->AppendCallback([self] {
        if (self) self->PlayOut();
    });
    // Gives the head's way out, which also takes animDuration, time to run before Close.
    seq->AppendInterval(animDuration);
    seq->AppendCallback([self] {
        if (self) self->Close();
    });
    seq->SetLink(this);
    // Kept apart from the two animation fields: PlayOut kills those, and a schedule stored in one
    // of them would be killed by its own callback before it reached Close.
    outSchedule_ = seq;
}

void FavorabilityMainTipDialog::PlayOut() {
    // Entry animations that are still running would otherwise work against the ones built below.
    for (auto* t : {&headSequence, &textSequence})
        if (*t) (*t)->Kill();
    auto head = engine::tween::NewSequence();
    if (headGo) head->Append(MoveX(headGo.Get(), -300.0f, animDuration, Ease::InBack));
    if (headCanvasGroup) head->Join(Fade(headCanvasGroup.Get(), 0.0f, animDuration, Ease::Linear));
    head->SetLink(this);
    headSequence = head;
    auto text = engine::tween::NewSequence();
    text->AppendInterval(0.2f);
    if (dialogCanvasGroup) text->Append(Fade(dialogCanvasGroup.Get(), 0.0f, animDuration, Ease::InQuad));
    if (dialog) text->Join(Scale(dialog.Get(), 0.0f, animDuration, Ease::InBack));
    text->SetLink(this);
    textSequence = text;
}
