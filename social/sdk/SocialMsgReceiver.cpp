#include "social/sdk/SocialMsgReceiver.h"

#include <exception>

#include "engine/core/Log.h"
#include "protocol/codec/MessageCodec.h"

namespace Com::Vantor::SocialSdk {

SocialMsgReceiver::SocialMsgReceiver(std::shared_ptr<SocialReliableMsgSdkImpl> impl, float interval)
    : impl_(impl), reliable_(std::move(impl), interval) {}

void SocialMsgReceiver::OnMessageCallback(const std::string& bytes) {
    auto resp = std::make_shared<social_sdk_ws::Resp>();
    std::string error;
    if (!protocol::ParseLenient(*resp, bytes, &error)) {
        ++badFrames_;
        engine::Log::Warning("social frame is not a Resp (" + std::to_string(bytes.size()) + " bytes): " + error);
        return;
    }
    try {
        if (resp->has_pushdata() && pushAwait_) pushAwait_(resp->pushdata().event(), bytes);
        reliable_.OnReceivedData(resp);
    } catch (const std::exception& e) {
        ++badFrames_;
        engine::Log::Error(std::string("social frame failed: ") + e.what());
    }
}

}  // namespace Com::Vantor::SocialSdk
