/*
 * Builds the activity requests as protobuf messages, wraps each one with an event name through
 * MakeEventRequest and passes it to Send, which hands it to the wired Sender. Task claims and room
 * claims share one message type and one event name, and are told apart by the claim type. The
 * request methods return nothing; messages from the server reach the handlers subscribed on the
 * message router under an event name.
 */
#include "game/activities/ActivityMsgHandler.h"

#include "engine/core/Log.h"
#include "game/app/GameMessageRouter.h"
#include "model/Activity.h"
#include "proto/game/request.pb.h"
#include "protocol/envelope/EventRequest.h"

void ActivityMsgHandler::Send(ws_proto::Req request) {
    // Calling an empty std::function would throw, so a request without a queue ends here; the
    // caller gets no sign of it beyond the log.
    if (!Sender) {
        engine::Log::Warning("activity request dropped: no request sender");
        return;
    }
    Sender(std::move(request));
}

void ActivityMsgHandler::ActivityJoinReq(std::string_view actId, int32_t templateType) {
    request::ActivityJoinReq req;
    req.set_actid(std::string(actId));
    req.set_templatetype(templateType);
    Send(protocol::MakeEventRequest("activity.join", req));
}

void ActivityMsgHandler::ActivityClaimTaskReq(const Core::Model::Activity::LocalActivityBasicData& basic,
                                              const Core::Model::Activity::LocalActivityTaskData& task, int32_t stage) {
    request::ActivityClaimParamReq req;
    req.set_claimtype(public_::Claim_Task);
    req.set_actid(basic.ActId);
    req.set_pid(basic.Pid.Value());
    auto* claim = req.mutable_taskclaim();
    claim->set_taskid(task.TaskId.Value());
    claim->set_taskgroupid(task.TaskGroupId.Value());
    claim->set_taskstage(stage);
    Send(protocol::MakeEventRequest("activity.claim", req));
}

void ActivityMsgHandler::ActivityClaimRoomReq(std::string_view actId, int32_t claimPid) {
    request::ActivityClaimParamReq req;
    req.set_claimtype(public_::Claim_Room);
    req.set_actid(std::string(actId));
    req.set_pid(claimPid);
    Send(protocol::MakeEventRequest("activity.claim", req));
}

void ActivityMsgHandler::ActivityRankReq(std::string_view actId, int32_t season) {
    request::ActivityRankReq req;
    req.set_actid(std::string(actId));
    req.set_season(season);
    Send(protocol::MakeEventRequest("activity.rank", req));
}

uint64_t ActivityMsgHandler::RegisterHandler(const std::string& eventName, std::function<void(const ws_proto::GeneralMsgData&)> handler) {
    return GameMessageRouter::Instance().Subscribe(eventName, std::move(handler));
}

void ActivityMsgHandler::UnregisterHandler(const std::string& eventName, uint64_t id) {
    // Id 0 stands for no subscription, so an owner that never registered can call this without a
    // check of its own.
    if (id != 0) GameMessageRouter::Instance().Unsubscribe(eventName, id);
}
