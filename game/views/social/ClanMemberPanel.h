#pragma once
// The own clan's member list: one row per stored member (store order) with its role, following
// member changes while shown; tapping another member opens the action bubble (player info,
// transfer for the owner only, kick by the viewer role's kick bit alone); tapping the player's
// own row opens the player info.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "model/SocialMail.h"
#include "social/group/LocalGroup.h"
#include "social/user/LocalUser.h"

namespace engine::ui {
class Text;
}

class ClanMemberItem : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::ui::Text> roleText;
    engine::Ref<engine::ui::Text> trophyText;
    std::function<void(ClanMemberItem*)> onClick;
    // The base row's tap: the player info of that user.
    std::function<void(const std::string& userId)> openPlayerInfo;

    void Setup(const Com::Vantor::SocialSdk::LocalUser& user, const Core::Model::Social::LocalUserEx& userEx,
               const std::optional<Com::Vantor::SocialSdk::LocalGroupRole>& role, std::function<void(ClanMemberItem*)> click);
    void OnClickEvent();
    const Com::Vantor::SocialSdk::LocalUser& User() const { return user_; }

private:
    Com::Vantor::SocialSdk::LocalUser user_;
};

class ClanMemberBubble : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::GameObject> transferBtn;
    engine::Ref<engine::GameObject> kickOutBtn;
    std::function<void(const std::string& userId)> openPlayerInfo;

    void ShowFor(const Com::Vantor::SocialSdk::LocalGroup& group, const Com::Vantor::SocialSdk::LocalUser& member,
                 const std::optional<Com::Vantor::SocialSdk::LocalGroupRole>& viewerRole);
    void Hide();
    void OnPlayerInfoClick();
    void OnTransferClick();
    void OnKickOutClick();
    bool IsShown() const;

private:
    Com::Vantor::SocialSdk::LocalGroup group_;
    Com::Vantor::SocialSdk::LocalUser user_;
};

class ClanMemberMainPanel : public WrappedEngineBehaviour {
public:
    std::string GroupId;
    engine::Ref<engine::GameObject> memberParent;
    engine::Ref<ClanMemberBubble> memberBubble;
    std::function<void(const std::string& userId)> openPlayerInfo;

    ~ClanMemberMainPanel() override;
    void Show();
    void Hide();
    void Refresh();
    void OnMemberChanged(const Com::Vantor::SocialSdk::LocalGroupMember& member);
    void OnClickEvent(ClanMemberItem* item);
    std::vector<ClanMemberItem*> Rows() const;

    static ClanMemberMainPanel* Build(engine::GameObject& root);

private:
    void Subscribe(bool on);
    std::vector<engine::Ref<ClanMemberItem>> pool_;
    size_t shown_ = 0;
    bool subscribed_ = false;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalGroupMember&)> changed_;
};
