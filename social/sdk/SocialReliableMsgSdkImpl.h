#pragma once
// The reliable message layer bound to the social protocol: T = GeneralMsgData, TReq = Req,
// TResp = Resp. Sequence bounds and pulls travel as ordinary routes ("topic.get.seq",
// "topic.upload") of topic 0 inside SendMsgReq / GeneralMsgData.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "network/reliable/MsgSdkInterface.h"
#include "network/reliable/ReliableMsg.h"
#include "social/protocol/SocialProto.h"

namespace Com::Vantor::SocialSdk {

using SocialMsgSdk = ::Vantor::server_message_process::Core::MsgSdkInterface<social_sdk_ws::GeneralMsgData,
                                                                            social_sdk_ws::Req, social_sdk_ws::Resp>;
using SocialReliableMsg = ::Vantor::server_message_process::Core::ReliableMsg<social_sdk_ws::GeneralMsgData,
                                                                             social_sdk_ws::Req, social_sdk_ws::Resp>;

class SocialReliableMsgSdkImpl : public SocialMsgSdk {
public:
    using TopicPtr = ::Vantor::server_message_process::Core::TopicPtr;
    using ReliableMsgType = ::Vantor::server_message_process::Core::ReliableMsgType;
    using TopicSeqDict = ::Vantor::server_message_process::Core::TopicSeqDict;

    // A bounds or pull answer naming more topics than this is refused whole.
    static constexpr int MaxTopicsPerAnswer = 1024;

    SocialReliableMsgSdkImpl();

    int32_t ParseTopicType(const social_sdk_ws::GeneralMsgData& msg) override { return msg.topic(); }
    uint32_t ParseSeqId(const social_sdk_ws::GeneralMsgData& msg) override { return msg.seqid(); }
    ReliableMsgType ParseMsgReceivedType(const social_sdk_ws::Resp* resp) override;
    MsgPtr ParseMsgData(const RespPtr& resp) override;
    // Topics whose numbers changed, and topics still behind their Server (so a lost pull is
    // asked again), in ascending topic order.
    std::vector<TopicPtr> OnReceivedMaxMinSeq(const social_sdk_ws::Resp* resp, const GetTopicFunc& getTopicFunc,
                                              const AddSyncTopicAction& addSyncTopicAction) override;
    void OnReceivedMsgList(const RespPtr& resp, const GetTopicFunc& getTopicFunc,
                           const ProcessSingleMsgAction& processSingleMsg) override;
    void PullNewMessage(const TopicSeqDict& topicSeqDict) override;
    void SyncNewestSeq(const std::vector<TopicPtr>* topicsCache) override;
    std::string FormatResp(const social_sdk_ws::Resp& resp) override;

    // A request frame of the layer: identifier 1003, topic 0, the route and the message.
    static social_sdk_ws::Req Wrap(const std::string& eventName, const google::protobuf::MessageLite& message);

private:
    static constexpr int kSyncTopicsReserved = 32;  // more grow the list once

    social_sdk_ws::GetMsgMaxAndMinSeqReq syncAsk_;
    social_sdk_ws::Req syncReq_;  // the periodic bounds request; its data is syncAsk_ re-encoded
    std::vector<int32_t> sortedTopics_;             // a bounds answer's topics, reused
    alignas(std::max_align_t) char pushArenaBlock_[8192];  // first block of a bounds answer's arena
};

}  // namespace Com::Vantor::SocialSdk
