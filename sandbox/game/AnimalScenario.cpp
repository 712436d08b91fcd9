#include "sandbox/game/AnimalScenario.h"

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

std::vector<ws_proto::GeneralMsgData> AnimalScenario::Handle(const std::string& operation, const std::string& event,
                                                             const std::string& data) {
    if (event != "animal.upgrade.star" && event != "item.destroy") return {};
    if (!operations_.insert(operation).second) return {};
    if (event == "item.destroy") {
        request::AddDestroyReq req;
        if (!req.ParseFromString(data)) return {Message(event, "", kErrBadRequest)};
        response::ItemChangeInfo change;
        change.set_changetype(response::NoShow);
        change.set_source("item.destroy");
        for (const auto& item : req.items()) {
            const int32_t key = protocol::ItemKeyOf(item);
            auto it = items.find(key);
            const int64_t held = it == items.end() ? 0 : it->second;
            const int64_t taken = std::clamp<int64_t>(item.count(), 0, held);
            if (it != items.end()) it->second = held - taken;
            auto* c = change.add_changes();
            *c->mutable_before() = protocol::ItemFromKey(key, held);
            *c->mutable_item() = protocol::ItemFromKey(key, -taken);
            *change.add_balance() = protocol::ItemFromKey(key, held - taken);
        }
        return {Message("game.item.change", change.SerializeAsString())};
    }
    request::AnimalUpgradeStarReq req;
    if (!req.ParseFromString(data)) return {Message(event, "", kErrBadRequest)};
    // Check every record against the state as the earlier records leave it.
    std::map<int32_t, Animal> after = animals;
    response::AnimalInfoResp resp;
    for (const auto& update : req.updateanimalstar()) {
        auto target = after.find(update.animalid());
        if (target == after.end() || target->second.star >= maxStar) return {Message(event, "", kErrBadMerge)};
        auto rule = rules.find(target->second.star);
        if (rule == rules.end() || update.consumeanimal_size() != rule->second.count)
            return {Message(event, "", kErrBadMerge)};
        std::set<int32_t> seen{update.animalid()};
        for (int32_t id : update.consumeanimal()) {
            auto material = after.find(id);
            if (!seen.insert(id).second || material == after.end() || material->second.model != target->second.model ||
                material->second.star != rule->second.materialStar)
                return {Message(event, "", kErrBadMerge)};
        }
        for (int32_t id : update.consumeanimal()) after.erase(id);
        target = after.find(update.animalid());
        ++target->second.star;
        auto* info = resp.add_animalinfo();
        info->set_id(update.animalid());
        info->set_modelid(target->second.model);
        info->set_star(target->second.star);
    }
    animals = std::move(after);
    return {Message(event, resp.SerializeAsString())};
}

}  // namespace sandbox::game
