/*
 * Builds the protobuf envelopes a server would send and runs the service on them without a socket.
 * A test passes such an envelope to `service.OnReceivedData`, advances frames with `RunFor` where
 * the service works per frame, and reads what the callbacks recorded. Requests made by the service
 * end up in `sent`, where nothing answers them, so the test decides which answer comes and when.
 */
#pragma once
// A reliable message service over the envelope adapter, with captured requests and deliveries,
// on a frame loop with a manual clock.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "proto/general_proto_msg.pb.h"
#include "network/reliable/WsReliableMsgSdkImpl.h"

namespace reliable_test {

using Social::WS::WsReliableMsg;
using Social::WS::WsReliableMsgSdkImpl;
using RespPtr = std::shared_ptr<const ws_proto::Resp>;

// The event name carries the id, so Msg(1, 7) has the event "e7". An id of 0 makes an unnumbered
// message.
inline ws_proto::GeneralMsgData Msg(int32_t topic, uint32_t seq) {
    ws_proto::GeneralMsgData msg;
    msg.set_topic(topic);
    msg.set_seqid(seq);
    msg.set_event("e" + std::to_string(seq));
    return msg;
}

inline RespPtr Push(int32_t topic, uint32_t seq) {
    auto resp = std::make_shared<ws_proto::Resp>();
    resp->set_identifier(2001);
    *resp->mutable_pushdata() = Msg(topic, seq);
    return resp;
}

// A max-and-min answer: (topic, max, min) entries.
inline RespPtr MaxMin(std::vector<std::tuple<int32_t, uint32_t, uint32_t>> entries) {
    auto resp = std::make_shared<ws_proto::Resp>();
    resp->set_identifier(1001);
    auto* answer = resp->mutable_maxandminseqresp();
    for (auto [topic, max, min] : entries) {
        // The map's operator[] creates the entry on first use; a topic listed twice keeps the
        // later pair.
        auto& seq = (*answer->mutable_convmaxandminseq())[topic];
        seq.set_maxseq(max);
        seq.set_minseq(min);
    }
    return resp;
}

// A pull answer for one topic.
inline RespPtr PullAnswer(int32_t topic, std::vector<uint32_t> ids, int32_t needSync = 0, uint32_t lastSeqId = 0) {
    auto resp = std::make_shared<ws_proto::Resp>();
    resp->set_identifier(1002);
    // The entry is created even when `ids` is empty, which gives an answer that names the topic
    // but brings no messages.
    auto& list = (*resp->mutable_pullmsgbyseqlistresp()->mutable_topicmsgdatalist())[topic];
    for (uint32_t id : ids) *list.add_msgdatalist() = Msg(topic, id);
    list.set_needsync(needSync);
    list.set_lastseqid(lastSeqId);
    return resp;
}

// The callbacks hold `this`, so a fixture has to stay where it was built and must not be copied.
class ReliableFixture {
public:
    ReliableFixture() {
        impl->SetSendMessage([this](const ws_proto::Req& req) { sent.push_back(req); });
        service.callbackMsg = [this](const std::shared_ptr<const ws_proto::GeneralMsgData>& msg) {
            delivered.emplace_back(msg->topic(), msg->seqid());
        };
        service.callbackTopicFinish = [this](int32_t topic) { finished.push_back(topic); };
        service.callbackResp = [this](const RespPtr& resp) { others.push_back(resp); };
    }

    // Frames of 50 ms.
    void RunFor(double seconds) {
        // Adding 0.5 rounds to the nearest frame count. 0.15 / 0.05 comes out just below 3 in
        // floating point and would otherwise be cut to 2 frames.
        for (int i = 0, n = int(seconds / 0.05 + 0.5); i < n; ++i) player.Tick(0.05f);
    }
    // Writes straight into the service's own topic object, so a test can start from any counters
    // without replaying messages.
    void SetTopic(int32_t topic, int32_t local, int32_t server) {
        auto t = service.GetTopic(topic);
        t->Local = local;
        t->Server = server;
    }
    // Ids of the pull requests sent so far for `topic`, one list per request; clears `sent`.
    std::vector<std::vector<uint32_t>> TakePulls(int32_t topic) {
        std::vector<std::vector<uint32_t>> pulls;
        for (const auto& req : sent) {
            if (req.identifier() != 1002) continue;
            auto it = req.pullmsgbyseqlistreq().topicseqlist().find(topic);
            if (it == req.pullmsgbyseqlistreq().topicseqlist().end()) continue;
            pulls.emplace_back(it->second.seqlist().begin(), it->second.seqlist().end());
        }
        // Pulls of other topics and requests of other kinds go too, so a following call for
        // another topic sees only what is sent after this one.
        sent.clear();
        return pulls;
    }
    static std::vector<uint32_t> Range(uint32_t first, uint32_t last) {
        std::vector<uint32_t> ids;
        for (uint32_t i = first; i <= last; ++i) ids.push_back(i);
        return ids;
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    std::shared_ptr<WsReliableMsgSdkImpl> impl = std::make_shared<WsReliableMsgSdkImpl>();
    WsReliableMsg service{impl, 10.0f};
    std::vector<ws_proto::Req> sent;
    std::vector<std::pair<int32_t, uint32_t>> delivered;
    std::vector<int32_t> finished;
    std::vector<RespPtr> others;
};

}  // namespace reliable_test
