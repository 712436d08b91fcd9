#pragma once
// The receive path of the social connection: one received frame is decoded as a Resp, offered
// to the connection's awaited events, and handed to the reliable layer, whose delivered messages
// go to the delivery callback. A frame that is not a Resp is logged and counted alone: the next
// frame is handled as usual. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "social/sdk/SocialReliableMsgSdkImpl.h"

namespace Com::Vantor::SocialSdk {

class SocialMsgReceiver {
public:
    using PushAwaitFunc = std::function<void(const std::string& event, const std::string& bytes)>;
    using DeliverFunc = std::function<void(const std::shared_ptr<const social_sdk_ws::GeneralMsgData>&)>;

    // `interval`: seconds between the layer's bounds exchanges.
    explicit SocialMsgReceiver(std::shared_ptr<SocialReliableMsgSdkImpl> impl, float interval = 10.0f);

    SocialReliableMsg& Reliable() { return reliable_; }
    SocialReliableMsgSdkImpl& Impl() { return *impl_; }

    void SetPushAwait(PushAwaitFunc f) { pushAwait_ = std::move(f); }
    void SetDeliver(DeliverFunc f) { reliable_.callbackMsg = std::move(f); }

    // Never throws; a failure stays with its frame.
    void OnMessageCallback(const std::string& bytes);

    uint64_t BadFrameCount() const { return badFrames_; }

    // Decodes a frame into `resp` as a fresh lenient decode would, keeping the push message of
    // its last frame and that message's string buffers. False (with the reason) when the bytes
    // are not a Resp.
    static bool DecodeFrame(social_sdk_ws::Resp& resp, const std::string& bytes, std::string* error = nullptr);

private:
    std::shared_ptr<SocialReliableMsgSdkImpl> impl_;
    SocialReliableMsg reliable_;
    PushAwaitFunc pushAwait_;
    struct Frame;
    std::shared_ptr<Frame> frame_;
    uint64_t badFrames_ = 0;
};

}  // namespace Com::Vantor::SocialSdk
