#pragma once
// Holds the sequenced messages that arrive ahead of their turn, asks the server again for the ids
// missing in front of them, and hands them back to the service in order once the gap is closed.
//
// Held messages and the times at which ids were last requested are kept per topic; both are
// pruned once the topic's Local passes them. A pass runs every IntervalTime seconds of game time
// while anything is held; each pass requests, per topic, at most MaxRequestCount ids of the first
// MaxPullSpan ids above Local, none of them again within PullTimeout seconds of real time.
// Main thread only.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/WeakPtr.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"
#include "network/reliable/MsgSdkInterface.h"

namespace Vantor::server_message_process::Core {

template <class T, class TReq, class TResp>
class ReliableMsg;

template <class T, class TReq, class TResp>
class MsgReSequence {
public:
    using Service = ReliableMsg<T, TReq, TResp>;
    using MsgPtr = std::shared_ptr<const T>;

    static constexpr float IntervalTime = 0.35f;
    static constexpr int32_t MaxRequestCount = 50;
    static constexpr float PullTimeout = 2.0f;
    // Ids above Local + MaxPullSpan are not requested until Local comes closer.
    static constexpr int64_t MaxPullSpan = 1000;

    explicit MsgReSequence(Service* reliableMsg) : _reliableMsg(reliableMsg) {}
    ~MsgReSequence() { weak_.Revoke(); }
    MsgReSequence(const MsgReSequence&) = delete;
    MsgReSequence& operator=(const MsgReSequence&) = delete;

    // A message ahead of its turn (localSeq is not used).
    void OnReceiveUnSeqMsg(int32_t /*localSeq*/, const MsgPtr& msg) {
        if (!msg) return;
        int32_t topic = _reliableMsg->Impl().ParseTopicType(*msg);
        uint32_t seq = _reliableMsg->Impl().ParseSeqId(*msg);
        Held& held = _unSequencedMsgs[topic];
        if (held.msgs.emplace(seq, msg).second) ++heldCount_;  // a second copy is dropped
        Start();
    }

    // `msg` with id curSeq has just been delivered: deliver the held messages that now follow.
    void OnReceiveSeqMsg(int32_t curSeq, const MsgPtr& msg) {
        if (!msg) return;
        int32_t topic = _reliableMsg->Impl().ParseTopicType(*msg);
        Held* held = _unSequencedMsgs.Find(topic);
        if (!held) return;
        DropUpTo(*held, curSeq);
        for (int64_t next = int64_t(curSeq) + 1; next <= INT32_MAX; ++next) {
            held = _unSequencedMsgs.Find(topic);  // a callback may have closed us meanwhile
            if (!held) return;
            auto it = held->msgs.find(uint32_t(next));
            if (it == held->msgs.end()) return;
            MsgPtr successor = std::move(it->second);
            held->msgs.erase(it);
            --heldCount_;
            _reliableMsg->ProcessSingleMsg(successor, false, nullptr);
        }
    }

    // Starts the re-sequencing loop unless it runs already.
    void Start() {
        if (_isReSequencing) return;
        _isReSequencing = true;
        Loop(weak_.GetWeakPtr()).Forget();
    }

    // Drops every held message.
    void OnClose() {
        _unSequencedMsgs.Clear();
        heldCount_ = 0;
    }

    bool IsReSequencing() const { return _isReSequencing; }
    // Number of held messages, all topics together.
    size_t HeldCount() const { return heldCount_; }
    size_t HeldCount(int32_t topic) const {
        const Held* held = _unSequencedMsgs.Find(topic);
        return held ? held->msgs.size() : 0;
    }
    // Number of remembered request times, all topics together.
    size_t PulledCount() const {
        size_t n = 0;
        for (const auto& entry : _unSequencedMsgs) n += entry.second.pulled.size();
        return n;
    }

private:
    struct Held {
        std::map<uint32_t, MsgPtr> msgs;   // by sequence id, ascending
        std::map<uint32_t, float> pulled;  // sequence id to the real time of its last request
    };

    bool HasUnSeqMsg() const { return heldCount_ > 0; }

    // Removes held copies and request times at or below `local`: they can never be delivered.
    void DropUpTo(Held& held, int64_t local) {
        if (local < 0) return;
        auto end = held.msgs.upper_bound(uint32_t(std::min<int64_t>(local, UINT32_MAX)));
        heldCount_ -= size_t(std::distance(held.msgs.begin(), end));
        held.msgs.erase(held.msgs.begin(), end);
        held.pulled.erase(held.pulled.begin(), held.pulled.upper_bound(uint32_t(local)));
    }

    engine::Task<void> Loop(engine::WeakPtr<MsgReSequence> self) {
        do {
            co_await engine::Delay(IntervalTime, engine::DelayType::Scaled);
            if (!self) co_return;
            try {
                PullUnSeqMsg();
            } catch (const std::exception& e) {
                engine::Log::Exception(e);
            }
            if (!self) co_return;
        } while (HasUnSeqMsg());
        _isReSequencing = false;
    }

    void PullUnSeqMsg() {
        std::vector<int32_t> topics;
        for (const auto& entry : _unSequencedMsgs)
            if (!entry.second.msgs.empty()) topics.push_back(entry.first);
        for (int32_t topic : topics) {
            TopicPtr t = _reliableMsg->GetTopic(topic);
            Held* held = _unSequencedMsgs.Find(topic);
            if (!held) return;  // closed meanwhile
            DropUpTo(*held, t->Local);
            if (held->msgs.empty()) continue;
            float now = float(engine::Time::RealtimeSinceStartup());
            std::vector<uint32_t> ids;
            int64_t last = std::min<int64_t>(t->Server, int64_t(t->Local) + MaxPullSpan);
            for (int64_t i = int64_t(t->Local) + 1; i <= last; ++i) {
                auto id = uint32_t(i);
                if (held->msgs.count(id)) continue;
                auto pulled = held->pulled.find(id);
                if (pulled != held->pulled.end() && now - pulled->second < PullTimeout) continue;
                ids.push_back(id);
                held->pulled[id] = now;
                if (int32_t(ids.size()) >= MaxRequestCount) break;
            }
            if (!ids.empty()) {
                TopicSeqDict request;
                request.Set(t->Id, std::move(ids));
                _reliableMsg->PullNewMessage(request);
            }
        }
    }

    engine::Dictionary<int32_t, Held> _unSequencedMsgs;
    Service* _reliableMsg;
    bool _isReSequencing = false;
    size_t heldCount_ = 0;
    engine::WeakPtrFactory<MsgReSequence> weak_{this};
};

}  // namespace Vantor::server_message_process::Core
