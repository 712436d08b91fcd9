/*
 * Shows or hides a page-turn button, at once or by fading its background and text together.
 * SetVisible first stops the fades in progress, so the latest call wins.
 */
#include "game/kit/ui/PageTurnButtonView.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace tw = engine::tween;

namespace {
void SetAlpha(engine::ui::Graphic* g, float alpha) {
    if (g) g->color.a = alpha;
}
}  // namespace

void PageTurnButtonView::Awake() {
    // Only references left unset are looked up, so ones assigned beforehand stay.
    if (!bg) bg = GetGameObject()->GetComponent<engine::ui::Image>();
    if (!text) text = GetGameObject()->GetComponentInChildren<engine::ui::Text>(true);
}

// Without this, a hide still fading could deactivate a button that has just been shown again.
void PageTurnButtonView::StopFades() {
    if (bgFade_) bgFade_->Kill();
    if (textFade_) textFade_->Kill();
    bgFade_.reset();
    textFade_.reset();
}

void PageTurnButtonView::SetVisible(bool visible, bool animate) {
    StopFades();
    engine::GameObject* go = GetGameObject();
    if (visible) {
        go->SetActive(true);
        const float start = animate ? 0.0f : 1.0f;
        SetAlpha(bg, start);
        SetAlpha(text, start);
        if (animate) {
            if (bg) bgFade_ = tw::DOFade(bg, 1, kFadeSeconds);
            if (text) textFade_ = tw::DOFade(text, 1, kFadeSeconds);
        }
        return;
    }
    if (!animate || !bg) {
        // Without a background to wait for, an animated hide ends at once too.
        go->SetActive(false);
        // Restores full opacity, which an interrupted fade may have left partway.
        SetAlpha(bg, 1);
        SetAlpha(text, 1);
        return;
    }
    if (text) textFade_ = tw::DOFade(text, 0, kFadeSeconds);
    bgFade_ = tw::DOFade(bg, 0, kFadeSeconds);
    engine::Ref<engine::GameObject> self(go);
    // Only the background's fade switches the object off; the text's runs for the same time.
    bgFade_->OnComplete([self] {
        if (auto* g = self.Get()) g->SetActive(false);
    });
}
