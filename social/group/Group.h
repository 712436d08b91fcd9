#pragma once
// The group service: clans, teams and the world channel seen from the client. Builds the group
// requests (fire-and-forget, topic TopicGroup; six of them can instead be handed to a send
// callback that carries them over the game connection), applies the service's replies, full
// syncs and notifications to the group store, and raises its Listener's events with the records
// just stored. The local state follows the server only: a request changes nothing locally.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Event.h"
#include "social/group/LocalGroup.h"
#include "social/handlers/PushHandler.h"

namespace google::protobuf {
class Message;
class MessageLite;
}  // namespace google::protobuf

namespace social_sdk_ws {
class GroupInfo;
class GroupInfoForSet;
class GroupMemberFullInfo;
class GroupRequest;
class TipsComm;
}  // namespace social_sdk_ws

namespace Com::Vantor::SocialSdk {

class Group : public PushHandler {
public:
    class Listener {
    public:
        engine::Event<const LocalGroup&> OnJoinedGroupAdded;
        engine::Event<const std::optional<LocalGroup>&> OnJoinedGroupDeleted;
        engine::Event<const std::optional<LocalGroup>&> OnGroupInfoChanged;
        engine::Event<const LocalGroup&> OnGroupSwitchChanged;
        engine::Event<const std::string&> OnGroupAllMemberList;
        engine::Event<const LocalGroupMember&> OnGroupMemberAdded;
        engine::Event<const LocalGroupMember&> OnGroupMemberDeleted;
        engine::Event<const LocalGroupMember&> OnGroupMemberChanged;
        engine::Event<const LocalGroupRequest&> OnGroupApplicationAdded;
        engine::Event<const LocalGroupRequest&> OnGroupApplicationDeleted;
        engine::Event<const LocalAdminGroupRequest&> OnGroupApplicationAccepted;
        engine::Event<const LocalAdminGroupRequest&> OnGroupApplicationRejected;
        engine::Event<const LocalGroupInvite&> OnGroupBeInvited;
        engine::Event<const std::string&, const std::string&> OnGroupInviteAccepted;
        engine::Event<const std::string&, const std::string&> OnGroupInviteRejected;
        engine::Event<const LocalGroupRole&> OnGroupRoleAdded;
        engine::Event<const LocalGroupRole&> OnGroupRoleUpdate;
        // The group with its roles and its members; both none when the service has no such group.
        engine::Event<const std::shared_ptr<LocalGroupFull>&, const std::optional<std::vector<LocalGroupMember>>&>
            OnGroupInfoReq;
        engine::Event<int32_t, const std::vector<LocalGroup>&> OnGroupSearchResp;
        engine::Event<const std::vector<LocalGroup>&> OnGroupTeamRecommendResp;
        engine::Event<const std::vector<LocalGroup>&> OnGroupClanRecommendResp;
    };
    // Receives a finished request instead of the direct send (the game-server route).
    using SendCallback = std::function<void(const google::protobuf::Message&)>;

    Group();

    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    // The joined clan read at construction.
    std::optional<LocalGroup> ClanGroupData;

    int32_t CurGroupType() const { return 2; }
    std::string AppId() const;
    int32_t PageListLimit() const;

    void CreateGroup(const social_sdk_ws::GroupInfo& groupInfo, const std::vector<std::string>* memberIds,
                     const SendCallback& send = nullptr);
    void JoinGroup(const std::string& groupId, const std::string& message, const SendCallback& send = nullptr);
    void QuitGroup(const std::string& groupId, const SendCallback& send = nullptr);
    void TransferGroup(const std::string& groupId, const std::string& newOwnerUserId);
    void SyncGroupAdminApplicationList();
    void AcceptGroupApplication(const std::string& groupId, const std::string& fromUserId, const SendCallback& send = nullptr);
    void RefuseGroupApplication(const std::string& groupId, const std::string& fromUserId, const SendCallback& send = nullptr);
    void SyncGroupJoinedList();
    void KickGroupUser(const std::string& groupId, const std::vector<std::string>& userIds, const SendCallback& send = nullptr);
    void AddUserToGroup(const std::string& groupId, const std::vector<std::string>& userIds);
    void InviteUserToGroup(const std::string& groupId, const std::vector<std::string>& userIds);
    void AcceptGroupInvite(const std::string& groupId, const std::string& inviterId);
    void RefuseGroupInvite(const std::string& groupId, const std::string& inviterId);
    void GroupSwitch(const std::string& groupId, int32_t value, const std::string& eventName);
    void SetGroupInfo(const social_sdk_ws::GroupInfoForSet& info);
    void SetGroupMemberInfo(const std::string& groupId, const std::string& userId, int32_t roleLevel);
    void AddGroupRole(const std::string& groupId, const std::string& roleName);
    void UpdateGroupRole(const LocalGroupRole& role);
    void GetTeamRecommend();
    void GetClanRecommend();
    void SearchGroup(const std::string& keyWord, int32_t groupType);
    void GetGroupInfo(const std::string& groupId);

    // The newest pending invitation, taken off the stack.
    std::optional<LocalGroupInvite> PopGroupInvites();

    // Shared operations on the local state.
    void DeleteJoinedGroupImmediately(const std::string& groupId);
    void DeleteMemberImmediately(const std::string& groupId, const std::string& userId);
    void AddMemberImmediately(const LocalGroupMember& member);
    void AddMemberImmediately(const social_sdk_ws::GroupMemberFullInfo& member);
    void UpdateMemberImmediately(const social_sdk_ws::GroupMemberFullInfo& member);
    void UpdateMemberCount(const std::string& groupId);
    // The clan application red dot: 1 while a stored clan application is unhandled.
    void CheckRedGuildApplication();

    void SendEvent(const std::string& eventName, const google::protobuf::MessageLite& message);

private:
    void SyncGroupMemberPageListByGroupID(const std::string& groupId, int32_t page, int32_t limit);
    void OnSync(const social_sdk_ws::GeneralMsgData& msg);
    void OnNotification(const social_sdk_ws::GeneralMsgData& msg);
    void OnApplicationList(const social_sdk_ws::GeneralMsgData& msg);
    void OnJoinedList(const social_sdk_ws::GeneralMsgData& msg);
    void OnAllMemberList(const social_sdk_ws::GeneralMsgData& msg);
    void OnMemberPage(const social_sdk_ws::GeneralMsgData& msg);
    void OnGroupInfo(const social_sdk_ws::GeneralMsgData& msg);
    void OnRecommend(const social_sdk_ws::GeneralMsgData& msg, bool clan);
    void OnSearch(const social_sdk_ws::GeneralMsgData& msg);
    void OnMemberRoleUpdate(const social_sdk_ws::GeneralMsgData& msg);
    void HandleTips(const social_sdk_ws::TipsComm& tips);

    void UpdateRoles(const std::vector<const social_sdk_ws::GroupInfo*>& groups);
    void ReconcileJoinedGroups(const std::vector<const social_sdk_ws::GroupInfo*>& groups);
    // The list as the group's whole member list, or as one page (no deletions) whose keys are
    // gathered into `seen`.
    void ReconcileMembers(const std::string& groupId, const std::vector<social_sdk_ws::GroupMemberFullInfo>& list,
                          std::unordered_set<std::string>* seen = nullptr, bool storeUsers = true);
    void DeleteMembersNotIn(const std::string& groupId, const std::unordered_set<std::string>& keep);
    void ReplaceApplications(const std::vector<social_sdk_ws::GroupRequest>& list);
    void ApplicationEvent(const LocalAdminGroupRequest& request);

    // Member keys gathered so far by each group's running paged sync.
    std::unordered_map<std::string, std::unordered_set<std::string>> pagedKeys_;
};

}  // namespace Com::Vantor::SocialSdk
