// Chat payloads of other clients: MsgData bytes through ParseToSaveChatMsg on a fixture store
// (first byte 0), element texts through the element decoder (1), history pages through the
// chat router (2). Any input is stored, kept as text or dropped, alone; the store stays usable.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "social/framework/DefaultSocialLocalizationImpl.h"
#include "game/social/DefaultSocialSdkSettings.h"
#include "fuzz/EncryptedDbFolder.h"
#include "protocol/codec/MessageCodec.h"
#include "social/chat/ChatContent.h"
#include "social/chat/ChatDbUtil.h"
#include "social/chat/LocalChatLog.h"
#include "social/controller/SocialController.h"
#include "social/conversation/LocalConversation.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/DbInterface.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/WebsocketInterface.h"

using namespace Com::Vantor::SocialSdk;

namespace {

// Feeds chat payloads to the social SDK along three routes picked by the first byte: message
// parsing and saving, element decoding, and the history push router. Fixture wires the SDK once to
// fixed identity and time callbacks, a local database and this socket, which drops what is sent,
// so no server is needed. The database outlives a single input, so a payload can meet messages
// saved by earlier ones. Each run ends by reading a page back.
class NullWebsocket : public WebsocketInterface {
public:
    int32_t GetIdentifierConstForSendMsg() override { return 1003; }
    void SendMessage(const std::string&) override {}
    void RegisterEvents(const std::string&, EventCallback) override {}
    void UnregisterEvents(const std::string&) override {}
};

void Fixture() {
    engine::Log::SetConsole(false);
    UseEncryptedDbFolder("fuzz_chat");
    SocialSdk::GetSelfUserIdFunc = [] { return std::string("A"); };
    SocialSdk::GetServerTimestampFunc = [] { return int64_t(1700000000); };
    SocialSdk::SetWebsocket(std::make_shared<NullWebsocket>());
    SocialSdk::SetLocalization(std::make_shared<DefaultSocialLocalizationImpl>());
    SocialSdk::SetDb(std::make_shared<DefaultSocialDbImpl>("A"));
    // Comes last so that the controller starts with the callbacks, socket, localization and
    // database already in place.
    SocialController::Instance().OnInit();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Fixture returns nothing, so the comma supplies the value; the static makes it run once per
    // process.
    static bool ready = (Fixture(), true);
    static int runs = 0;
    (void)ready;
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    auto& controller = SocialController::Instance();
    switch (data[0] % 3) {
        case 0: {
            social_sdk_ws::MsgData msg;
            // Bytes that do not parse stop here and never reach the store.
            if (protocol::ParseLenient(msg, bytes)) controller.ChatNotify_->ParseToSaveChatMsg(msg);
            break;
        }
        case 1: {
            for (int32_t type : {106, 108, 114}) {
                // A new message for each type, so an element decoded for one type cannot be
                // mistaken for the result of the next.
                MsgStruct m;
                m.ContentType = type;
                m.Content = bytes;
                ChatContent::DecodeElement(m);
                // Only elements the decoder produced are written back, which exercises the encoder
                // on values taken from hostile text.
                if (m.AtElem) (void)ChatContent::ToJson(*m.AtElem);
                if (m.QuoteElem) (void)ChatContent::ToJson(*m.QuoteElem);
                if (m.ChatCardElem) (void)ChatContent::ToJson(*m.ChatCardElem);
            }
            break;
        }
        default: {
            social_sdk_ws::GeneralMsgData push;
            push.set_event("chat.pull.history");
            push.set_topic(social_sdk_ws::TopicType(3));
            // The payload goes in undecoded, leaving the router to parse the history page itself.
            push.set_data(bytes);
            controller.OnReceiveMessage(push);
            break;
        }
    }
    // The store stays usable: a page reads back, and it is emptied now and then to stay small.
    (void)ChatDbUtil::GetLocalChatLog("B", 1, 10, 0);
    // Empty inputs return earlier and are not counted, so the first clearing comes at the 500th
    // input that has a first byte.
    if (++runs % 500 == 0) {
        SocialSdk::Db().DeleteAll<LocalChatLog>();
        SocialSdk::Db().DeleteAll<LocalConversation>();
    }
    return 0;
}
