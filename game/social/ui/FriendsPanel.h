#pragma once
// The phone's friends app: one row per friend (database order) following the friend service's
// events, the friend counter against the friend limit, the gifts still to send, the friend
// request red dot and the applications and recommendations buttons.
#include <map>
#include <memory>
#include <string>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/social/ui/PlayerView.h"
#include "model/SocialMail.h"
#include "social/friend/Friend.h"
#include "social/user/LocalUser.h"

namespace engine::ui {
class Text;
}

class GiftView;

// A friend's row: the player row and the friend's gift buttons.
class FriendView : public PlayerView {
public:
    engine::Ref<GiftView> giftView;
    using PlayerView::SetUser;
    void SetUser(const LocalUser& user, const LocalUserEx& userEx) override;
    void SetUser(const std::pair<LocalUser, LocalUserEx>& user) { SetUser(user.first, user.second); }
    const std::string& UserId() const { return User().UserID; }
    int SetCount() const { return sets_; }

private:
    int sets_ = 0;
};

class FriendList : public WrappedEngineBehaviour {
public:
    static constexpr const char* kRowTemplate = "Social/FriendView";
    static void RegisterRowTemplate();

    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Text> countText;

    ~FriendList() override;
    void Setup(std::shared_ptr<Com::Vantor::SocialSdk::Friend::Listener> listener);
    void OnFriendAdded(const Com::Vantor::SocialSdk::LocalFriend& f);
    void OnFriendDeleted(const Com::Vantor::SocialSdk::LocalFriend& f);
    void OnFriendInfoChanged(const Com::Vantor::SocialSdk::LocalFriend& f);
    void RefreshCount(int32_t count);
    const std::map<std::string, engine::Ref<FriendView>>& Rows() const { return rows_; }
    // Row ids in their order under the content.
    std::vector<std::string> OrderedIds() const;

private:
    FriendView* MakeRow(const Com::Vantor::SocialSdk::LocalFriend& f);
    void Unsubscribe();

    std::shared_ptr<Com::Vantor::SocialSdk::Friend::Listener> listener_;
    std::map<std::string, engine::Ref<FriendView>> rows_;
    bool subscribed_ = false;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalFriend&)> added_, deleted_, changed_;
};

class FriendsPanel : public WrappedEngineBehaviour {
public:
    static constexpr int32_t kFriendModule = 16;

    engine::Ref<FriendList> friendList;
    engine::Ref<engine::GameObject> listArea;
    engine::Ref<engine::GameObject> EmptyContent;
    engine::Ref<engine::ui::Text> remainCount;

    ~FriendsPanel() override;
    void Setup(Com::Vantor::SocialSdk::Friend& friendService);
    void RefreshEmpty();
    void OnRemainingCountChanged(int32_t value);
    void OnApplicationClick();
    void OnRecommendClick();
    const std::string& RedDotKey() const { return redDotKey_; }

    // Builds a panel with its list under `root`.
    static FriendsPanel* Build(engine::GameObject& root);

private:
    std::shared_ptr<Com::Vantor::SocialSdk::Friend::Listener> listener_;
    bool subscribed_ = false;
    std::string redDotKey_;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalFriend&)> refresh_;
    engine::Delegate<void(int32_t)> remaining_;
};
