/*
 * Plays the server side of buying room furniture. Seed gives a user the first room and coins;
 * Attach routes buy events through the server's Update into Handle, which checks the request,
 * changes the record and returns either a refusal or one message with both the answer and the list
 * of data changes. The current room is not stored but derived from the claim states, so claiming a
 * finished room and creating the next room's record is what moves the user on. The mutex covers
 * the list of placed pieces, not the user record.
 */
#include "sandbox/game/RoomScenario.h"

#include <algorithm>
#include <map>

#include "data/configurator/ConfigLoader.h"
#include "engine/io/Resources.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Item.h"
#include "model/Shop.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/game/furniture.pb.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

namespace {
using UserData = Core::Model::Base::UserData;
using ItemRecord = Core::Model::Component::Item::Item;
using Core::Model::Room::RoomData;
using Core::Model::Room::RoomInfo;

template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}

// The pattern is a dotted path into the user's data, such as home.roomMap.1.claimState, and the
// value is the packed new content at that path.
protocol::DataChangeItem Set(std::string pattern, std::string value) {
    protocol::DataChangeItem item;
    item.set_pattern(std::move(pattern));
    item.set_value(std::move(value));
    return item;
}

ws_proto::GeneralMsgData Refusal(int32_t code) {
    ws_proto::GeneralMsgData msg;
    msg.set_event(RoomScenario::kEvent);
    msg.set_errcode(code);
    return msg;
}

int64_t Held(const UserData& user, int32_t key) {
    if (!user.baseData) return 0;
    const auto* held = user.baseData->items.Find(key);
    return held && *held ? (*held)->count : 0;
}

// Returns the map's own pointer, not a copy, after creating a missing bundle, entry or record. The
// lookup is repeated after SetItem because the first one found nothing.
std::shared_ptr<RoomData>& RecordOf(UserData& user, int32_t roomId) {
    if (!user.home) user.home = std::make_shared<Core::Model::Room::RoomDataBundle>();
    auto* found = user.home->roomMap.Find(roomId);
    if (!found) {
        user.home->roomMap.SetItem(roomId, std::make_shared<RoomData>());
        found = user.home->roomMap.Find(roomId);
    }
    if (!*found) *found = std::make_shared<RoomData>();
    return *found;
}

bool IsPlacedIn(const RoomData& data, int32_t id) {
    const int32_t* state = data.furnitureState.Find(id);
    return state && *state == 1;
}
}  // namespace

RoomScenario::RoomScenario(std::string roomDocument) {
    std::vector<uint8_t> bytes;
    if (roomDocument.empty()) {
        auto packaged = engine::Resources::LoadBytes(std::string(ConfigLoader::FilePrefix) + "home_room_config");
        if (packaged) bytes = std::move(*packaged);
    } else {
        bytes.assign(roomDocument.begin(), roomDocument.end());
    }
    cfg_ = ConfigLoader::Deserialize<Core::Model::Room::RoomCfgBundle>(bytes);
    // When no configuration could be read an empty one is used, so the other methods need no null
    // check on cfg_; no room is then current and purchases are refused.
    if (!cfg_) cfg_ = std::make_shared<Core::Model::Room::RoomCfgBundle>();
}

RoomScenario::~RoomScenario() = default;

void RoomScenario::Seed(UserData& user, int64_t coins) const {
    // CurrentRoom skips rooms without a record, so the first room needs one before anything can be
    // bought.
    if (!cfg_->roomList.empty() && cfg_->roomList.front()) RecordOf(user, cfg_->roomList.front()->id);
    if (!user.baseData) return;
    auto coin = std::make_shared<ItemRecord>();
    coin->id = kCoinKey / 100;
    coin->type = kCoinKey % 100;
    coin->count = coins;
    user.baseData->items.SetItem(kCoinKey, coin);
}

// Follows the configured order and takes the first room whose record has claim state 0: with room
// 1 at 1 and room 2 at 0 the result is 2. Returns 0 when none qualifies.
int32_t RoomScenario::CurrentRoom(const UserData& user) const {
    if (!user.home) return 0;
    for (const auto& room : cfg_->roomList) {
        if (!room) continue;
        const auto* data = user.home->roomMap.Find(room->id);
        if (data && *data && (*data)->claimState.Value() == 0) return room->id;
    }
    return 0;
}

// The checks come before the first change, so a refused purchase leaves the user's data as it was.
// Another event gives an empty list.
std::vector<ws_proto::GeneralMsgData> RoomScenario::Handle(UserData& user, const std::string& event,
                                                           const std::string& data) {
    if (event != kEvent) return {};
    furniture::RoomFurnitureBuyReq req;
    if (!req.ParseFromString(data)) return {Refusal(kErrBadRequest)};
    const int32_t current = CurrentRoom(user);
    // 0 means that no room is current, and without its own test a request naming room 0 would
    // match it.
    if (current == 0 || req.roomid() != current) return {Refusal(kErrNotCurrentRoom)};
    const RoomInfo* room = nullptr;
    size_t roomIndex = 0;
    for (size_t i = 0; i < cfg_->roomList.size(); ++i)
        if (cfg_->roomList[i] && cfg_->roomList[i]->id == current) room = cfg_->roomList[i].get(), roomIndex = i;
    auto& record = RecordOf(user, current);

    // The piece must be configured and the first unplaced piece of its group.
    const auto* info = room->furnitureInfoMap.Find(req.furnitureid());
    bool next = false;
    // Groups move on separately: with groups [1, 2] and [3] and piece 1 placed, 2 and 3 can be
    // bought, while 1 is refused.
    for (const auto& group : room->unlockList) {
        auto first = std::find_if(group.begin(), group.end(), [&](int32_t id) { return !IsPlacedIn(*record, id); });
        if (first != group.end() && *first == req.furnitureid()) next = true;
    }
    if (!info || !*info || !next) return {Refusal(kErrNotNext)};

    // The whole price, summed per item key.
    std::map<int32_t, int64_t> price;
    // Costs that share a key are added up before the check: with 100 held, prices of 60 and 50
    // would each pass alone but need 110 together.
    if ((*info)->unlockCost)
        for (const auto& cost : *(*info)->unlockCost)
            if (cost && cost->count > 0) price[protocol::ItemKeyOf(cost->id, cost->type)] += cost->count;
    for (const auto& [key, count] : price)
        if (Held(user, key) < count) return {Refusal(kErrShort)};

    protocol::UserDataSync sync;
    std::map<int32_t, int64_t> bag;  // the keys that change, with their new counts
    for (const auto& [key, count] : price) bag[key] = Held(user, key) - count;
    // Has to precede the completeness loop, which reads this state; otherwise the last piece would
    // not finish its room.
    record->furnitureState.SetItem(req.furnitureid(), 1);
    const std::string roomPath = "home.roomMap." + std::to_string(current);
    *sync.add_data_change_list() = Set(roomPath + ".furnitureState." + std::to_string(req.furnitureid()), Pack(int32_t{1}));

    furniture::RoomFurnitureBuyResp resp;
    resp.set_roomid(current);
    resp.set_furnitureid(req.furnitureid());
    bool complete = true;
    for (const auto& [id, piece] : room->furnitureInfoMap)
        if (!IsPlacedIn(*record, id)) complete = false;
    if (complete) {
        record->claimState.SetValue(1);
        resp.set_claimstate(1);
        *sync.add_data_change_list() = Set(roomPath + ".claimState", Pack(int32_t{1}));
        for (const auto& reward : room->rewards) {
            if (!reward || reward->count <= 0) continue;
            const int32_t key = protocol::ItemKeyOf(reward->id, reward->type);
            // A reward in the currency just spent builds on the reduced count, since the user's
            // items are not written yet: 1000 held, 100 paid and 50 rewarded gives 950, where a
            // fresh lookup would give 1050.
            bag[key] = (bag.count(key) ? bag[key] : Held(user, key)) + reward->count;
            *resp.add_rewards() = protocol::ItemFromKey(key, reward->count);
        }
        if (roomIndex + 1 < cfg_->roomList.size() && cfg_->roomList[roomIndex + 1]) {
            const int32_t nextRoom = cfg_->roomList[roomIndex + 1]->id;
            // Without this record CurrentRoom would pass the following room over.
            RecordOf(user, nextRoom);
            *sync.add_data_change_list() = Set("home.roomMap." + std::to_string(nextRoom) + ".claimState", Pack(int32_t{0}));
        }
    }
    // Writes final counts, not differences, so a key both paid and rewarded yields a single item
    // change.
    for (const auto& [key, count] : bag) {
        ItemRecord after;
        after.id = key / 100;
        after.type = key % 100;
        after.count = count;
        if (user.baseData) user.baseData->items.SetItem(key, std::make_shared<ItemRecord>(after));
        *sync.add_data_change_list() = Set("baseData.items." + std::to_string(key), Pack(after));
    }
    {
        std::lock_guard lock(mutex_);
        placed_.push_back(std::to_string(current) + ":" + std::to_string(req.furnitureid()));
    }
    ws_proto::GeneralMsgData msg;
    msg.set_event(kEvent);
    msg.set_errcode(1);
    msg.set_data(resp.SerializeAsString());
    msg.set_datachange(sync.SerializeAsString());
    return {msg};
}

void RoomScenario::Attach(GameServer& server) {
    // Handle changes the user it is given, so it runs on the one that Update hands over. The
    // handler keeps `this`, so the scenario must outlive its use by the server.
    server.AddEventHandler([this, &server](int32_t userId, const ws_proto::Req& req) {
        if (req.sendmsgreq().event() != kEvent) return;
        const std::string data = req.sendmsgreq().data();
        server.Update(userId, [&](UserData& user) { return Handle(user, kEvent, data); });
    });
}

std::vector<std::string> RoomScenario::Placed() const {
    std::lock_guard lock(mutex_);
    return placed_;
}

std::string RoomScenario::Describe(const UserData& user) {
    if (!user.home) return "no rooms";
    // Sorting the rooms here and the pieces below keeps the text independent of the order in which
    // the maps iterate.
    std::map<int32_t, std::shared_ptr<RoomData>> sorted;
    for (const auto& [id, data] : user.home->roomMap) sorted[id] = data;
    std::string out;
    for (const auto& [id, data] : sorted) {
        if (!out.empty()) out += "; ";
        out += "room " + std::to_string(id) + " claim " + std::to_string(data ? data->claimState.Value() : 0) + " placed [";
        std::vector<int32_t> placed;
        if (data)
            for (const auto& [f, state] : data->furnitureState)
                if (state == 1) placed.push_back(f);
        std::sort(placed.begin(), placed.end());
        for (size_t i = 0; i < placed.size(); ++i) out += (i ? ", " : "") + std::to_string(placed[i]);
        out += "]";
    }
    return out;
}

}  // namespace sandbox::game
