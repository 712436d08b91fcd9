/*
 * Shows a list of newly available animals as cards and sends them off to a target when confirmed.
 * Show fades the mask in and then calls PopCards, which makes the cards and staggers their pop-in
 * with one tween sequence per card; the last sequence brings in the title, the tips and the
 * confirm button. OnConfirmClick puts copies of the cards under the target and closes at once, so
 * the flights rely on captured references rather than on the dialog staying alive.
 */
#include "game/animals/ui/NewAnimalTipDialog.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemKeys.h"
#include "game/kit/EffectPlayer.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/kit/ui/RewardDisplayItem.h"

namespace {

// The default size is zero, for nodes whose extent does not matter.
engine::GameObject* Node(const char* name, engine::Transform* parent, engine::Vector2 size = {0, 0}) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
    return go;
}

// A card: the item, its rarity frame and the root of its glow.
void BuildCard(engine::GameObject& root) {
    // Uses GetOrAdd because the root may come from the template system or from Node, which has
    // already added a RectTransform. PopCards calls this same builder when no usable template is
    // at hand.
    root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {200, 260};
    auto* card = root.AddComponent<NewAnimalTipItem>();
    card->bgEffectsRoot = engine::Ref<engine::Transform>(Node("Effects", root.GetTransform(), {200, 260})->GetTransform());
    auto* frame = Node("Rarity", root.GetTransform(), {200, 260});
    frame->AddComponent<engine::ui::Image>();
    card->rarity = engine::Ref<ResCardRarity>(frame->AddComponent<ResCardRarity>());
    card->rewardItem = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(root.GetTransform()));
}

}  // namespace

void NewAnimalTipItem::Show(const public_::Item& item) {
    if (auto* view = rewardItem.Get()) view->Show(item);
    // The rarity is looked up from the item's key, not carried by the item. The frame receives the
    // level before the range check below, so it is set even when no glow is available.
    const int32_t level = ItemAssets::Rarity(ItemKeys::KeyOf(item));
    if (auto* frame = rarity.Get()) frame->SetRarity(level);
    // The negative test comes first because a cast to size_t would turn -1 into a huge index. With
    // three effects listed, level 2 picks the last one and level 3 shows no glow.
    if (level < 0 || static_cast<size_t>(level) >= bgEffects.size()) return;
    const std::string& effect = bgEffects[static_cast<size_t>(level)];
    // An empty or unregistered name skips the glow and leaves the rest of the card as it is.
    if (!effect.empty() && engine::Template::IsRegistered(effect))
        engine::Instantiate(effect, bgEffectsRoot ? bgEffectsRoot.Get() : GetTransform());
}

void NewAnimalTipDialog::RegisterTemplate() {
    // The card template is registered only when the name is free, so one registered earlier under
    // the same name is kept.
    if (!engine::Template::IsRegistered(kItemTemplate)) engine::Template::Register(kItemTemplate, &BuildCard);
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        auto* d = root.AddComponent<NewAnimalTipDialog>();
        d->bgMask = engine::Ref<engine::ui::Image>(Node("Mask", root.GetTransform(), {1080, 1920})->AddComponent<engine::ui::Image>());
        d->bgTitle = engine::Ref<engine::Transform>(Node("Title", root.GetTransform(), {600, 100})->GetTransform());
        d->tips = engine::Ref<engine::Transform>(Node("Tips", root.GetTransform(), {600, 80})->GetTransform());
        // The scroll object doubles as the viewport, and its "Cards" child is the content that
        // moves. Scrolling is vertical because horizontal is switched off.
        auto* viewport = Node("Scroll", root.GetTransform(), {900, 400});
        auto* cards = Node("Cards", viewport->GetTransform(), {900, 400});
        auto* scroll = viewport->AddComponent<engine::ui::ScrollRect>();
        scroll->viewport = viewport->GetComponent<engine::ui::RectTransform>();
        scroll->content = cards->GetComponent<engine::ui::RectTransform>();
        scroll->horizontal = false;
        d->scrollRect = engine::Ref<engine::ui::ScrollRect>(scroll);
        d->rewardParent = engine::Ref<engine::Transform>(cards->GetTransform());
        auto* confirm = Node("Confirm", root.GetTransform(), {300, 100});
        confirm->AddComponent<engine::ui::Image>();
        confirm->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(d, &NewAnimalTipDialog::OnConfirmClick);
        d->confirmBtn = engine::Ref<engine::GameObject>(confirm);
    });
}

void NewAnimalTipDialog::Show() {
    DialogBase::Show();
    // The title and tips are shrunk to nothing rather than deactivated, so PopCards can later
    // scale them up to full size.
    for (auto* t : {bgTitle.Get(), tips.Get()})
        if (t) t->SetLocalScale({0, 0, 0});
    if (confirmBtn) confirmBtn->SetActive(false);
    engine::Ref<NewAnimalTipDialog> self(this);
    // Without a mask there is no fade to wait for, so the cards start straight away.
    if (!bgMask) {
        PopCards();
        return;
    }
    // The alpha is reset first, so the fade runs from clear up to maskAlpha (0 to 0.8 over 0.3
    // seconds by default) whatever the mask showed before.
    bgMask->color.a = 0.0f;
    engine::tween::DOFade(bgMask.Get(), maskAlpha, fadeTime)->SetLink(GetGameObject()).OnComplete([self] {
        if (self) self->PopCards();
    });
}

void NewAnimalTipDialog::PopCards() {
    // A missing context counts as an empty list. In both cases the dialog closes without making a
    // card.
    if (!dialogContext || dialogContext->Items.empty()) {
        Close();
        return;
    }
    engine::Ref<NewAnimalTipDialog> self(this);
    engine::Transform* parent = rewardParent ? rewardParent.Get() : GetTransform();
    const size_t count = dialogContext->Items.size();
    for (size_t i = 0; i < count; ++i) {
        const auto& reward = dialogContext->Items[i];
        // Falls back in two steps: an unregistered name gives no object, and an object without a
        // NewAnimalTipItem is destroyed. Either way the card is then built in code, so card is set
        // by the time it is used.
        engine::GameObject* go = engine::Template::IsRegistered(animalTipItem) ? engine::Instantiate(animalTipItem, parent) : nullptr;
        NewAnimalTipItem* card = go ? go->GetComponent<NewAnimalTipItem>() : nullptr;
        if (!card) {
            if (go) engine::Destroy(go);
            auto* built = Node("Card", parent);
            BuildCard(*built);
            card = built->GetComponent<NewAnimalTipItem>();
        }
        card->Show(reward);
        // Scaled to zero straight after filling, so a card whose turn has not come stays invisible
        // during its wait.
        card->GetTransform()->SetLocalScale({0, 0, 0});
        TipItems.emplace_back(card);
        auto pop = engine::tween::NewSequence();
        // The wait grows with the index: the fourth card (i = 3) starts at 0.3 seconds and is
        // fully grown at 0.65.
        pop->AppendInterval(kStepSeconds * static_cast<float>(i));
        auto scale = engine::tween::DOScale(card->GetTransform(), {1, 1, 1}, kPopSeconds);
        scale->SetEase(engine::tween::Ease::OutBack);
        pop->Append(scale);
        pop->SetLink(card->GetGameObject());
        // The last card starts latest and the pops are equally long, so its end marks the end of
        // the whole row. The confirm button appears from here, and TipItems is complete by then.
        if (i + 1 == count)
            pop->OnComplete([self] {
                if (!self) return;
                for (auto* t : {self->bgTitle.Get(), self->tips.Get()})
                    if (t) engine::tween::DOScale(t, {1, 1, 1}, self->fadeTime)->SetEase(engine::tween::Ease::OutBack);
                if (self->confirmBtn) self->confirmBtn->SetActive(true);
            });
    }
    // Moves the content's vertical position to 0 and leaves its horizontal position as it was.
    if (auto* scroll = scrollRect.Get(); scroll && scroll->content) scroll->SetContentAnchoredPosition({scroll->content->anchoredPosition.x, 0});
}

void NewAnimalTipDialog::OnConfirmClick() {
    // Copied out of the context as a Ref, because the flights go on after Close and must not reach
    // back into the dialog's context. With no target the button simply closes.
    engine::Ref<engine::Transform> target = dialogContext ? dialogContext->FlyTarget : engine::Ref<engine::Transform>();
    if (target) {
        engine::Ref<NewAnimalTipDialog> self(this);
        for (size_t i = 0; i < TipItems.size(); ++i) {
            NewAnimalTipItem* card = TipItems[i].Get();
            if (!card) continue;
            // The copy lives under the target and ends its flight after the dialog has gone.
            auto* copy = Node("FlyingCard", target.Get(), {200, 260});
            // The copy is parented to the target but placed at the card's world position, so it
            // starts exactly over the card. Moving its local position to zero then brings it to
            // the target's origin, even if the target moves meanwhile.
            copy->GetTransform()->SetPositionAndRotation(card->GetTransform()->Position(), card->GetTransform()->Rotation());
            engine::Ref<engine::GameObject> copyRef(copy);
            engine::Ref<engine::Transform> copyT(copy->GetTransform());
            // Counts copies in flight. The matching decrement in OnComplete runs only if the
            // dialog still exists.
            ++flying_;
            auto flight = engine::tween::NewSequence();
            flight->AppendInterval(kStepSeconds * static_cast<float>(i));
            auto move = engine::tween::ToVector3([copyT] { return copyT ? copyT->LocalPosition() : engine::Vector3{}; },
                                                 [copyT](const engine::Vector3& v) {
                                                     if (copyT) copyT->SetLocalPosition(v);
                                                 },
                                                 engine::Vector3{0, 0, 0}, kPopSeconds);
            move->SetEase(engine::tween::Ease::InQuad);
            flight->Append(move);
            flight->SetLink(copy);
            // Everything is captured by value and tested on arrival, since the target, the copy
            // and the dialog can each disappear separately. The target grows to 1.1 in 0.3 seconds
            // and settles in 0.2, once for each arriving card.
            flight->OnComplete([target, copyRef, self] {
                if (self) --self->flying_;
                if (target) {
                    auto bounce = engine::tween::NewSequence();
                    bounce->Append(engine::tween::DOScale(target.Get(), {1.1f, 1.1f, 1.1f}, 0.3f));
                    bounce->Append(engine::tween::DOScale(target.Get(), {1, 1, 1}, 0.2f));
                    bounce->SetLink(target.Get());
                    EffectPlayer::Instance().PlayAt(kArrivalEffect, target->Position(), 1.0f, engine::Quaternion::identity);
                }
                if (copyRef) engine::Destroy(copyRef.Get());
            });
        }
    }
    Close();
}
