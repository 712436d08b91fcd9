// Decoding of received envelopes: Resp, GeneralMsgData and the change sets they carry, through
// the lenient parse. Any input must fail cleanly or give a message that re-encodes and decodes
// to an equal message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/util/message_differencer.h>

#include "engine/core/Log.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/codec/MessageCodec.h"
#include "proto/protocol/dataSync.pb.h"

namespace {

void RoundTrip(const google::protobuf::Message& message) {
    const std::string bytes = message.SerializeAsString();
    std::unique_ptr<google::protobuf::Message> again(message.New());
    // Lenient parsing leaves only valid UTF-8, so the strict runtime must accept the re-encoding.
    if (!again->ParseFromString(bytes)) __builtin_trap();
    if (!google::protobuf::util::MessageDifferencer::Equals(message, *again)) __builtin_trap();
}

template <class T>
bool Check(std::string_view bytes, T& message) {
    std::string error;
    if (!protocol::ParseLenient(message, bytes, &error)) {
        if (error.empty()) __builtin_trap();
        return false;
    }
    RoundTrip(message);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    ws_proto::Resp resp;
    if (Check(bytes, resp) && resp.has_pushdata() && !resp.pushdata().datachange().empty()) {
        protocol::UserDataSync sync;
        Check(resp.pushdata().datachange(), sync);
    }
    ws_proto::GeneralMsgData message;
    if (Check(bytes, message) && !message.datachange().empty()) {
        protocol::UserDataSync sync;
        Check(message.datachange(), sync);
    }
    // The UTF-8 repair on its own.
    std::string repaired;
    protocol::SanitizeUtf8(bytes, repaired);
    std::string twice;
    if (protocol::SanitizeUtf8(repaired, twice) || twice != repaired) __builtin_trap();
    return 0;
}
