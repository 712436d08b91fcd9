#include "sandbox/game/WishingScenario.h"

#include <algorithm>

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"

namespace sandbox::game {

namespace {
ws_proto::GeneralMsgData Message(const std::string& event, const std::string& data, int32_t err = 1) {
    ws_proto::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_data(data);
    msg.set_errcode(err);
    return msg;
}
}  // namespace

void WishingScenario::RollNext() {
    preRolled.clear();
    if (pool.empty()) return;
    for (int32_t i = 0; i < listSize; ++i) {
        seed = seed * 1103515245u + 12345u;
        public_::Item item = pool[(seed >> 16) % pool.size()];
        item.set_count(1 + (seed >> 8) % 5);
        preRolled.push_back({item});
    }
}

std::vector<ws_proto::GeneralMsgData> WishingScenario::Handle(const std::string& operation, const std::string& event,
                                                              const std::string& data) {
    if (event != "claw.counter.reward") return {};
    if (!operations_.insert(operation).second) return {};
    request::ClawCounterRewardReq req;
    if (!req.ParseFromString(data)) return {Message(event, "", kErrBadRequest)};
    if (req.id() != counterId) return {Message(event, "", kErrNoCounter)};
    const int32_t costKey = protocol::ItemKeyOf(cost);
    const int64_t held = bag[costKey];
    const int64_t affordable = cost.count() > 0 ? held / cost.count() : 0;
    const int64_t granted = std::clamp<int64_t>(std::min({req.clawcnt(), affordable, int64_t(preRolled.size())}), 0, INT32_MAX);
    response::ItemChangeInfo change;
    change.set_source("claw.counter.reward");
    for (int64_t i = 0; i < granted; ++i)
        for (const auto& item : preRolled[size_t(i)]) {
            bag[protocol::ItemKeyOf(item)] += item.count();
            *change.add_changes()->mutable_item() = item;
        }
    bag[costKey] -= granted * cost.count();
    *change.add_balance() = protocol::ItemFromKey(costKey, bag[costKey]);
    if (granted > 0) RollNext();
    return {Message(event, change.SerializeAsString())};
}

}  // namespace sandbox::game
