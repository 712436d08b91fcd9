/*
 * Plays a conversation line by line. Show copies the lines, starts the entry animation and types
 * the first line at once; OnClick then either cuts the typing short or moves on, and Close plays
 * the exit before the dialog really closes. The typing tween's kill handler is what marks a line
 * as complete, so finishing a line early is done by killing its tween. isTyping and closing_
 * decide what a tap does.
 */
#include "game/guide/ui/GameConversationDialog.h"

#include "engine/base/Text.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tw = engine::tween;

namespace {
// Killing typing_ also runs its OnKill handler, which completes the line and starts the arrow.
void Kill(std::shared_ptr<tw::Tween>& t) {
    if (t) t->Kill();
    t.reset();
}
tw::TweenPtr ScaleTo(engine::Transform* t, engine::Vector3 to, float d, tw::Ease ease = tw::Ease::Linear) {
    auto tween = tw::DOScale(t, to, d);
    tween->SetEase(ease);
    return tween;
}
// The lambdas hold the bare pointer, so the tween, or the sequence it is put in, should be linked
// to a game object that does not outlive the rectangle.
tw::TweenPtr AnchorY(engine::ui::RectTransform* r, float y, float d, tw::Ease ease = tw::Ease::Linear) {
    auto tween = tw::ToFloat([r] { return r->anchoredPosition.y; }, [r](const float& v) { r->anchoredPosition.y = v; }, y, d);
    tween->SetEase(ease);
    return tween;
}
}  // namespace

void GameConversationDialog::RegisterTemplate() {
    engine::Template::Register("Dialog/GameConversationDialog", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        auto* d = root.AddComponent<GameConversationDialog>();
        d->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(root.AddComponent<engine::ui::CanvasGroup>());
        auto child = [](const char* name, engine::Transform* parent) {
            auto* go = engine::GameObject::Create(name, parent);
            go->AddComponent<engine::ui::RectTransform>();
            return go;
        };
        auto* bgObj = child("Bg", root.GetTransform());
        d->bg = engine::Ref<engine::ui::Image>(bgObj->AddComponent<engine::ui::Image>());
        auto* tap = child("Tap", root.GetTransform());
        tap->GetComponent<engine::ui::RectTransform>()->sizeDelta = engine::ui::Canvas::kDefaultSize;
        // Fully transparent, yet still an image for taps to hit, which gives the button its
        // full-screen area.
        tap->AddComponent<engine::ui::Image>()->color = {0, 0, 0, 0};
        engine::Ref<GameConversationDialog> self(d);
        tap->AddComponent<engine::ui::Button>()->onClick.Add([self] {
            if (self) self->OnClick();
        });
        auto* head = child("Head", root.GetTransform());
        d->headRoot = engine::Ref<engine::Transform>(head->GetTransform());
        d->headIcon = engine::Ref<engine::ui::Image>(child("Icon", head->GetTransform())->AddComponent<engine::ui::Image>());
        auto* conv = child("Conversation", root.GetTransform());
        d->conversationRoot = engine::Ref<engine::ui::RectTransform>(conv->GetComponent<engine::ui::RectTransform>());
        d->nameText = engine::Ref<engine::ui::Text>(child("Name", conv->GetTransform())->AddComponent<engine::ui::Text>());
        auto* textRoot = child("TextRoot", conv->GetTransform());
        d->guideTextRoot = engine::Ref<engine::Transform>(textRoot->GetTransform());
        auto* text = child("Text", textRoot->GetTransform());
        text->GetComponent<engine::ui::RectTransform>()->sizeDelta = {800, 200};
        d->guideText = engine::Ref<engine::ui::Text>(text->AddComponent<engine::ui::Text>());
        auto* arrow = child("Arrow", conv->GetTransform());
        d->arrowRect = engine::Ref<engine::ui::RectTransform>(arrow->GetComponent<engine::ui::RectTransform>());
        arrow->AddComponent<engine::ui::Image>();
    });
}

void GameConversationDialog::Show() {
    if (!dialogContext) return;
    // Works on a copy, so taking lines off the front leaves the context's list whole.
    linesLeft = dialogContext->Lines;
    if (bg) bg->GetGameObject()->SetActive(dialogContext->ShowBackground);
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        auto* g = canvasGroup.Get();
        tw::ToFloat([g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, 1.f, 0.15f)->SetEase(tw::Ease::Linear).SetLink(g->GetGameObject());
    }
    if (conversationRoot && headRoot) {
        auto* conv = conversationRoot.Get();
        auto* convT = conv->GetTransform();
        auto* head = headRoot.Get();
        // The resting height must be read before any tween moves the panel; the entry and idle
        // animations both return to it.
        restY_ = conv->anchoredPosition.y;
        convT->SetLocalScale({0.3f, 0.3f, 0.3f});
        head->SetLocalScale({1.3f, 0.5f, 1});
        auto headSeq = tw::NewSequence();
        headSeq->Append(ScaleTo(head, {0.8f, 1.2f, 1}, 0.17f));
        headSeq->Append(ScaleTo(head, {1, 1, 1}, 0.17f));
        headSeq->SetLink(GetGameObject());
        // The panel grows to 1.1 by 0.17 s, shrinks to 0.95 while rising 20 by 0.31 s, and is back
        // at its resting height at 0.48 s. Its scale reaches 1 slightly earlier, at 0.45 s. Only
        // then does the idle movement start, so the two never pull on the same values.
        auto seq = tw::NewSequence();
        seq->Append(ScaleTo(convT, {1.1f, 1.1f, 1.1f}, 0.17f, tw::Ease::OutQuad));
        seq->Append(ScaleTo(convT, {0.95f, 0.95f, 0.95f}, 0.14f, tw::Ease::InQuad));
        seq->Join(AnchorY(conv, restY_ + 20, 0.14f, tw::Ease::InQuad));
        seq->Append(AnchorY(conv, restY_, 0.17f, tw::Ease::OutQuad));
        seq->Join(ScaleTo(convT, {1, 1, 1}, 0.14f, tw::Ease::InQuad));
        engine::Ref<GameConversationDialog> self(this);
        seq->AppendCallback([self] {
            if (self) self->PlayIdle();
        });
        seq->SetLink(GetGameObject());
        entry_ = seq;
    }
    ShowLine();
}

void GameConversationDialog::PlayIdle() {
    auto* head = headRoot.Get();
    auto* conv = conversationRoot.Get();
    if (!head || !conv) return;
    auto breathe = tw::NewSequence();
    breathe->Append(ScaleTo(head, {0.97f, 1.02f, 1}, 1.2f));
    breathe->Append(ScaleTo(head, {1.02f, 0.98f, 1}, 1.2f));
    breathe->AppendInterval(0.1f);
    breathe->SetLoops(-1, tw::LoopType::Yoyo);
    breathe->SetLink(GetGameObject());
    // The bob waits 0.3 s, so the panel does not move in step with the head. Both loops have legs
    // of 2.5 s: two moves of 1.2 s and a pause of 0.1 s.
    auto floatSeq = tw::NewSequence();
    floatSeq->AppendInterval(0.3f);
    auto bob = tw::NewSequence();
    bob->Append(AnchorY(conv, restY_ + 10, 1.2f));
    bob->Append(AnchorY(conv, restY_, 1.2f));
    bob->AppendInterval(0.1f);
    bob->SetLoops(-1, tw::LoopType::Yoyo);
    floatSeq->Append(bob);
    floatSeq->SetUpdate(true);
    floatSeq->SetLink(GetGameObject());
    idle_ = breathe;
}

// Takes the next line off linesLeft and starts typing it. OnClick calls this only while lines are
// left.
void GameConversationDialog::ShowLine() {
    isTyping = true;
    Kill(arrow_);
    if (arrowRect) arrowRect->GetGameObject()->SetActive(false);
    if (linesLeft.empty()) return;
    DialogueInfo line = linesLeft.front();
    linesLeft.pop_front();
    auto* text = guideText.Get();
    if (!text) return;
    // Hidden before the text changes, so the new line never flashes up in full.
    text->maxVisibleCharacters = 0;
    text->text = line.Text.empty() ? "--" : line.Text;
    if (nameText) nameText->text = line.Name;
    if (headIcon) {
        auto sprite = std::make_shared<engine::ui::Sprite>();
        sprite->name = line.Head;
        headIcon->sprite = sprite;
    }
    // Measured on the text as shown, so an empty line counts the two characters of "--".
    const int32_t length = engine::text::Length(text->text);
    engine::Ref<GameConversationDialog> self(this);
    // Serves both endings, the tween running out and a tap cutting it off. After a cut only part
    // of the line is visible, so the full length is set here. OnDestroy's kill can run it as well,
    // hence the checks.
    auto done = [self, length] {
        if (!self) return;
        if (self->guideText) self->guideText->maxVisibleCharacters = length;
        self->isTyping = false;
        self->BounceArrow();
    };
    // Counts up evenly, and the cast drops the fraction: a line of 40 characters takes 0.8 s and
    // shows 25 of them after 0.5 s.
    auto t = tw::ToFloat([] { return 0.f; },
                         [text](const float& v) { text->maxVisibleCharacters = static_cast<int32_t>(v); },
                         static_cast<float>(length), static_cast<float>(length) * kSecondsPerCharacter);
    t->SetEase(tw::Ease::Linear).SetLink(GetGameObject());
    t->OnKill(done);
    typing_ = t;
}

void GameConversationDialog::BounceArrow() {
    Kill(arrow_);
    auto* a = arrowRect.Get();
    if (!a) return;
    a->GetGameObject()->SetActive(true);
    auto t = AnchorY(a, a->anchoredPosition.y + 0.25f, 0.5f, tw::Ease::InOutSine);
    t->SetLoops(-1, tw::LoopType::Yoyo);
    t->SetLink(a->GetGameObject());
    arrow_ = t;
}

// A tap during typing only completes the line; the next one reports it and moves on. OnLine gets
// the index of the line just read, before the increment, so three lines report 0, 1 and 2, and the
// dialog closes after the last.
void GameConversationDialog::OnClick() {
    if (closing_) return;
    if (isTyping) {
        Kill(typing_);  // ends the line at once
        return;
    }
    if (dialogContext && dialogContext->OnLine) dialogContext->OnLine(lineIndex);
    ++lineIndex;
    if (linesLeft.empty()) {
        Close();
    } else {
        ShowLine();
    }
}

// Starts the exit and returns while the dialog is still open; the base Close and OnEnd run once
// the fade is over. Further calls and taps are ignored from here on.
void GameConversationDialog::Close() {
    if (closing_) return;
    closing_ = true;
    Kill(arrow_);
    auto* head = headRoot.Get();
    auto* conv = conversationRoot ? conversationRoot->GetTransform() : nullptr;
    auto seq = tw::NewSequence();
    if (head && conv) {
        seq->Append(ScaleTo(head, {0.8f, 1.2f, 1}, 0.15f));
        seq->Join(ScaleTo(conv, {1.2f, 1.2f, 1.2f}, 0.15f));
        seq->Append(ScaleTo(head, {1.2f, 0.6f, 1}, 0.15f));
        seq->Join(ScaleTo(conv, {0, 0, 0}, 0.15f));
    }
    seq->SetLink(GetGameObject());
    auto* g = canvasGroup.Get();
    auto finish = [self = engine::Ref<GameConversationDialog>(this)] {
        if (!self) return;
        // The context is kept in a local so that OnEnd can still be called after the base Close.
        auto context = self->dialogContext;
        self->Dialog<ConversationContext>::Close();
        if (context && context->OnEnd) context->OnEnd();
    };
    // With nothing to fade, the dialog closes at once.
    if (!g) return finish();
    auto fade = tw::ToFloat([g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, 0.f, 0.3f);
    fade->SetEase(tw::Ease::Linear).SetLink(GetGameObject());
    // Set on completion, not on kill: if the object is destroyed during the 0.3 s fade, OnEnd does
    // not run.
    fade->OnComplete(finish);
    exit_ = fade;
}

void GameConversationDialog::OnDestroy() {
    // The typing must be killed first: its handler can start a new arrow tween, which the next
    // line then stops.
    Kill(typing_);
    Kill(arrow_);
}
