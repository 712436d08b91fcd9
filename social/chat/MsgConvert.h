#pragma once
// The message conversions: MsgStruct to the protocol's MsgData and back, and MsgStruct to the
// stored LocalChatLog and back. Each copies the members of the same name and type on both sides;
// the rest keep their values.
#include "social/chat/LocalChatLog.h"
#include "social/chat/MsgStruct.h"

namespace social_sdk_ws {
class MsgData;
}

namespace Com::Vantor::SocialSdk {

class MsgConvert {
public:
    // The common fields and content = Content's bytes; seq stays 0, atUserIDList untouched.
    static void ToMsgData(const MsgStruct& msg, social_sdk_ws::MsgData& out);
    // The common fields, Content = content's bytes, OriginContent = their Base64; Seq 0, no
    // element (decoding is the caller's step).
    static MsgStruct FromMsgData(const social_sdk_ws::MsgData& data);
    // Copies into the row; ServerMsgID, SenderNickname and SenderFaceURL keep their values.
    static void ToLocalChatLog(const MsgStruct& msg, LocalChatLog& row);
    // Without elements.
    static MsgStruct FromLocalChatLog(const LocalChatLog& row);
};

}  // namespace Com::Vantor::SocialSdk
