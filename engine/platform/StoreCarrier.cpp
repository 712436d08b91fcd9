#include "engine/platform/StoreCarrier.h"

#include <deque>
#include <fstream>
#include <sstream>

#include "engine/platform/JavaBridge.h"
#include "engine/platform/ProtectedStore.h"

namespace engine {

namespace {

struct State {
    std::string path;
    std::deque<std::pair<StoreCarrier::Outcome, int32_t>> scripts;
    std::map<std::string, std::string> prices;
    std::vector<StoreCarrier::Purchase> ledger;
    int32_t made = 0;
    int32_t next = 1;
};
State& S() {
    static State s;
    return s;
}

std::string Text(const JavaValue& v) {
    auto p = std::get_if<std::string>(&v);
    return p ? *p : std::string();
}

void Save() {
    std::ostringstream out;
    out << S().next << "\n";
    for (const auto& p : S().ledger) out << p.sku << "\t" << p.token << "\t" << p.transactionId << "\t" << p.subscription << "\n";
    ProtectedStore::WritePrivateAtomic(S().path, out.str());
}

void Load() {
    S().ledger.clear();
    std::ifstream in(S().path);
    std::string line;
    if (std::getline(in, line)) S().next = std::max(1, std::atoi(line.c_str()));
    while (std::getline(in, line)) {
        std::istringstream row(line);
        StoreCarrier::Purchase p;
        std::string sub;
        if (std::getline(row, p.sku, '\t') && std::getline(row, p.token, '\t') && std::getline(row, p.transactionId, '\t') &&
            std::getline(row, sub))
            p.subscription = sub == "1";
        S().ledger.push_back(p);
    }
}

void Consume(const std::string& txn) {
    std::erase_if(S().ledger, [&](const StoreCarrier::Purchase& p) { return p.transactionId == txn; });
    Save();
}

void Buy(const std::vector<JavaValue>& a, bool subscription) {
    auto& s = S();
    auto [outcome, code] = s.scripts.empty() ? std::make_pair(StoreCarrier::Outcome::Complete, 0) : s.scripts.front();
    if (!s.scripts.empty()) s.scripts.pop_front();
    const std::string sku = Text(a.at(0));
    switch (outcome) {
        case StoreCarrier::Outcome::Complete: {
            ++s.made;
            StoreCarrier::Purchase p{sku, "ptok-" + std::to_string(s.next), "GPA." + std::to_string(s.next), subscription};
            ++s.next;
            s.ledger.push_back(p);
            Save();
            NativeMessages::Send(StoreCarrier::kObjectName, "VerifyPurchase", p.sku + "@" + p.token + "@" + p.transactionId);
            break;
        }
        case StoreCarrier::Outcome::Cancel:
            NativeMessages::Send(StoreCarrier::kObjectName, "CancelPayment", std::to_string(code));
            break;
        case StoreCarrier::Outcome::Fail:
            NativeMessages::Send(StoreCarrier::kObjectName, "PaymentFailure", std::to_string(code));
            break;
        case StoreCarrier::Outcome::NoAnswer:
            break;
    }
}

}  // namespace

void StoreCarrier::Install(const std::string& ledgerPath) {
    S() = State{};
    S().path = ledgerPath;
    Load();
    const std::string c = kClassName;
    JavaClassRegistry::DefineClass(c, false);
    JavaClassRegistry::DefineMethod(c, "makePurchase", [](const std::vector<JavaValue>& a) {
        Buy(a, false);
        return JavaValue{};
    });
    JavaClassRegistry::DefineMethod(c, "startSubscription", [](const std::vector<JavaValue>& a) {
        Buy(a, true);
        return JavaValue{};
    });
    JavaClassRegistry::DefineMethod(c, "consumePurchase", [](const std::vector<JavaValue>& a) {
        Consume(Text(a.at(0)));
        return JavaValue{};
    });
    JavaClassRegistry::DefineMethod(c, "onPurchaseSuccess", [](const std::vector<JavaValue>& a) {
        Consume(Text(a.at(2)));
        return JavaValue{};
    });
    JavaClassRegistry::DefineMethod(c, "onPurchaseFailure", [](const std::vector<JavaValue>&) { return JavaValue{}; });
    JavaClassRegistry::DefineMethod(c, "getSkuPrice", [](const std::vector<JavaValue>& a) {
        auto it = S().prices.find(Text(a.at(0)));
        return it == S().prices.end() ? JavaValue{} : JavaValue(it->second);
    });
    JavaClassRegistry::DefineMethod(c, "reverifyUnconsumedPurchase", [](const std::vector<JavaValue>&) {
        for (const auto& p : S().ledger)
            if (!p.subscription)
                NativeMessages::Send(kObjectName, "VerifyUnconsumedPurchase", p.sku + "@" + p.token + "@" + p.transactionId);
        return JavaValue{};
    });
    JavaClassRegistry::DefineMethod(c, "restoreVipSubscription", [](const std::vector<JavaValue>&) {
        for (const auto& p : S().ledger)
            if (p.subscription)
                NativeMessages::Send(kObjectName, "VerifyRestorePurchase", p.sku + "@" + p.token + "@" + p.transactionId);
        return JavaValue{};
    });
}

void StoreCarrier::Uninstall() {
    JavaClassRegistry::RemoveClass(kClassName);
    S() = State{};
}

void StoreCarrier::ScriptNext(Outcome outcome, int32_t code) { S().scripts.emplace_back(outcome, code); }
void StoreCarrier::SetPrice(const std::string& sku, const std::string& price) { S().prices[sku] = price; }
std::vector<StoreCarrier::Purchase> StoreCarrier::Ledger() { return S().ledger; }
int32_t StoreCarrier::PurchasesMade() { return S().made; }

void StoreCarrier::Redeliver(const std::string& transactionId, const std::string& message) {
    for (const auto& p : S().ledger)
        if (p.transactionId == transactionId)
            NativeMessages::Send(kObjectName, message, p.sku + "@" + p.token + "@" + p.transactionId);
}

}  // namespace engine
