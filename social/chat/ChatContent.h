#pragma once
// The JSON texts of the message elements (what Content holds for mention, quote and card
// messages): compact, members in declaration order, enums by name, a quoted message with all its
// members. Decoding is bounded (size, quote depth) and fails with a message for that one text.
#include <memory>
#include <string>
#include <string_view>

#include "social/chat/MsgStruct.h"

namespace Com::Vantor::SocialSdk {

class ChatContent {
public:
    // Quotes nested deeper than this are not decoded; texts longer than MaxElementBytes neither.
    static constexpr int MaxQuoteDepth = 16;
    static constexpr size_t MaxElementBytes = 256 * 1024;

    static std::string ToJson(const AtElem& elem);
    static std::string ToJson(const QuoteElem& elem);
    static std::string ToJson(const ChatCardElem& elem);

    // engine::FormatException (naming the fault) on a text that is not the element's JSON.
    static std::shared_ptr<AtElem> ParseAtElem(std::string_view json);
    static std::shared_ptr<QuoteElem> ParseQuoteElem(std::string_view json);
    static std::shared_ptr<ChatCardElem> ParseChatCardElem(std::string_view json);

    // Rebuilds the element of the message's content type from Content (none for an empty
    // Content). A text that does not decode leaves the message without element, logged once;
    // returns whether an element of the type is now set (true also for types without one).
    static bool DecodeElement(MsgStruct& msg);

    static std::string CardTypeName(ChatCardType type);
};

}  // namespace Com::Vantor::SocialSdk
