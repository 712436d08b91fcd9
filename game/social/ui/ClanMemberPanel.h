#pragma once
// The clan member lists: the base lists a clan's members with their roles from a pooled row
// template and follows member changes while shown; the own clan's list opens an action bubble
// on another member (player info, transfer for the owner only, kick by the viewer role's kick
// bit alone), the join detail's list shows the members of the group service's info reply.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Dictionary.h"
#include "engine/core/Ref.h"
#include "game/social/ui/ClanViewData.h"
#include "game/social/ui/PlayerView.h"
#include "social/group/LocalGroup.h"
#include "social/user/LocalUser.h"
#include "game/kit/TipsBubbleBase.h"

namespace engine {
class Transform;
namespace ui {
class Text;
}
}  // namespace engine
class StageDisplayItem;
template <class T>
class UiItemPool;

class ClanMemberItem : public PlayerView {
public:
    static constexpr const char* kTemplate = "ClanMemberItem";

    engine::Ref<engine::ui::Text> roleText;
    engine::Ref<engine::ui::Text> trophyText;
    engine::Ref<StageDisplayItem> stage;
    std::function<void(ClanMemberItem*)> onClick;

    // The avatar's transform (the row's own without an avatar): where the bubble opens.
    engine::Transform* HeadTransform();

    void Setup(const LocalUser& user, const LocalUserEx& userEx,
               const std::optional<Com::Vantor::SocialSdk::LocalGroupRole>& role, std::function<void(ClanMemberItem*)> click);
    void SetUser(const LocalUser& user, const LocalUserEx& userEx) override;
    // Another member with a callback: the callback; the player's own row: the player info.
    void OnClickEvent() override;

    // The row's tree under `root`; RegisterTemplate registers it as kTemplate when missing.
    static ClanMemberItem* Build(engine::GameObject& root);
    static void RegisterTemplate();
};

class ClanMemberBubble : public TipsBubbleBase {
public:
    engine::Ref<engine::GameObject> transferBtn;
    engine::Ref<engine::GameObject> kickOutBtn;

    const Com::Vantor::SocialSdk::LocalGroup& Group() const { return group_; }
    const Com::Vantor::SocialSdk::LocalUser& User() const { return user_; }

    void ShowFor(engine::Vector3 position, const Com::Vantor::SocialSdk::LocalGroup& group,
                 const Com::Vantor::SocialSdk::LocalUser& member,
                 const std::optional<Com::Vantor::SocialSdk::LocalGroupRole>& viewerRole);
    void OnPlayerInfoClick();
    void OnTransferClick();
    void OnKickOutClick();

private:
    Com::Vantor::SocialSdk::LocalGroup group_;
    Com::Vantor::SocialSdk::LocalUser user_;
};

class ClanMemberPanel : public ClanPanelBase {
public:
    using RoleTable = engine::Dictionary<int32_t, Com::Vantor::SocialSdk::LocalGroupRole>;

    engine::Ref<engine::GameObject> memberParent;
    std::string memberTemplate = ClanMemberItem::kTemplate;
    std::string GroupId;

    ClanMemberPanel();
    ~ClanMemberPanel() override;

    virtual void StartListening();
    virtual void StopListening();
    virtual void OnMemberChanged(const Com::Vantor::SocialSdk::LocalGroupMember& member) = 0;
    // One row per member in list order, its role looked up by the member's role level.
    virtual void ShowMembers(const RoleTable& roles, const std::vector<Com::Vantor::SocialSdk::LocalGroupMember>& members);
    virtual void OnClickEvent(ClanMemberItem* item) = 0;

    std::vector<ClanMemberItem*> Rows() const;

protected:
    void OnShown() override { StartListening(); }
    void OnHidden() override { StopListening(); }

    std::unique_ptr<UiItemPool<ClanMemberItem>> itemPool;

private:
    bool listening_ = false;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalGroupMember&)> changed_;
};

class ClanMemberMainPanel : public ClanMemberPanel {
public:
    engine::Ref<ClanMemberBubble> memberBubble;
    engine::Vector2 bubbleOffset;

    // The stored members and roles of GroupId.
    void Refresh() override;
    void OnMemberChanged(const Com::Vantor::SocialSdk::LocalGroupMember& member) override;
    void OnClickEvent(ClanMemberItem* item) override;

    static ClanMemberMainPanel* Build(engine::GameObject& root);
};

// GroupId is set by the detail dialog before the panel is shown.
class ClanMemberSamplePanel : public ClanMemberPanel {
public:
    engine::Ref<engine::ui::Text> memberNum;
    engine::Ref<engine::GameObject> loadingPanel;
    std::vector<Com::Vantor::SocialSdk::LocalGroupMember> members;

    ClanMemberSamplePanel();
    ~ClanMemberSamplePanel() override;
    void OnDestroy() override;

    void OnGroupInfo(const std::shared_ptr<Com::Vantor::SocialSdk::LocalGroupFull>& full,
                     const std::optional<std::vector<Com::Vantor::SocialSdk::LocalGroupMember>>& list);
    // The cached clan with the members of the last reply, once both are known.
    void Refresh() override;
    void OnMemberChanged(const Com::Vantor::SocialSdk::LocalGroupMember& member) override;
    void ShowMembersOf(const Com::Vantor::SocialSdk::LocalGroupFull& full,
                       const std::vector<Com::Vantor::SocialSdk::LocalGroupMember>& list);
    void OnClickEvent(ClanMemberItem* item) override;

    static ClanMemberSamplePanel* Build(engine::GameObject& root);

private:
    void Unsubscribe();
    bool subscribed_ = false;
    engine::Delegate<void(const std::shared_ptr<Com::Vantor::SocialSdk::LocalGroupFull>&,
                          const std::optional<std::vector<Com::Vantor::SocialSdk::LocalGroupMember>>&)>
        onInfo_;
};
