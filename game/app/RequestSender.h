#pragma once
// Dependable delivery of event requests: every request gets a unique operation id and waits in a
// queue; the head is sent, awaited for its acknowledgement (Resp 2008 with the same operation)
// and sent again after a time-out, up to SendMaxRetry times, then OnFail. A queue longer than
// SendQueueMaxSize calls OnFail on each Enqueue and keeps the request. A request may carry its own
// give-up call, run once when its sends run out (after OnFail) or when Reset drops it; an
// acknowledgement forgets it. Main thread only, except that the loop flag and the operation
// counter are atomic.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "proto/general_proto_msg.pb.h"

struct MessageSendOptions {
    std::function<void(const std::string&)> OnSend;
    std::function<void()> OnFail;
    int32_t SendTimeout = 3000;  // milliseconds
    int32_t SendQueueMaxSize = 50;
    int32_t SendMaxRetry = 3;
};

class RequestSender {
public:
    static RequestSender& Instance();

    RequestSender() = default;
    ~RequestSender();
    RequestSender(const RequestSender&) = delete;
    RequestSender& operator=(const RequestSender&) = delete;

    void SetOptions(MessageSendOptions options);
    const std::optional<MessageSendOptions>& options() const { return options_; }
    void Enqueue(ws_proto::Req request);
    void Enqueue(ws_proto::Req request, std::function<void()> onGiveUp);
    void StartProcessing();
    void OnResponse(const ws_proto::Resp& response);
    void Reset();

    // "{userId}_{server seconds}_{counter}".
    std::string NextOperationId();
    size_t QueueLength() const { return queue_.size(); }
    const std::deque<ws_proto::Req>& queue() const { return queue_; }
    bool processing() const { return processing_.load() != 0; }

private:
    engine::Task<void> ProcessQueueAsync(uint64_t generation);
    void GiveUp(const std::string& operation);

    std::optional<MessageSendOptions> options_;
    std::atomic<int32_t> operationCounter_{0};
    std::deque<ws_proto::Req> queue_;
    std::unordered_map<std::string, engine::CancellationTokenSource> pending_;
    std::unordered_map<std::string, std::function<void()>> onGiveUp_;  // by operation id
    std::atomic<int32_t> processing_{0};
    // Advanced by Reset: a loop of an earlier generation ends without touching the state.
    uint64_t generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
