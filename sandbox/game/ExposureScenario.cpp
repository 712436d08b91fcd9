/*
 * Offers exposures to users, remembers which gifts are still claimable, and turns claim requests
 * into items. The user's record holds what can be shown, while `held_`, guarded by `mutex_`, holds
 * what can be paid; Offer fills both and Answer empties both. Serve seeds the record, then
 * registers a handler that passes claim events to Answer inside server.Update. The prop and toy
 * exposures are seeded without a gift, so they exist in the record alone.
 */
#include "sandbox/game/ExposureScenario.h"

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Item.h"
#include "model/Social.h"
#include "model/SocialFormatters.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/game/request.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/codec/Base64Message.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

using ::Core::Model::Exposure::ExposureData;
using ItemRecord = ::Core::Model::Component::Item::Item;

namespace {

constexpr const char* kMapPattern = "exposureData.newExposureContentMap.";

template <class T>
std::string Bytes(const T& record) {
    const auto bytes = engine::MessagePackSerializer::Serialize(record);
    return std::string(bytes.begin(), bytes.end());
}

ExposureData Exposure(const std::string& id, int32_t templateId, int32_t priority, std::string ext) {
    ExposureData e;
    e.exposureId = id;
    e.templateId = templateId;
    e.exhibitState = 1;
    e.priority = priority;
    e.ext = std::move(ext);
    return e;
}

ws_proto::GeneralMsgData Message(const std::string& event, const std::string& data, int32_t err,
                                 const protocol::UserDataSync* changes = nullptr) {
    ws_proto::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_data(data);
    msg.set_errcode(err);
    // Without `changes` the field stays unset, as in the error replies.
    if (changes) msg.set_datachange(changes->SerializeAsString());
    return msg;
}

}  // namespace

ExposureScenario::ExposureScenario(std::string senderId) : senderId_(std::move(senderId)) {}

ExposureData ExposureScenario::GiftExposure(const std::string& exposureId, const Gift& gift, int32_t priority) {
    public_::GiftExposureExt ext;
    ext.set_id(gift.id);
    ext.set_sendid(gift.senderId);
    for (const auto& item : gift.items) *ext.add_items() = item;
    return Exposure(exposureId, kGiftTemplate, priority, protocol::ToBase64Text(ext));
}

ExposureData ExposureScenario::PropExposure(const std::string& exposureId, int32_t propId, int32_t priority) {
    public_::ToolExposureExt ext;
    ext.set_id(propId);
    return Exposure(exposureId, kPropTemplate, priority, protocol::ToBase64Text(ext));
}

// Here `ext` is plain text, unlike the Base64 protobuf messages of the gift and prop exposures.
ExposureData ExposureScenario::ToyExposure(const std::string& exposureId, int32_t priority) {
    return Exposure(exposureId, kToyTemplate, priority, "claw");
}

ExposureScenario::Gift ExposureScenario::FixtureGift() const {
    Gift gift{kGiftId, senderId_, {}};
    public_::Item coins;
    coins.set_id(kCoinId);
    coins.set_type(kCoinType);
    coins.set_count(kGiftCoins);
    gift.items.push_back(coins);
    return gift;
}

// The messages returned by Offer are dropped, so seeding changes the record without announcing it.
// Seeding again makes the fixture gift claimable once more, as its held entry is written anew.
void ExposureScenario::Seed(UserData& user, const std::string& userId) {
    const Gift gift = FixtureGift();
    Offer(user, userId, GiftExposure(kGiftExposure, gift), &gift);
    Offer(user, userId, PropExposure(kPropExposure, kPropId));
    Offer(user, userId, ToyExposure(kToyExposure));
}

std::vector<ws_proto::GeneralMsgData> ExposureScenario::Offer(UserData& user, const std::string& userId,
                                                              const ExposureData& exposure, const Gift* gift) {
    const std::string id = exposure.exposureId.value_or(std::string());
    auto record = std::make_shared<ExposureData>(exposure);
    user.exposureData->newExposureContentMap.SetItem(id, record);
    // Claims name the gift's id, but the record's map is keyed by exposure id, so the held entry
    // keeps both. Offering the same gift id again replaces the entry.
    if (gift) {
        std::lock_guard lock(mutex_);
        held_[userId][gift->id] = Held{*gift, id};
    }
    protocol::UserDataSync sync;
    auto* item = sync.add_data_change_list();
    item->set_pattern(kMapPattern + id);
    item->set_value(Bytes(*record));
    return {Message("game.data.change", {}, 1, &sync)};
}

std::vector<ws_proto::GeneralMsgData> ExposureScenario::Answer(UserData& user, const std::string& userId,
                                                               const std::string& data) {
    request::UserGiftClaimReq req;
    if (!req.ParseFromString(data) || req.ids_size() == 0) return {Message(kClaimEvent, data, kErrBadRequest)};
    std::vector<Held> granted;
    {
        // Taking the gift out and erasing it under one lock is what makes it payable once: a
        // repeated request, or the same id twice in one request, no longer finds it. Unknown ids
        // are skipped, so a request for one held and one unknown gift still pays the held one.
        // `grants_` counts gifts, not requests.
        std::lock_guard lock(mutex_);
        auto& held = held_[userId];
        for (const auto& id : req.ids()) {
            auto it = held.find(id);
            if (it == held.end()) continue;
            granted.push_back(std::move(it->second));
            held.erase(it);
            ++grants_;
        }
    }
    if (granted.empty()) return {Message(kClaimEvent, data, kErrNoGift)};
    protocol::UserDataSync sync;
    request::UserGiftClaimReq answered;
    // Sums by item key, so two gifts with 30 and 20 of the same item give a single change of 50
    // and not two competing totals.
    std::map<int32_t, int64_t> added;
    for (const auto& h : granted) {
        answered.add_ids(h.gift.id);
        for (const auto& item : h.gift.items) added[protocol::ItemKeyOf(item)] += item.count();
        user.exposureData->newExposureContentMap.Remove(h.exposureId);
        auto* change = sync.add_data_change_list();
        change->set_pattern(kMapPattern + h.exposureId);
        change->set_value(std::string("\xC0", 1));  // a delete carries a nil value
        change->set_is_delete(true);
    }
    for (const auto& [key, count] : added) {
        auto record = std::make_shared<ItemRecord>();
        // Starts from a copy of the held item, which keeps its other fields; the new object then
        // replaces the old one in the map. With 100 held and 50 added, the change carries the
        // total of 150.
        if (auto* held = user.baseData->items.Find(key); held && *held) *record = **held;
        // Used only to split the key into id and type; its count of 0 is not read.
        const public_::Item item = protocol::ItemFromKey(key, 0);
        record->id = item.id();
        record->type = item.type();
        record->count += count;
        user.baseData->items.SetItem(key, record);
        auto* change = sync.add_data_change_list();
        change->set_pattern("baseData.items." + std::to_string(key));
        change->set_value(Bytes(*record));
    }
    // The reply lists the gifts that were paid, which can be fewer than the ids asked for.
    return {Message(kClaimEvent, answered.SerializeAsString(), 1, &sync)};
}

// Only the claim is withdrawn. The exposure stays in the user's record, and a later claim for this
// gift alone is answered with kErrNoGift.
void ExposureScenario::Withdraw(const std::string& userId, const std::string& giftId) {
    std::lock_guard lock(mutex_);
    held_[userId].erase(giftId);
}

bool ExposureScenario::Holds(const std::string& userId, const std::string& giftId) const {
    std::lock_guard lock(mutex_);
    // Uses find because operator[] would insert an entry for an unknown user and is not available
    // in a const method.
    auto user = held_.find(userId);
    return user != held_.end() && user->second.count(giftId);
}

int32_t ExposureScenario::Grants() const {
    std::lock_guard lock(mutex_);
    return grants_;
}

void ExposureScenario::Serve(GameServer& server, int32_t userId) {
    const std::string user = std::to_string(userId);
    server.Update(userId, [this, user](UserData& record) {
        Seed(record, user);
        return std::vector<ws_proto::GeneralMsgData>{};
    });
    server.AddEventHandler([this, &server, userId, user](int32_t from, const ws_proto::Req& req) {
        if (from != userId || req.sendmsgreq().event() != kClaimEvent) return;
        const std::string data = req.sendmsgreq().data();
        // The callback refers to the local `data`, so it relies on Update running it before
        // returning.
        server.Update(userId, [this, &user, &data](UserData& record) { return Answer(record, user, data); });
    });
}

bool ExposureScenario::OfferGiftAgain(GameServer& server, int32_t userId) {
    // A gift that is still held is left as it is. After a claim or a Withdraw it is offered again
    // under the same gift and exposure ids.
    if (Holds(std::to_string(userId), kGiftId)) return false;
    const Gift gift = FixtureGift();
    Offer(server, userId, GiftExposure(kGiftExposure, gift), &gift);
    return true;
}

void ExposureScenario::Offer(GameServer& server, int32_t userId, const ExposureData& exposure, const Gift* gift) {
    const std::string user = std::to_string(userId);
    // The inner Offer takes `mutex_` itself, so this must not be called with that mutex held.
    server.Update(userId, [&](UserData& record) { return Offer(record, user, exposure, gift); });
}

}  // namespace sandbox::game
