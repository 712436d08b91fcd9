/*
 * Plays the server's side of "claw.counter.reward": a player pays a cost item and receives reward
 * lists that were rolled beforehand. Handle holds the rules and works on the members bag and
 * preRolled. HandleOn wraps it for a user's records: it loads both members from them, calls
 * Handle, then writes the differences back and reports them. Serve connects HandleOn to one
 * player's requests, and Seed gives a user the starting cost and the first lists.
 */
#include "sandbox/game/WishingScenario.h"

#include <algorithm>
#include <memory>

#include "data/datasync/DataSyncStartup.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Item.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "sandbox/game/GameMessage.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/RecordItems.h"

#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "protocol/model/ItemKey.h"

namespace sandbox::game {

namespace {

namespace DrawCard = ::Core::Model::DrawCard;
using ItemRecord = ::Core::Model::Component::Item::Item;

// MessagePack bytes carried in a std::string, the form a protobuf bytes field takes. Serve sets up
// the resolver for this.
template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}

// Protobuf messages have no ==, so items are compared by their serialized bytes. The four-iterator
// std::equal also checks lengths, so a missing or extra list makes the result false.
bool SameLists(const std::vector<std::vector<public_::Item>>& a, const std::vector<std::vector<public_::Item>>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const public_::Item& i, const public_::Item& j) {
            return i.SerializeAsString() == j.SerializeAsString();
        });
    });
}

// The counter's record holding `lists` as its pre-rolled rewards.
std::shared_ptr<DrawCard::CounterRewardData> CounterRecord(int32_t id, const std::vector<std::vector<public_::Item>>& lists,
                                                           const DrawCard::CounterRewardData* base) {
    auto record = std::make_shared<DrawCard::CounterRewardData>();
    record->id = id;
    // Carries over what a new roll does not touch. Without a base, showRuleId is left for the
    // caller to set.
    if (base) {
        record->pendingPg.SetValueWithoutEvent(base->pendingPg.Value());
        record->showRuleId = base->showRuleId;
    }
    for (const auto& list : lists) {
        auto pre = std::make_shared<DrawCard::CounterPreReward>();
        for (const auto& item : list) {
            auto r = std::make_shared<ItemRecord>();
            r->id = item.id();
            r->type = item.type();
            r->count = item.count();
            pre->rewards.push_back(std::move(r));
        }
        record->preRewards.Add(std::move(pre));
    }
    return record;
}
}  // namespace

// Replaces all lists with listSize new ones of one item each. An empty pool leaves none, and
// Handle can then grant nothing.
void WishingScenario::RollNext() {
    preRolled.clear();
    if (pool.empty()) return;
    for (int32_t i = 0; i < listSize; ++i) {
        // Each seed follows from the one before, so the same start and pool give the same rewards
        // on every run.
        seed = seed * 1103515245u + 12345u;
        public_::Item item = pool[(seed >> 16) % pool.size()];
        // Overrides the pool item's own count with 1 to 5. Starting from seed 1 the new seed is
        // 1103527590: with a pool of three, 16838 % 3 picks index 2, and 4310654 % 5 is 4, so the
        // count is 5.
        item.set_count(1 + (seed >> 8) % 5);
        preRolled.push_back({item});
    }
}

std::vector<ws_proto::GeneralMsgData> WishingScenario::Handle(const std::string& operation, const std::string& event,
                                                              const std::string& data) {
    if (event != "claw.counter.reward") return {};
    // A repeated operation id gets no reply and is not charged twice. The id is stored before the
    // checks below, so this also holds for a request that was refused.
    if (!operations_.insert(operation).second) return {};
    request::ClawCounterRewardReq req;
    if (!req.ParseFromString(data)) return {GameMessage(event, "", kErrBadRequest)};
    if (req.id() != counterId) return {GameMessage(event, "", kErrNoCounter)};
    const int32_t costKey = protocol::ItemKeyOf(cost);
    const int64_t held = bag[costKey];
    // A cost count of zero makes nothing affordable, which also avoids dividing by zero.
    const int64_t affordable = cost.count() > 0 ? held / cost.count() : 0;
    // The smallest of the three limits wins, and a negative request becomes 0. Asking for 10 with
    // 35 held at a cost of 10 and five lists ready grants 3 and leaves 5, if the rewards hold no
    // cost item.
    const int64_t granted = std::clamp<int64_t>(std::min({req.clawcnt(), affordable, int64_t(preRolled.size())}), 0, INT32_MAX);
    response::ItemChangeInfo change;
    change.set_source("claw.counter.reward");
    for (int64_t i = 0; i < granted; ++i)
        for (const auto& item : preRolled[size_t(i)]) {
            bag[protocol::ItemKeyOf(item)] += item.count();
            *change.add_changes()->mutable_item() = item;
        }
    // What was affordable was settled before the rewards were added, so cost items won here cannot
    // pay for this same request. The balance below includes them.
    bag[costKey] -= granted * cost.count();
    *change.add_balance() = protocol::ItemFromKey(costKey, bag[costKey]);
    // All lists are replaced, so after 3 of 5 are granted the other two are dropped too. With
    // nothing granted they stay for the next request.
    if (granted > 0) RollNext();
    return {GameMessage(event, change.SerializeAsString())};
}

// Fills in what is missing and leaves an existing cost item or counter alone, so seeding a user
// again does not reset progress.
void WishingScenario::Seed(::Core::Model::Base::UserData& user) const {
    const int32_t costKey = protocol::ItemKeyOf(cost);
    if (startingCost > 0 && user.baseData && !user.baseData->items.ContainsKey(costKey)) SetRecordCount(user, costKey, startingCost);
    if (!user.rewardCounter || user.rewardCounter->claimCounterMap.ContainsKey(counterId)) return;
    auto record = CounterRecord(counterId, preRolled, nullptr);
    record->showRuleId = showRuleId;
    user.rewardCounter->claimCounterMap.SetItem(counterId, std::move(record));
}

std::vector<ws_proto::GeneralMsgData> WishingScenario::HandleOn(::Core::Model::Base::UserData& user,
                                                                const std::string& operation, const std::string& event,
                                                                const std::string& data) {
    if (event != "claw.counter.reward") return {};
    // Without these records the scenario's own bag and lists serve the request.
    if (!user.baseData || !user.rewardCounter) return Handle(operation, event, data);
    // Rebuilt on each request, so item changes made elsewhere since the last one are taken into
    // account.
    bag.clear();
    for (const auto& [key, item] : user.baseData->items)
        if (item) bag[key] = item->count;
    const std::map<int32_t, int64_t> before = bag;
    const DrawCard::CounterRewardData* counter = nullptr;
    if (auto* held = user.rewardCounter->claimCounterMap.Find(counterId); held && *held) {
        counter = held->get();
        preRolled.clear();
        // The user's stored lists replace the scenario's. A null entry becomes an empty list to
        // keep the positions, and an item's key is id * 100 + type, so id 21 with type 1 gives
        // 2101.
        for (const auto& pre : counter->preRewards) {
            std::vector<public_::Item> list;
            if (pre)
                for (const auto& r : pre->rewards)
                    if (r) list.push_back(protocol::ItemFromKey(r->id * 100 + r->type, r->count));
            preRolled.push_back(std::move(list));
        }
    }
    // Copied after loading, so a difference later means that Handle rolled anew.
    const auto rolled = preRolled;
    std::vector<ws_proto::GeneralMsgData> out = Handle(operation, event, data);
    if (!out.empty() && out.front().errcode() == 1 && !SameLists(preRolled, rolled)) {
        // `counter` points at the record still in the map, so it must be read before SetItem
        // replaces that record; packing likewise comes before the move.
        auto record = CounterRecord(counterId, preRolled, counter);
        protocol::UserDataSync sync;
        auto* item = sync.add_data_change_list();
        // The path of the one changed map entry: counter 7 would give
        // "rewardCounter.claimCounterMap.7".
        item->set_pattern("rewardCounter.claimCounterMap." + std::to_string(counterId));
        item->set_value(Pack(*record));
        user.rewardCounter->claimCounterMap.SetItem(counterId, std::move(record));
        out.front().set_datachange(sync.SerializeAsString());
    }
    response::ItemChangeInfo change;
    change.set_changetype(response::NoShow);
    change.set_source("claw.counter.reward");
    for (const auto& [key, count] : bag) {
        auto was = before.find(key);
        // A key missing before counts as 0, so the zero entry that Handle's lookup adds for an
        // unheld cost item is not reported as a change.
        const int64_t held = was == before.end() ? 0 : was->second;
        if (held == count) continue;
        SetRecordCount(user, key, count);
        // A cost item going from 35 to 5 is sent as before 35, change -30 and balance 5.
        auto* c = change.add_changes();
        *c->mutable_before() = protocol::ItemFromKey(key, held);
        *c->mutable_item() = protocol::ItemFromKey(key, count - held);
        *change.add_balance() = protocol::ItemFromKey(key, count);
    }
    // Follows the reply as a second message, and is left out when no count changed.
    if (change.balance_size() > 0) out.push_back(GameMessage("game.item.change", change.SerializeAsString()));
    return out;
}

// The handler keeps `this` and the server by reference, so the scenario must live as long as the
// server can call it.
void WishingScenario::Serve(sandbox::GameServer& server, int32_t player) {
    DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);  // record packing
    server.AddEventHandler([this, &server, player](int32_t from, const ws_proto::Req& req) {
        if (from != player) return;
        // HandleOn runs inside Update on the user record it supplies, and its messages are
        // returned to Update.
        server.Update(from, [this, &req](::Core::Model::Base::UserData& user) {
            return HandleOn(user, req.operation(), req.sendmsgreq().event(), req.sendmsgreq().data());
        });
    });
}

}  // namespace sandbox::game
