/*
 * Shows or hides a button by fading its image and text together, and deactivates the object once a
 * hide has run out. One fade is kept at a time, and a new request or the button's destruction
 * kills it.
 */
#include "game/classes1/activities/PageTurnButtonView.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

void PageTurnButtonView::Awake() {
    if (!bg) bg = engine::Ref<engine::ui::Image>(GetGameObject()->GetComponent<engine::ui::Image>());
    if (!text) text = engine::Ref<engine::ui::Text>(GetGameObject()->GetComponentInChildren<engine::ui::Text>(true));
}

void PageTurnButtonView::OnDestroy() {
    if (auto f = std::move(fade_); f && f->IsActive()) f->Kill(false);
}

void PageTurnButtonView::SetAlpha(float a) {
    if (bg) bg->color.a = a;
    if (text) text->color.a = a;
}

void PageTurnButtonView::SetVisible(bool visible, bool animate) {
    // A hide still running has to go first, or its end would deactivate a button that was just
    // shown again.
    if (auto f = std::move(fade_); f && f->IsActive()) f->Kill(false);
    engine::GameObject* go = GetGameObject();
    if (!animate) {
        go->SetActive(visible);
        // Alpha goes back to 1 even when hiding, because an earlier fade may have left it lower.
        SetAlpha(1);
        return;
    }
    if (visible) {
        go->SetActive(true);
        SetAlpha(0);
    }
    fade_ = engine::tween::NewSequence();
    fade_->SetLink(go);
    if (text) fade_->Join(engine::tween::DOFade(text.Get(), visible ? 1.0f : 0.0f, kFadeSeconds));
    if (bg) fade_->Join(engine::tween::DOFade(bg.Get(), visible ? 1.0f : 0.0f, kFadeSeconds));
    fade_->AppendInterval(0);
    if (!visible) {
        // The callback holds a Ref and tests it, as the object may be gone by then.
        engine::Ref<engine::GameObject> self(go);
        fade_->OnComplete([self] {
            if (self) self->SetActive(false);
        });
    }
}
