/*
 * Each "guide.save" is turned by the Attach handler into two forms of one change: an edit of the
 * server's record and the matching DataChangeItems, handed to GameServer::Change together so that
 * record and push agree. GrantExperience uses the same route for the experience item. The readers
 * work on copies from GameServer::User, so they never hold the server's record. The only state
 * kept here is the list of saves, guarded by mutex_.
 */
#include "sandbox/game/GuideScenario.h"

#include <map>
#include <memory>

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Item.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/game/request.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

namespace {
using UserData = Core::Model::Base::UserData;
using ItemRecord = Core::Model::Component::Item::Item;

template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}

protocol::DataChangeItem Set(std::string pattern, std::string value) {
    protocol::DataChangeItem item;
    item.set_pattern(std::move(pattern));
    item.set_value(std::move(value));
    return item;
}
}  // namespace

void GuideScenario::Seed(UserData& user) {
    if (!user.moduleGuide) user.moduleGuide = std::make_shared<Core::Model::ModuleGuide::ModuleGuideDataBundle>();
    if (!user.baseData) return;
    auto exp = std::make_shared<ItemRecord>();
    // An item key is id * 100 + type, so 401 splits into id 4 and type 1.
    exp->id = kExperienceKey / 100;
    exp->type = kExperienceKey % 100;
    exp->count = 0;
    user.baseData->items.SetItem(kExperienceKey, exp);
}

void GuideScenario::Attach(GameServer& server) {
    // The handler keeps `this` and a reference to the server, so both must live for as long as it
    // may be called.
    server.AddEventHandler([this, &server](int32_t userId, const ws_proto::Req& req) {
        if (req.sendmsgreq().event() != "guide.save") return;
        request::GuideSaveReq body;
        // A body that does not parse is dropped before it is recorded or pushed.
        if (!body.ParseFromString(req.sendmsgreq().data())) return;
        std::vector<int32_t> types(body.guides().begin(), body.guides().end());
        {
            // The lock ends with this block, so mutex_ is not held while Change works in the
            // server.
            std::lock_guard lock(mutex_);
            saves_.push_back(types);
        }
        std::vector<protocol::DataChangeItem> items;
        for (int32_t type : types) items.push_back(Set("moduleGuide.guideState." + std::to_string(type), Pack(int32_t{1})));
        server.Change(
            userId,
            [types](UserData& u) {
                if (!u.moduleGuide) u.moduleGuide = std::make_shared<Core::Model::ModuleGuide::ModuleGuideDataBundle>();
                for (int32_t type : types) u.moduleGuide->guideState.SetItem(type, 1);
            },
            items);
    });
}

void GuideScenario::GrantExperience(GameServer& server, int32_t userId, int64_t amount) {
    auto user = server.User(userId);
    ItemRecord after;
    after.id = kExperienceKey / 100;
    after.type = kExperienceKey % 100;
    const auto* held = user && user->baseData ? user->baseData->items.Find(kExperienceKey) : nullptr;
    // The push carries the new total, not the increment: 40 held and 60 granted sends a count of
    // 100. A missing record counts as 0.
    after.count = (held && *held ? (*held)->count : 0) + amount;
    server.Change(
        userId,
        [after](UserData& u) {
            if (u.baseData) u.baseData->items.SetItem(kExperienceKey, std::make_shared<ItemRecord>(after));
        },
        {Set("baseData.items." + std::to_string(kExperienceKey), Pack(after))});
}

std::string GuideScenario::GuideState(GameServer& server, int32_t userId) {
    auto user = server.User(userId);
    if (!user || !user->moduleGuide) return "";
    std::map<int32_t, int32_t> sorted;
    // Copied into an ordered map so the text does not depend on the record's own order, e.g. "1=1,
    // 3=1".
    for (const auto& [type, state] : user->moduleGuide->guideState) sorted[type] = state;
    std::string out;
    for (const auto& [type, state] : sorted) out += (out.empty() ? "" : ", ") + std::to_string(type) + "=" + std::to_string(state);
    return out;
}

int32_t GuideScenario::StateOf(GameServer& server, int32_t userId, int32_t guideType) {
    auto user = server.User(userId);
    const int32_t* state = user && user->moduleGuide ? user->moduleGuide->guideState.Find(guideType) : nullptr;
    // 0 covers a missing user, a missing guide bundle and an unlisted type alike.
    return state ? *state : 0;
}

std::vector<std::vector<int32_t>> GuideScenario::Saves() const {
    std::lock_guard lock(mutex_);
    return saves_;
}

}  // namespace sandbox::game
