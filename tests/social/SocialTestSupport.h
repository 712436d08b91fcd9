#pragma once
// The social receive path against the sandbox social server, frame by frame on a manual clock:
// frames the server sends wait in an inbox that each frame of the loop drains, as the host's
// per-frame dispatch does.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "sandbox/social/SocialServer.h"
#include "social/sdk/SocialMsgReceiver.h"

namespace social_test {

namespace sw = social_sdk_ws;
using Com::Vantor::SocialSdk::SocialMsgReceiver;
using Com::Vantor::SocialSdk::SocialReliableMsgSdkImpl;
using Pairs = std::vector<std::pair<int32_t, uint32_t>>;

inline const char* kUser = "42";

class SyncFixture {
public:
    SyncFixture() {
        server.AddToken("tok", kUser);
        impl->SetSendMessage([this](const sw::Req& req) {
            if (conn) server.OnFrame(conn, req.SerializeAsString());
        });
        receiver.SetDeliver([this](const std::shared_ptr<const sw::GeneralMsgData>& msg) {
            delivered.emplace_back(msg->topic(), msg->seqid());
        });
    }

    void Connect() {
        sandbox::SocialServer::Handshake h{"tok", "1", "", "71", "Basic-Info={\"appid\":71}"};
        conn = server.Open(h, [this](const std::string& bytes) { inbox.push_back(bytes); });
        receiver.Reliable().Run();
    }
    void Dispatch() {
        while (!inbox.empty()) {
            std::string frame = std::move(inbox.front());
            inbox.pop_front();
            receiver.OnMessageCallback(frame);
        }
    }
    // Frames of 50 ms, each followed by the dispatch of what arrived.
    void RunFor(double seconds) {
        for (int i = 0, n = int(seconds / 0.05 + 0.5); i < n; ++i) {
            player.Tick(0.05f);
            Dispatch();
        }
    }
    // Every pull the client sent for `topic` since the last call, one list per request.
    std::vector<std::vector<uint32_t>> TakePulls(int32_t topic) {
        std::vector<std::vector<uint32_t>> pulls;
        auto all = server.Received();
        for (size_t i = seen_; i < all.size(); ++i) {
            const auto& send = all[i].req.sendmsgreq();
            if (send.event() != "topic.upload") continue;
            sw::PullMsgBySeqListReq pull;
            pull.ParseFromString(send.data());
            auto it = pull.topicseqlist().find(topic);
            if (it != pull.topicseqlist().end()) pulls.emplace_back(it->second.seqlist().begin(), it->second.seqlist().end());
        }
        seen_ = all.size();
        return pulls;
    }
    size_t BoundsRequests() const {
        size_t n = 0;
        for (const auto& r : server.Received()) n += r.req.sendmsgreq().event() == "topic.get.seq";
        return n;
    }
    static std::vector<uint32_t> Range(uint32_t first, uint32_t last) {
        std::vector<uint32_t> ids;
        for (uint32_t i = first; i <= last; ++i) ids.push_back(i);
        return ids;
    }
    // Numbers and keeps `count` messages of the topic without sending them.
    void Keep(int32_t topic, uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) server.Push(kUser, topic, "e", {}, false);
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::SocialServer server;
    std::shared_ptr<SocialReliableMsgSdkImpl> impl = std::make_shared<SocialReliableMsgSdkImpl>();
    SocialMsgReceiver receiver{impl, 10.0f};
    std::deque<std::string> inbox;
    uint64_t conn = 0;
    Pairs delivered;

private:
    size_t seen_ = 0;
};

}  // namespace social_test
