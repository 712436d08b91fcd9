/*
 * Applies star upgrades and item discards to plain maps, then carries the result over to a user's
 * record. Handle works on the maps alone and can be used without a server. HandleOn loads the maps
 * from the record, runs Handle, and compares maps and record afterwards to find what to write
 * back. Serve runs HandleOn inside the server's Update for one player's requests. Handled
 * operations are remembered across calls in one shared set.
 */
#include "sandbox/game/AnimalScenario.h"

#include <algorithm>
#include <memory>

#include "data/datasync/DataSyncStartup.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Animal.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/GameMessage.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

namespace {

template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

// Discards are applied item by item as they are read, while upgrades are worked out on a copy that
// replaces `animals` only once every record has passed.
std::vector<ws_proto::GeneralMsgData> AnimalScenario::Handle(const std::string& operation, const std::string& event,
                                                             const std::string& data) {
    if (event != "animal.upgrade.star" && event != "item.destroy") return {};
    // The operation is noted after the event check, so other events do not use it up, but before
    // decoding, so a refused or undecodable request counts as seen too.
    if (!operations_.insert(operation).second) return {};
    if (event == "item.destroy") {
        request::AddDestroyReq req;
        if (!req.ParseFromString(data)) return {GameMessage(event, "", kErrBadRequest)};
        response::ItemChangeInfo change;
        change.set_changetype(response::NoShow);
        change.set_source("item.destroy");
        for (const auto& item : req.items()) {
            const int32_t key = protocol::ItemKeyOf(item);
            auto it = items.find(key);
            const int64_t held = it == items.end() ? 0 : it->second;
            // A negative count takes 0 and a count above the holding takes all of it: with 5 held,
            // a request for 8 takes 5 and leaves a balance of 0. A key not held is still reported,
            // with zeros.
            const int64_t taken = std::clamp<int64_t>(item.count(), 0, held);
            if (it != items.end()) it->second = held - taken;
            auto* c = change.add_changes();
            *c->mutable_before() = protocol::ItemFromKey(key, held);
            *c->mutable_item() = protocol::ItemFromKey(key, -taken);
            *change.add_balance() = protocol::ItemFromKey(key, held - taken);
        }
        return {GameMessage("game.item.change", change.SerializeAsString())};
    }
    request::AnimalUpgradeStarReq req;
    if (!req.ParseFromString(data)) return {GameMessage(event, "", kErrBadRequest)};
    // Check every record against the state as the earlier records leave it.
    std::map<int32_t, Animal> after = animals;
    response::AnimalInfoResp resp;
    for (const auto& update : req.updateanimalstar()) {
        auto target = after.find(update.animalid());
        if (target == after.end() || target->second.star >= maxStar) return {GameMessage(event, "", kErrBadMerge)};
        // The rule is chosen by the target's current star. With rules[2] = {3, 1}, a target at
        // star 2 needs exactly three materials at star 1; a star without a rule cannot be
        // upgraded.
        auto rule = rules.find(target->second.star);
        if (rule == rules.end() || update.consumeanimal_size() != rule->second.count)
            return {GameMessage(event, "", kErrBadMerge)};
        // Starting the set with the target's id keeps the target from being its own material, and
        // the failed insert below catches an id listed twice.
        std::set<int32_t> seen{update.animalid()};
        for (int32_t id : update.consumeanimal()) {
            auto material = after.find(id);
            if (!seen.insert(id).second || material == after.end() || material->second.model != target->second.model ||
                material->second.star != rule->second.materialStar)
                return {GameMessage(event, "", kErrBadMerge)};
        }
        // Materials leave the copy here, so a later record of the same request cannot spend them
        // again, while a target raised here can be raised further or used as material at its new
        // star.
        for (int32_t id : update.consumeanimal()) after.erase(id);
        target = after.find(update.animalid());
        ++target->second.star;
        auto* info = resp.add_animalinfo();
        info->set_id(update.animalid());
        info->set_modelid(target->second.model);
        info->set_star(target->second.star);
    }
    animals = std::move(after);
    return {GameMessage(event, resp.SerializeAsString())};
}

// The maps are rebuilt from the record on each call, so the record stays the source of truth and
// changes made to it elsewhere are picked up. Null entries are skipped.
std::vector<ws_proto::GeneralMsgData> AnimalScenario::HandleOn(::Core::Model::Base::UserData& user,
                                                               const std::string& operation, const std::string& event,
                                                               const std::string& data) {
    using ItemRecord = ::Core::Model::Component::Item::Item;
    if (event != "animal.upgrade.star" && event != "item.destroy") return {};
    // Without an animal bundle or base data there is nothing to load or write back, so the request
    // runs on the maps as they stand.
    if (!user.animal || !user.baseData) return Handle(operation, event, data);
    auto& bundle = *user.animal;
    animals.clear();
    for (const auto& [id, a] : bundle.animalMap)
        if (a) animals[id] = {a->modelId, a->star};
    items.clear();
    for (const auto& [key, item] : user.baseData->items)
        if (item) items[key] = item->count;
    std::vector<ws_proto::GeneralMsgData> out = Handle(operation, event, data);
    // A repeated operation or an answer with an error code other than 1 leaves the record
    // untouched.
    if (out.empty() || out.front().errcode() != 1) return out;

    protocol::UserDataSync sync;
    if (event == "item.destroy") {
        for (const auto& [key, count] : items) {
            auto* held = user.baseData->items.Find(key);
            if (!held || !*held || (*held)->count == count) continue;
            // The new count goes into a copy that replaces the entry, so holders of the old
            // pointer keep the old values.
            auto record = std::make_shared<ItemRecord>(**held);
            record->count = count;
            user.baseData->items.SetItem(key, record);
        }
        return out;  // the client takes the balances of "game.item.change"
    }
    // Ids are collected first so that animalMap is not changed while it is being walked.
    std::vector<int32_t> gone;
    for (const auto& [id, a] : bundle.animalMap)
        if (!animals.count(id)) gone.push_back(id);
    for (int32_t id : gone) {
        bundle.animalMap.Remove(id);
        auto* item = sync.add_data_change_list();
        item->set_pattern("animal.animalMap." + std::to_string(id));
        item->set_value(std::string("\xC0", 1));  // a delete carries a nil value
        item->set_is_delete(true);
    }
    for (const auto& [id, a] : animals) {
        auto* held = bundle.animalMap.Find(id);
        if (!held || !*held || (*held)->star == a.star) continue;
        auto record = std::make_shared<::Core::Model::Animal::AnimalData>(**held);
        record->star = a.star;
        auto* item = sync.add_data_change_list();
        item->set_pattern("animal.animalMap." + std::to_string(id));
        // Packed before the record is moved into the map on the next line.
        item->set_value(Pack(*record));
        bundle.animalMap.SetItem(id, std::move(record));
        // The model's highest star only goes up, and only for a model that already has an entry.
        if (auto* known = bundle.animalModel.Find(a.model); known && *known)
            (*known)->maxStar = std::max((*known)->maxStar, a.star);
    }
    if (sync.data_change_list_size() > 0) out.front().set_datachange(sync.SerializeAsString());
    return out;
}

void AnimalScenario::Serve(sandbox::GameServer& server, int32_t player) {
    DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);  // record packing
    server.AddEventHandler([this, &server, player](int32_t from, const ws_proto::Req& req) {
        if (from != player) return;
        server.Update(from, [this, &req](::Core::Model::Base::UserData& user) {
            return HandleOn(user, req.operation(), req.sendmsgreq().event(), req.sendmsgreq().data());
        });
    });
}

}  // namespace sandbox::game
