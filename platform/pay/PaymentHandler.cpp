#include "platform/pay/PaymentHandler.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/ProtectedStore.h"
#include "network/http/HttpClient.h"
#include "platform/pay/QuilletPay.h"

namespace Vantor::Pay {

namespace {

constexpr const char* kJournalSlot = "PayReceipts";

struct PriceListener {
    std::function<void(const std::string&)> callback;
    engine::Ref<engine::Object> owner;
    bool owned = false;
};

struct State {
    std::string journalPath;
    std::map<std::string, PaymentParams> journal;  // by transaction id
    bool journalLoaded = false;
    std::set<std::string> inFlight;   // transaction ids being verified
    std::set<std::string> confirmed;  // confirmed by the server in this run
    std::set<std::string> swept;      // verified since Setup or the last explicit re-verification
    std::map<std::string, std::vector<PriceListener>> prices;  // by store sku
    int priceSubscription = 0;
    std::vector<std::pair<int, int>> subscriptions;
};
State& S() {
    static State s;
    return s;
}

std::string Journal() {
    return S().journalPath.empty() ? engine::Paths::PersistentDataPath() + "/pay/receipts" : S().journalPath;
}

void LoadJournal() {
    auto& s = S();
    if (s.journalLoaded) return;
    s.journalLoaded = true;
    s.journal.clear();
    auto opened = engine::ProtectedStore::ReadFile(Journal(), kJournalSlot);
    if (opened.form != engine::ProtectedStore::Form::Protected) return;
    try {
        auto j = Vantor::Framework::Network::Http::Core::ParseJsonBounded(opened.value);
        for (const auto& e : j) {
            PaymentParams p;
            p.Sku = e.at("sku").get<std::string>();
            p.Token = e.at("token").get<std::string>();
            p.TransactionId = e.at("transactionId").get<std::string>();
            p.PayType = e.at("payType").get<int>() == 2 ? PayType::ReVerify : PayType::Normal;
            p.GoodsId = e.at("goodsId").get<int32_t>();
            s.journal[p.TransactionId] = p;
        }
    } catch (const std::exception&) {
        engine::Log::Warning("The receipt journal could not be read; the store's unconsumed purchases are verified again.");
    }
}

void SaveJournal() {
    nlohmann::json j = nlohmann::json::array();
    for (const auto& [id, p] : S().journal)
        j.push_back({{"sku", p.Sku},
                     {"token", p.Token},
                     {"transactionId", p.TransactionId},
                     {"payType", int(p.PayType)},
                     {"goodsId", p.GoodsId}});
    if (!engine::ProtectedStore::WriteFile(Journal(), kJournalSlot, j.dump()))
        engine::Log::Error("[Payment]: the receipt journal could not be written");
}

void Journalize(const PaymentParams& p) {
    LoadJournal();
    auto it = S().journal.find(p.TransactionId);
    if (it != S().journal.end() && it->second.GoodsId != 0 && p.GoodsId == 0) return;  // keep the richer entry
    S().journal[p.TransactionId] = p;
    SaveJournal();
}

void Settle(const std::string& transactionId) {
    LoadJournal();
    if (S().journal.erase(transactionId)) SaveJournal();
}

void PurchaseLog(const std::string& sku, int32_t goodsId, const char* evt, const std::optional<std::string>& extra = {}) {
    auto& ex = PaymentHandler::executor;
    std::string log = ex->GetSkuByPlatform(sku) + "@" + std::to_string(goodsId);
    if (extra) log += "@" + *extra;
    ex->FireLog(evt, log);
}

void ClearPurchase() {
    PaymentHandler::paymentArgs.reset();
    PaymentHandler::orderId.reset();
}

void EndFailed(const std::string& text) {
    PaymentHandler::executor->OnHandleEnd();
    if (PaymentHandler::paymentArgs) {
        PurchaseLog(PaymentHandler::paymentArgs->Sku, PaymentHandler::paymentArgs->GoodsId, PaymentHandler::purchase_cancel, text);
        ClearPurchase();
    }
}

// `ownsPurchase`: this verification is the purchase in progress, whose end clears it.
void Verify(const PaymentParams& params, bool ownsPurchase) {
    auto& s = S();
    if (!PaymentHandler::executor) return;
    if (s.inFlight.count(params.TransactionId)) return;  // already being verified
    auto& carrier = QuilletPay::Instance();
    if (s.confirmed.count(params.TransactionId)) {
        // The server granted it in this run; the store was not told or told again.
        if (params.PayType == PayType::ReVerify)
            carrier.ConsumePurchase(params.TransactionId);
        else
            carrier.NotifyPayVerifySuccess(params.Sku, params.Token, params.TransactionId);
        Settle(params.TransactionId);
        return;
    }
    Journalize(params);
    s.inFlight.insert(params.TransactionId);
    const bool retry = params.PayType == PayType::ReVerify;
    PurchaseLog(params.Sku, params.GoodsId, retry ? PaymentHandler::purchase_retry : PaymentHandler::purchase_success);
    auto ex = PaymentHandler::executor;
    ex->OnHandleBegin();
    auto done = std::make_shared<bool>(false);
    ex->VerifyPurchase(
        params,
        [params, retry, ownsPurchase, done] {
            if (*done) return;
            *done = true;
            auto& st = S();
            st.inFlight.erase(params.TransactionId);
            st.confirmed.insert(params.TransactionId);
            auto& c = QuilletPay::Instance();
            if (retry)
                c.ConsumePurchase(params.TransactionId);
            else
                c.NotifyPayVerifySuccess(params.Sku, params.Token, params.TransactionId);
            Settle(params.TransactionId);
            PurchaseLog(params.Sku, params.GoodsId, PaymentHandler::purchase_ok, retry ? "1" : "0");
            if (PaymentHandler::executor) PaymentHandler::executor->OnHandleEnd();
            if (ownsPurchase) ClearPurchase();
        },
        [params, retry, ownsPurchase, done](int32_t code) {
            if (*done) return;
            *done = true;
            S().inFlight.erase(params.TransactionId);
            // Refused: the store keeps the purchase unconsumed, and the journal keeps the receipt
            // for the next run.
            if (!retry) QuilletPay::Instance().NotifyPayVerifyFailure(params.Sku, params.Token, params.TransactionId, false);
            PurchaseLog(params.Sku, params.GoodsId, PaymentHandler::purchase_failed,
                        std::string(retry ? "1" : "0") + "@" + std::to_string(code));
            if (PaymentHandler::executor) PaymentHandler::executor->OnHandleEnd();
            if (ownsPurchase) ClearPurchase();
        });
}

void OnPurchaseSuccessAction(const std::string& sku, const std::string& token, const std::string& transactionId) {
    auto& args = PaymentHandler::paymentArgs;
    const bool matches = args && sku == PaymentHandler::executor->GetSkuByPlatform(args->Sku);
    Verify(PaymentParams::Create(PayType::Normal, matches ? args->GoodsId : 0, sku, token, transactionId), matches);
}

void OnVerifyUnconsumedPurchaseAction(const std::string& sku, const std::string& token, const std::string& transactionId) {
    if (!S().swept.insert(transactionId).second) return;  // once per sweep
    Verify(PaymentParams::Create(PayType::ReVerify, 0, sku, token, transactionId), false);
}

void OnRestorePurchase(const std::string& sku, const std::string& token, const std::string& transactionId) {
    Verify(PaymentParams::Create(PayType::Normal, 0, sku, token, transactionId), false);
}

void OnPurchaseFailureAction(int32_t code) {
    if (PaymentHandler::orderId) PaymentHandler::executor->RequestPayFail(*PaymentHandler::orderId, code);
    EndFailed(std::to_string(code));
}

void OnPurchaseCancelAction(int32_t code) {
    if (PaymentHandler::orderId) PaymentHandler::executor->RequestPayFail(*PaymentHandler::orderId, code);
    EndFailed("CancelPayment");
}

void OnPrice(const std::string& sku, const std::string& price) {
    auto& prices = S().prices;
    auto it = prices.find(sku);
    if (it == prices.end()) return;
    auto listeners = std::move(it->second);
    prices.erase(it);
    for (auto& l : listeners) {
        if (l.owned && !l.owner) continue;  // its owner is gone
        l.callback(price.empty() ? "$ -" : price);
    }
}

}  // namespace

void PaymentHandler::SetJournalPath(std::string path) {
    S().journalPath = std::move(path);
    S().journalLoaded = false;
}

std::string PaymentHandler::JournalPath() { return Journal(); }

void PaymentHandler::Setup(std::shared_ptr<IPaymentExecutor> ex) {
    executor = std::move(ex);
    auto& carrier = QuilletPay::Instance();
    auto& s = S();
    if (s.subscriptions.empty()) {
        s.subscriptions.push_back({0, carrier.PurchaseSuccessAction.Add(&OnPurchaseSuccessAction)});
        s.subscriptions.push_back({1, carrier.VerifyUnconsumedPurchaseAction.Add(&OnVerifyUnconsumedPurchaseAction)});
        s.subscriptions.push_back({2, carrier.PurchaseFailureAction.Add(&OnPurchaseFailureAction)});
        s.subscriptions.push_back({3, carrier.PurchaseCancelAction.Add(&OnPurchaseCancelAction)});
        s.subscriptions.push_back({4, carrier.PurchaseRestoreAction.Add(&OnRestorePurchase)});
        s.priceSubscription = carrier.QuerySkuPriceAction.Add(&OnPrice);
    }
    // Receipts of an earlier run that were never settled, then what the store still holds.
    LoadJournal();
    auto pending = s.journal;
    s.swept.clear();
    for (const auto& [id, p] : pending) {
        s.swept.insert(id);
        Verify(p, false);
    }
    carrier.ReverifyUnconsumedPurchase();
}

void PaymentHandler::GotoPayment(const PaymentArgs& args) {
    if (!executor) {
        engine::Log::Error("[Payment]: executor is null");
        return;
    }
    PurchaseLog(args.Sku, args.GoodsId, purchase_create_order);
    paymentArgs = args;
    orderId.reset();
    executor->OnHandleBegin();
    auto current = std::make_shared<PaymentArgs>(args);
    executor->CreateOrder(
        args,
        [current](const std::string& id) {
            if (!paymentArgs || paymentArgs->Sku != current->Sku || paymentArgs->GoodsId != current->GoodsId) return;
            orderId = id;
            PurchaseLog(current->Sku, current->GoodsId, purchase_order_success);
            const std::string storeSku = executor->GetSkuByPlatform(current->Sku);
            executor->MakePurchase(storeSku, id);
            QuilletPay::Instance().MakePurchase(storeSku, id);
        },
        [current](int32_t code) {
            PurchaseLog(current->Sku, current->GoodsId, purchase_order_failed);
            EndFailed("order_fail_" + std::to_string(code));
        });
}

void PaymentHandler::ReverifyUnconsumedPurchase() {
    S().swept.clear();
    QuilletPay::Instance().ReverifyUnconsumedPurchase();
}
void PaymentHandler::RestorePay() { QuilletPay::Instance().RestorePay(); }

void PaymentHandler::GetDisplayPrice(const std::string& sku, std::function<void(const std::string&)> onGetDisplayPrice,
                                     engine::Ref<engine::Object> owner) {
    if (sku.empty()) {
        onGetDisplayPrice("$ -");
        return;
    }
    const std::string storeSku = executor ? executor->GetSkuByPlatform(sku) : sku;
    auto price = QuilletPay::Instance().GetSkuPrice(storeSku);
    if (price && !price->empty()) {
        onGetDisplayPrice(*price);
        return;
    }
    auto& list = S().prices[storeSku];
    std::erase_if(list, [](const PriceListener& l) { return l.owned && !l.owner; });
    const bool owned = owner != nullptr;
    list.push_back({std::move(onGetDisplayPrice), std::move(owner), owned});
}

std::vector<PaymentParams> PaymentHandler::JournaledReceipts() {
    LoadJournal();
    std::vector<PaymentParams> out;
    for (const auto& [id, p] : S().journal) out.push_back(p);
    return out;
}

size_t PaymentHandler::WaitingPriceListeners() {
    size_t n = 0;
    for (auto& [sku, list] : S().prices) {
        std::erase_if(list, [](const PriceListener& l) { return l.owned && !l.owner; });
        n += list.size();
    }
    return n;
}

void PaymentHandler::Reset() {
    if (QuilletPay::Exists()) {
        auto& c = QuilletPay::Instance();
        for (auto [which, id] : S().subscriptions) {
            switch (which) {
                case 0: c.PurchaseSuccessAction.Remove(id); break;
                case 1: c.VerifyUnconsumedPurchaseAction.Remove(id); break;
                case 2: c.PurchaseFailureAction.Remove(id); break;
                case 3: c.PurchaseCancelAction.Remove(id); break;
                case 4: c.PurchaseRestoreAction.Remove(id); break;
            }
        }
        c.QuerySkuPriceAction.Remove(S().priceSubscription);
    }
    const std::string path = S().journalPath;
    S() = State{};
    S().journalPath = path;
    paymentArgs.reset();
    orderId.reset();
    executor.reset();
}

}  // namespace Vantor::Pay
