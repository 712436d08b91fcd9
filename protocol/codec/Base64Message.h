#pragma once
// Messages carried as standard Base64 text (with padding) inside other texts: the custom content
// of a chat message and the extension of an exposure.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <google/protobuf/message.h>

#include "proto/game/response.pb.h"
#include "protocol/codec/MessageCodec.h"

namespace protocol {

// The Base64 text of the encoded message.
std::string ToBase64Text(const google::protobuf::MessageLite& message);

// Decodes `text` and parses the bytes into `message` (cleared first) with ParseLenient. An empty
// text gives a message whose fields are all at their defaults. Throws engine::FormatException
// when the text is not Base64 and InvalidProtocolBufferException when the bytes do not decode.
void ParseFromBase64Text(google::protobuf::Message& message, std::string_view text);

template <class T>
T FromBase64Text(std::string_view text) {
    T message;
    ParseFromBase64Text(message, text);
    return message;
}

namespace ChatCustomContent {

// `ContentType` of a chat message whose `OriginContent` is the Base64 text of a CustomMsg.
inline constexpr int32_t StructuredContentType = 110;

// The custom content of a chat message; none when the content type is not 110 or the text is
// empty. Throws as ParseFromBase64Text.
std::optional<response::CustomMsg> Decode(int32_t contentType, std::string_view originContent);

// The clan invitation of a chat message: set when the custom content is of type
// CustomType_Group_Invite and its member is `inviteData`. Content that does not decode is logged
// as a warning and gives none.
std::optional<response::InviteData> TryGetInvite(int32_t contentType, std::string_view originContent);

}  // namespace ChatCustomContent

}  // namespace protocol
