#pragma once
// Real-money purchases from the tap to the game server's confirmation: order, store purchase,
// server verification, then the store told the outcome.
//
// Money is never dropped: every store success is verified (one that matches no purchase in
// progress as Normal with goods id 0); each receipt is journaled (protected, atomic) before it is
// sent for verification and removed only once the store was told the server's confirmation; a
// refusal leaves the purchase unconsumed for the next run. One verification per transaction id
// runs at a time, and the journal and the store's unconsumed purchases are verified again after
// Setup. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Vantor::Pay {

struct PaymentArgs {
    std::string Sku;
    int32_t GoodsId = 0;
};

enum class PayType { Normal = 1, ReVerify = 2 };

struct PaymentParams {
    Vantor::Pay::PayType PayType = Vantor::Pay::PayType::Normal;
    int32_t GoodsId = 0;
    std::string Sku;
    std::string Token;
    std::string TransactionId;
    static PaymentParams Create(Vantor::Pay::PayType payType, int32_t goodsId, std::string sku, std::string token,
                                std::string transactionId) {
        return {payType, goodsId, std::move(sku), std::move(token), std::move(transactionId)};
    }
};

class IPaymentExecutor {
public:
    virtual ~IPaymentExecutor() = default;
    virtual void CreateOrder(const PaymentArgs& args, std::function<void(const std::string&)> onSuccess,
                             std::function<void(int32_t)> onFailure) = 0;
    virtual void MakePurchase(const std::string& sku, const std::string& orderId) = 0;
    virtual void VerifyPurchase(const PaymentParams& paymentParams, std::function<void()> onSuccess,
                                std::function<void(int32_t)> onFailure) = 0;
    virtual void RequestPayFail(const std::string& orderId, int32_t code) = 0;
    virtual void OnHandleBegin() = 0;
    virtual void OnHandleEnd() = 0;
    virtual void FireLog(const std::string& evtName, const std::string& log) = 0;
    virtual std::string GetSkuByPlatform(const std::string& sku) = 0;
};

class PaymentHandler {
public:
    static constexpr const char* purchase_create_order = "purchase_create_order";
    static constexpr const char* purchase_order_success = "purchase_order_success";
    static constexpr const char* purchase_order_failed = "purchase_order_failed";
    static constexpr const char* purchase_success = "purchase_success";
    static constexpr const char* purchase_cancel = "purchase_cancel";
    static constexpr const char* purchase_retry = "purchase_retry";
    static constexpr const char* purchase_ok = "purchase_ok";
    static constexpr const char* purchase_failed = "purchase_failed";

    static inline std::optional<PaymentArgs> paymentArgs;
    static inline std::optional<std::string> orderId;
    static inline std::shared_ptr<IPaymentExecutor> executor;

    // The receipt journal: <persistent data>/pay/receipts unless set.
    static void SetJournalPath(std::string path);
    static std::string JournalPath();

    static void Setup(std::shared_ptr<IPaymentExecutor> executor);
    static void GotoPayment(const PaymentArgs& args);
    static void ReverifyUnconsumedPurchase();
    static void RestorePay();
    // A listener that waits is dropped once `owner` is destroyed (when one is given).
    static void GetDisplayPrice(const std::string& sku, std::function<void(const std::string&)> onGetDisplayPrice,
                                engine::Ref<engine::Object> owner = nullptr);
    static std::string GetDefaultDisplayPrice(const std::string&) { return "$ -"; }

    // Receipts journaled and not yet settled, by transaction id.
    static std::vector<PaymentParams> JournaledReceipts();
    static size_t WaitingPriceListeners();
    // Unsubscribes and forgets all state (a restart; tests).
    static void Reset();
};

}  // namespace Vantor::Pay
