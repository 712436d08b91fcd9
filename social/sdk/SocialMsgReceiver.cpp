#include "social/sdk/SocialMsgReceiver.h"

#include <cstddef>
#include <exception>

#include <google/protobuf/stubs/logging.h>

#include "engine/core/Log.h"
#include "protocol/codec/MessageCodec.h"

namespace Com::Vantor::SocialSdk {

// One frame's Resp, decoded again into the same message while nothing holds it: a push keeps its
// message and its strings' buffers, so a steady run of pushes (the periodic bounds answer)
// allocates nothing once their sizes are reached.
struct SocialMsgReceiver::Frame {
    social_sdk_ws::Resp resp;
};

namespace {

// A frame this large is not decoded into again: its buffers are let go with it.
constexpr size_t kReusedFrameBytes = 16 * 1024;

}  // namespace

bool SocialMsgReceiver::DecodeFrame(social_sdk_ws::Resp& resp, const std::string& bytes, std::string* error) {
    social_sdk_ws::GeneralMsgData* kept = resp.has_pushdata() ? resp.release_pushdata() : nullptr;
    resp.Clear();
    if (kept) {
        kept->Clear();
        resp.set_allocated_pushdata(kept);  // present until the decode proves otherwise
    }
    bool ok;
    {
        google::protobuf::LogSilencer silence;
        ok = resp.MergeFromString(bytes);
    }
    // An empty push reads the same as none: only a fresh decode tells them apart.
    if (ok && kept && resp.has_pushdata() && resp.pushdata().ByteSizeLong() == 0) ok = false;
    return ok || protocol::ParseLenient(resp, bytes, error);
}

SocialMsgReceiver::SocialMsgReceiver(std::shared_ptr<SocialReliableMsgSdkImpl> impl, float interval)
    : impl_(impl), reliable_(std::move(impl), interval) {}

void SocialMsgReceiver::OnMessageCallback(const std::string& bytes) {
    // The last frame is decoded into again unless something still holds its Resp; a nested
    // frame or a held one gets a new frame.
    if (!frame_ || frame_.use_count() > 1) frame_ = std::make_shared<Frame>();
    const std::shared_ptr<Frame> frame = frame_;
    if (bytes.size() > kReusedFrameBytes) frame_.reset();
    const std::shared_ptr<const social_sdk_ws::Resp> resp(frame, &frame->resp);  // shares the frame's count
    std::string error;
    if (!DecodeFrame(frame->resp, bytes, &error)) {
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
