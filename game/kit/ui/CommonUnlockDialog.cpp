/*
 * Plays the unlock celebration as two tween sequences, an entrance and a flight. Show takes the
 * item from the context into the dialog's tree, scales item, tips and title to zero and reveals
 * the confirm button last. OnConfirmClick hands the item to the target's parent, starts a flight
 * that is not linked to the dialog, then closes the dialog. Close also settles a dialog that was
 * never confirmed. Both ways out share confirmed_, so only the first of them decides what becomes
 * of the item.
 */
#include "game/kit/ui/CommonUnlockDialog.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/EffectJournal.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tw = engine::tween;

void CommonUnlockDialog::RegisterTemplate() {
    engine::Template::Register("Dialog/CommonUnlockDialog", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        auto* d = root.AddComponent<CommonUnlockDialog>();
        auto child = [](const char* name, engine::Transform* parent) {
            auto* go = engine::GameObject::Create(name, parent);
            go->AddComponent<engine::ui::RectTransform>();
            return go;
        };
        auto* mask = child("BgMask", root.GetTransform());
        mask->GetComponent<engine::ui::RectTransform>()->sizeDelta = engine::ui::Canvas::kDefaultSize;
        auto* image = mask->AddComponent<engine::ui::Image>();
        image->color = {0, 0, 0, 0.7f};
        d->bgMask = engine::Ref<engine::ui::Image>(image);
        d->itemRoot = engine::Ref<engine::Transform>(child("ItemRoot", root.GetTransform())->GetTransform());
        auto* titleRoot = child("TitleRoot", root.GetTransform());
        d->titleRoot = engine::Ref<engine::Transform>(titleRoot->GetTransform());
        // The underlay is created before the title, so it comes first among the siblings; Show
        // writes the same string into both.
        d->titleUnderlay = engine::Ref<engine::ui::Text>(child("TitleUnderlay", titleRoot->GetTransform())->AddComponent<engine::ui::Text>());
        d->title = engine::Ref<engine::ui::Text>(child("Title", titleRoot->GetTransform())->AddComponent<engine::ui::Text>());
        d->tips = engine::Ref<engine::ui::Text>(child("Tips", root.GetTransform())->AddComponent<engine::ui::Text>());
        auto* confirm = child("Confirm", root.GetTransform());
        confirm->AddComponent<engine::ui::Image>();
        // The handler keeps a Ref and tests it on each click, so a click that comes after the
        // component is gone does nothing.
        engine::Ref<CommonUnlockDialog> self(d);
        confirm->AddComponent<engine::ui::Button>()->onClick.Add([self] {
            if (self) self->OnConfirmClick();
        });
        d->confirmBtn = engine::Ref<engine::GameObject>(confirm);
    });
}

// Sets the starting state first and then builds one sequence. With fadeDuration at 0.3 the steps
// are mask 0.3 s, pause 0.1 s, item 0.35 s, tips and title together 0.3 s, so the confirm button
// appears after about 1.05 s.
void CommonUnlockDialog::Show() {
    const auto& c = dialogContext;
    if (!c || !c->Item) {
        // With a context but no item, Close still runs OnArrived; with no context it only closes
        // the dialog.
        Close();
        return;
    }
    if (tips) {
        tips->text = c->TipsText;
        tips->GetTransform()->SetLocalScale({0, 0, 0});
    }
    if (title) title->text = c->TitleText;
    if (titleUnderlay) titleUnderlay->text = c->TitleText;
    if (titleRoot) titleRoot->SetLocalScale({0, 0, 0});
    // Hidden until the entrance ends, so a tap cannot start the flight's scaling while the item is
    // still growing.
    if (confirmBtn) confirmBtn->SetActive(false);
    engine::Transform* item = c->Item;
    if (itemRoot) item->SetParent(itemRoot.Get(), false);
    // Set after the reparenting, because local scale and position count from the new parent: the
    // item starts at itemRoot's centre, invisible.
    item->SetLocalScale({0, 0, 0});
    item->SetLocalPosition({0, 0, 0});
    auto seq = tw::NewSequence();
    if (auto* mask = bgMask.Get()) {
        // The template's colour is kept before the mask is cleared, and the fade multiplies it by
        // k from 0 to 1: an alpha of 0.7 stands at 0.35 when k is 0.5.
        const engine::Color color = mask->color;
        mask->color = {0, 0, 0, 0};
        auto fade = tw::ToFloat([] { return 0.f; }, [mask, color](const float& k) {
            mask->color = {color.r * k, color.g * k, color.b * k, color.a * k};
        }, 1.f, fadeDuration);
        seq->Append(fade);
    }
    seq->AppendInterval(0.1f);
    auto grow = tw::DOScale(item, {1.5f, 1.5f, 1.5f}, 0.35f);
    grow->SetEase(tw::Ease::OutBack);
    seq->Append(grow);
    if (tips) {
        auto tipsIn = tw::DOScale(tips->GetTransform(), {1, 1, 1}, fadeDuration);
        tipsIn->SetEase(tw::Ease::OutBack);
        seq->Append(tipsIn);
    }
    if (titleRoot) {
        auto titleIn = tw::DOScale(titleRoot.Get(), {1, 1, 1}, fadeDuration);
        titleIn->SetEase(tw::Ease::OutBack);
        // Join starts the title alongside the tween appended last, which is the tips' when there
        // are tips and otherwise the item's growth.
        seq->Join(titleIn);
    }
    engine::Ref<CommonUnlockDialog> self(this);
    seq->AppendCallback([self] {
        if (self && self->confirmBtn) self->confirmBtn->SetActive(true);
    });
    // Ties the entrance to the dialog's object, since its setters hold raw pointers to the mask
    // and the item.
    seq->SetLink(GetGameObject());
}

// Starts the flight and closes the dialog in the same call; the rest happens in callbacks that use
// only what they captured, never the dialog.
void CommonUnlockDialog::OnConfirmClick() {
    const auto c = dialogContext;
    if (!c || !c->Item || confirmed_) return;
    // Set before Close is called below, which would otherwise destroy the item and run OnArrived
    // at once.
    confirmed_ = true;
    engine::Transform* item = c->Item;
    engine::Transform* target = c->Target;
    // Takes the item out of the dialog's tree before that tree closes; the true keeps its place on
    // screen, so the flight starts where the player sees it.
    if (target) item->SetParent(target->Parent(), true);
    auto flight = tw::NewSequence();
    flight->AppendInterval(kFlightDelay);
    // Without a target there is no movement: after the 0.1 s delay the callback runs OnArrived,
    // drops the item and runs OnFinished.
    if (target) {
        // Moves in world space towards the target's position as read now; a target that moves
        // during the flight is not followed.
        auto move = tw::ToVector3([item] { return item->Position(); }, [item](const engine::Vector3& p) { item->SetPosition(p); },
                                  target->Position(), kFlightSeconds);
        move->SetEase(tw::Ease::InQuad);
        flight->Append(move);
        auto scale = tw::DOScale(item, {1, 1, 1}, kFlightSeconds);
        scale->SetEase(tw::Ease::InQuad);
        flight->Join(scale);
    }
    engine::Ref<engine::GameObject> itemObject(item->GetGameObject());
    engine::Ref<engine::GameObject> targetObject(target ? target->GetGameObject() : nullptr);
    // Copied out of the context so the callback does not need the dialog or its context when it
    // runs.
    auto onArrived = c->OnArrived;
    auto onFinished = c->OnFinished;
    flight->AppendCallback([itemObject, targetObject, onArrived, onFinished] {
        // Runs before the item is destroyed, so a target that this action reveals is already
        // showing when the flying item vanishes.
        if (onArrived) onArrived();
        if (itemObject) engine::Destroy(itemObject.Get());
        // Tested after onArrived, so a target lost during the flight or in that action skips the
        // effect and pulse but still finishes.
        if (!targetObject) {
            if (onFinished) onFinished();
            return;
        }
        auto* t = targetObject->GetTransform();
        engine::EffectJournal::Add(engine::EffectJournal::Kind::Effect, arriveEffectName, targetObject->Name(), {0, 0, 0}, 1);
        // The pulse is relative to the target's own scale: a rest of 0.5 grows to 0.6 and returns
        // to 0.5.
        const engine::Vector3 rest = t->LocalScale();
        auto pulse = tw::NewSequence();
        pulse->Append(tw::DOScale(t, rest * kPulseScale, kPulseUp));
        pulse->Append(tw::DOScale(t, rest, kPulseDown));
        pulse->AppendCallback([onFinished] {
            if (onFinished) onFinished();
        });
        pulse->SetLink(targetObject.Get());
    });
    // The item now hangs beside the target: the flight goes on after the dialog has gone.
    Close();
}

// Reached from the confirm, from Show's early exit and from outside. Only when nothing was
// confirmed does it destroy the item and run OnArrived; OnFinished does not run on this path.
void CommonUnlockDialog::Close() {
    const auto c = dialogContext;
    if (c && !confirmed_) {
        confirmed_ = true;  // closing twice drops nothing twice
        if (c->Item) engine::Destroy(c->Item->GetGameObject());
        if (c->OnArrived) c->OnArrived();
    }
    Dialog<CommonUnlockContext>::Close();
}
