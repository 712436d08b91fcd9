/*
 * Plays the game server's side of a purchase as one event handler for names starting with
 * "shop.order.". A request first takes the next script queued for its event, which may silence or
 * refuse it; otherwise Act does the work and builds the answer as a code and serialized bytes. The
 * handler and the public methods share one State under one mutex, and the handler co-owns it, so
 * it stays valid after the service object is gone.
 */
#include "sandbox/shop/ShopService.h"

#include <fstream>
#include <sstream>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

namespace sandbox {

struct ShopService::State {
    mutable std::mutex mutex;
    std::string ledger;
    std::map<std::string, std::deque<Script>> scripts;
    // Transaction id to the `type` of the verify request that was granted; the key's presence is
    // what marks a repeat.
    std::map<std::string, int32_t> granted;
    std::map<std::string, int32_t> orders;  // order id -> goods id
    std::vector<std::pair<std::string, int32_t>> payFails;
    int32_t grants = 0;
    int32_t nextOrder = 1;
    std::function<void(const std::string&)> grantHook;

    // The answer to one request (under the lock).
    std::optional<std::pair<int32_t, std::string>> Act(const std::string& event, const std::string& data);

    // Whether the carrier's ledger holds this purchase (sku, token, transaction id).
    bool InLedger(const request::OrderVerifyReq& r) const {
        // The file is read anew for each check, so purchases added since the last one are seen. A
        // missing file gives no lines and thus false. Columns after the third are ignored.
        std::ifstream in(ledger);
        std::string line;
        std::getline(in, line);  // the counter line
        while (std::getline(in, line)) {
            std::istringstream row(line);
            std::string sku, token, txn;
            if (std::getline(row, sku, '\t') && std::getline(row, token, '\t') && std::getline(row, txn, '\t') &&
                sku == r.sku() && token == r.token() && txn == r.transactionid())
                return true;
        }
        return false;
    }
};

ShopService::ShopService(WsServer& server, std::string carrierLedgerPath) : state_(std::make_shared<State>()) {
    state_->ledger = std::move(carrierLedgerPath);
    server.SetEventHandler("shop.order.", [s = state_](const std::string& event, const std::string& data)
                                              -> std::optional<std::pair<int32_t, std::string>> {
        std::lock_guard lock(s->mutex);
        auto& queue = s->scripts[event];
        std::optional<Script> script;
        // One request uses up one script. Silence and codes other than 1 return before Act, so
        // they create no order and grant nothing; code 1 goes on to the normal work.
        if (!queue.empty()) {
            script = queue.front();
            queue.pop_front();
            if (script->silent) return std::nullopt;
            if (script->code != 1) return std::make_pair(script->code, std::string());
        }
        auto answer = s->Act(event, data);
        // The state has already changed here, so a client that retries its verify meets the repeat
        // branch and gets success without a second grant.
        if (script && script->actSilently) return std::nullopt;
        return answer;
    });
}

std::optional<std::pair<int32_t, std::string>> ShopService::State::Act(const std::string& event, const std::string& data) {
    if (event == "shop.order.create") {
        request::OrderCreateReq req;
        if (!req.ParseFromString(data) || req.goodsid() <= 0) return std::make_pair(7, std::string());
        response::OrderCreateResp resp;
        // The counter starts at 1 and moves just for valid requests: "ord-1", then "ord-2".
        resp.set_orderid("ord-" + std::to_string(nextOrder++));
        orders[resp.orderid()] = req.goodsid();
        return std::make_pair(1, resp.SerializeAsString());
    }
    if (event == "shop.order.verify") {
        request::OrderVerifyReq req;
        if (!req.ParseFromString(data) || req.transactionid().empty()) return std::make_pair(5, std::string());
        // Tested before the ledger, so a repeat succeeds whatever the ledger holds by then.
        if (granted.count(req.transactionid())) return std::make_pair(1, std::string());  // repeat: nothing more
        if (!InLedger(req)) return std::make_pair(5, std::string());
        granted[req.transactionid()] = req.type();
        ++grants;
        // The hook runs with the mutex held, and std::mutex is not recursive: it must not call
        // this service's public methods.
        if (grantHook) grantHook(req.sku());
        return std::make_pair(1, std::string());
    }
    if (event == "shop.order.fail") {
        request::OrderFailSyncReq req;
        if (req.ParseFromString(data)) payFails.emplace_back(req.orderid(), req.errno_());
        return std::nullopt;  // not answered
    }
    return std::make_pair(404, std::string());
}

void ShopService::SetGrantHook(std::function<void(const std::string& sku)> hook) {
    std::lock_guard lock(state_->mutex);
    state_->grantHook = std::move(hook);
}

void ShopService::ScriptNext(const std::string& event, Script script) {
    std::lock_guard lock(state_->mutex);
    state_->scripts[event].push_back(script);
}

int32_t ShopService::Grants() const {
    std::lock_guard lock(state_->mutex);
    return state_->grants;
}

std::map<std::string, int32_t> ShopService::Granted() const {
    std::lock_guard lock(state_->mutex);
    return state_->granted;
}

std::vector<std::pair<std::string, int32_t>> ShopService::PayFails() const {
    std::lock_guard lock(state_->mutex);
    return state_->payFails;
}

}  // namespace sandbox
