/*
 * Copies messages field by field between the in-memory, protocol and stored forms. A received
 * message goes from MsgData to MsgStruct and then into a LocalChatLog row. Structured elements are
 * not copied in any direction, so they survive only as the JSON in Content.
 */
#include "social/chat/MsgConvert.h"

#include "engine/base/Base64.h"
#include "social/protocol/SocialProto.h"

namespace Com::Vantor::SocialSdk {

// Mention, quote and card elements must already be serialised into Content, as ChatIntegration
// does before sending.
void MsgConvert::ToMsgData(const MsgStruct& m, social_sdk_ws::MsgData& d) {
    d.set_clientmsgid(m.ClientMsgID);
    d.set_createtime(m.CreateTime);
    d.set_sendtime(m.SendTime);
    d.set_sessiontype(m.SessionType);
    d.set_sendid(m.SendID);
    d.set_recvid(m.RecvID);
    d.set_msgfrom(m.MsgFrom);
    d.set_contenttype(m.ContentType);
    d.set_senderplatformid(m.SenderPlatformID);
    d.set_groupid(m.GroupID);
    d.set_status(m.Status);
    d.set_content(m.Content);
}

MsgStruct MsgConvert::FromMsgData(const social_sdk_ws::MsgData& d) {
    MsgStruct m;
    m.ClientMsgID = d.clientmsgid();
    m.CreateTime = d.createtime();
    m.SendTime = d.sendtime();
    m.SessionType = d.sessiontype();
    m.SendID = d.sendid();
    m.RecvID = d.recvid();
    m.MsgFrom = d.msgfrom();
    m.ContentType = d.contenttype();
    m.SenderPlatformID = d.senderplatformid();
    m.GroupID = d.groupid();
    m.Status = d.status();
    m.Content = d.content();
    // Keeps the received bytes in a text-only form beside Content, so they can be recovered
    // exactly by decoding.
    m.OriginContent = engine::Base64::Encode(d.content());
    return m;
}

// Status is overwritten too, so the caller must settle it on the message first, as
// UpdateLocalStorage does for filtered messages.
void MsgConvert::ToLocalChatLog(const MsgStruct& m, LocalChatLog& r) {
    r.ClientMsgID = m.ClientMsgID;
    r.SendID = m.SendID;
    r.RecvID = m.RecvID;
    r.GroupID = m.GroupID;
    r.SenderPlatformID = m.SenderPlatformID;
    r.SessionType = m.SessionType;
    r.MsgFrom = m.MsgFrom;
    r.ContentType = m.ContentType;
    r.Content = m.Content;
    r.Seq = m.Seq;
    r.SendTime = m.SendTime;
    r.CreateTime = m.CreateTime;
    r.Status = m.Status;
    r.OriginContent = m.OriginContent;
}

// IsRead has no column and comes back false; a caller that needs the elements must decode them
// from Content again.
MsgStruct MsgConvert::FromLocalChatLog(const LocalChatLog& r) {
    MsgStruct m;
    m.ClientMsgID = r.ClientMsgID;
    m.SendID = r.SendID;
    m.RecvID = r.RecvID;
    m.GroupID = r.GroupID;
    m.SenderPlatformID = r.SenderPlatformID;
    m.SessionType = r.SessionType;
    m.MsgFrom = r.MsgFrom;
    m.ContentType = r.ContentType;
    m.Content = r.Content;
    m.Seq = r.Seq;
    m.SendTime = r.SendTime;
    m.CreateTime = r.CreateTime;
    m.Status = r.Status;
    m.OriginContent = r.OriginContent;
    return m;
}

}  // namespace Com::Vantor::SocialSdk
