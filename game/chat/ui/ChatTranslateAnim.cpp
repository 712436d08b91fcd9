/*
 * Switches the block between its looks with active flags, alphas and two tween sequences: one for
 * the current transition, one for the bouncing dots. ShowLoading runs a transition whose nested
 * part starts the dots loop, while ShowTranslation and HideTranslation end that loop.
 * RestoreFromData and RestoreFromRecord both reduce their input to RestoreState, which ends both
 * sequences and sets the look at once. Sequence callbacks capture the raw object pointer, so the
 * sequences must not outlive it. Height follows from which objects are active at the moment of the
 * call.
 */
#include "game/chat/ui/ChatTranslateAnim.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "social/translate/TranslateHandler.h"
#include "social/protocol/SocialProto.h"

namespace tw = engine::tween;

namespace {
// Height() adds these for an active line and an active loading group. With both active and the
// text inactive the block is 4 + 30 = 34 high.
constexpr float kLineHeight = 4.0f;
constexpr float kLoadingHeight = 30.0f;

void SetGroup(engine::ui::CanvasGroup* group, float alpha, bool active) {
    if (!group) return;
    group->alpha = alpha;
    if (auto* go = group->GetGameObject()) go->SetActive(active);
}
void SetTextAlpha(engine::ui::Text* text, float alpha) {
    if (text) text->color.a = alpha;
}
}  // namespace

// The callbacks of both sequences hold a raw this, so they have to be stopped before the object
// goes away.
ChatTranslateAnim::~ChatTranslateAnim() {
    if (mainSequence_) mainSequence_->Kill();
    if (dotsSequence_) dotsSequence_->Kill();
}

void ChatTranslateAnim::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// The content takes part in the bubble's layout again (a layout may author it held out).
void ChatTranslateAnim::Release() {
    if (auto* e = layoutContentElement.Get()) e->ignoreLayout = false;
}

// Resetting after the kill makes AnimationRunning and DotsRunning report false straight away.
void ChatTranslateAnim::StopAnimations() {
    Release();
    if (auto* group = messageLayoutGroup.Get()) group->childControlWidth = true;
    if (mainSequence_) mainSequence_->Kill();
    if (dotsSequence_) dotsSequence_->Kill();
    mainSequence_.reset();
    dotsSequence_.reset();
}

void ChatTranslateAnim::RestoreState(bool isTranslating, bool hasTranslation, bool shown, const std::string& text) {
    // Most rows have no translation: a reused row in the empty look already is what it would set.
    const bool empty = !isTranslating && !hasTranslation;
    // empty_ starts false, so the first restore does the full work even for the empty look.
    // ShowLoading, ShowTranslation and HideTranslation clear it, so a row they have touched is not
    // skipped here either.
    if (empty && empty_) return;
    empty_ = empty;
    StopAnimations();
    // A transition killed halfway can leave the line scaled anywhere from 0 to 1, so full size is
    // put back.
    if (auto* line = dividingLine.Get()) line->GetTransform()->SetLocalScale({1, 1, 1});
    // A translation that exists but is not displayable still has its text stored below, with alpha
    // 0 and its object inactive.
    const bool visible = shown && hasTranslation;
    if (isTranslating) {
        SetActive(dividingLine, true);
        SetGroup(loadingCanvasGroup.Get(), 1, true);
        StartDotsLoop();
    } else {
        SetActive(dividingLine, visible);
        SetGroup(loadingCanvasGroup.Get(), 0, false);
    }
    if (auto* t = translateText.Get()) {
        SetTextAlpha(t, visible ? 1.0f : 0.0f);
        t->text = hasTranslation ? text : std::string();
        if (auto* go = t->GetGameObject()) go->SetActive(visible);
    }
}

// Null data counts as not shown with an empty text, so the text object ends up inactive even if
// hasTranslation is true.
void ChatTranslateAnim::RestoreFromData(bool isTranslating, bool hasTranslation,
                                        const std::shared_ptr<Com::Vantor::SocialSdk::SocialTranslateData>& data) {
    if (!data) {
        RestoreState(isTranslating, hasTranslation, false, {});
        return;
    }
    RestoreState(isTranslating, hasTranslation, data->Displayable,
                 data->TranslateMsg ? data->TranslateMsg->text() : std::string());
}

void ChatTranslateAnim::RestoreFromRecord(bool isTranslating, bool hasTranslation, const ChatTranslateRecord* record) {
    if (!record) {
        RestoreState(isTranslating, hasTranslation, false, {});
        return;
    }
    RestoreState(isTranslating, hasTranslation, record->Displayable, record->Text);
}

// The dots' part is joined to the line's growth: after 0.1333 s the line takes 0.2 s to grow,
// while the dots wait another 0.1333 s and fade in over 0.3333 s. The bounce therefore begins
// about 0.6 s after the call.
void ChatTranslateAnim::ShowLoading(std::function<void()> onComplete) {
    empty_ = false;
    engine::GameObject* line = dividingLine.Get();
    if (line) {
        // The line is collapsed before it is activated, so it does not flash at full width during
        // the first interval.
        line->GetTransform()->SetLocalScale({0, 1, 0});
        line->SetActive(true);
    }
    SetGroup(loadingCanvasGroup.Get(), 0, true);

    auto inner = tw::NewSequence();
    inner->AppendInterval(kStepSeconds);
    if (auto* group = loadingCanvasGroup.Get()) inner->Append(tw::DOFade(group, 1, kDotSeconds));
    inner->AppendCallback([this] { StartDotsLoop(); });

    if (mainSequence_) mainSequence_->Kill();
    mainSequence_ = tw::NewSequence();
    mainSequence_->AppendCallback([this] { Release(); });
    mainSequence_->AppendInterval(kStepSeconds);
    if (line) mainSequence_->Append(tw::DOScale(line->GetTransform(), {1, 1, 1}, 0.2f));
    else mainSequence_->AppendInterval(0.2f);
    mainSequence_->Join(inner);
    if (onComplete) mainSequence_->OnComplete(std::move(onComplete));
}

// The label is activated at once, so Height() counts its text from the start while the alpha is
// still rising. The fade begins at the label's current alpha, which RestoreState leaves at 0 for a
// hidden text.
void ChatTranslateAnim::ShowTranslation(const std::string& text) {
    empty_ = false;
    engine::ui::Text* label = translateText.Get();
    if (label) {
        label->text = text;
        if (auto* go = label->GetGameObject()) go->SetActive(true);
    }
    SetActive(dividingLine, true);
    if (auto* group = loadingCanvasGroup.Get())
        if (auto* go = group->GetGameObject()) go->SetActive(false);

    if (mainSequence_) mainSequence_->Kill();
    // The loop restarts itself on completion, so it would go on behind the inactive group unless
    // killed.
    if (dotsSequence_) dotsSequence_->Kill();
    dotsSequence_.reset();
    mainSequence_ = tw::NewSequence();
    mainSequence_->AppendCallback([this] { Release(); });
    mainSequence_->AppendInterval(kStepSeconds);
    if (auto* line = dividingLine.Get()) mainSequence_->Append(tw::DOScale(line->GetTransform(), {1, 1, 1}, 0.2f));
    else mainSequence_->AppendInterval(0.2f);
    if (label) mainSequence_->Join(tw::DOFade(label, 1, 0.2f));
}

// Takes effect at once, without a tween. The label keeps its text and alpha; with empty_ false,
// the next restore to the empty look clears both.
void ChatTranslateAnim::HideTranslation() {
    empty_ = false;
    if (auto* t = translateText.Get())
        if (auto* go = t->GetGameObject()) go->SetActive(false);
    SetActive(dividingLine, false);
    if (auto* group = loadingCanvasGroup.Get())
        if (auto* go = group->GetGameObject()) go->SetActive(false);
    if (mainSequence_) mainSequence_->Kill();
    mainSequence_.reset();
    if (dotsSequence_) dotsSequence_->Kill();
    dotsSequence_.reset();
    Release();
}

// Also called from its own completion, so it replaces the finished sequence with a new one. Dot i
// waits i * 0.3333 s, then rises and falls for 0.3333 s each: with three dots the last one lands
// at about 1.33 s, and the pause makes a round about 2.33 s.
void ChatTranslateAnim::StartDotsLoop() {
    if (dotsSequence_) dotsSequence_->Kill();
    dotsSequence_ = tw::NewSequence();
    for (size_t i = 0; i < loadingDots.size(); ++i) {
        engine::ui::RectTransform* dot = loadingDots[i].Get();
        if (!dot) continue;
        // A loop killed in mid-bounce leaves dots raised; each round starts them from rest.
        dot->anchoredPosition.y = 0;
        auto bounce = tw::NewSequence();
        bounce->AppendInterval(float(i) * kDotSeconds);
        // The tween targets both axes, so the present x is passed along to keep the dot in its
        // column.
        bounce->Append(tw::DOAnchorPos(dot, {dot->anchoredPosition.x, kDotRise}, kDotSeconds));
        bounce->Append(tw::DOAnchorPos(dot, {dot->anchoredPosition.x, 0}, kDotSeconds));
        dotsSequence_->Join(bounce);
    }
    dotsSequence_->AppendInterval(kLoopPause);
    // Without end: each round starts the next from the beginning.
    dotsSequence_->OnComplete([this] { StartDotsLoop(); });
}

// Covers the transition only. The dots are asked for separately, because their loop would
// otherwise make this true for as long as loading lasts.
bool ChatTranslateAnim::AnimationRunning() const { return mainSequence_ && mainSequence_->IsActive() && !mainSequence_->IsComplete(); }

bool ChatTranslateAnim::DotsRunning() const { return dotsSequence_ && dotsSequence_->IsActive(); }

// Goes by the active flags and not by alpha, so a part that is still fading in already takes its
// full height.
float ChatTranslateAnim::Height() const {
    float h = 0;
    if (auto* line = dividingLine.Get(); line && line->ActiveSelf()) h += kLineHeight;
    if (auto* g = loadingCanvasGroup.Get())
        if (auto* go = g->GetGameObject(); go && go->ActiveSelf()) h += kLoadingHeight;
    if (auto* t = translateText.Get())
        if (auto* go = t->GetGameObject(); go && go->ActiveSelf()) h += t->preferredHeight();
    return h;
}
