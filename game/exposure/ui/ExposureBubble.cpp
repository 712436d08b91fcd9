/*
 * Animates the bubble with one tween sequence at a time: showing and hiding each stop the running
 * sequence before they start their own. The shown flag and the raycast blocking switch at once,
 * ahead of the animation, so taps stop counting as soon as hiding begins.
 */
#include "game/exposure/ui/ExposureBubble.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/SocialInfoCache.h"
#include "social/sdk/SocialSdk.h"

void ExposureBubble::Stop() {
    if (sequence_) sequence_->Kill();
    sequence_.reset();
}

void ExposureBubble::HideInstant() {
    Stop();
    shown_ = false;
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->blocksRaycasts = false;
    }
    GetGameObject()->SetActive(false);
}

void ExposureBubble::Show() {
    Stop();
    shown_ = true;
    GetGameObject()->SetActive(true);
    engine::Transform* t = GetTransform();
    // Scale and alpha restart from zero, even when this interrupts a hide that is half done.
    t->SetLocalScale({0, 0, 0});
    auto seq = engine::tween::NewSequence();
    seq->Append(engine::tween::DOScale(t, {1, 1, 1}, kFadeTime));
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->blocksRaycasts = true;
        seq->Join(engine::tween::DOFade(canvasGroup, 1, kFadeTime));
    }
    seq->SetLink(GetGameObject());
    sequence_ = seq;
}

void ExposureBubble::Hide() {
    Stop();
    shown_ = false;
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    engine::GameObject* go = GetGameObject();
    auto seq = engine::tween::NewSequence();
    seq->Append(engine::tween::DOScale(GetTransform(), {0, 0, 0}, kFadeTime));
    if (canvasGroup) seq->Join(engine::tween::DOFade(canvasGroup, 0, kFadeTime));
    // The object stays active until the fade has ended. Show stops this sequence first, so that a
    // late deactivation does not switch off a bubble that was just reopened.
    seq->AppendCallback([go] { go->SetActive(false); });
    seq->SetLink(go);
    sequence_ = seq;
}

void ExposureBubble::Tap() {
    // Without a canvas group the shown flag alone decides whether a tap counts.
    if (!shown_ || (canvasGroup && !canvasGroup->blocksRaycasts) || !onTap) return;
    onTap();
}

void ExposureBubbleGift::SetSender(const std::string& userId) {
    senderId = userId;
    // The user records need the social kit's own user; before it is up the bubble keeps the id.
    if ((!senderHead && !senderName) || !Com::Vantor::SocialSdk::SocialSdk::GetSelfUserIdFunc) return;
    const auto [user, extra] = SocialInfoCache::GetUser(userId);
    if (auto* head = senderHead.Get()) head->SetHeadUrl(user.FaceURL);
    if (auto* name = senderName.Get()) name->SetUser(user);
}
