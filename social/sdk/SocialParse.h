#pragma once
// Decoding of a social message from the bytes of a frame or a tip: FormatException naming the
// message type when the bytes are no valid encoding (protobuf bounds the nesting depth).
#include <string>

#include "engine/base/Exceptions.h"

namespace Com::Vantor::SocialSdk {

template <class M>
M ParseSocial(const std::string& bytes) {
    M msg;
    if (!msg.ParseFromString(bytes)) throw engine::FormatException(msg.GetTypeName() + " could not be decoded.");
    return msg;
}

}  // namespace Com::Vantor::SocialSdk
