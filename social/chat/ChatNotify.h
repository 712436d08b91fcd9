#pragma once
// The chat routes the service pushes: the reply to a sent message ("chat.send"), every message
// addressed to the player ("im.msg.receive") and history pages ("chat.pull.history"). Each
// message is stored and its conversation updated before the listener hears of it. A message or
// element that does not decode is logged and skipped alone. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "social/chat/MsgStruct.h"
#include "social/handlers/PushHandler.h"

namespace google::protobuf {
template <typename Key, typename T>
class Map;
}
namespace social_sdk_ws {
class GeneralMsgData;
class MsgData;
class MsgDataResp;
}  // namespace social_sdk_ws

namespace Com::Vantor::SocialSdk {

class ChatNotify : public PushHandler {
public:
    using MsgPtr = std::shared_ptr<MsgStruct>;
    using Options = google::protobuf::Map<std::string, bool>;

    class ChatNotifyListener {
    public:
        engine::Event<const MsgPtr&> OnRecvNewMessage;
        engine::Event<const MsgPtr&> OnRevokeMessage;
        // The reply and the stored message, or none when it is stored nowhere.
        engine::Event<const social_sdk_ws::MsgDataResp&, const MsgPtr&> OnSendMessageError;
        engine::Event<const std::vector<MsgPtr>&> OnRecvHistory;
    };

    std::shared_ptr<ChatNotifyListener> Listener = std::make_shared<ChatNotifyListener>();

    ChatNotify();

    void OnHandleChatSend(const social_sdk_ws::GeneralMsgData& msg);
    void OnHandleNotifyMessages(const social_sdk_ws::GeneralMsgData& msg);
    void OnHandlePullHistory(const social_sdk_ws::GeneralMsgData& msg);
    // A send result: accepted (0, 1) moves a row still sending to sent; any other code fails it.
    void OnSendResult(const social_sdk_ws::MsgDataResp& resp);
    void OnDoCallbackIM(const social_sdk_ws::MsgData& msgData);
    // The message to pass on, or none.
    MsgPtr ParseToSaveChatMsg(const social_sdk_ws::MsgData& msgData);
    static void ParseMsgByContentType(MsgStruct& msgStruct);
    void HandleMsgByContentType(const MsgPtr& msgStruct);
    bool UpdateLocalStorage(const MsgPtr& msgStruct, const Options& options);

    // True unless the key is present with false.
    template <class M>
    static bool GetSwitchFromOptions(const M& options, const std::string& key) {
        auto it = options.find(key);
        return it == options.end() || it->second;
    }
    static std::string GetSourceId(const MsgStruct& msgStruct, bool isSelfSend);
};

}  // namespace Com::Vantor::SocialSdk
