/*
 * Turns messages into Base64 text and back, and reads chat content on top of that. TryGetInvite
 * goes through Decode and FromBase64Text to ParseFromBase64Text, which hands the decoded bytes to
 * ParseOrThrow. Failures travel up as exceptions as far as TryGetInvite, which turns an
 * engine::Exception into a warning and an empty result.
 */
#include "protocol/codec/Base64Message.h"

#include "engine/base/Base64.h"
#include "engine/core/Log.h"

namespace protocol {

std::string ToBase64Text(const google::protobuf::MessageLite& message) {
    return engine::Base64::Encode(message.SerializeAsString());
}

void ParseFromBase64Text(google::protobuf::Message& message, std::string_view text) {
    ParseOrThrow(message, engine::Base64::Decode(text));
}

namespace ChatCustomContent {

std::optional<response::CustomMsg> Decode(int32_t contentType, std::string_view originContent) {
    if (contentType != StructuredContentType || originContent.empty()) return std::nullopt;
    return FromBase64Text<response::CustomMsg>(originContent);
}

std::optional<response::InviteData> TryGetInvite(int32_t contentType, std::string_view originContent) {
    try {
        const auto custom = Decode(contentType, originContent);
        // Type number and data member are separate fields that can disagree; without the second
        // test invitedata() could return a default invitation.
        if (!custom || custom->customtype() != public_::CustomType_Group_Invite ||
            custom->data_case() != response::CustomMsg::kInviteData) {
            return std::nullopt;
        }
        return custom->invitedata();
    } catch (const engine::Exception& e) {
        engine::Log::Warning(std::string("Chat custom content could not be read: ") + e.TypeName() + ": " + e.what());
        return std::nullopt;
    }
}

}  // namespace ChatCustomContent

}  // namespace protocol
