#pragma once
// Decoding of protocol messages from outside bytes, and their diagnostic JSON text.
//
// proto3 `string` fields must hold UTF-8; protobuf's C++ runtime rejects a whole message when one
// of them does not. ParseLenient keeps such a message: every invalid sequence of a string field
// (at any depth, map keys and values included) is replaced by U+FFFD, one per maximal invalid
// subpart, and the repaired bytes are parsed again. Unknown fields and `bytes` fields are kept
// byte for byte. Input that is malformed in any other way (truncated value, bad length, bad tag,
// nesting deeper than 100) still fails, for that one message only.
#include <string>
#include <string_view>

#include <google/protobuf/message.h>

#include "engine/base/Exceptions.h"

namespace protocol {

class InvalidProtocolBufferException : public engine::IOException {
public:
    explicit InvalidProtocolBufferException(const std::string& message) : engine::IOException(message) {}
    const char* TypeName() const noexcept override { return "InvalidProtocolBufferException"; }
};

// Clears `message` and parses `bytes` into it. On failure returns false, leaves `message` in an
// unspecified but valid state and, when `error` is given, describes the failure there.
bool ParseLenient(google::protobuf::Message& message, std::string_view bytes, std::string* error = nullptr);

// ParseLenient that throws InvalidProtocolBufferException on failure.
void ParseOrThrow(google::protobuf::Message& message, std::string_view bytes);

template <class T>
T ParseFrom(std::string_view bytes) {
    T message;
    ParseOrThrow(message, bytes);
    return message;
}

// Replaces invalid UTF-8 by U+FFFD (EF BF BD), one per maximal invalid subpart. Returns true when
// something was replaced.
bool SanitizeUtf8(std::string_view text, std::string& out);

// The diagnostic JSON text of a message (proto3 JSON mapping: JSON field names, defaults left
// out, enum values by name, unnamed enum numbers as numbers).
std::string ToJsonText(const google::protobuf::Message& message);

}  // namespace protocol
