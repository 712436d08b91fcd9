#pragma once
// The sandbox game server's purchase requests on a sandbox::WsServer: "shop.order.create" gives
// order ids, "shop.order.verify" checks the receipt against the store carrier's ledger file and
// grants once per transaction id (a repeat answers success and grants nothing), "shop.order.fail"
// is recorded. Tests script refusals and silence. Thread-safe.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sandbox/ws/WsServer.h"

namespace sandbox {

class ShopService {
public:
    ShopService(WsServer& server, std::string carrierLedgerPath);

    struct Script {
        bool silent = false;  // no answer
        int32_t code = 1;     // the error code answered (1 is success)
        bool actSilently = false;  // acted on, then no answer (the answer lost)
    };
    void ScriptNext(const std::string& event, Script script);
    // Called once per transaction id the service verified, with its sku (on a server thread):
    // the game server grants the goods through it.
    void SetGrantHook(std::function<void(const std::string& sku)> hook);

    int32_t Grants() const;
    // Goods granted, by transaction id.
    std::map<std::string, int32_t> Granted() const;
    std::vector<std::pair<std::string, int32_t>> PayFails() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace sandbox
