/*
 * Shows one player's row and keeps it current through the profile cache's change event. The
 * subscription is made in the constructor, so events can arrive before a user is set; those are
 * ignored until SetUser has stored one. A matching event goes back through the virtual SetUser, so
 * a derived row redraws its own parts as well.
 */
#include "game/social/ui/PlayerView.h"

#include <memory>

#include "game/social/SocialInfoCache.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/ui/PlayerInfoPanel.h"
#include "ui/dialogs/DialogUtil.h"

PlayerView::PlayerView() {
    // Kept as a member because the same delegate is needed again to remove it.
    onUpdated_ = decltype(onUpdated_)([this](const LocalUser& u, const LocalUserEx& ex) { OnUserUpdated(u, ex); });
    SocialInfoCache::events().onUserInfoChanged.Add(onUpdated_);
    subscribed_ = true;
}

PlayerView::~PlayerView() { Unsubscribe(); }

void PlayerView::OnDestroy() { Unsubscribe(); }

void PlayerView::Unsubscribe() {
    // Both OnDestroy and the destructor come here; the flag makes the second call do nothing.
    if (!subscribed_) return;
    subscribed_ = false;
    SocialInfoCache::events().onUserInfoChanged.Remove(onUpdated_);
}

UserOnlineState* PlayerView::OnlineState() const { return userOnlineState.Get(); }

void PlayerView::SetUser(const LocalUser& user, const LocalUserEx& userEx) {
    user_ = user;
    userEx_ = userEx;
    hasUser_ = true;
    if (auto* head = userHead.Get()) head->SetHeadUrl(user.FaceURL);
    if (auto* name = userName.Get()) name->SetUser(user);
    if (auto* online = userOnlineState.Get()) online->SetUserId(user.UserID);
    if (auto* mark = playerGenderMark.Get()) mark->SetGender(Gender(userEx.Gender));
}

void PlayerView::OnClickEvent() {
    auto context = std::make_shared<PlayerInfoContext>();
    context->UserId = user_.UserID;
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, kInfoDialog);
}

void PlayerView::OnUserUpdated(const LocalUser& user, const LocalUserEx& userEx) {
    if (hasUser_ && user_.UserID == user.UserID) SetUser(user, userEx);
}
