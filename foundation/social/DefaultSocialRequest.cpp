/*
 * Builds social event requests and passes them to the installed queue function. Each public method
 * fills its wrapper, if it has one, and goes through Enqueue, the single place that checks for a
 * queue.
 */
#include "foundation/social/DefaultSocialRequest.h"

#include "engine/core/Log.h"
#include "proto/game/request.pb.h"
#include "protocol/envelope/EventRequest.h"

namespace {

void Enqueue(ws_proto::Req req) {
    // Calling an empty std::function would throw std::bad_function_call, so the request is dropped
    // with a warning instead.
    if (!DefaultSocialRequest::EnqueueFunc) {
        engine::Log::Warning("social request dropped: no game request queue (" + req.sendmsgreq().event() + ")");
        return;
    }
    DefaultSocialRequest::EnqueueFunc(std::move(req));
}

}  // namespace

void DefaultSocialRequest::AutoJoinGroup() { Enqueue(protocol::MakeEventRequest("social.group.auto.join")); }

void DefaultSocialRequest::GroupBatchQuery(const std::vector<std::string>& groupIds) {
    // An empty list is still sent, as a request without ids.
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
