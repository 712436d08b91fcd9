/*
 * Runs a single sending loop over the head of the queue, with a cancellable timer per operation id
 * as the link between the loop and the incoming answer. Enqueue starts the loop if none runs.
 * OnResponse takes the timer out of pending_ and then cancels it, and the loop reads the missing
 * entry as the acknowledgement. Reset advances the generation, so a loop still waiting ends
 * without touching the new state.
 */
#include "game/app/RequestSender.h"

#include <exception>
#include <string>
#include <unordered_map>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "game/app/ServerClock.h"
#include "platform/account/LoginHelper.h"
#include "protocol/envelope/EventRequest.h"

using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;

namespace {
// The node of the last answered wait, kept for the next one: its key's buffer holds the next
// operation id.
using PendingMap = std::unordered_map<std::string, engine::CancellationTokenSource>;
thread_local PendingMap::node_type spareWait;

void HoldWait(PendingMap& pending, const std::string& operation, const engine::CancellationTokenSource& source) {
    if (auto it = pending.find(operation); it != pending.end()) {
        // A repeated send of the same operation keeps its entry and only swaps in the new timer.
        it->second = source;
    } else if (spareWait) {
        // A node outside the map may have its key changed, so it goes back in under the new id
        // without a new node being allocated.
        spareWait.key() = operation;
        spareWait.mapped() = source;
        pending.insert(std::move(spareWait));
    } else {
        pending.emplace(operation, source);
    }
}
}  // namespace

RequestSender& RequestSender::Instance() {
    static RequestSender sender;
    return sender;
}

RequestSender::~RequestSender() {
    *alive_ = false;
    // The flag is lowered first, so a loop woken by these cancels leaves without using the
    // destroyed members.
    for (auto& [id, source] : pending_) source.Cancel();
}

void RequestSender::SetOptions(MessageSendOptions options) { options_ = std::move(options); }

std::string RequestSender::NextOperationId() {
    auto login = LoginHelper::GetLoginUserInfo();
    std::string user = login ? std::to_string(login->userId) : std::string();
    // fetch_add returns the old value, so the first id carries 1. The counter tells apart ids made
    // within the same second.
    const int32_t counter = operationCounter_.fetch_add(1) + 1;
    return protocol::FormatOperation(user, ServerClock::Now(), counter);
}

void RequestSender::Enqueue(ws_proto::Req request) { Enqueue(std::move(request), nullptr); }

void RequestSender::Enqueue(ws_proto::Req request, std::function<void()> onGiveUp) {
    request.set_operation(NextOperationId());
    if (onGiveUp) onGiveUp_.insert_or_assign(request.operation(), std::move(onGiveUp));
    queue_.push_back(std::move(request));
    const int32_t limit = options_ ? options_->SendQueueMaxSize : MessageSendOptions{}.SendQueueMaxSize;
    // The size includes the new request. With the default limit of 50, a 51st request stays queued
    // but does not start the loop; a loop already running still reaches it.
    if (static_cast<int64_t>(queue_.size()) <= limit) {
        StartProcessing();
    } else if (options_ && options_->OnFail) {
        options_->OnFail();
    }
}

void RequestSender::GiveUp(const std::string& operation) {
    auto it = onGiveUp_.find(operation);
    if (it == onGiveUp_.end()) return;
    // Moved out and erased before the call, so the call may enqueue or reset without disturbing
    // the map entry in use.
    auto call = std::move(it->second);
    onGiveUp_.erase(it);
    call();
}

void RequestSender::StartProcessing() {
    // exchange returns the previous value, so only the caller that finds 0 starts a loop.
    if (processing_.exchange(1) == 0) ProcessQueueAsync(generation_).Forget();
}

engine::Task<void> RequestSender::ProcessQueueAsync(uint64_t generation) {
    // The loop's own copy of the flag outlives the sender; current tests it before reading any
    // member.
    std::shared_ptr<bool> alive = alive_;
    auto current = [&] { return *alive && generation_ == generation; };
    try {
        while (current() && !queue_.empty()) {
            const MessageSendOptions options = options_ ? *options_ : MessageSendOptions{};
            // Id and bytes are copied because the head may be popped while the loop waits.
            const std::string operation = queue_.front().operation();
            const std::string bytes = queue_.front().SerializeAsString();
            bool acknowledged = false;
            for (int32_t attempt = 0; !acknowledged; ++attempt) {
                // SendMaxRetry counts all sends, the first included. With 3 sends and 3000 ms,
                // they go out at about 0, 3 and 6 seconds and OnFail follows at about 9.
                if (attempt >= options.SendMaxRetry) {
                    if (options.OnFail) options.OnFail();
                    // OnFail may have called Reset, after which the loop flag belongs to the new
                    // generation.
                    if (current()) {
                        // Cleared before the give-up call, so that call can start a new loop. The
                        // request itself stays at the head of the queue.
                        processing_.store(0);
                        GiveUp(operation);
                    }
                    co_return;
                }
                engine::CancellationTokenSource source;
                // Registered before OnSend, so an answer that comes during the send finds its
                // timer.
                HoldWait(pending_, operation, source);
                if (options.OnSend) options.OnSend(bytes);
                try {
                    co_await engine::Delay(options.SendTimeout / 1000.0, engine::DelayType::Scaled, source.Token());
                } catch (const engine::OperationCanceledException&) {
                    if (!*alive) co_return;
                    acknowledged = !pending_.contains(operation);
                }
                source.Dispose();
                if (!current()) co_return;
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Exception(e);
    }
    if (current()) processing_.store(0);
}

void RequestSender::OnResponse(const ws_proto::Resp& response) {
    if (auto it = pending_.find(response.operation()); it != pending_.end()) {
        PendingMap::node_type node = pending_.extract(it);
        engine::CancellationTokenSource source = node.mapped();
        spareWait = std::move(node);
        source.Cancel();
    }
    onGiveUp_.erase(response.operation());
    // Only the head is popped, so a repeated answer for a request already removed leaves the queue
    // alone.
    if (!queue_.empty() && queue_.front().operation() == response.operation()) queue_.pop_front();
}

void RequestSender::Reset() {
    ++generation_;
    // The containers are emptied before any cancel or give-up call runs, so requests enqueued by
    // those calls land in the new queue and are not dropped with the old ones.
    auto pending = std::move(pending_);
    pending_.clear();
    auto dropped = std::move(queue_);
    queue_.clear();
    auto calls = std::move(onGiveUp_);
    onGiveUp_.clear();
    for (auto& [id, source] : pending) source.Cancel();
    processing_.store(0);
    // The dropped requests' give-up calls, in queue order.
    for (const auto& req : dropped)
        if (auto it = calls.find(req.operation()); it != calls.end()) it->second();
}
