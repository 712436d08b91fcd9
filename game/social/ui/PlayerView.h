#pragma once
// A player in the social lists: avatar, name, online state and gender mark from the local user
// records, redrawn when the profile cache announces fresher data for the same player; a tap
// opens the player info dialog. Every widget may be left unassigned.
#include <string>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "model/SocialMail.h"
#include "social/user/LocalUser.h"

class PlayerHeadItem;
class PlayerGenderMark;
class UserNameText;
class UserOnlineState;

class PlayerView : public WrappedEngineBehaviour {
public:
    using LocalUser = Com::Vantor::SocialSdk::LocalUser;
    using LocalUserEx = Core::Model::Social::LocalUserEx;
    static constexpr const char* kInfoDialog = "PlayerInfoDialog";

    engine::Ref<PlayerHeadItem> userHead;
    engine::Ref<UserNameText> userName;
    engine::Ref<UserOnlineState> userOnlineState;
    engine::Ref<PlayerGenderMark> playerGenderMark;

    PlayerView();
    ~PlayerView() override;

    const LocalUser& User() const { return user_; }
    const LocalUserEx& UserEx() const { return userEx_; }
    bool HasUser() const { return hasUser_; }
    UserOnlineState* OnlineState() const;

    virtual void SetUser(const LocalUser& user, const LocalUserEx& userEx);
    // The row's button: the player info dialog for this user (shown over the current one).
    virtual void OnClickEvent();

    void OnDestroy() override;

private:
    void OnUserUpdated(const LocalUser& user, const LocalUserEx& userEx);
    void Unsubscribe();

    LocalUser user_;
    LocalUserEx userEx_;
    bool hasUser_ = false;
    bool subscribed_ = false;
    engine::Delegate<void(const LocalUser&, const LocalUserEx&)> onUpdated_;
};
