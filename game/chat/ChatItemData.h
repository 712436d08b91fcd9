#pragma once
// One shown chat message (the message, its sender and the sender's game extras) and the face of
// a row part that shows some kinds of message.
#include <cstdint>
#include <functional>
#include <memory>

#include "model/SocialMail.h"
#include "social/chat/MsgStruct.h"
#include "social/user/LocalUser.h"

struct ChatItemData {
    std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct> Message;
    Com::Vantor::SocialSdk::LocalUser Sender;
    Core::Model::Social::LocalUserEx SenderEx;

    const std::string& ClientMsgID() const;
};

class IChatSubContent {
public:
    virtual ~IChatSubContent() = default;
    virtual bool CanShow(int32_t contentType) const = 0;
    virtual void SetActive(bool active) = 0;
    virtual void Bind(const ChatItemData& data, std::function<void()> onClick) = 0;
};

inline const std::string& ChatItemData::ClientMsgID() const {
    static const std::string kNone;
    return Message ? Message->ClientMsgID : kNone;
}
