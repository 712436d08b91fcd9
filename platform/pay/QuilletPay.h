#pragma once
// The bridge to the phone's store carrier: static calls into the carrier class, and the
// carrier's answers (native messages to "QuilletPay(Clone)", values separated by "@") turned
// into actions. Debug lines never carry a purchase token. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class AndroidJavaClass;
}

namespace Vantor::Pay {

// A multicast action: subscribers called in the order of subscription.
template <class... Args>
class Action {
public:
    using Fn = std::function<void(Args...)>;
    int Add(Fn fn) {
        const int id = next_++;
        list_.emplace_back(id, std::move(fn));
        return id;
    }
    void Remove(int id) { std::erase_if(list_, [id](const auto& e) { return e.first == id; }); }
    void Invoke(Args... args) const {
        auto snapshot = list_;
        for (const auto& [id, fn] : snapshot) fn(args...);
    }
    size_t Count() const { return list_.size(); }
    void Clear() { list_.clear(); }

private:
    std::vector<std::pair<int, Fn>> list_;
    int next_ = 1;
};

class QuilletPayLog {
public:
    static inline bool IsDebugLog = false;
    static constexpr const char* TAG = "===QuilletPay===";
    static void LogDebugInfo(const std::string& msg);
};

class QuilletPay {
public:
    static constexpr const char* kObjectName = "QuilletPay(Clone)";
    static constexpr const char* kCarrierClass = "quillet.android.pay.engineInterface.IabCarrier";
    // The failure code of a purchase made while the store's carrier is not loaded.
    static constexpr int32_t kNoCarrier = -1;

    // The one carrier component: created (and bound) on first use, or again after Destroy().
    static QuilletPay& Instance();
    static bool Exists();
    static void Destroy();
    static inline bool isDontDestroyLoaderFinish = false;

    ~QuilletPay();

    Action<const std::string&, const std::string&, const std::string&> PurchaseSuccessAction;
    Action<const std::string&, const std::string&, const std::string&> VerifyUnconsumedPurchaseAction;
    Action<int32_t> PurchaseFailureAction;
    Action<int32_t> PurchaseCancelAction;
    Action<const std::string&, const std::string&, const std::string&> PurchaseRestoreAction;
    Action<const std::string&, const std::string&> QuerySkuPriceAction;

    QuilletPay& SetDebug(bool isDebugEnable);
    bool IsBound() const { return iabCarrierClass != nullptr; }

    void MakePurchase(const std::string& sku, const std::string& orderId);
    void ConsumePurchase(const std::string& transactionId);
    std::optional<std::string> GetSkuPrice(const std::string& sku);
    void ReverifyUnconsumedPurchase();
    void RestorePay();
    void RemoveUnconsumedPurchase() {}
    void NotifyPayVerifySuccess(const std::string& sku, const std::string& token, const std::string& transactionId);
    // isConsumePurchase is reported in the debug line only.
    void NotifyPayVerifyFailure(const std::string& sku, const std::string& token, const std::string& transactionId,
                                bool isConsumePurchase);

    // The carrier's messages.
    void VerifyPurchase(const std::string& payResultParams);
    void VerifyUnconsumedPurchase(const std::string& verifyParams);
    void VerifyRestorePurchase(const std::string& params);
    void PaymentFailure(const std::string& errorCode);
    void CancelPayment(const std::string& errorCode);
    void RefreshPriceText(const std::string& params);

    // "a@b@c" into its values; an empty text gives none.
    static std::vector<std::string> Split(const std::string& text);

private:
    QuilletPay();
    void OnMessage(const std::string& method, const std::string& text);
    // The store's carrier class, bound on first use once it is loaded (it may load after the
    // first price query); null while it is not.
    engine::AndroidJavaClass* Carrier();
    std::unique_ptr<engine::AndroidJavaClass> iabCarrierClass;
    int receiver_ = 0;
};

}  // namespace Vantor::Pay
