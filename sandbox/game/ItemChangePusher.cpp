#include "sandbox/game/ItemChangePusher.h"

#include <algorithm>
#include <memory>

#include "model/Item.h"
#include "model/UserData.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

using ItemRecord = Core::Model::Component::Item::Item;

uint32_t ItemChangePusher::Grant(int32_t userId, const Gains& gains, response::ChangeType type,
                                 const std::string& source) {
    response::ItemChangeInfo info;
    info.set_changetype(type);
    info.set_source(source);
    server_.Update(userId, [&](GameServer::UserData& user) {
        for (const auto& [key, amount] : gains) {
            auto record = std::make_shared<ItemRecord>();
            if (auto* held = user.baseData->items.Find(key); held && *held) *record = **held;
            record->id = key / 100;
            record->type = key % 100;
            const int64_t before = record->count;
            record->count = std::max<int64_t>(0, before + amount);
            user.baseData->items.SetItem(key, record);
            auto* change = info.add_changes();
            *change->mutable_before() = protocol::ItemFromKey(key, before);
            *change->mutable_item() = protocol::ItemFromKey(key, record->count - before);
            *info.add_balance() = protocol::ItemFromKey(key, record->count);
        }
        return std::vector<ws_proto::GeneralMsgData>{};
    });
    ws_proto::GeneralMsgData message;
    message.set_event("game.item.change");
    message.set_data(info.SerializeAsString());
    message.set_errcode(1);
    const uint32_t seq = server_.PushSequenced(userId, std::move(message));
    bool twice = false;
    {
        std::lock_guard lock(mutex_);
        twice = duplicate_;
        auto it = std::find_if(last_.begin(), last_.end(), [&](const auto& e) { return e.first == userId; });
        if (it == last_.end())
            last_.emplace_back(userId, seq);
        else
            it->second = seq;
    }
    if (twice) server_.Resend(userId, seq);
    return seq;
}

void ItemChangePusher::SetDuplicate(bool duplicate) {
    std::lock_guard lock(mutex_);
    duplicate_ = duplicate;
}

bool ItemChangePusher::RepushLast(int32_t userId) {
    uint32_t seq = 0;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(last_.begin(), last_.end(), [&](const auto& e) { return e.first == userId; });
        if (it == last_.end()) return false;
        seq = it->second;
    }
    return server_.Resend(userId, seq);
}

int64_t ItemChangePusher::Count(int32_t userId, int32_t key) {
    auto user = server_.User(userId);
    auto* held = user->baseData->items.Find(key);
    return held && *held ? (*held)->count : 0;
}

void ItemChangePusher::PushStatEvent(int32_t userId, const std::string& facebook, const std::string& firebase,
                                     double value) {
    response::StatEvent event;
    event.set_facebook(facebook);
    event.set_firebase(firebase);
    event.set_value(value);
    ws_proto::GeneralMsgData message;
    message.set_event("stat.event.trigger");
    message.set_data(event.SerializeAsString());
    message.set_errcode(1);
    server_.PushSequenced(userId, std::move(message));
}

}  // namespace sandbox::game
