/*
 * Shows short messages, one at a time, in a single reused tip object. ShowTip filters empty and
 * repeated texts, records the rest and, if an instance exists, starts the animation. The repeat
 * filter and the record are static, so they work without an instance. A new tip replaces the
 * running one instead of queueing behind it.
 */
#include "game/kit/ui/TipManager.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEffects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/kit/Toast.h"

namespace tw = engine::tween;

namespace {
// The logic's toasts come here.
const bool toastShowerSet = (Toast::SetShower([](const std::string& text) { TipManager::ShowTip(text); }), true);
}  // namespace

void TipManager::ShowTip(const std::string& text, float duration) {
    if (text.empty()) return;
    TipManager* self = Instance();
    if (self) self->UpdateCamera();
    const double now = engine::Time::RealtimeSinceStartup();
    // A text shown at 10.9 is stored as 10, so it is dropped again only until 12.0. A dropped
    // repeat does not extend the window, and only the latest text is compared: A, B, A shows all
    // three.
    if (text == lastText_ && now - lastTime_ < kRepeatSeconds) return;
    lastText_ = text;
    lastTime_ = std::floor(now);
    Shown.push_back(text);
    if (self) {
        if (self->textDescrip) self->textDescrip->text = text;
        self->Play(duration);
    }
}

// Clears the record and the repeat filter; a tip already on screen keeps playing.
void TipManager::Reset() {
    Shown.clear();
    lastText_.clear();
    lastTime_ = -1e9;
}

void TipManager::UpdateCamera() {
    if (canvas && CameraGetter) canvas->worldCamera = engine::Ref<engine::Camera>(CameraGetter());
}

void TipManager::OnDestroy() {
    if (sequence_) sequence_->Kill();
    sequence_.reset();
}

void TipManager::Play(float duration) {
    // The old sequence must stop first, or it would go on changing the same alpha, scale and
    // position.
    if (sequence_) sequence_->Kill();
    sequence_.reset();
    if (!tipCanvasGroup) return;
    engine::GameObject* go = tipCanvasGroup->GetGameObject();
    engine::Transform* t = go->GetTransform();
    go->SetActive(true);
    tipCanvasGroup->alpha = 0.3f;
    t->SetPosition({0, 0, 0});
    t->SetLocalPosition({0, -30, 0});
    t->SetLocalScale({0.2f, 0.2f, 0.2f});

    auto seq = tw::NewSequence();
    seq->Append(tw::DOFade(tipCanvasGroup, 1, 0.04f));
    // The joined tweens start together with the fade-in, and the 1.2 s move is the longest. The
    // hold follows it, so by default the fade-out runs from 1.7 s to 2.7 s.
    seq->Join(tw::DOScale(t, {1, 1, 1}, 0.12f));
    seq->Join(tw::DOLocalMove(t, {0, 20, 0}, 1.2f));
    seq->AppendInterval(duration > 0 ? duration : kDefaultDuration);
    auto fade = tw::DOFade(tipCanvasGroup, 0, kFadeOut);
    fade->SetEase(tw::Ease::InCubic);
    seq->Append(fade);
    // The callback holds a reference instead of the raw pointer, because the object may be
    // destroyed before the sequence completes.
    engine::Ref<engine::GameObject> ref(go);
    seq->OnComplete([ref] {
        if (auto* g = ref.Get()) g->SetActive(false);
    });
    seq->SetUpdate(true);
    seq->SetLink(GetGameObject());
    sequence_ = seq;
}
