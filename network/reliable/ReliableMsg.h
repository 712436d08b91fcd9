#pragma once
// The client end of a sequenced push channel. The server numbers the messages of each topic
// 1, 2, 3...; the service hands every numbered message to its owner once and, per topic, in
// order, asks the server periodically for the highest and lowest id of its topics, pulls the
// ids it has missed and tells the owner when a topic has caught up. Messages with id 0 are not
// sequenced and pass straight through. Main thread only; generic over the message (T), the
// request envelope (TReq) and the response envelope (TResp), read through the adapter.
//
// With a store, counters that advanced are stored at the end of the frame (once per frame, one
// atomic write), and the numbered messages they cover reach callbackMsg only after that write,
// in order (with the unnumbered messages and topic completions that came after them): a
// numbered message is handed over at most once across a crash, a restart and a new service for
// the same player. Without a store everything is handed over at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/HashSet.h"
#include "engine/base/WeakPtr.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/DelayClock.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"
#include "network/reliable/MsgReSequence.h"
#include "network/reliable/MsgSdkInterface.h"
#include "network/reliable/ReliableCacheInterface.h"
#include "network/reliable/TopicData.h"

namespace Vantor::server_message_process::Core {

inline constexpr const char* kNoDataError = "Don't delete me, please go trouble the server.";

template <class T, class TReq, class TResp>
class ReliableMsg {
public:
    using Sdk = MsgSdkInterface<T, TReq, TResp>;
    using MsgPtr = std::shared_ptr<const T>;
    using RespPtr = std::shared_ptr<const TResp>;
    using ReSequence = MsgReSequence<T, TReq, TResp>;

    // At most this many ids of one topic are pulled by one request after a max-and-min answer;
    // the next batch follows when a pull answer has advanced the topic.
    static constexpr int32_t MaxSyncPullCount = ReSequence::MaxRequestCount;
    // A topic still behind its Server this long (real time) after its last pull, with nothing
    // held by the re-sequencer, is pulled again at the next periodic check: a lost answer does
    // not stall it.
    static constexpr float PullWindow = ReSequence::PullTimeout;

    // Each is optional: an empty callback drops what it would have received.
    std::function<void(const RespPtr&)> callbackResp;
    std::function<void(const MsgPtr&)> callbackMsg;
    std::function<void(int32_t)> callbackTopicFinish;

    explicit ReliableMsg(std::shared_ptr<Sdk> impl, float interval = 10.0f)
        : interval_(interval), msgReSequence_(this), impl_(std::move(impl)) {}
    ~ReliableMsg() {
        weak_.Revoke();
        CancelLoop();
    }
    ReliableMsg(const ReliableMsg&) = delete;
    ReliableMsg& operator=(const ReliableMsg&) = delete;

    Sdk& Impl() const { return *impl_; }
    ReliableCacheInterface* CacheImpl() const { return cacheImpl_.get(); }
    // The store is read once, at the first GetTopic; a store set later is only written by Save.
    void SetCacheImpl(std::shared_ptr<ReliableCacheInterface> cacheImpl) { cacheImpl_ = std::move(cacheImpl); }

    // Starts the periodic max-and-min loop; returns at once.
    void Run() {
        if (running_) return;
        running_ = true;
        tokenSource_.emplace();
        RunLoop(tokenSource_->Token(), weak_.GetWeakPtr()).Forget();
    }

    // Stops the loop and drops held messages; counters, sets and callbacks stay.
    void Close() {
        running_ = false;
        CancelLoop();
        msgReSequence_.OnClose();
    }

    // Writes all counters to the store, then hands over what waited for them.
    void Save() {
        engine::Log::Info("reliableMsg save");
        StoreCounters();
        HandOver();
    }

    // What the end of the frame does: stores the counters when they advanced, then hands over
    // what waited for them. An owner may call it after a batch of received data.
    void Flush() {
        if (dirty_) StoreCounters();
        HandOver();
    }

    // Messages and completions waiting for the end-of-frame store write.
    size_t WaitingCount() const { return handoff_.size(); }

    void OnReceivedData(const RespPtr& resp) {
        if (impl_->LogEnable()) {
            engine::Log::Info("OnReceivedData: ============================");
            engine::Log::Info(resp ? impl_->FormatResp(*resp) : std::string());
        }
        switch (impl_->ParseMsgReceivedType(resp.get())) {
            case ReliableMsgType::SingleMsg:
                ProcessSingleMsg(impl_->ParseMsgData(resp), true, nullptr);
                break;
            case ReliableMsgType::MsgList:
                OnReceivedMsgList(resp);
                break;
            case ReliableMsgType::MaxMinSeq:
                OnReceivedMaxMinSeq(resp.get());
                break;
            default:
                if (callbackResp) callbackResp(resp);
                break;
        }
    }

    void ProcessSingleMsg(const MsgPtr& msgData, bool needCallReSeq = true, TopicPtr topic = nullptr) {
        if (!msgData) {
            engine::Log::Error(kNoDataError);
            return;
        }
        uint32_t rawSeq = impl_->ParseSeqId(*msgData);
        if (rawSeq == 0) {
            Deliver(msgData, false);
            return;
        }
        if (rawSeq > uint32_t(INT32_MAX)) {
            engine::Log::Warning("ignore message with out-of-range sequence id: " + std::to_string(rawSeq));
            return;
        }
        auto seq = int32_t(rawSeq);
        if (!topic) topic = GetTopic(impl_->ParseTopicType(*msgData));
        int64_t local = topic->Local;
        if (seq > topic->Server) {
            topic->Server = seq;
            Advanced();
        }
        if (seq == local + 1) {
            topic->Local = seq;
            Advanced();
            Deliver(msgData, true);
            if (needCallReSeq) msgReSequence_.OnReceiveSeqMsg(seq, msgData);
            if (seq == topic->Server) CallTopicFinish(topic->Id);
        } else if (seq > local + 1) {
            msgReSequence_.OnReceiveUnSeqMsg(int32_t(local), msgData);
        } else {
            engine::Log::Info("ignore repeated message: " + std::to_string(seq));
        }
    }

    void PullNewMessage(const TopicSeqDict& topicSeqDict) { impl_->PullNewMessage(topicSeqDict); }

    // The topic's counters, created at 0/0 when missing (the store is read at the first call).
    TopicPtr GetTopic(int32_t topic) {
        if (!topicDataCache_) {
            topicDataCache_.emplace();
            if (cacheImpl_) {
                try {
                    for (const TopicData& record : cacheImpl_->Query())
                        topicDataCache_->Set(record.Id, std::make_shared<TopicData>(record));
                } catch (const std::exception& e) {
                    engine::Log::Exception(e);
                }
            }
        }
        if (TopicPtr* found = topicDataCache_->Find(topic)) return *found;
        auto created = std::make_shared<TopicData>();
        created->Id = topic;
        topicDataCache_->Set(topic, created);
        return created;
    }

    bool Running() const { return running_; }
    const engine::HashSet<int32_t>& NeedSyncTopics() const { return needSyncTopics_; }
    const engine::HashSet<int32_t>& FinishedTopics() const { return finishedTopic_; }
    const ReSequence& ReSequencer() const { return msgReSequence_; }

private:
    struct Handoff {
        MsgPtr msg;             // or, when null,
        int32_t finished = 0;   // a topic's completion
    };

    // A numbered message waits for the store write that covers it; anything after a waiting one
    // waits behind it.
    void Deliver(const MsgPtr& msg, bool numbered) {
        if ((numbered && cacheImpl_) || !handoff_.empty()) {
            handoff_.push_back({msg, 0});
            ScheduleFlush();
            return;
        }
        if (callbackMsg) callbackMsg(msg);
    }

    void Advanced() {
        if (!cacheImpl_) return;
        dirty_ = true;
        ScheduleFlush();
    }

    void ScheduleFlush() {
        if (flushScheduled_) return;
        flushScheduled_ = true;
        FlushAtEndOfFrame(weak_.GetWeakPtr()).Forget();
    }

    engine::Task<void> FlushAtEndOfFrame(engine::WeakPtr<ReliableMsg> self) {
        co_await engine::EndOfFrame();
        if (!self) co_return;
        flushScheduled_ = false;
        Flush();
    }

    // One write of every counter; a failure is logged (what waits is handed over all the same).
    void StoreCounters() {
        dirty_ = false;
        if (!cacheImpl_ || !topicDataCache_) return;
        std::vector<TopicData>& items = storeItems_;
        items.clear();
        for (const auto& entry : *topicDataCache_) items.push_back(*entry.second);
        try {
            cacheImpl_->InsertOrReplaceAll(items);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("reliable counters not stored: ") + e.what());
        }
    }

    // Hands over what waited when the counters were stored; what arrives meanwhile waits for the
    // next write.
    void HandOver() {
        const size_t count = handoff_.size();
        for (size_t i = 0; i < count; ++i) {
            Handoff h = handoff_[i];
            try {
                if (h.msg) {
                    if (callbackMsg) callbackMsg(h.msg);
                } else if (callbackTopicFinish) {
                    callbackTopicFinish(h.finished);
                }
            } catch (const std::exception& e) {
                engine::Log::Exception(e);
            }
        }
        handoff_.erase(handoff_.begin(), handoff_.begin() + std::ptrdiff_t(count));
    }

    void CancelLoop() {
        if (tokenSource_) {
            engine::CancellationTokenSource source = *tokenSource_;
            tokenSource_.reset();
            source.Cancel();
            source.Dispose();
        }
    }

    // One frame for the whole loop: each period is waited here, the way engine::Delay waits
    // (tested at Update, never elapsed in the frame it started in), without a task per period.
    engine::Task<void> RunLoop(engine::CancellationToken token, engine::WeakPtr<ReliableMsg> self) {
        while (self && running_) {
            if (token.IsCancellationRequested()) co_return;
            engine::detail::DelayClock clock(interval_, engine::DelayType::Scaled);
            clock.Start();
            do {
                co_await engine::Yield(engine::PlayerLoopTiming::Update);
                if (!self || token.IsCancellationRequested()) co_return;
            } while (!clock.Elapsed());
            if (running_) {
                try {
                    SyncNewestSeq();
                    if (self && running_) PullBehindTopics();
                } catch (const std::exception& e) {
                    engine::Log::Exception(e);
                }
            }
        }
    }

    static float Now() { return float(engine::Time::RealtimeSinceStartup()); }

    // Asks for the topic's next ids (see SyncRange) in `request` and notes when.
    void AddSyncPull(TopicSeqDict& request, const TopicData& t, float now) {
        std::vector<uint32_t> ids = SyncRange(t);
        if (ids.empty()) return;
        pullTimes_.Set(t.Id, now);
        request.Set(t.Id, std::move(ids));
    }

    // Topics behind their Server whose last pull is older than PullWindow, or that were never
    // pulled, are pulled again; topics with held messages are the re-sequencer's.
    void PullBehindTopics() {
        if (!topicDataCache_) return;
        float now = Now();
        TopicSeqDict request;
        for (const auto& entry : *topicDataCache_) {
            const TopicData& t = *entry.second;
            if (t.Local >= t.Server || msgReSequence_.HeldCount(t.Id) > 0) continue;
            if (const float* at = pullTimes_.Find(t.Id); at && now - *at < PullWindow) continue;
            if (int64_t(t.Server) - t.Local > MaxSyncPullCount) syncPulling_.Add(t.Id);
            AddSyncPull(request, t, now);
        }
        if (request.Count() > 0) impl_->PullNewMessage(request);
    }

    void SyncNewestSeq() { impl_->SyncNewestSeq(topicsCache_ ? &*topicsCache_ : nullptr); }

    void OnReceivedMsgList(const RespPtr& resp) {
        // Topics whose bounded sync pull has more to fetch: remember where they stood.
        std::vector<std::pair<TopicPtr, int32_t>> before;
        for (int32_t id : syncPulling_) {
            TopicPtr t = GetTopic(id);
            before.emplace_back(t, t->Local);
        }
        impl_->OnReceivedMsgList(
            resp, [this](int32_t topic) { return GetTopic(topic); },
            [this](const MsgPtr& msg, bool needCallReSeq, const TopicPtr& topic) {
                ProcessSingleMsg(msg, needCallReSeq, topic);
            });
        Advanced();  // a topic told to resync is set to the server's numbers
        TopicSeqDict next;
        float now = Now();
        for (auto& [t, local] : before) {
            if (t->Local == local) continue;  // not answered yet
            if (t->Local >= t->Server) {
                syncPulling_.Remove(t->Id);
            } else {
                AddSyncPull(next, *t, now);
            }
        }
        if (next.Count() > 0) impl_->PullNewMessage(next);
    }

    void OnReceivedMaxMinSeq(const TResp* resp) {
        if (!resp) {
            if (impl_->LogEnable()) engine::Log::Error(kNoDataError);
            return;
        }
        std::vector<TopicPtr> changed = impl_->OnReceivedMaxMinSeq(
            resp, [this](int32_t topic) { return GetTopic(topic); },
            [this](const TopicPtr& topic) { AddSyncTopic(topic); });
        if (!changed.empty()) Advanced();
        SyncTopics(std::move(changed));
    }

    void AddSyncTopic(const TopicPtr& topic) {
        if (topic && !finishedTopic_.Contains(topic->Id)) needSyncTopics_.Add(topic->Id);
    }

    // Ids Local+1 up to Server, at most MaxSyncPullCount of them.
    static std::vector<uint32_t> SyncRange(const TopicData& t) {
        std::vector<uint32_t> ids;
        int64_t last = std::min<int64_t>(t.Server, int64_t(t.Local) + MaxSyncPullCount);
        for (int64_t i = std::max<int64_t>(int64_t(t.Local) + 1, 1); i <= last; ++i) ids.push_back(uint32_t(i));
        return ids;
    }

    void SyncTopics(std::vector<TopicPtr> topics) {
        topicsCache_ = std::move(topics);
        TopicSeqDict request;
        float now = Now();
        for (const TopicPtr& topic : *topicsCache_) {
            if (topic->Local >= topic->Server) {
                syncPulling_.Remove(topic->Id);
                CallTopicFinish(topic->Id);
            } else {
                if (int64_t(topic->Server) - topic->Local > MaxSyncPullCount) {
                    syncPulling_.Add(topic->Id);
                } else {
                    syncPulling_.Remove(topic->Id);
                }
                AddSyncPull(request, *topic, now);
            }
        }
        if (request.Count() > 0) impl_->PullNewMessage(request);
    }

    void CallTopicFinish(int32_t topic) {
        if (finishedTopic_.Contains(topic)) return;
        finishedTopic_.Add(topic);
        if (!handoff_.empty()) {
            handoff_.push_back({nullptr, topic});
        } else if (callbackTopicFinish) {
            callbackTopicFinish(topic);
        }
        needSyncTopics_.Remove(topic);
        if (needSyncTopics_.Count() > 0) {
            std::string ids;
            for (int32_t id : needSyncTopics_) {
                if (!ids.empty()) ids += ",";
                ids += std::to_string(id);
            }
            engine::Log::Info("remaining topics to synchronize: " + ids);
        } else {
            engine::Log::Info("all topic sync done!");
        }
    }

    engine::HashSet<int32_t> finishedTopic_;
    engine::HashSet<int32_t> needSyncTopics_;
    engine::HashSet<int32_t> syncPulling_;
    engine::Dictionary<int32_t, float> pullTimes_;  // topic to the real time of its last sync pull
    std::optional<std::vector<TopicPtr>> topicsCache_;
    bool running_ = false;
    float interval_;
    std::optional<engine::CancellationTokenSource> tokenSource_;
    std::optional<engine::Dictionary<int32_t, TopicPtr>> topicDataCache_;
    ReSequence msgReSequence_;
    std::shared_ptr<Sdk> impl_;
    std::shared_ptr<ReliableCacheInterface> cacheImpl_;
    std::vector<Handoff> handoff_;
    std::vector<TopicData> storeItems_;  // StoreCounters' list, kept between writes
    bool dirty_ = false;           // counters advanced since the last store write
    bool flushScheduled_ = false;  // an end-of-frame write and hand-over is on its way
    engine::WeakPtrFactory<ReliableMsg> weak_{this};
};

}  // namespace Vantor::server_message_process::Core
