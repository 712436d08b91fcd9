/*
 * Builds the rows that the conversation, friend and application lists show, by joining the social
 * kit's local records with the cached user data. Each user look-up goes through
 * SocialInfoCache::GetUser, so an unknown user appears under a placeholder name and the player's
 * own entry shows the live values. The models are copies and don't follow later changes; they have
 * to be built again.
 */
#include "game/social/SocialViewModels.h"

#include "game/social/SocialInfoCache.h"
#include "social/conversation/LocalConversation.h"
#include "social/friend/LocalFriend.h"
#include "social/group/GroupDB.h"
#include "social/group/LocalGroup.h"
#include "social/protocol/SocialProto.h"

namespace Sdk = Com::Vantor::SocialSdk;

// Copies the conversation's own fields, then picks the name and picture from the other user or
// from the group.
ConversationViewModel ConversationViewModels::FromConversation(const Sdk::LocalConversation& conversation) {
    ConversationViewModel model;
    model.ConversationID = conversation.ConversationID;
    model.SessionType = conversation.ConversationType;
    model.LatestMsg = conversation.LatestMsg;
    model.LatestMsgSendTime = conversation.LatestMsgSendTime;
    model.UserID = conversation.UserID;
    model.GroupID = conversation.GroupID;
    model.UnreadCount = conversation.UnreadCount;
    model.RecvMsgOpt = conversation.RecvMsgOpt;
    model.IsPinned = conversation.IsPinned;
    model.GroupAtType = conversation.GroupAtType;
    // The group id decides: when it is set, the user id is not used for the name, and Gender is
    // left at its default. A group the player has not joined leaves the name and picture at their
    // defaults too.
    if (conversation.GroupID.empty()) {
        if (!conversation.UserID.empty()) {
            auto [user, extra] = SocialInfoCache::GetUser(conversation.UserID);
            model.Name = user.Nickname;
            model.FaceUrl = user.FaceURL;
            model.Gender = extra.Gender;
        }
    } else if (auto group = Sdk::GroupDB::GetJoinedGroup(conversation.GroupID)) {
        model.Name = group->GroupName.value_or("");
        model.FaceUrl = group->FaceURL.value_or("");
    }
    return model;
}

FriendViewModels::UserPair FriendViewModels::UserOfFriend(const Sdk::LocalFriend& friendRow) {
    // The row's friend is the other player, so this gives that player's card and not the owner's.
    return SocialInfoCache::GetUser(friendRow.FriendUserID);
}

FriendViewModels::UserPair FriendViewModels::UserOfMember(const Sdk::LocalGroupMember& member) {
    return SocialInfoCache::GetUser(member.UserID.value_or(""));
}

FriendViewModels::UserPair FriendViewModels::UserOfInfo(const social_sdk_ws::UserInfo& info) {
    return SocialInfoCache::GetUser(info.userid());
}

ApplicationPlayerViewModel FriendViewModels::FromFriendRequest(const Sdk::LocalFriendRequest& request) {
    // Shows the player who sent the request. HandleResult is passed on unchanged, so the view can
    // tell open requests from answered ones.
    auto [user, extra] = SocialInfoCache::GetUser(request.FromUserID);
    return {std::move(user), std::move(extra), request.HandleResult};
}

ApplicationPlayerViewModel FriendViewModels::FromClanRequest(const Sdk::LocalAdminGroupRequest& request) {
    auto [user, extra] = SocialInfoCache::GetUser(request.UserID.value_or(""));
    return {std::move(user), std::move(extra), request.HandleResult};
}
