/*
 * Runs one client session over the KCP service as a state machine shared by three threads. Connect
 * and close work is queued to a worker thread, a run thread pumps the service and checks the
 * time-outs, and owner callbacks are posted to the main thread. An attempt goes from Connecting to
 * Connected when the server acknowledges the session packet; CloseAsync leads through Closing to
 * Closed, while Error jumps straight to Closed and marks the session as ended by an error. The
 * atomic state decides races between these paths, and stepMutex_ keeps connect and close steps
 * apart.
 */
#include "network/kcp/KcpClient.h"

#include <chrono>
#include <stdexcept>
#include <system_error>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tasks/Combinators.h"
#include "engine/tasks/Waits.h"
#include "network/client/AutoReconnect.h"
#include "network/kcp/KcpNetWorkService.h"
#include "network/kcp/KcpUtils.h"
#include "network/kcp/ThreadMediator.h"

namespace Vantor::Framework::Network::Kcp {

using Core::ByteBuffer;

// The time-outs and round trips below are computed in microseconds, while the config values they
// are compared with are in milliseconds and get multiplied by 1000. A clock reading of 1.5 seconds
// gives 1500000.
int64_t KcpClient::NowMicros() const { return int64_t(clock_->RealSeconds() * 1e6); }

// The returned body is a view into `buffer`, not a copy, so it must be copied before the buffer is
// reused or the bytes go to another thread. ParseReceive does so for each body it passes on.
KcpClient::SessionMessage KcpClient::ParseMessage(ByteBuffer& buffer, uint32_t headerSize) {
    uint8_t op = buffer.ReadByte();
    buffer.SkipBytes(int(headerSize));
    return {op, buffer.Readable()};
}

// kcpConfig must not be null: the auto-reconnect setup dereferences it here. clock_ has to be
// settled before the service is built, because the service is given the same clock.
KcpClient::KcpClient(std::shared_ptr<Kcp::KcpConfig> kcpConfig, std::shared_ptr<engine::IClock> clock)
    : clock_(clock ? std::move(clock) : engine::Time::ClockPtr()), kcpConfig_(std::move(kcpConfig)) {
    cookieBuffer_ = ByteBuffer::Allocate(DefaultCookieSize, false);
    netWorkService_ = std::make_unique<KcpNetWorkService>(clock_);
    InitService();
    RenewTokenSource();
    SetupAutoReconnect();
}

KcpClient::~KcpClient() {
    // Revoked first, so that callbacks already posted to the main thread do nothing once
    // destruction has begun.
    weak_.Revoke();
    {
        std::lock_guard lock(tokenMutex_);
        if (tokenSource_) tokenSource_->Cancel();  // a connect step still queued does not start
    }
    // The worker goes before the run thread, because a connect step still in progress can set
    // running_ and start a new run thread. The service is released last of the three, since both
    // threads use it.
    StopWorker();
    running_ = false;
    StopRunThread();
    netWorkService_.reset();
    autoReconnect_.reset();
}

// Called by the constructor and again by each connect step. Both callbacks capture a bare `this`,
// so the service must not outlive the client.
void KcpClient::InitService() {
    netWorkService_->Init(
        kcpConfig_, [this](ByteBuffer& b) { ParseReceive(b); },
        [this](ErrorCode code, const std::string& msg) { Error(code, msg); });
}

// Without an auto-reconnect config autoReconnect_ stays null, which is why its users test it
// first.
void KcpClient::SetupAutoReconnect() {
    if (kcpConfig_->AutoReconnectConfig())
        autoReconnect_ = std::make_unique<Client::AutoReconnect>(this, kcpConfig_->AutoReconnectConfig());
}

// Binding to weak_ is what lets the callers capture a bare `this` in work that may run after the
// client is destroyed.
void KcpClient::Post(std::function<void()> fn) {
    ThreadMediator::Execute(weak_.Bind(std::move(fn)));
    answerLine_.Answered();  // what the transport received, or its end
}

// The thread is started by the first step. After StopWorker, or when the thread cannot be created,
// the step runs synchronously on the calling thread, so a caller cannot rely on it being deferred.
void KcpClient::StartWorker(std::function<void()> fn) {
    {
        std::lock_guard lock(workerMutex_);
        if (!workerStop_) {
            if (!worker_.joinable()) {
                try {
                    worker_ = std::thread([this] { WorkerLoop(); });
                } catch (const std::system_error& e) {
                    engine::Log::Exception(e);
                }
            }
            if (worker_.joinable()) {
                workerTasks_.push_back(std::move(fn));
                workerWake_.notify_one();
                return;
            }
        }
    }
    fn();  // no worker thread: the step runs here
}

void KcpClient::WorkerLoop() {
    std::unique_lock lock(workerMutex_);
    for (;;) {
        // The predicate is tested under the lock, so a task pushed or a stop requested before the
        // wait begins is not missed.
        workerWake_.wait(lock, [this] { return workerStop_ || !workerTasks_.empty(); });
        if (workerTasks_.empty()) return;  // stopping, and everything handed over has run
        std::function<void()> task = std::move(workerTasks_.front());
        workerTasks_.pop_front();
        // The running task has already left the queue, so an empty queue alone does not mean idle.
        // WaitForWorker needs this flag to wait for the step in progress too.
        workerBusy_ = true;
        lock.unlock();
        // An exception that left the thread function would terminate the process, so it is logged
        // and the loop goes on with the next step.
        try {
            task();
        } catch (const std::exception& e) {
            engine::Log::Exception(e);
        }
        // Destroys the task's captures while the lock is released and before the worker counts as
        // idle.
        task = nullptr;
        lock.lock();
        workerBusy_ = false;
        if (workerTasks_.empty()) workerIdle_.notify_all();
    }
}

void KcpClient::WaitForWorker() {
    std::unique_lock lock(workerMutex_);
    // On the worker itself the wait could not end, because the step that is waiting keeps
    // workerBusy_ set.
    if (worker_.get_id() == std::this_thread::get_id()) return;
    workerIdle_.wait(lock, [this] { return workerTasks_.empty() && !workerBusy_; });
}

void KcpClient::StopWorker() {
    std::thread worker;
    {
        std::lock_guard lock(workerMutex_);
        workerStop_ = true;
        workerWake_.notify_all();
        // The handle is moved out under the lock and joined after it is released. The worker needs
        // the same mutex to drain its queue, so joining while holding it would deadlock.
        worker = std::move(worker_);
    }
    if (!worker.joinable()) return;
    if (worker.get_id() == std::this_thread::get_id()) worker.detach();
    else worker.join();
}

// Moving the handle out under runMutex_ means that of several callers only one gets a joinable
// thread; the others return at once without waiting for it to end.
void KcpClient::StopRunThread() {
    std::thread old;
    {
        std::lock_guard lock(runMutex_);
        old = std::move(runThread_);
    }
    if (!old.joinable()) return;
    // Must come before the join, since Run keeps looping while this flag is set.
    running_ = false;
    // A thread cannot join itself. This branch is for a stop that is carried out on the run
    // thread.
    if (old.get_id() == std::this_thread::get_id()) old.detach();
    else old.join();
}

void KcpClient::RenewTokenSource() {
    std::lock_guard lock(tokenMutex_);
    tokenSource_.emplace();
}

// Between a close, which empties the source, and the next attempt this returns a default token.
engine::CancellationToken KcpClient::CurrentToken() {
    std::lock_guard lock(tokenMutex_);
    return tokenSource_ ? tokenSource_->Token() : engine::CancellationToken();
}

boost::asio::ip::address KcpClient::ConnectIp() const {
    std::lock_guard lock(ipMutex_);
    return connectIp_;
}

uint32_t KcpClient::Conv() const { return netWorkService_->Conv(); }

// The op code byte and the header share the engine's message limit with the data. With a limit of
// 1000 bytes and an 8-byte header, 991 bytes are left.
int KcpClient::MaxDataSize() const { return netWorkService_->MaxMessageSize() - 1 - int(kcpConfig_->HeaderSize); }

// ---- owner calls ----

void KcpClient::Connect() {
    // Marks a connection the owner started; OnReconnect sets the flag to true instead.
    hasReconnectedTag_ = false;
    ConnectAsync(weak_.GetWeakPtr()).Forget();
}

void KcpClient::Close() {
    try {
        // Cancelled before the close, so that a Reconnect loop sleeping between attempts ends
        // instead of opening a new session afterwards.
        if (reconnectSource_) reconnectSource_->Cancel();
        CloseAsync(ConnectErrorCode::Normal, "", true);
    } catch (const std::exception& e) {
        connectProcessCode_ = 109;
        engine::Log::Exception(e);
    }
    if (autoReconnect_) autoReconnect_->OnManualClose();
}

bool KcpClient::SendData(const Bytes& data, const Bytes& header) {
    KcpStates s = State();
    if (s != KcpStates::Connected) {
        engine::Log::Warning(std::string("You are trying to send message when connection is not open, state: ") +
                             ToString(s));
        return false;
    }
    if (int64_t(data.size()) > MaxDataSize()) {
        engine::Log::Error("[KCP] message of " + std::to_string(data.size()) + " bytes exceeds the limit of " +
                           std::to_string(MaxDataSize()) + " bytes and was not sent");
        return false;
    }
    Send(data, header);
    return true;
}

engine::Task<std::optional<KcpClient::Bytes>> KcpClient::AwaitSend(std::string evt, Bytes data, Bytes header,
                                                                   float timeout) {
    // awaitEvents_ has no lock, so AwaitSend, PushAwait and ConnectAsync must stay on one thread.
    if (State() != KcpStates::Connected) co_return std::nullopt;
    if (int64_t(data.size()) > MaxDataSize()) {
        SendData(data, header);  // reports the refusal
        co_return std::nullopt;
    }
    engine::CompletionSource<std::optional<Bytes>> reply;
    awaitEvents_.insert_or_assign(evt, reply);  // an earlier one of that name is never completed
    Send(data, header);

    // The client may be destroyed during the wait. `reply` and `delay` live in the coroutine, but
    // awaitEvents_ may be touched afterwards only if this pointer still holds.
    auto alive = weak_.GetWeakPtr();
    engine::CancellationTokenSource delay;
    auto won = co_await engine::WhenAny(reply.Task(), engine::Delay(timeout, engine::DelayType::Scaled, delay.Token()));
    // Index 0 is the reply and index 1 the time-out. A reply that wins has already been taken out
    // of the map by PushAwait, so only the delay has to be ended.
    if (std::get<0>(won) == 0) {
        delay.Cancel();
        co_return std::move(*std::get<1>(won));
    }
    if (alive) {
        auto it = awaitEvents_.find(evt);
        // A later AwaitSend of the same name may have replaced the entry. Comparing the cores
        // makes a timed-out call remove its own entry and leave the newer one waiting.
        if (it != awaitEvents_.end() && it->second.Task().Core() == reply.Task().Core()) awaitEvents_.erase(it);
    }
    co_return std::nullopt;
}

void KcpClient::PushAwait(const std::string& evt, Bytes bytes) {
    auto it = awaitEvents_.find(evt);
    if (it == awaitEvents_.end()) return;
    // The source is copied and its entry erased before it completes, so code that resumes because
    // of the result can register the same name again without losing the new entry.
    auto reply = it->second;
    awaitEvents_.erase(it);
    reply.TrySetResult(std::optional<Bytes>(std::move(bytes)));
}

engine::Task<bool> KcpClient::Reconnect(int maxRetryTimes, bool mute) {
    auto alive = weak_.GetWeakPtr();
    // Without a socket there is no earlier session to restore. The true returned just below for a
    // reconnect in progress means that no new attempt is needed, not that the session is open.
    if (!netWorkService_->HasSocket()) co_return false;
    KcpStates s = State();
    if (s == KcpStates::Connected || s == KcpStates::Reconnecting || s == KcpStates::MuteReconnecting) co_return true;
    // The waits end with the owner's Close, not with the time-out of one attempt.
    reconnectSource_.emplace();
    engine::CancellationToken token = reconnectSource_->Token();
    try {
        engine::Log::Info("Reconnect......1");
        co_await OnReconnect(mute, alive);
        if (!alive) co_return false;
        float wait = kcpConfig_->DefaultWaitTime();
        int i = 1;
        // The first attempt was made above, so maxRetryTimes counts all attempts, and a value of 0
        // or 1 still makes one. OnReconnect returns once the session packet is queued, so the
        // delay is also the time the server has to answer before the state is tested again.
        while (State() != KcpStates::Connected && i < maxRetryTimes) {
            co_await engine::Delay(wait, engine::DelayType::Scaled, token);
            if (!alive) co_return false;
            // The growth itself grows. With a default wait of 1 and a step of 2, the waits are 1,
            // 1, 3 and 7 seconds, because i - 1 adds 0, 2 and then 4.
            wait += kcpConfig_->NextWaitTimeStep() * float(i - 1);
            engine::Log::Info("Reconnect......" + std::to_string(i + 1));
            co_await OnReconnect(mute, alive);
            if (!alive) co_return false;
            i = i + 1;
        }
    } catch (const engine::OperationCanceledException&) {
        // A cancelled wait or attempt is not an error for the caller; if the client still exists,
        // the result is read from the state below.
        if (!alive) co_return false;
    }
    co_return State() == KcpStates::Connected;
}

// Makes one attempt and needs no existing socket, unlike Reconnect. The result tells whether the
// session is open at the moment the connect step has finished.
engine::Task<bool> KcpClient::ReconnectImmediately(bool mute) {
    auto alive = weak_.GetWeakPtr();
    KcpStates s = State();
    if (s == KcpStates::Connected || s == KcpStates::Reconnecting || s == KcpStates::MuteReconnecting) co_return true;
    engine::Log::Info("Reconnect......");
    try {
        co_await OnReconnect(mute, alive);
    } catch (const engine::OperationCanceledException&) {
    }
    if (!alive) co_return false;
    co_return State() == KcpStates::Connected;
}

void KcpClient::AutoReconnect() { ReconnectImmediately(true).Forget(); }

// An empty, relative or hostless address leaves the config as it was. The running session is not
// touched; the next connect step reads the new values.
void KcpClient::SetReconnectUrl(const std::string& reconnectUrl) {
    if (reconnectUrl.empty()) return;
    auto uri = KcpUtils::ToUri(reconnectUrl);
    if (!uri || !uri->IsAbsolute || uri->Host.empty()) return;
    kcpConfig_->Host = uri->Host;
    if (uri->Port >= 0) kcpConfig_->Port = uri->Port;  // an address without a port keeps the port
}

void KcpClient::ForceReconnect() {
    if (autoReconnect_) autoReconnect_->ForceReconnect();
}

bool KcpClient::IsAutoReconnecting() const { return autoReconnect_ && autoReconnect_->IsReconnecting(); }

bool KcpClient::IsConnectingOrConnected() {
    KcpStates s = State();
    return s == KcpStates::Connecting || s == KcpStates::Connected || s == KcpStates::Reconnecting ||
           s == KcpStates::MuteReconnecting;
}

bool KcpClient::IsRunning() const {
    KcpStates s = State();
    return s == KcpStates::Connecting || s == KcpStates::Connected;
}

// These states last from OnReconnect until the connect step resets the state. From then on the
// attempt counts as Connecting, like a first connection.
bool KcpClient::Reconnecting() const {
    KcpStates s = State();
    return s == KcpStates::Reconnecting || s == KcpStates::MuteReconnecting;
}

// ---- connect ----

engine::Task<void> KcpClient::ConnectAsync(engine::WeakPtr<KcpClient> alive) {
    awaitEvents_.clear();  // pending replies of an earlier session end by their own time-out
    if (!KcpUtils::CheckNetwork()) {
        CloseAsync(ConnectErrorCode::NotReachable, "no_net", true);
        co_return;
    }
    RenewTokenSource();  // a fresh source per attempt: an earlier close does not doom this one
    engine::CancellationToken token = CurrentToken();
    engine::CompletionSource<bool> finished;
    StartWorker([this, token, finished]() mutable {
        // A close that came while the step was still queued has cancelled the token. The attempt
        // then ends as cancelled, and the wait below throws instead of a closed client being
        // reopened.
        if (token.IsCancellationRequested()) {
            finished.TrySetCanceled();
            return;
        }
        finished.TrySetResult(ConnectStep(token));
    });
    // Completes when the step has run, which is not yet an open session: the acknowledgement
    // arrives later through ParseReceive.
    co_await finished.Task();
    (void)alive;
}

bool KcpClient::ConnectStep(engine::CancellationToken) {
    // Held for the whole step, so that a close step cannot take the socket down while this one
    // sets it up.
    std::lock_guard step(stepMutex_);
    try {
        boost::asio::ip::address ip;
        if (!KcpUtils::ResolveHostname(kcpConfig_->Host, ip)) {
            CloseAsync(ConnectErrorCode::HostParseError, "Failed to resolve host " + kcpConfig_->Host, true);
            connectProcessCode_ = 102;
            return false;
        }
        StopRunThread();  // one run thread at a time pumps the service
        // A fresh engine and conversation id for every connection; the socket of a session an
        // error ended goes first, so nothing of it calls back meanwhile.
        netWorkService_->TryDoClose();
        InitService();
        // Leaves the state at Closed, so it has to come before Connecting is set below.
        ResetState();
        {
            std::lock_guard lock(ipMutex_);
            connectIp_ = ip;
        }
        // Everything the run thread reads is set before it starts: Run exits at once if running_
        // is false, CheckTimeout measures from connectStart_, and ParseReceive accepts an
        // acknowledgement only while Connecting.
        running_ = true;
        state_ = KcpStates::Connecting;
        connectStart_ = NowMicros();
        lastPingTime_ = 0;
        netWorkService_->DoConnect(ip);
        SendSession(nullptr);
        {
            std::lock_guard lock(runMutex_);
            runThread_ = std::thread([this] { Run(); });
        }
        return true;
    } catch (const std::exception& e) {
        connectProcessCode_ = 108;
        CloseAsync(ConnectErrorCode::InitError, e.what(), true);
        return false;
    }
}

// Clearing errorClosed_ along with setting Closed makes a further close return early, so the same
// end is not reported twice.
void KcpClient::ResetState() {
    cookieBuffer_->Clear();
    netWorkService_->ClearReceiveBuffer();
    state_ = KcpStates::Closed;
    errorClosed_ = false;
}

// ---- close and error ----

void KcpClient::CloseAsync(ConnectErrorCode errorCode, const std::string& msg, bool reportWhenClosed) {
    // Set before any early return below, so the run loop stops pumping even when the close itself
    // has nothing left to do.
    running_ = false;
    KcpStates s = state_.load();
    for (;;) {
        if (s == KcpStates::Closing) return;
        // After an error the state is Closed with errorClosed_ set. The owner's Close passes here
        // and still shuts the socket and reports, while the close that begins a reconnect returns.
        if (s == KcpStates::Closed && !(reportWhenClosed && errorClosed_.load())) return;
        // Only the caller that wins this exchange queues a close step. On failure `s` receives the
        // current state and the checks are repeated.
        if (state_.compare_exchange_weak(s, KcpStates::Closing)) break;
    }
    errorClosed_ = false;
    {
        std::lock_guard lock(tokenMutex_);
        if (tokenSource_) {
            // The member is emptied under the lock, so the cancelling goes through a copy.
            engine::CancellationTokenSource source = *tokenSource_;
            tokenSource_.reset();
            source.Cancel();
            source.Dispose();
        }
    }
    StartWorker([this, errorCode, msg] {
        std::lock_guard step(stepMutex_);
        try {
            StopRunThread();  // nothing may be inside Update while the socket and buffers go
            // ResetState sets Closed as well, so both branches end the Closing state before the
            // report is posted.
            if (netWorkService_->TryDoClose()) ResetState();
            else state_ = KcpStates::Closed;
            Post([this, errorCode, msg] {
                // The handler may drop this client (a new connection in its place): it runs from
                // a copy, and nothing of the client is touched after it once the client is gone.
                const auto alive = weak_.GetWeakPtr();
                if (const auto onClose = OnClose) onClose(errorCode, msg);
                if (!alive) return;
                // An automatic attempt that ended without a session (time-out, no address, failed
                // start) is one failed attempt: the schedule goes on.
                if (errorCode != ConnectErrorCode::Normal && autoReconnect_ && autoReconnect_->IsReconnecting())
                    autoReconnect_->HandleClosed();
            });
        } catch (const std::exception& e) {
            connectProcessCode_ = 109;
            engine::Log::Exception(e);
        }
    });
}

void KcpClient::Error(ErrorCode code, const std::string& msg) {
    // One failure ends the session once: the run loop stops pumping, and later failures of the
    // same session (each refused retransmission, say) are not reported again.
    running_ = false;
    KcpStates previous = state_.load();
    // A failed exchange reloads `previous`, so each round judges the latest state. If a close gets
    // in first, this error is dropped and the close makes the report.
    do {
        if (previous == KcpStates::Closed || previous == KcpStates::Closing) return;
    } while (!state_.compare_exchange_weak(previous, KcpStates::Closed));
    errorClosed_ = true;
    netWorkService_->Signal();
    // A mute reconnect keeps its failures from the owner: neither OnError nor the auto-reconnect
    // schedule hears of this one.
    if (previous == KcpStates::MuteReconnecting) return;
    Post([this, code, msg] {
        if (OnError) OnError(code, msg);
        if (autoReconnect_) autoReconnect_->HandleClosed();
    });
}

// ---- messages ----

void KcpClient::AppendHeader(ByteBuffer& bb, uint32_t headerSize, const Bytes* header) {
    // Writes exactly headerSize bytes whatever the caller passed, because the receiver skips a
    // fixed size. With a size of 4, the header {7, 9} becomes 7, 9, 0, 0, and a 6-byte header is
    // cut to its first 4.
    for (uint32_t i = 0; i < headerSize; ++i) bb.WriteByte(header && i < header->size() ? (*header)[i] : 0);
}

void KcpClient::Send(const Bytes& data, const Bytes& header) {
    const uint32_t headerSize = kcpConfig_->HeaderSize;
    // One byte more than header and data, for the op code: a 4-byte header and 10 data bytes need
    // 15.
    auto bb = ByteBuffer::Allocate(int(headerSize + data.size() + 1), true);
    bb->WriteByte(uint8_t(OpCode::Data));
    AppendHeader(*bb, headerSize, header.empty() ? nullptr : &header);
    bb->WriteBytes(data);
    answerLine_.Expect();  // before the bytes can leave: an answer may come before this call returns
    netWorkService_->AddToSendQueue(std::move(bb));
}

void KcpClient::SendSession(const Bytes* header) {
    // The buffer is reused between attempts, so the previous packet must be cleared before the op
    // code is written.
    cookieBuffer_->Clear();
    cookieBuffer_->WriteByte(uint8_t(OpCode::Session));
    AppendHeader(*cookieBuffer_, kcpConfig_->HeaderSize, header);
    if (kcpConfig_->Cookie && !kcpConfig_->Cookie->empty()) cookieBuffer_->WriteBytes(*kcpConfig_->Cookie);
    answerLine_.Expect();
    netWorkService_->AddToSendQueue(ByteBuffer::Allocate(cookieBuffer_->Readable(), false));
    connectProcessCode_ = 103;
}

// Does not register with answerLine_, unlike data and session messages, so keep-alive traffic does
// not count as waiting for an answer.
void KcpClient::SendPingPong(OpCode code) {
    const uint32_t headerSize = kcpConfig_->HeaderSize;
    auto bb = ByteBuffer::Allocate(int(headerSize + 1), true);
    bb->WriteByte(uint8_t(code));
    AppendHeader(*bb, headerSize, nullptr);
    netWorkService_->AddToSendQueue(std::move(bb));
}

// ---- run thread ----

void KcpClient::Run() {
    while (running_) {
        if (!netWorkService_ || !netWorkService_->HasSocket()) break;
        try {
            int64_t start = NowMicros();
            netWorkService_->Update();
            CheckTimeout();
            if (!netWorkService_->NeedUpdate()) {
                // The wait only fills up the rest of the 10 ms interval: an update that took 3 ms
                // leaves 7000 microseconds, and one that took longer leaves no wait.
                int64_t left = int64_t(IUPDATE_INTERVAL) * 1000 - (NowMicros() - start);
                if (left > 0) netWorkService_->WaitForWork(std::chrono::microseconds(left));
            }
        } catch (const std::exception& e) {
            // Whatever the service or the message handling throws inside the loop ends the session
            // through Error, not the process.
            connectProcessCode_ = 107;
            Error(ErrorCode::RunException, e.what());
            break;
        }
    }
}

void KcpClient::CheckTimeout() {
    int64_t now = NowMicros();
    switch (State()) {
        case KcpStates::Connecting:
            // Timeout is in milliseconds: with 10000, an attempt is closed once more than 10000000
            // microseconds have passed since the connect step.
            if (now - connectStart_ > int64_t(kcpConfig_->Timeout) * 1000) {
                CloseAsync(ConnectErrorCode::ConnectTimeout, "Establish Timeout:");
                connectProcessCode_ = 104;
            }
            break;
        case KcpStates::Connected:
            // The connect step sets lastPingTime_ to 0, so the first check after the
            // acknowledgement sends a ping at once if the clock already reads more than the
            // interval.
            if (now - lastPingTime_ > int64_t(kcpConfig_->PingSendInterval) * 1000) {
                SendPingPong(OpCode::Ping);
                lastPingTime_ = now;
            }
            if (now - lastReceiveTime_ > int64_t(kcpConfig_->Timeout) * 1000) {
                lastReceiveTime_ = now;
                Error(ErrorCode::PingTimeout, "Ping Timeout");
                connectProcessCode_ = 106;
            }
            break;
        default:
            break;
    }
}

void KcpClient::ParseReceive(ByteBuffer& receiveBuffer) {
    // Stamped before the message is looked at, so even an empty one keeps the session alive. The
    // acknowledgement stamps it too, so the idle time-out of a new session does not start from an
    // older one.
    lastReceiveTime_ = NowMicros();
    if (receiveBuffer.ReadableBytes() == 0) return;  // an empty message carries no op code
    SessionMessage m = ParseMessage(receiveBuffer, kcpConfig_->HeaderSize);
    switch (OpCode(m.op)) {
        case OpCode::Connected:
            if (State() != KcpStates::Connecting) break;  // only the first answer opens
            // Without a ConnectFunc any acknowledgement opens the session. A refusal goes through
            // Error, so the owner gets OnError and not OnOpen.
            if (kcpConfig_->ConnectFunc && !kcpConfig_->ConnectFunc(Bytes(m.body.begin(), m.body.end()))) {
                Error(ErrorCode::ConnectFailed, "Connect Ack Error");
                connectProcessCode_ = 112;
                return;
            }
            OnConnected();
            break;
        case OpCode::Data: {
            const int64_t size = int64_t(m.body.size());
            const int64_t limit = kcpConfig_->MaxReceiveBacklogBytes;
            // fetch_add returns the old count, so the size is added once more to include this
            // message. With a limit of 1000 and 900 bytes waiting, a 200-byte message gives 1100;
            // its 200 bytes are taken back and it is refused. A limit of 0 or less turns the check
            // off.
            const int64_t waiting = backlogBytes_.fetch_add(size) + size;
            if (limit > 0 && waiting > limit) {
                backlogBytes_.fetch_sub(size);
                throw std::runtime_error("Receive backlog of " + std::to_string(waiting) +
                                         " bytes exceeds the limit of " + std::to_string(limit) + " bytes");
            }
            // The body is copied because the view ends with the receive buffer, while this runs
            // later on the main thread. The count drops before OnMessage, so a message being
            // handled is no longer part of the backlog.
            Post([this, size, body = Bytes(m.body.begin(), m.body.end())] {
                backlogBytes_.fetch_sub(size);
                if (OnMessage) OnMessage(body);
            });
            break;
        }
        case OpCode::Ping:
            SendPingPong(OpCode::Pong);
            break;
        case OpCode::Pong: {
            // Measured from the latest ping and turned into milliseconds: 42500 microseconds are
            // reported as 42.5.
            double rtt = double(NowMicros() - lastPingTime_) / 1000.0;
            Post([this, rtt] {
                if (PongCallback) PongCallback(rtt);
            });
            break;
        }
        default:
            break;
    }
}

void KcpClient::OnConnected() {
    KcpStates expected = KcpStates::Connecting;
    // A close or error that changed the state since the caller's check wins here, and OnOpen is
    // then not posted.
    if (!state_.compare_exchange_strong(expected, KcpStates::Connected)) return;
    errorClosed_ = false;
    Post([this] {
        if (OnOpen) OnOpen();
        if (autoReconnect_) autoReconnect_->HandleConnected();
    });
    connectProcessCode_ = 105;
}

// ---- reconnect ----

engine::Task<void> KcpClient::OnReconnect(bool mute, engine::WeakPtr<KcpClient> alive) {
    CloseAsync(ConnectErrorCode::Normal, "");
    // The close step and the earlier run thread end before the service is set up again.
    WaitForWorker();
    StopRunThread();
    // Set only after the wait above, because the close step ends by setting Closed and would
    // overwrite it.
    state_ = mute ? KcpStates::MuteReconnecting : KcpStates::Reconnecting;
    hasReconnectedTag_ = true;
    cookieBuffer_ = ByteBuffer::Allocate(DefaultCookieSize, false);
    // The connect step gives the service a new engine and conversation id.
    co_await ConnectAsync(alive);
}

}  // namespace Vantor::Framework::Network::Kcp
