/*
 * Turns social calls into game event requests and hands them to the EnqueueFunc hook. Six group
 * calls go through SendThroughGroup: the kit's group service builds its own message, which is
 * encoded into a field of a game wrapper. AutoJoinGroup sends an event without a wrapper, and the
 * queries fill their wrappers directly. A request is dropped with a warning when the hook or the
 * group service is not set, and the caller gets no result either way.
 */
#include "social/framework/DefaultSocialRequest.h"

#include "engine/core/Log.h"
#include "proto/game/request.pb.h"
#include "proto/social_proto_msg.pb.h"
#include "protocol/envelope/EventRequest.h"
#include "social/controller/SocialController.h"

namespace {

// The warning reads the event code out of the request, so the log tells which call was lost;
// nothing is kept for a later retry.
void Enqueue(ws_proto::Req req) {
    if (!DefaultSocialRequest::EnqueueFunc) {
        engine::Log::Warning("social request dropped: no game request queue (" + req.sendmsgreq().event() + ")");
        return;
    }
    DefaultSocialRequest::EnqueueFunc(std::move(req));
}

using Group = Com::Vantor::SocialSdk::Group;

// Runs `build` on the kit's group service with a callback that encodes the kit's request into
// the wrapper field `bytes` names, then queues the wrapper under `event`.
template <typename Wrapper, typename Build>
void SendThroughGroup(const char* event, std::string* (Wrapper::*bytes)(), Build build) {
    auto group = Com::Vantor::SocialSdk::SocialController::Instance().group;
    if (!group) {
        engine::Log::Warning(std::string("social request dropped: the group service is not set up (") + event + ")");
        return;
    }
    Wrapper wrapper;
    // The callback writes into a local wrapper, so the group service has to call it before build
    // returns, because the wrapper is queued right after. The parentheses around wrapper.*bytes
    // are needed since a call binds tighter than the member pointer operator.
    build(*group, [&](const google::protobuf::Message& kitRequest) {
        kitRequest.SerializeToString((wrapper.*bytes)());
    });
    Enqueue(protocol::MakeEventRequest(event, wrapper));
}

}  // namespace

void DefaultSocialRequest::CreateGroup(const social_sdk_ws::GroupInfo& groupInfo, const std::vector<std::string>& memberIds) {
    SendThroughGroup<request::CreateGroupReq>(
        "social.group.create", &request::CreateGroupReq::mutable_creategroup,
        [&](Group& g, const Group::SendCallback& send) { g.CreateGroup(groupInfo, &memberIds, send); });
}

void DefaultSocialRequest::JoinGroup(const std::string& groupId, const std::string& message) {
    SendThroughGroup<request::JoinGroupReq>(
        "social.group.join", &request::JoinGroupReq::mutable_joingroup,
        [&](Group& g, const Group::SendCallback& send) { g.JoinGroup(groupId, message, send); });
}

void DefaultSocialRequest::QuitGroup(const std::string& groupId) {
    SendThroughGroup<request::QuitGroupReq>(
        "social.group.quit", &request::QuitGroupReq::mutable_quitgroup,
        [&](Group& g, const Group::SendCallback& send) { g.QuitGroup(groupId, send); });
}

// Accepting and refusing share the event, the wrapper and its field; the two differ only in the
// message the group service builds.
void DefaultSocialRequest::AcceptGroupApplication(const std::string& groupId, const std::string& userId) {
    SendThroughGroup<request::GroupApplicationResponseReq>(
        "social.group.application.response", &request::GroupApplicationResponseReq::mutable_reqgroup,
        [&](Group& g, const Group::SendCallback& send) { g.AcceptGroupApplication(groupId, userId, send); });
}

void DefaultSocialRequest::RefuseGroupApplication(const std::string& groupId, const std::string& userId) {
    SendThroughGroup<request::GroupApplicationResponseReq>(
        "social.group.application.response", &request::GroupApplicationResponseReq::mutable_reqgroup,
        [&](Group& g, const Group::SendCallback& send) { g.RefuseGroupApplication(groupId, userId, send); });
}

void DefaultSocialRequest::KickGroupUser(const std::string& groupId, const std::vector<std::string>& userIds) {
    SendThroughGroup<request::KickGroupMemberReq>(
        "social.group.kick.user", &request::KickGroupMemberReq::mutable_kickgroup,
        [&](Group& g, const Group::SendCallback& send) { g.KickGroupUser(groupId, userIds, send); });
}

void DefaultSocialRequest::AutoJoinGroup() { Enqueue(protocol::MakeEventRequest("social.group.auto.join")); }

// The ids are copied in the given order with duplicates kept, and an empty list is still sent as
// an empty query.
void DefaultSocialRequest::GroupBatchQuery(const std::vector<std::string>& groupIds) {
    request::GroupInfoListReq wrapper;
    for (const auto& id : groupIds) wrapper.add_groupids(id);
    Enqueue(protocol::MakeEventRequest("social.group.info.list", wrapper));
}

void DefaultSocialRequest::UserQuery(const std::string& userId) {
    request::UserInfoQueryReq wrapper;
    wrapper.set_userid(userId);
    Enqueue(protocol::MakeEventRequest("social.user.info.query", wrapper));
}

void DefaultSocialRequest::UserBatchQuery(const std::vector<std::string>& userIds) {
    request::UserInfoListQueryReq wrapper;
    for (const auto& id : userIds) wrapper.add_userids(id);
    Enqueue(protocol::MakeEventRequest("social.user.info.list", wrapper));
}
