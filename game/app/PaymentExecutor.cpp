/*
 * Sends order creation and purchase verification as encoded event requests, keeps each under its
 * event name, and hands the server's push of that name to the stored answer. Send fills the slot,
 * Arm starts a countdown over it, and OnPush empties it before the answer runs. A countdown that
 * runs out leaves the slot filled and asks the player whether to resend the same bytes or drop the
 * request. Countdown and dialog callbacks hold the request weakly, so they don't keep an answered
 * one alive.
 */
#include "game/app/PaymentExecutor.h"

#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "platform/AnalyticsUtil.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/envelope/EventRequest.h"

namespace Game::Classes3 {

using Vantor::Pay::PayType;

namespace {

engine::Task<void> Countdown(double seconds, engine::CancellationToken token, std::weak_ptr<bool> alive,
                             std::function<void()> expired) {
    try {
        co_await engine::Delay(seconds, engine::DelayType::Realtime, token);
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    // The flag is held by the executor, so a failed lock means the executor is gone; expired
    // captures its raw pointer and must not run then.
    if (alive.lock()) expired();
}

}  // namespace

PaymentExecutor::PaymentExecutor(std::function<void(const std::string&)> send, PaymentDialogs dialogs, double timeoutSeconds)
    : send_(std::move(send)), dialogs_(std::move(dialogs)), timeout_(timeoutSeconds) {}

PaymentExecutor::~PaymentExecutor() {
    *alive_ = false;
    for (auto& [event, p] : pending_) p->countdown.Cancel();
}

void PaymentExecutor::Send(const std::string& event, const std::string& data,
                           std::function<void(int32_t, const std::string&)> answer, bool timed) {
    auto p = std::make_shared<Pending>();
    p->bytes = protocol::MakeEventRequestFromBytes(event, data).SerializeAsString();
    p->answer = std::move(answer);
    p->timed = timed;
    // An event has one slot: a second request for it displaces the first, whose countdown stops
    // and whose answer is no longer called.
    if (auto old = pending_.find(event); old != pending_.end()) old->second->countdown.Cancel();
    // Stored before sending, so a push that arrives while send_ runs already finds its request.
    pending_[event] = p;
    if (send_) send_(p->bytes);
    if (timed) Arm(event);
}

void PaymentExecutor::Arm(const std::string& event) {
    auto it = pending_.find(event);
    // The request may have been answered during send_; then there is nothing left to time.
    if (it == pending_.end()) return;
    auto p = it->second;
    // Each round gets its own source, as a retry arms the same request again.
    p->countdown = engine::CancellationTokenSource();
    std::weak_ptr<Pending> weak = p;
    Countdown(timeout_, p->countdown.Token(), alive_, [this, event, weak] {
        auto pending = weak.lock();
        if (!pending || pending_[event] != pending) return;
        if (dialogs_.hideLoading) dialogs_.hideLoading();
        auto retry = [this, event, weak] {
            auto again = weak.lock();
            // The weak pointer is tested first: once the executor and its requests are gone, the
            // captured this is not touched.
            if (!again || pending_[event] != again) return;
            if (dialogs_.showLoading) dialogs_.showLoading();
            if (send_) send_(again->bytes);
            // A retry gets the full time-out again, and the number of retries has no limit.
            Arm(event);
        };
        // Cancel ends the wait without calling back; a purchase's receipt stays journaled.
        auto cancel = [this, event, weak] {
            auto p = weak.lock();
            if (p && pending_[event] == p) pending_.erase(event);
        };
        if (dialogs_.showMessage)
            dialogs_.showMessage("Error", "TimeOutMsg", "RetryText", "Cancel", retry, cancel);
    }).Forget();
}

void PaymentExecutor::OnPush(const std::string& event, int32_t errCode, const std::string& data) {
    auto it = pending_.find(event);
    if (it == pending_.end()) {
        // No request waits under this event, for example because the player chose Cancel in the
        // time-out dialog; only the loading dialog is closed.
        if (dialogs_.hideLoading) dialogs_.hideLoading();
        return;
    }
    auto p = it->second;
    // Removed before the answer is called, so an answer that sends the same event again keeps its
    // new slot; p keeps the old request alive until the call returns.
    pending_.erase(it);
    p->countdown.Cancel();
    if (p->answer) p->answer(errCode, data);
}

void PaymentExecutor::CreateOrder(const Vantor::Pay::PaymentArgs& args, std::function<void(const std::string&)> onSuccess,
                                  std::function<void(int32_t)> onFailure) {
    request::OrderCreateReq req;
    req.set_goodsid(args.GoodsId);
    Send(kCreate, req.SerializeAsString(),
         [onSuccess, onFailure](int32_t code, const std::string& data) {
             if (code != 1) {
                 if (onFailure) onFailure(code);
                 return;
             }
             response::OrderCreateResp resp;
             resp.ParseFromString(data);
             if (onSuccess) onSuccess(resp.orderid());
         },
         true);
    engine::Log::Info("[client payment log]: create order request sent");
}

void PaymentExecutor::MakePurchase(const std::string&, const std::string&) { skipNextReLogin = true; }

void PaymentExecutor::VerifyPurchase(const Vantor::Pay::PaymentParams& p, std::function<void()> onSuccess,
                                     std::function<void(int32_t)> onFailure) {
    engine::Log::Info("[client payment log]: VerifyPurchase, " + p.Sku + "," + std::to_string(p.GoodsId));
    request::OrderVerifyReq req;
    req.set_type(int32_t(p.PayType));
    req.set_sku(p.Sku);
    req.set_transactionid(p.TransactionId);
    req.set_token(p.Token);
    // Copied because the answer runs later, when the caller's p may no longer exist.
    const std::string transactionId = p.TransactionId;
    const int32_t goodsId = p.GoodsId;
    // Only a Normal payment is timed; other types wait for the push with no countdown and so no
    // retry dialog.
    Send(kVerify, req.SerializeAsString(),
         [this, onSuccess, onFailure, transactionId, goodsId](int32_t code, const std::string&) {
             if (code != 1) {
                 if (onFailure) onFailure(code);
                 return;
             }
             if (onSuccess) onSuccess();
             // insert reports whether the id is new. A transaction confirmed twice runs onSuccess
             // twice but onPurchaseDone once.
             if (doneTransactions_.insert(transactionId).second && onPurchaseDone) onPurchaseDone(goodsId);
         },
         p.PayType == PayType::Normal);
}

// Goes round Send on purpose of its return type: nothing is stored, timed or answered for this
// report.
void PaymentExecutor::RequestPayFail(const std::string& orderId, int32_t code) {
    request::OrderFailSyncReq req;
    req.set_orderid(orderId);
    req.set_errno_(code);
    if (send_) send_(protocol::MakeEventRequestFromBytes(kFail, req.SerializeAsString()).SerializeAsString());
}

void PaymentExecutor::OnHandleBegin() {
    if (dialogs_.showLoading) dialogs_.showLoading();
}

void PaymentExecutor::OnHandleEnd() {
    if (dialogs_.hideLoading) dialogs_.hideLoading();
}

void PaymentExecutor::FireLog(const std::string& evtName, const std::string& log) {
    Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil::SendEvent(evtName, log, std::nullopt);
}

}  // namespace Game::Classes3
