/*
 * Shows the taken photo on a card and ends the photo visit, either by going back or by selling the
 * shot for its coins. ShowCard wires the single button to one of the two paths according to
 * nothingInShot. Both paths end in Finish, which runs once, closes the dialog, releases the photo
 * and then calls the context's back action. When selling, Finish normally waits for the coin
 * animation, so the dialog stays open in between.
 */
#include "game/birds/ui/BirdCardSettlementDialog.h"

#include "engine/base/CultureInfo.h"
#include "engine/base/DateTime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/RewardAnimator.h"
#include "protocol/model/ItemKey.h"

namespace {
engine::GameObject* Node(const char* name, engine::Transform* parent, engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
    return go;
}
}  // namespace

void BirdCardSettlementDialog::RegisterTemplate() {
    // Makes repeated registration harmless: the first builder stays in place.
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        auto* d = root.AddComponent<BirdCardSettlementDialog>();
        engine::GameObject* card = Node("Card", root.GetTransform(), {900, 1200});
        // Hidden until ShowCard turns it on, so a dialog shown without a context presents no empty
        // card.
        card->SetActive(false);
        d->cardObj = engine::Ref<engine::GameObject>(card);
        engine::Transform* c = card->GetTransform();
        d->birdImage = engine::Ref<engine::ui::RawImage>(Node("Photo", c, {860, 640})->AddComponent<engine::ui::RawImage>());
        engine::GameObject* gaveUp = Node("GaveUp", c, {860, 200});
        d->gaveUpObj = engine::Ref<engine::GameObject>(gaveUp);
        engine::GameObject* mask = Node("SwapMask", gaveUp->GetTransform(), {860, 200});
        d->swapMask = engine::Ref<engine::ui::RectTransform>(mask->GetComponent<engine::ui::RectTransform>());
        d->coins = engine::Ref<engine::ui::Text>(Node("Coins", gaveUp->GetTransform(), {300, 80})->AddComponent<engine::ui::Text>());
        d->photoDate = engine::Ref<engine::ui::Text>(Node("Date", gaveUp->GetTransform(), {300, 60})->AddComponent<engine::ui::Text>());
        engine::GameObject* button = Node("Button", c, {400, 120});
        button->AddComponent<engine::ui::Image>();
        d->enterButton = engine::Ref<engine::ui::Button>(button->AddComponent<engine::ui::Button>());
        d->buttonText = engine::Ref<engine::ui::Text>(Node("Label", button->GetTransform(), {400, 120})->AddComponent<engine::ui::Text>());
    });
}

void BirdCardSettlementDialog::Show() {
    // The base runs first; the card is filled only if a context is present, which ShowCard relies
    // on without checking again.
    Dialog<BirdCardSettlementContext>::Show();
    if (dialogContext) ShowCard();
}

void BirdCardSettlementDialog::ShowCard() {
    if (cardObj) cardObj->SetActive(true);
    engine::ui::Button* button = enterButton.Get();
    // Drops handlers from an earlier showing, so one tap cannot run both BackClick and Sell or run
    // either twice.
    if (button) button->onClick.Clear();
    if (dialogContext->nothingInShot) {
        if (gaveUpObj) gaveUpObj->SetActive(false);
        if (buttonText) buttonText->text = engine::Localization::Get("button_continue");
        if (button) button->onClick += engine::Delegate<void()>(this, &BirdCardSettlementDialog::BackClick);
    } else {
        if (gaveUpObj) gaveUpObj->SetActive(true);
        if (buttonText) buttonText->text = engine::Localization::Get("button_photos_sell");
        if (button) button->onClick += engine::Delegate<void()>(this, &BirdCardSettlementDialog::Sell);
        if (auto* mask = swapMask.Get()) {
            // Ends a sweep still running from an earlier showing, so two tweens do not fight over
            // the mask's position.
            if (maskTween_) maskTween_->Kill(false);
            // The tween holds a Ref rather than a bare pointer, so its callbacks can notice that
            // the mask is gone. Only x is written; y and z keep their current values.
            engine::Ref<engine::Transform> t(mask->GetTransform());
            maskTween_ = engine::tween::ToFloat([t] { return t ? t->LocalPosition().x : 0.0f; },
                                                [t](const float& x) {
                                                    if (!t) return;
                                                    engine::Vector3 p = t->LocalPosition();
                                                    p.x = x;
                                                    t->SetLocalPosition(p);
                                                },
                                                kMaskX, kMaskSeconds);
            maskTween_->SetLink(mask->GetGameObject());
        }
        if (coins) coins->text = "x" + std::to_string(dialogContext->sheet.totalCoins);
        // Today's local date as the card's culture writes it.
        const int64_t seconds = TimeKit::GetServerTime();
        // The server's seconds are converted to the device's time zone, while the fixed culture
        // keeps English month names on any device. In UTC, 0 seconds would read "Jan 01.1970".
        if (photoDate)
            photoDate->text = engine::DateTime::UnixEpoch.AddSeconds(static_cast<double>(seconds))
                                  .ToLocalTime()
                                  .ToString("MMM dd.yyyy", engine::CultureInfo::GetCultureInfo("en-US"));
    }
    // Outside the branches because the photo is shown even when no bird was caught.
    if (birdImage) birdImage->texture = dialogContext->photo;
}

void BirdCardSettlementDialog::BackClick() { Finish(); }

void BirdCardSettlementDialog::Sell() {
    // An empty shot has nothing to sell, and a finished dialog must not pay out a second
    // animation.
    if (finished_ || !dialogContext || dialogContext->nothingInShot) return;
    if (engine::ui::Button* button = enterButton.Get())
        button->onClick -= engine::Delegate<void()>(this, &BirdCardSettlementDialog::Sell);
    ++flights;
    RewardAnimator* animator = RewardAnimator::Instance();
    // Without an animator no arrival callback would ever come, so the dialog finishes at once.
    if (!animator) {
        Finish();
        return;
    }
    // From one unit left of the price.
    engine::Vector3 from = coins ? coins->GetTransform()->Position() : GetTransform()->Position();
    from.x -= 1.0f;
    animator->FlyFromUi(from, protocol::ItemFromKey(101, dialogContext->sheet.totalCoins),
                        [self = engine::Ref<BirdCardSettlementDialog>(this)] {
                            if (auto* d = self.Get()) d->Finish();
                        });
}

// This override only adds the removal of button handlers. Releasing the photo and calling back
// belong to Finish, so a direct Close does neither here.
void BirdCardSettlementDialog::Close() {
    Dialog<BirdCardSettlementContext>::Close();
    if (engine::ui::Button* button = enterButton.Get()) button->onClick.Clear();
}

void BirdCardSettlementDialog::OnDestroy() {
    // Stops the mask tween before the base teardown, so it does not outlive the dialog.
    if (maskTween_) maskTween_->Kill(false);
    maskTween_ = nullptr;
    Dialog<BirdCardSettlementContext>::OnDestroy();
}

void BirdCardSettlementDialog::Finish() {
    if (finished_) return;
    // Set before Close, so that a call arriving during closing returns at once and the back action
    // cannot run twice.
    finished_ = true;
    // Held in a local so the photo and the back action stay reachable whatever Close does to
    // dialogContext.
    auto context = dialogContext;
    Close();
    if (context) {
        if (context->photo) context->photo->Destroy();
        context->photo.reset();
        // Called last, when the dialog is closed and the photo released, so the back action may
        // open something new.
        if (context->back) context->back();
    }
}
