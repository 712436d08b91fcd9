#include "social/sdk/SocialMsgReceiver.h"

#include <cstddef>
#include <exception>

#include <google/protobuf/arena.h>

#include "engine/core/Log.h"
#include "protocol/codec/MessageCodec.h"

namespace Com::Vantor::SocialSdk {

// One frame's Resp on an arena whose first block is its own: decoding a frame that fits
// allocates nothing when the arena is reused.
struct SocialMsgReceiver::Frame {
    alignas(std::max_align_t) char block[2048];  // small: frames held by the re-sequencer keep theirs
    google::protobuf::Arena arena;

    static google::protobuf::ArenaOptions Options(char* block) {
        google::protobuf::ArenaOptions options;
        options.initial_block = block;
        options.initial_block_size = sizeof(Frame::block);
        return options;
    }
    Frame() : arena(Options(block)) {}
};

SocialMsgReceiver::SocialMsgReceiver(std::shared_ptr<SocialReliableMsgSdkImpl> impl, float interval)
    : impl_(impl), reliable_(std::move(impl), interval) {}

void SocialMsgReceiver::OnMessageCallback(const std::string& bytes) {
    // The last frame's arena is reset and decoded into again unless something still holds its
    // Resp; a nested frame or a held one gets a new arena.
    if (!frame_ || frame_.use_count() > 1)
        frame_ = std::make_shared<Frame>();
    else
        frame_->arena.Reset();
    auto* message = google::protobuf::Arena::CreateMessage<social_sdk_ws::Resp>(&frame_->arena);
    const std::shared_ptr<const social_sdk_ws::Resp> resp(frame_, message);  // shares the frame's count
    std::string error;
    if (!protocol::ParseLenient(*message, bytes, &error)) {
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
