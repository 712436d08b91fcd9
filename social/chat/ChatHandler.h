#pragma once
// The sending side of chat: stores and sends messages, sends failed ones again, reads local
// history and asks the service for older history. A message still "sending" after
// SendTimeoutSeconds of real time without reply or echo fails as if the service had answered -1.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/WeakPtr.h"
#include "social/chat/MsgStruct.h"
#include "social/conversation/LocalConversation.h"

namespace google::protobuf {
class MessageLite;
}

namespace engine {
template <class T>
class Task;
}

namespace Com::Vantor::SocialSdk {

class ChatHandler {
public:
    // Real seconds a sent message may stay at status 1 without reply or echo.
    static inline double SendTimeoutSeconds = 10.0;

    ChatHandler();
    ~ChatHandler();

    void Send(const MsgStruct& msgStruct);
    void Resend(const MsgStruct& msgStruct);
    void SendEvent(const std::string& eventName, const google::protobuf::MessageLite& message);
    std::vector<std::shared_ptr<MsgStruct>> GetHistoryMessageList(const std::string& sourceId, int32_t sessionType,
                                                                  int32_t count, const std::string& startMsgId);
    int64_t GetMsgTime(const std::string& startMsgId, int32_t sessionType);
    void GetHistoryMessageListFromServer(const std::string& sourceId, int32_t sessionType, const std::string& startMsgId);
    void DeleteHistoryMessageList(const std::string& sourceId, int32_t sessionType);
    LocalConversation GetOrCreateLocalConv(const std::string& sourceId, int32_t sessionType);

    // Stored messages still at status 1 (a run ended mid-send) become failed (3). Returns how many.
    static int32_t FailInterruptedSends();

private:
    void Watch(const std::string& clientMsgId, int32_t sessionType);
    static engine::Task<void> WatchSend(engine::WeakPtr<ChatHandler> self, std::string clientMsgId, int32_t sessionType,
                                        uint64_t generation);

    std::map<std::string, uint64_t> pending_;  // client id -> generation of its newest watch
    uint64_t generation_ = 0;
    engine::WeakPtrFactory<ChatHandler> weak_{this};
};

}  // namespace Com::Vantor::SocialSdk
