#pragma once
// The reliable message service bound to the general message envelope: T = GeneralMsgData,
// TReq = Req, TResp = Resp.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "proto/general_proto_msg.pb.h"
#include "network/reliable/MsgSdkInterface.h"
#include "network/reliable/ReliableMsg.h"
#include "protocol/envelope/IdentifierConst.h"

namespace Social::WS {

using WsMsgSdk = Vantor::server_message_process::Core::MsgSdkInterface<ws_proto::GeneralMsgData, ws_proto::Req,
                                                                      ws_proto::Resp>;
using WsReliableMsg =
    Vantor::server_message_process::Core::ReliableMsg<ws_proto::GeneralMsgData, ws_proto::Req, ws_proto::Resp>;

class WsReliableMsgSdkImpl : public WsMsgSdk {
public:
    using TopicPtr = Vantor::server_message_process::Core::TopicPtr;
    using ReliableMsgType = Vantor::server_message_process::Core::ReliableMsgType;
    using TopicSeqDict = Vantor::server_message_process::Core::TopicSeqDict;

    WsReliableMsgSdkImpl();

    int32_t ParseTopicType(const ws_proto::GeneralMsgData& msg) override { return msg.topic(); }
    uint32_t ParseSeqId(const ws_proto::GeneralMsgData& msg) override { return msg.seqid(); }
    ReliableMsgType ParseMsgReceivedType(const ws_proto::Resp* resp) override;
    // The pushed message, sharing the response's ownership; none when another case is held.
    MsgPtr ParseMsgData(const RespPtr& resp) override;
    std::vector<TopicPtr> OnReceivedMaxMinSeq(const ws_proto::Resp* resp, const GetTopicFunc& getTopicFunc,
                                              const AddSyncTopicAction& addSyncTopicAction) override;
    void OnReceivedMsgList(const RespPtr& resp, const GetTopicFunc& getTopicFunc,
                           const ProcessSingleMsgAction& action) override;
    void PullNewMessage(const TopicSeqDict& topicSeqDict) override;
    void SyncNewestSeq(const std::vector<TopicPtr>* topicsCache) override;
    std::string FormatResp(const ws_proto::Resp& resp) override;

private:
    static constexpr int kSyncTopicsReserved = 32;  // more grow the list once

    ws_proto::Req syncReq_;  // the periodic max-and-min request
};

}  // namespace Social::WS
