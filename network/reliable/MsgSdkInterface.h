#pragma once
// The adapter between the reliable message service and one wire format: reads the envelope of
// received responses and builds the pull and max-and-min requests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Dictionary.h"
#include "network/reliable/TopicData.h"

namespace Vantor::server_message_process::Core {

enum class ReliableMsgType : int32_t {
    None = 0,       // not for the service; handed to the owner
    SingleMsg = 1,  // one pushed message
    MsgList = 2,    // answer to a pull
    MaxMinSeq = 3,  // answer to a max-and-min request
};

// Topic id to the sequence ids wanted again, in insertion order.
using TopicSeqDict = engine::Dictionary<int32_t, std::vector<uint32_t>>;
using TopicPtr = std::shared_ptr<TopicData>;

template <class T, class TReq, class TResp>
class MsgSdkInterface {
public:
    // Messages and responses are shared, never copied by the layer; empty means none.
    using MsgPtr = std::shared_ptr<const T>;
    using RespPtr = std::shared_ptr<const TResp>;
    using GetTopicFunc = std::function<TopicPtr(int32_t)>;
    using AddSyncTopicAction = std::function<void(const TopicPtr&)>;
    using ProcessSingleMsgAction = std::function<void(const MsgPtr&, bool, const TopicPtr&)>;
    using SendFunc = std::function<void(const TReq&)>;

    virtual ~MsgSdkInterface() = default;

    void SetSendMessage(SendFunc sendMessage) { SendMessage = std::move(sendMessage); }
    void SetLogEnable(bool enable) { logEnable_ = enable; }
    bool LogEnable() const { return logEnable_; }

    virtual int32_t ParseTopicType(const T& msg) = 0;
    virtual uint32_t ParseSeqId(const T& msg) = 0;
    virtual ReliableMsgType ParseMsgReceivedType(const TResp* resp) = 0;
    // The message carried by a single-message response, or none.
    virtual MsgPtr ParseMsgData(const RespPtr& resp) = 0;
    // Updates the topics named in a max-and-min answer; returns those whose numbers changed.
    virtual std::vector<TopicPtr> OnReceivedMaxMinSeq(const TResp* resp, const GetTopicFunc& getTopicFunc,
                                                      const AddSyncTopicAction& addSyncTopicAction) = 0;
    // Hands each message of a pull answer newer than its topic's Local to processSingleMsg.
    virtual void OnReceivedMsgList(const RespPtr& resp, const GetTopicFunc& getTopicFunc,
                                   const ProcessSingleMsgAction& processSingleMsg) = 0;
    virtual void PullNewMessage(const TopicSeqDict& topicSeqDict) = 0;
    // Sends one max-and-min request for the topics of the list; nothing when it is absent.
    virtual void SyncNewestSeq(const std::vector<TopicPtr>* topicsCache) = 0;
    // Text of a response for the diagnostic log.
    virtual std::string FormatResp(const TResp& /*resp*/) { return {}; }

protected:
    SendFunc SendMessage;

private:
    bool logEnable_ = false;
};

}  // namespace Vantor::server_message_process::Core
