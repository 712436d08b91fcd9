/*
 * Fills the name, avatar and online markers of social rows. Each widget stores what it was last
 * given, so its getters answer even when the engine reference is unset. A name comes from the user
 * record or else from the id, and both ways end in one writer. The online marker pulls its state
 * from the user state service, and a change event only triggers another pull.
 */
#include "game/kit/ui/SocialWidgets.h"

#include "engine/base/Delegate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/contexts/Context.h"
#include "foundation/kit/EngineKit.h"
#include "foundation/webimage/WebImage.h"
#include "social/user/LocalUser.h"
#include "social/user/UserState.h"

namespace sdk = Com::Vantor::SocialSdk;

// Keeps its own copy of the record, so later changes to the caller's object show only after
// another SetUser.
void UserNameText::SetUser(const sdk::LocalUser& user) {
    userId_ = user.UserID;
    user_ = std::make_shared<const sdk::LocalUser>(user);
    Refresh();
}

void UserNameText::Refresh() {
    if (user_)
        Show(user_->DisplayName());
    else
        ShowFallbackName();
}

// An empty id gives an empty text instead of a bare prefix; the id "42" gives "Player_42".
void UserNameText::ShowFallbackName() { Show(userId_.empty() ? std::string() : "Player_" + userId_); }

// The next Refresh replaces this name with the record's name or the fallback.
void UserNameText::SetName(const std::string& name) { Show(name); }

void UserNameText::Show(const std::string& name) {
    name_ = name;
    if (auto* t = nameText.Get()) t->text = name;
}

void ClanAvatarFrame::SetAvatar(const std::string& url) {
    face_ = url;
    if (auto* image = headImg.Get()) image->SetWebSprite(url, defaultSprite);
}

namespace {
using StateHandler = engine::Delegate<void(const std::string&, const std::shared_ptr<sdk::UserStateData>&)>;
}

void UserOnlineState::SetUserId(const std::string& userId) {
    userId_ = userId;
    Refresh();
}

void UserOnlineState::Refresh() {
    auto service = Com::Vantor::Contexts::Context::Services<sdk::UserState>();
    const auto data = service ? service->GetUserStateData(userId_) : nullptr;
    // Stored first, because the three visuals below read state_. Without a service or data it
    // becomes Unknown, which deactivates the group and both markers.
    SetStateType(data ? data->StateType : State::Unknown);
    if (auto* group = canvasGroup.Get()) EngineKit::SetCanvasGroupActive(group, state_ != State::Unknown, true);
    if (auto* o = online.Get()) o->SetActive(state_ == State::OnLine);
    if (auto* o = offline.Get()) o->SetActive(state_ == State::OffLine);
}

void UserOnlineState::OnUserStateChanged(const std::string& userId, const std::shared_ptr<StateData>& data) {
    // Events for other players, without data or with the state already held are dropped. The rest
    // only trigger Refresh, so the state shown is the service's, not the event's.
    if (userId != userId_ || !data || data->StateType == state_) return;
    Refresh();
}

void UserOnlineState::OnEnable() {
    auto service = Com::Vantor::Contexts::Context::Services<sdk::UserState>();
    // The !listener_ test keeps a repeated enable from subscribing twice.
    if (service && service->listener && !listener_) {
        // Kept so that OnDisable unsubscribes from this same listener, whatever the service holds
        // by then.
        listener_ = service->listener;
        listener_->OnUserStateChanged.Add(StateHandler(this, &UserOnlineState::OnUserStateChanged));
    }
    // Picks up changes that happened while the widget was not subscribed.
    Refresh();
}

void UserOnlineState::OnDisable() {
    if (!listener_) return;
    // Must be built from the same object and method as the delegate that was added.
    listener_->OnUserStateChanged.Remove(StateHandler(this, &UserOnlineState::OnUserStateChanged));
    listener_.reset();
}
