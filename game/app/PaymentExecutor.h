#pragma once
// The game's payment executor: purchase requests to the game server as event requests
// (identifier 1003) over the social connection, answered by the push of the same event; a
// 12-second time-out with a retry dialog. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/tasks/Cancellation.h"
#include "platform/pay/PaymentHandler.h"

namespace Game::Classes3 {

// The dialogs the executor opens; the game wires them to its loading dialog and its common
// two-button message dialog (texts given as localisation keys).
struct PaymentDialogs {
    std::function<void()> showLoading;
    std::function<void()> hideLoading;
    std::function<void(const std::string& titleKey, const std::string& messageKey, const std::string& confirmKey,
                       const std::string& cancelKey, std::function<void()> onConfirm, std::function<void()> onCancel)>
        showMessage;
};

class PaymentExecutor : public Vantor::Pay::IPaymentExecutor {
public:
    static constexpr const char* kCreate = "shop.order.create";
    static constexpr const char* kVerify = "shop.order.verify";
    static constexpr const char* kFail = "shop.order.fail";

    // `send` carries one encoded request envelope (the social connection's Send).
    PaymentExecutor(std::function<void(const std::string&)> send, PaymentDialogs dialogs, double timeoutSeconds = 12.0);
    ~PaymentExecutor() override;

    void CreateOrder(const Vantor::Pay::PaymentArgs& args, std::function<void(const std::string&)> onSuccess,
                     std::function<void(int32_t)> onFailure) override;
    void MakePurchase(const std::string& sku, const std::string& orderId) override;
    void VerifyPurchase(const Vantor::Pay::PaymentParams& paymentParams, std::function<void()> onSuccess,
                        std::function<void(int32_t)> onFailure) override;
    void RequestPayFail(const std::string& orderId, int32_t code) override;
    void OnHandleBegin() override;
    void OnHandleEnd() override;
    void FireLog(const std::string& evtName, const std::string& log) override;
    std::string GetSkuByPlatform(const std::string& sku) override { return sku; }

    // A general message pushed by the game server for `event` (error code 1 is success).
    void OnPush(const std::string& event, int32_t errCode, const std::string& data);

    // Fired once per transaction the server confirmed, with its goods id.
    std::function<void(int32_t goodsId)> onPurchaseDone;
    // Set by MakePurchase: the next return from the background skips the re-login.
    static inline bool skipNextReLogin = false;

private:
    struct Pending {
        std::string bytes;  // the request, for the retry
        std::function<void(int32_t, const std::string&)> answer;
        bool timed = true;
        engine::CancellationTokenSource countdown;
    };
    void Send(const std::string& event, const std::string& data, std::function<void(int32_t, const std::string&)> answer,
              bool timed);
    void Arm(const std::string& event);

    std::function<void(const std::string&)> send_;
    PaymentDialogs dialogs_;
    double timeout_;
    std::map<std::string, std::shared_ptr<Pending>> pending_;  // by event
    std::set<std::string> doneTransactions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Game::Classes3
