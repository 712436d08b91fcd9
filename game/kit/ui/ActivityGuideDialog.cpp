/*
 * Show lays out seven timed calls of NextStep on one sequence, and `step_` tells each call which
 * element to reveal. Even steps go through Pop and odd ones through IntroductionItem::Play; both
 * leave their tweens in `tweens_` so that OnDestroy can kill them. When the sequence completes it
 * sets `canClose_`, which ClickClose requires.
 */
#include "game/kit/ui/ActivityGuideDialog.h"

#include "engine/core/Transform.h"
#include "engine/tween/OutBack.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/AudioController.h"

namespace {
// Only the end scale is given, so callers set the scale to zero first to make the element grow
// from nothing.
engine::tween::TweenPtr ScaleIn(engine::Transform* t, float duration, float overshoot) {
    auto tween = engine::tween::DOScale(t, {1, 1, 1}, duration);
    tween->SetEase([overshoot](float x) { return engine::tween::OutBack(x, overshoot); });
    return tween;
}
}  // namespace

std::vector<engine::tween::TweenPtr> IntroductionItem::Play(float duration) {
    std::vector<engine::tween::TweenPtr> out;
    // Both parts are zeroed at once because the text waits 0.1 s before growing and would be seen
    // at its old size meanwhile.
    for (auto* part : {icon.Get(), text.Get()})
        if (part) part->GetTransform()->SetLocalScale({0, 0, 0});
    if (auto* i = icon.Get()) out.push_back(ScaleIn(i->GetTransform(), duration, 1.3f));
    if (auto* t = text.Get()) {
        auto tween = engine::tween::DOScale(t->GetTransform(), {1, 1, 1}, duration);
        tween->SetEase(engine::tween::Ease::OutBack);
        // The delay and the tween are wrapped in one sequence, so killing the returned handle
        // stops the text whether it is waiting or growing. With a `duration` of 0.5 the text is
        // done after 0.6 s, the icon after 0.5 s.
        auto delayed = engine::tween::NewSequence();
        delayed->AppendInterval(0.1f);
        delayed->Append(tween);
        out.push_back(delayed);
    }
    return out;
}

void ActivityGuideDialog::Awake() {
    if (auto* mask = maskImage.Get()) {
        auto* trigger = mask->GetGameObject()->GetComponent<engine::ui::EventTrigger>();
        if (!trigger) trigger = mask->GetGameObject()->AddComponent<engine::ui::EventTrigger>();
        // The listener lives on the mask's object, so it holds the dialog weakly.
        engine::Ref<ActivityGuideDialog> self(this);
        trigger->AddListener(engine::ui::EventTriggerType::PointerClick, [self](engine::ui::PointerEventData&) {
            if (self) self->ClickClose();
        });
    }
}

void ActivityGuideDialog::OnDestroy() {
    if (sequence_) sequence_->Kill(true);
    for (auto& t : tweens_)
        if (t) t->Kill(false);
}

void ActivityGuideDialog::Show() {
    step_ = 0;
    canClose_ = false;
    if (sequence_) sequence_->Kill(false);
    sequence_ = engine::tween::NewSequence();
    sequence_->SetLink(GetGameObject());
    // The title and the hint are hidden here until their steps; the pictures are switched off by
    // IntroductionItem::Awake.
    if (title) title->SetActive(false);
    if (continueText) continueText->SetActive(false);
    engine::Ref<ActivityGuideDialog> self(this);
    for (int i = 0; i <= 6; ++i) {
        sequence_->AppendCallback([self] {
            if (self) self->NextStep();
        });
        sequence_->AppendInterval(intervalTime);
        // The title and the last picture are held for three intervals instead of one. At 0.15 s
        // the steps fall at 0, 0.45, 0.6, 0.75, 0.9, 1.05 and 1.5 s, and closing is allowed from
        // 1.65 s.
        if (i == 0 || i == 5) sequence_->AppendInterval(2 * intervalTime);
    }
    sequence_->OnComplete([self] {
        if (self) self->canClose_ = true;
    });
}

void ActivityGuideDialog::NextStep() {
    // The counter advances even when the step's element is missing, so the later elements keep
    // their turn and time.
    const int s = step_++;
    if (s % 2 == 1) {
        // Steps 1, 3 and 5 give pictures 0, 1 and 2.
        const size_t index = static_cast<size_t>((s - 1) / 2);
        // A guide with fewer pictures skips the missing ones.
        if (index >= introContent.size() || !introContent[index]) return;
        introContent[index]->SetActive(true);
        if (auto* item = introContent[index]->GetComponent<IntroductionItem>())
            for (auto& t : item->Play(playTime)) tweens_.push_back(std::move(t));
        return;
    }
    if (s == 0) return Pop(title);
    if (s == 6) return Pop(continueText);
    // Steps 2 and 4 give arrows 0 and 1; 0 and 6 were handled above, so the subtraction cannot go
    // below zero.
    const size_t arrow = static_cast<size_t>(s / 2 - 1);
    if (arrow < arrowContent.size()) Pop(arrowContent[arrow]);
}

void ActivityGuideDialog::Pop(const engine::Ref<engine::GameObject>& element) {
    if (!element) return;
    // Scaled to zero before it is switched on, so it does not appear at full size first.
    element->GetTransform()->SetLocalScale({0, 0, 0});
    element->SetActive(true);
    tweens_.push_back(ScaleIn(element->GetTransform(), 0.4f, 1.3f));
}

void ActivityGuideDialog::ClickClose() {
    // An early tap is ignored without a sound, and the guide plays on.
    if (!canClose_) return;
    AudioController::Instance().PlayOneShotSfx(kCloseSound, 1.0f);
    Close();
}

// Makes the dialog's objects under `root` and wires them to the fields. The order in which arrows
// and pictures are added is the order NextStep shows them in.
void ActivityGuideDialog::Build(engine::GameObject& root, ActivityGuideDialog* d) {
    root.AddComponent<engine::ui::RectTransform>();
    auto node = [&root](const char* n) {
        auto* c = engine::GameObject::Create(n, root.GetTransform());
        c->AddComponent<engine::ui::RectTransform>();
        return c;
    };
    auto* mask = node("Mask");
    d->maskImage = engine::Ref<engine::ui::Image>(mask->AddComponent<engine::ui::Image>());
    d->title = engine::Ref<engine::GameObject>(node("Title"));
    d->continueText = engine::Ref<engine::GameObject>(node("Continue"));
    for (const char* n : {"Arrow1", "Arrow2"}) d->arrowContent.emplace_back(node(n));
    for (const char* n : {"Intro1", "Intro2", "Intro3"}) {
        auto* intro = node(n);
        auto* item = intro->AddComponent<IntroductionItem>();
        auto* icon = engine::GameObject::Create("Icon", intro->GetTransform());
        icon->AddComponent<engine::ui::RectTransform>();
        auto* text = engine::GameObject::Create("Text", intro->GetTransform());
        text->AddComponent<engine::ui::RectTransform>();
        item->icon = engine::Ref<engine::GameObject>(icon);
        item->text = engine::Ref<engine::GameObject>(text);
        d->introContent.emplace_back(intro);
    }
}
