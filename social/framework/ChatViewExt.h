#pragma once
// Display helpers of the chat, friend and clan views: the one-line text of a message, the
// elapsed-time label, which kinds the views show, card labels and the clan invitation carried in
// a custom message.
#include <cstdint>
#include <optional>
#include <string>

namespace Com::Vantor::SocialSdk {
struct MsgStruct;
struct ChatCardElem;
}  // namespace Com::Vantor::SocialSdk
namespace response {
class InviteData;
}

class ChatViewExt {
public:
    static constexpr int32_t OnePageMsgCount = 10;

    // By content type; an element the message lacks gives its Content.
    static std::string GetContentText(const Com::Vantor::SocialSdk::MsgStruct& message);
    static std::string GetIntervalByStamp(int32_t seconds);
    // What the elapsed-time label shows for a number of seconds: its text's key and numbers.
    // Equal parts give equal texts (a label need not be formatted again within the minute).
    struct IntervalParts {
        const char* key = nullptr;
        int32_t count = 0;  // numbers the text takes (0-2)
        int32_t first = 0, second = 0;
        bool operator==(const IntervalParts&) const = default;
    };
    static IntervalParts GetIntervalParts(int32_t seconds);
    static std::string FormatInterval(const IntervalParts& parts);
    static bool IsSupportMsgType(int32_t contentType);
    static bool IsPreviewSupportMsgType(int32_t contentType);
    static std::string GetCardContent(const Com::Vantor::SocialSdk::ChatCardElem& card);
    // The group invitation of a custom message; none for another kind, and none (logged) for an
    // OriginContent that is not Base64 of a CustomMsg.
    static std::optional<response::InviteData> GetInviteData(const Com::Vantor::SocialSdk::MsgStruct& message);
};
