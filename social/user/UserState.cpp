/*
 * Applies watch-list entries to a map from user id to state and tells the listener once the map is
 * changed, whether the entries come from the boot sync or from a notification. Dispose drops the
 * listener and empties the map; messages that arrive later still fill the map but announce
 * nothing.
 */
#include "social/user/UserState.h"

#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialParse.h"

namespace Com::Vantor::SocialSdk {

namespace {
constexpr int32_t kOnlineStatus = 1210;
constexpr int32_t kWatchlistAdd = 1211;
constexpr int32_t kWatchlistDel = 1212;
}  // namespace

UserState::UserState() : listener(std::make_shared<UserStateListener>()) {}

void UserState::Dispose() {
    listener.reset();
    userStates.Clear();
}

void UserState::OnBootSync(const social_sdk_ws::SyncUserStatusResp& msg) {
    for (const auto& w : msg.userwatchlist()) UpdateUserState(w.userid(), w.onlinestatus(), w.lastonlinets());
}

void UserState::OnUserStatusNotification(const social_sdk_ws::TipsComm& tips) {
    // Additions and status changes share one path, since setting an entry creates or overwrites
    // it. Other tips types are ignored.
    if (tips.tipstype() == kOnlineStatus || tips.tipstype() == kWatchlistAdd) OnUserStateUpdateNotification(tips.detail());
    else if (tips.tipstype() == kWatchlistDel) OnUserStateRemoveNotification(tips.detail());
}

void UserState::OnUserStateUpdateNotification(const std::string& detail) {
    auto tips = ParseSocial<social_sdk_ws::UserWatchlistTips>(detail);
    for (const auto& w : tips.userwatchlist()) UpdateUserState(w.userid(), w.onlinestatus(), w.lastonlinets());
}

void UserState::OnUserStateRemoveNotification(const std::string& detail) {
    auto tips = ParseSocial<social_sdk_ws::UserWatchlistTips>(detail);
    for (const auto& w : tips.userwatchlist()) RemoveUserState(w.userid());
}

void UserState::UpdateUserState(const std::string& userId, int32_t state, int64_t lastOnline) {
    // A new object for each update, so a pointer handed out earlier keeps the state it had.
    auto data = std::make_shared<UserStateData>(UserStateType(state), lastOnline);
    userStates.Set(userId, data);
    if (listener) listener->OnUserStateChanged.Invoke(userId, data);
}

void UserState::RemoveUserState(const std::string& userId) {
    // An id that is not in the map raises no event.
    if (!userStates.Remove(userId)) return;
    if (listener) listener->OnUserStateChanged.Invoke(userId, std::make_shared<UserStateData>());
}

std::shared_ptr<UserStateData> UserState::GetUserStateData(const std::string& userId) const {
    if (!userId.empty())
        if (const auto* found = userStates.Find(userId)) return *found;
    return std::make_shared<UserStateData>();
}

}  // namespace Com::Vantor::SocialSdk
