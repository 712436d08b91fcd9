/*
 * Keeps a gift control in step with the gift counters. SetUser stores the friend's id and draws,
 * and the registration made in Awake redraws for that stored id when sendPlayerMap signals a
 * change. Refresh first decides whether the control shows at all, then which of its two marks is
 * on. A click checks the day's overall limit before the friend's own.
 */
#include "game/social/ui/GiftView.h"

#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/GiftService.h"
#include "model/Social.h"
#include "social/controller/SocialHelper.h"
#include "social/friend/Friend.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}
}  // namespace

void GiftView::Awake() {
    GiftService::GetGiftData().sendPlayerMap.ViewRegister(
        engine::Delegate<void()>([this] { Refresh(userId_); }), GetGameObject());
}

void GiftView::SetUser(const std::string& userId) {
    userId_ = userId;
    Refresh(userId_);
}

void GiftView::Refresh(const std::string& userId) {
    if (userId.empty() || Com::Vantor::SocialSdk::SocialHelper::IsSelf(userId) ||
        !Com::Vantor::SocialSdk::FriendDB::IsFriend(userId)) {
        SetActive(sendGiftBtn, false);
        return;
    }
    SetActive(sendGiftBtn, true);
    ShowSent(GiftService::IsPlayerLimitReached(userId));
}

void GiftView::ShowSent(bool sent) {
    SetActive(alreadySend, sent);
    SetActive(canSend, !sent);
}

void GiftView::OnSendGiftClick() {
    if (GiftService::IsDailyLimitReached()) {
        TipManager::ShowTip(engine::Localization::Format("label_ui_toast_gift_send_limit", GiftService::GetDailyMax()));
        return;
    }
    // Read before sending, so it still counts this gift: with 1 left this is the last one and the
    // sent mark shows, with 2 left the control stays open.
    const int remaining = GiftService::GetRemainingFor(userId_);
    if (remaining < 1) return;
    GiftService::SendGift(userId_);
    TipManager::ShowTip(engine::Localization::Get("label_ui_toast_gift_send_success"));
    ShowSent(remaining <= 1);
}
