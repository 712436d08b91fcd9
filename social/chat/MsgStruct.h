#pragma once
// One chat message as the kit carries it (typed, pushed, pulled or read from the store), with its
// three structured elements. Elements are shared: the store conversion, listeners and views hand
// the same objects on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "social/chat/ChatConst.h"

namespace Com::Vantor::SocialSdk {

struct MsgStruct;

struct AtElem {
    std::string Text;
    std::vector<std::string> AtUserList;
    std::shared_ptr<MsgStruct> QuoteMessage;
    bool IsAtSelf = false;
};

struct QuoteElem {
    std::string Text;
    std::shared_ptr<MsgStruct> QuoteMessage;
};

struct ChatCardElem {
    ::Com::Vantor::SocialSdk::ChatCardType ChatCardType = ::Com::Vantor::SocialSdk::ChatCardType::None;
    std::string Details;
};

struct MsgStruct {
    std::string ClientMsgID;
    int64_t CreateTime = 0;
    int64_t SendTime = 0;
    int32_t SessionType = 0;
    std::string SendID;
    std::string RecvID;
    int32_t MsgFrom = 0;
    int32_t ContentType = 0;
    int32_t SenderPlatformID = 0;
    std::string GroupID;
    std::string Content;
    int32_t Seq = 0;
    bool IsRead = false;
    int32_t Status = 0;
    std::shared_ptr<Com::Vantor::SocialSdk::AtElem> AtElem;
    std::shared_ptr<Com::Vantor::SocialSdk::QuoteElem> QuoteElem;
    std::shared_ptr<Com::Vantor::SocialSdk::ChatCardElem> ChatCardElem;
    std::string OriginContent;
};

}  // namespace Com::Vantor::SocialSdk
