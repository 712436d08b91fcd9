#pragma once
// The friend recommendation dialog's list: recommended players, or the result of the player's
// search ("user.info"), one row each with an add button that turns into an applied mark. A
// "user.info" reply is taken only while this panel's own search is outstanding, so the user
// store's lookups do not replace the list. Emptying the field shows the latest list again.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "social/protocol/SocialProto.h"
#include "social/user/LocalUser.h"

namespace engine::ui {
class CanvasGroup;
class InputField;
class Text;
}  // namespace engine::ui
namespace Com::Vantor::SocialSdk {
class Friend;
class User;
}  // namespace Com::Vantor::SocialSdk

class RecommendFriendView : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> applyBtn;
    engine::Ref<engine::GameObject> applyEd;
    std::shared_ptr<Com::Vantor::SocialSdk::Friend> friendService;

    void SetUser(const Com::Vantor::SocialSdk::LocalUser& user);
    void OnClickAddFriend();
    void MarkApplied(const std::string& userId);
    const std::string& UserId() const { return userId_; }

private:
    std::string userId_;
};

class FriendRecommendPanel : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::ui::InputField> inputField;
    engine::Ref<engine::GameObject> inputPlaceHolder;
    engine::Ref<engine::ui::Text> countText;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::GameObject> noSearchResult;
    engine::Ref<engine::GameObject> loadingObj;

    ~FriendRecommendPanel() override;
    // Listens to the services and the field, and asks for recommendations.
    void Init(std::shared_ptr<Com::Vantor::SocialSdk::Friend> friendService,
              std::shared_ptr<Com::Vantor::SocialSdk::User> userService);
    void OnClickSearch();
    void OnValueChanged(const std::string& value);
    void ShowUsers(const std::vector<social_sdk_ws::CmsUser>& users);
    void OnGeneralMessage(const social_sdk_ws::GeneralMsgData* message);
    // The shown rows in order (hidden pool rows left out).
    std::vector<RecommendFriendView*> Rows() const;
    bool SearchOutstanding() const { return searching_; }

    static FriendRecommendPanel* Build(engine::GameObject& root);

private:
    void Unsubscribe();

    std::shared_ptr<Com::Vantor::SocialSdk::Friend> friend_;
    std::shared_ptr<Com::Vantor::SocialSdk::User> user_;
    std::vector<social_sdk_ws::CmsUser> lastUsers_;
    bool received_ = false;
    bool searching_ = false;
    bool subscribed_ = false;
    std::vector<engine::Ref<RecommendFriendView>> pool_;
    engine::Delegate<void(const std::string&)> onSelect_, onDeselect_, onChange_;
    engine::Delegate<void(const social_sdk_ws::GeneralMsgData&)> onMessage_;
};
