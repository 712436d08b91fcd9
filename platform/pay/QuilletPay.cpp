#include "platform/pay/QuilletPay.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/platform/JavaBridge.h"

namespace Vantor::Pay {

namespace {

std::unique_ptr<QuilletPay>& Slot() {
    static std::unique_ptr<QuilletPay> instance;
    return instance;
}

int32_t ParseCode(const std::string& text) {
    int32_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return ec == std::errc() && p == text.data() + text.size() ? v : 0;
}

// "sku@transactionId": the parameter without its token.
std::string WithoutToken(const std::vector<std::string>& v) {
    if (v.size() < 3) return v.empty() ? std::string() : v[0];
    return v[0] + "@" + v[2];
}

}  // namespace

void QuilletPayLog::LogDebugInfo(const std::string& msg) {
    if (IsDebugLog) engine::Log::Error(std::string(TAG) + " " + msg);
}

QuilletPay& QuilletPay::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot.reset(new QuilletPay());
        isDontDestroyLoaderFinish = true;
    }
    return *slot;
}

bool QuilletPay::Exists() { return Slot() != nullptr; }

void QuilletPay::Destroy() {
    Slot().reset();
    isDontDestroyLoaderFinish = false;
}

QuilletPay::QuilletPay() {
    Carrier();
    receiver_ = engine::NativeMessages::Register(kObjectName, [this](const std::string& m, const std::string& t) { OnMessage(m, t); });
}

QuilletPay::~QuilletPay() { engine::NativeMessages::Unregister(receiver_); }

engine::AndroidJavaClass* QuilletPay::Carrier() {
    if (!iabCarrierClass && engine::JavaClassRegistry::HasClass(kCarrierClass)) {
        try {
            iabCarrierClass = std::make_unique<engine::AndroidJavaClass>(kCarrierClass);
        } catch (const engine::JavaException&) {
            iabCarrierClass.reset();
        }
    }
    return iabCarrierClass.get();
}

void QuilletPay::OnMessage(const std::string& method, const std::string& text) {
    if (method == "VerifyPurchase") VerifyPurchase(text);
    else if (method == "VerifyUnconsumedPurchase") VerifyUnconsumedPurchase(text);
    else if (method == "VerifyRestorePurchase") VerifyRestorePurchase(text);
    else if (method == "PaymentFailure") PaymentFailure(text);
    else if (method == "CancelPayment") CancelPayment(text);
    else if (method == "RefreshPriceText") RefreshPriceText(text);
    else engine::Log::Warning("QuilletPay: unknown carrier message " + method);
}

QuilletPay& QuilletPay::SetDebug(bool isDebugEnable) {
    QuilletPayLog::IsDebugLog = isDebugEnable;
    return *this;
}

std::vector<std::string> QuilletPay::Split(const std::string& text) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find('@', start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

void QuilletPay::MakePurchase(const std::string& sku, const std::string& orderId) {
    if (sku.empty()) return;
    engine::AndroidJavaClass* carrier = Carrier();
    if (!carrier) {
        // Nothing would ever answer: the purchase fails now instead of waiting for ever.
        engine::Log::Error("QuilletPay: no store carrier, the purchase of " + sku + " fails");
        PurchaseFailureAction.Invoke(kNoCarrier);
        return;
    }
    carrier->CallStatic(sku.find("premium_account") != std::string::npos ? "startSubscription" : "makePurchase",
                                sku, orderId);
}

void QuilletPay::ConsumePurchase(const std::string& transactionId) {
    if (auto* carrier = Carrier()) carrier->CallStatic("consumePurchase", transactionId);
}

std::optional<std::string> QuilletPay::GetSkuPrice(const std::string& sku) {
    auto* carrier = Carrier();
    if (!carrier) return std::nullopt;
    return carrier->CallStaticString("getSkuPrice", sku);
}

void QuilletPay::ReverifyUnconsumedPurchase() {
    if (auto* carrier = Carrier()) carrier->CallStatic("reverifyUnconsumedPurchase");
}

void QuilletPay::RestorePay() {
    if (auto* carrier = Carrier()) carrier->CallStatic("restoreVipSubscription");
}

void QuilletPay::NotifyPayVerifySuccess(const std::string& sku, const std::string& token, const std::string& transactionId) {
    if (auto* carrier = Carrier()) carrier->CallStatic("onPurchaseSuccess", sku, token, transactionId);
    QuilletPayLog::LogDebugInfo("QuilletPay NotifyPayVerifySuccess Sku:" + sku + " OrderId:" + transactionId);
}

void QuilletPay::NotifyPayVerifyFailure(const std::string& sku, const std::string& token, const std::string& transactionId,
                                        bool isConsumePurchase) {
    if (auto* carrier = Carrier()) carrier->CallStatic("onPurchaseFailure", sku, token);
    QuilletPayLog::LogDebugInfo("QuilletPay NotifyPayVerifyFailure Sku:" + sku + " Token: OrderId:" + transactionId +
                                " isConsumePurchase:" + (isConsumePurchase ? "True" : "False"));
}

void QuilletPay::VerifyPurchase(const std::string& params) {
    auto v = Split(params);
    QuilletPayLog::LogDebugInfo("QuilletPay VerifyPurchase payResultParams:" + WithoutToken(v));
    if (v.size() >= 3) PurchaseSuccessAction.Invoke(v[0], v[1], v[2]);
}

void QuilletPay::VerifyUnconsumedPurchase(const std::string& params) {
    auto v = Split(params);
    QuilletPayLog::LogDebugInfo("QuilletPay VerifyUnconsumedPurchase verifyParams:" + WithoutToken(v));
    if (v.size() >= 3) VerifyUnconsumedPurchaseAction.Invoke(v[0], v[1], v[2]);
}

void QuilletPay::VerifyRestorePurchase(const std::string& params) {
    auto v = Split(params);
    if (v.size() >= 3) PurchaseRestoreAction.Invoke(v[0], v[1], v[2]);
}

void QuilletPay::PaymentFailure(const std::string& errorCode) {
    PurchaseFailureAction.Invoke(ParseCode(errorCode));
    QuilletPayLog::LogDebugInfo("QuilletPay PaymentFailure errorCode:" + errorCode);
}

void QuilletPay::CancelPayment(const std::string& errorCode) {
    PurchaseCancelAction.Invoke(ParseCode(errorCode));
    QuilletPayLog::LogDebugInfo("QuilletPay CancelPayment errorCode:" + errorCode);
}

void QuilletPay::RefreshPriceText(const std::string& params) {
    auto v = Split(params);
    if (v.size() >= 2) QuerySkuPriceAction.Invoke(v[0], v[1]);
}

}  // namespace Vantor::Pay
