#pragma once
// Headless stand-in of the phone's store carrier class: Install() registers the Java class with
// its static methods. Purchases the store completed stay in a ledger file until consumed (as the
// store keeps them), so a restart finds them. Answers go back as native messages to the carrier
// object. Tests script what the next purchase does. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class StoreCarrier {
public:
    static constexpr const char* kClassName = "quillet.android.pay.engineInterface.IabCarrier";
    static constexpr const char* kObjectName = "QuilletPay(Clone)";

    struct Purchase {
        std::string sku, token, transactionId;
        bool subscription = false;
    };
    enum class Outcome { Complete, Cancel, Fail, NoAnswer };

    // Registers the class; the ledger lives in `ledgerPath` (created when missing).
    static void Install(const std::string& ledgerPath);
    static void Uninstall();

    static void ScriptNext(Outcome outcome, int32_t code = 1);
    static void SetPrice(const std::string& sku, const std::string& price);
    // Unconsumed purchases, oldest first.
    static std::vector<Purchase> Ledger();
    // Sends the message the store would send for an unconsumed purchase (a duplicate delivery).
    static void Redeliver(const std::string& transactionId, const std::string& message = "VerifyPurchase");
    static int32_t PurchasesMade();
};

}  // namespace engine
