/*
 * Changes item counts in the server's user record and pushes the result as a numbered message.
 * Grant updates the record, pushes, then remembers the sequence id per user, which RepushLast
 * later hands to Resend. The mutex covers only that memory and the duplicate switch, and is
 * released before Resend is called.
 */
#include "sandbox/game/ItemChangePusher.h"

#include <algorithm>
#include <memory>

#include "model/Item.h"
#include "model/UserData.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/RecordItems.h"

namespace sandbox::game {

// The message reports what really changed, not what was asked: holding 3 with an amount of -5
// leaves 0, a change of -3 and a balance of 0.
uint32_t ItemChangePusher::Grant(int32_t userId, const Gains& gains, response::ChangeType type,
                                 const std::string& source) {
    response::ItemChangeInfo info;
    info.set_changetype(type);
    info.set_source(source);
    server_.Update(userId, [&](GameServer::UserData& user) {
        for (const auto& [key, amount] : gains) {
            // Read afresh for each entry, so a key listed twice builds on its first change: from
            // 10, amounts 5 and 5 report 10 to 15, then 15 to 20.
            const int64_t before = RecordCount(user, key);
            const int64_t after = std::max<int64_t>(0, before + amount);
            SetRecordCount(user, key, after);
            auto* change = info.add_changes();
            *change->mutable_before() = protocol::ItemFromKey(key, before);
            *change->mutable_item() = protocol::ItemFromKey(key, after - before);
            *info.add_balance() = protocol::ItemFromKey(key, after);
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
        // One entry per user, overwritten by each grant, so only the latest push can be repeated.
        auto it = std::find_if(last_.begin(), last_.end(), [&](const auto& e) { return e.first == userId; });
        if (it == last_.end())
            last_.emplace_back(userId, seq);
        else
            it->second = seq;
    }
    // Resent under the same id rather than pushed again, which would number it as a new message.
    if (twice) server_.Resend(userId, seq);
    return seq;
}

void ItemChangePusher::SetDuplicate(bool duplicate) {
    std::lock_guard lock(mutex_);
    duplicate_ = duplicate;
}

// Covers pushes made by Grant alone.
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
    return RecordCount(*server_.User(userId), key);
}

// The sequence id is not remembered, so RepushLast still repeats the last item change after a
// statistics push.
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
