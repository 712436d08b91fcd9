/*
 * Turns server pushes about players and clans into cached rows and change events, and serves those
 * rows to the social views. A push is decoded, its nested record is parsed and checked for an id,
 * and the result is saved before listeners are told. Look-ups try memory, then for users the
 * database, then make a default that is saved as well; they don't ask the server, so fresh data
 * needs a Query call whose answer reaches a handler later. ProfileListSync works apart from these
 * tables: it refills the player's picture lists and announces that on an event bus.
 */
#include "game/social/SocialInfoCache.h"

#include <optional>

#include "engine/core/Log.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventBus.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/items/ItemStorageAccess.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/public/public.pb.h"
#include "social/controller/SocialHelper.h"
#include "social/group/GroupDB.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialSdk.h"
#include "social/user/UserDB.h"

namespace Sdk = Com::Vantor::SocialSdk;

namespace {

// Holds the subscribers next to the cached tables; ClearMemory empties the tables but leaves the
// events, so listeners stay subscribed.
struct State {
    SocialInfoEvents events;
    engine::Dictionary<std::string, SocialInfoCache::LocalUser> users;
    engine::Dictionary<std::string, SocialInfoCache::LocalUserEx> userExtras;
    engine::Dictionary<std::string, SocialInfoCache::LocalGroupEx> groupExtras;
};

State& S() {
    static State state;
    return state;
}

Sdk::DbInterface* Db() { return Sdk::SocialSdk::DbOrNull(); }

// Decodes a push payload into its typed message. On false the handlers return at once, before they
// touch any state.
template <class M>
bool Parse(const ws_proto::GeneralMsgData& message, M& out) {
    if (out.ParseFromString(message.data())) return true;
    engine::Log::Warning("social info: undecodable " + message.event() + " dropped");
    return false;
}

// Stamps the row with the server time, then writes it to the database, if there is one, and to
// memory. The stamp is what pruning sorts by, so each save makes a row count as fresh, including
// the save GetUser does for a row it has just loaded.
void SaveUser(SocialInfoCache::LocalUser user) {
    user.UpdateTime = ServerClock::Now();
    if (auto* db = Db()) db->InsertOrReplace(user);
    S().users.Set(user.UserID, std::move(user));
}

void SaveUserExtra(SocialInfoCache::LocalUserEx extra) {
    extra.UpdateTime = ServerClock::Now();
    if (auto* db = Db()) db->InsertOrReplace(extra);
    S().userExtras.Set(extra.UserID, std::move(extra));
}

// Clan extras are held in memory only; there is no database row to load them from after
// ClearMemory.
void SaveGroupExtra(SocialInfoCache::LocalGroupEx extra) {
    extra.UpdateTime = ServerClock::Now();
    S().groupExtras.Set(extra.GroupID, std::move(extra));
}

// The user record travels as serialized bytes inside the detail message, so it needs a second
// decode. The id is the key of the tables, which is why a record without one is refused.
bool ParseUser(const public_::UserDetailInfo& detail, social_sdk_ws::UserInfo& info) {
    if (!info.ParseFromString(detail.socialuserinfo())) {
        engine::Log::Warning("social info: undecodable user record dropped");
        return false;
    }
    if (info.userid().empty()) {
        engine::Log::Warning("social info: user record without id dropped");
        return false;
    }
    return true;
}

// Splits one record over two rows with the same id: the social kit's user row and the game's extra
// values. Group and membership data that came along go to the group cache. The event comes last,
// so a listener that reads any of these finds the new values.
void StoreUserDetail(const public_::UserDetailInfo& detail, const social_sdk_ws::UserInfo& info) {
    SocialInfoCache::LocalUser user = Sdk::UserDB::Transfer(info);
    SocialInfoCache::LocalUserEx extra;
    extra.UserID = info.userid();
    extra.PlayerExp = detail.playerexp();
    extra.Gender = detail.gender();
    extra.Prosperity = detail.prosperity();
    extra.MainHomeLv = detail.mainhomelv();
    user.ClanID = info.clanid();
    SaveUser(user);
    SaveUserExtra(extra);
    if (info.has_groupinfo()) Sdk::GroupDB::SaveGroupInfoCache(&info.groupinfo());
    if (info.has_opuser()) Sdk::GroupDB::SaveGroupMemberInfoCache(&info.opuser());
    const auto& state = S();
    // Listeners get references to the table entries, which carry the new UpdateTime that the local
    // copies lack. A listener that wants to keep the values must copy them.
    state.events.onUserInfoChanged.Invoke(*state.users.Find(user.UserID), *state.userExtras.Find(extra.UserID));
}

// Overlays the player's live data on copies of the rows; for other users it does nothing. The
// tables are not changed, so the overlay is worked out afresh on each GetUser.
void ApplyOwnData(SocialInfoCache::LocalUser& user, SocialInfoCache::LocalUserEx& extra) {
    if (!Sdk::SocialHelper::IsSelf(user.UserID)) return;
    auto& own = *GameData::User().social;
    user.Nickname = own.nickname.Value();
    user.FaceURL = own.profile.Value();
    extra.Gender = own.gender.Value();
    extra.PlayerExp = ItemStorageAccess::GetCount(SocialInfoCache::kExperienceItemKey);
    extra.Prosperity = GameData::User().prosperityData->totalProsperity.Value();
    extra.MainHomeLv = own.mainHomeLv.Value();
}

// Deletes the rows with the oldest UpdateTime above the cap: with 2003 rows, the first 3 in
// ascending order go. At 2000 or fewer nothing is deleted.
template <class T>
void PruneTable(Sdk::DbInterface& db) {
    const int64_t count = db.Query<T>().Count();
    if (count <= SocialInfoCache::kMaxStoredUsers) return;
    db.DeleteAll(db.Query<T>().OrderBy("UpdateTime").Take(count - SocialInfoCache::kMaxStoredUsers).ToList());
}

}  // namespace

void SocialInfoCache::QueryUser(const std::string& userId) {
    if (!userId.empty()) DefaultSocialRequest::UserQuery(userId);
}

void SocialInfoCache::QueryUsers(const std::vector<std::string>& userIds) {
    if (!userIds.empty()) DefaultSocialRequest::UserBatchQuery(userIds);
}

void SocialInfoCache::QueryGroup(const std::string& groupId) {
    if (!groupId.empty()) DefaultSocialRequest::GroupBatchQuery({groupId});
}

void SocialInfoCache::QueryGroups(const std::vector<std::string>& groupIds) {
    if (!groupIds.empty()) DefaultSocialRequest::GroupBatchQuery(groupIds);
}

// The two rows are looked up separately, since either can be missing without the other. The
// results are copies, so a caller may change or keep them without affecting the cache.
std::pair<SocialInfoCache::LocalUser, SocialInfoCache::LocalUserEx> SocialInfoCache::GetUser(const std::string& userId) {
    auto& state = S();
    auto* db = Db();
    LocalUser user;
    if (const auto* held = state.users.Find(userId)) {
        user = *held;
    } else {
        std::optional<LocalUser> stored = db ? db->Get<LocalUser>(userId) : std::nullopt;
        if (!stored) {
            stored.emplace();
            stored->UserID = userId;
            // The placeholder is saved like a real row, so later look-ups find it until a pushed
            // record with the same id replaces it.
            stored->Nickname = "Player " + userId;
        }
        SaveUser(std::move(*stored));
        user = *state.users.Find(userId);
    }
    LocalUserEx extra;
    if (const auto* held = state.userExtras.Find(userId)) {
        extra = *held;
    } else {
        std::optional<LocalUserEx> stored = db ? db->Get<LocalUserEx>(userId) : std::nullopt;
        if (!stored) {
            stored.emplace();
            stored->UserID = userId;
        }
        SaveUserExtra(std::move(*stored));
        extra = *state.userExtras.Find(userId);
    }
    // This must stay after both saves and work on the copies, or the player's live values would be
    // written into the cached rows.
    ApplyOwnData(user, extra);
    return {std::move(user), std::move(extra)};
}

// An unknown clan gets an entry with just its id set; OnGroupInfoList replaces it when the real
// values arrive. No event is raised for the made entry.
SocialInfoCache::LocalGroupEx SocialInfoCache::GetGroup(const std::string& groupId) {
    if (const auto* held = S().groupExtras.Find(groupId)) return *held;
    LocalGroupEx extra;
    extra.GroupID = groupId;
    SaveGroupExtra(extra);
    return *S().groupExtras.Find(groupId);
}

SocialInfoEvents& SocialInfoCache::events() { return S().events; }
const engine::Dictionary<std::string, SocialInfoCache::LocalUser>& SocialInfoCache::users() { return S().users; }
const engine::Dictionary<std::string, SocialInfoCache::LocalUserEx>& SocialInfoCache::userExtras() { return S().userExtras; }
const engine::Dictionary<std::string, SocialInfoCache::LocalGroupEx>& SocialInfoCache::groupExtras() { return S().groupExtras; }

void SocialInfoCache::ClearMemory() {
    auto& state = S();
    state.users.Clear();
    state.userExtras.Clear();
    state.groupExtras.Clear();
}

// Handles a change of the player's own record. Both decodes are done before the first write, so a
// bad payload leaves the live data and the cache as they were.
void SocialInfoCache::OnUserInfoChange(const ws_proto::GeneralMsgData& message) {
    response::UserInfoChangeResp resp;
    if (!Parse(message, resp)) return;
    social_sdk_ws::UserInfo info;
    if (!ParseUser(resp.userinfo(), info)) return;
    auto& own = *GameData::User().social;
    // The live values are set before the row is stored, because storing raises the event and a
    // listener calling GetUser for the player gets these values through the overlay.
    own.nickname.SetValue(info.nickname());
    own.gender.SetValue(resp.userinfo().gender());
    own.profile.SetValue(info.faceurl());
    own.mainHomeLv.SetValue(resp.userinfo().mainhomelv());
    StoreUserDetail(resp.userinfo(), info);
}

// Updates the live level even when the player's id is not known yet; only the cached row needs the
// id. This path raises no onUserInfoChanged.
void SocialInfoCache::OnMainHomeLevelChange(const ws_proto::GeneralMsgData& message) {
    response::MainHomeLvChange resp;
    if (!Parse(message, resp)) return;
    GameData::User().social->mainHomeLv.SetValue(resp.mainhomelv());
    const std::string self = Sdk::SocialHelper::UserId();
    if (self.empty()) return;
    // Called for its side effect: it makes sure an extra row exists, so the Find below can't
    // return null.
    GetUser(self);
    LocalUserEx extra = *S().userExtras.Find(self);  // the stored values, not the own overlay
    extra.MainHomeLv = resp.mainhomelv();
    SaveUserExtra(std::move(extra));
}

void SocialInfoCache::OnUserInfoQuery(const ws_proto::GeneralMsgData& message) {
    response::UserInfoQueryResp resp;
    if (!Parse(message, resp)) return;
    social_sdk_ws::UserInfo info;
    if (!ParseUser(resp.userinfo(), info)) return;
    StoreUserDetail(resp.userinfo(), info);
    PruneStoredUsers();
}

void SocialInfoCache::OnUserInfoList(const ws_proto::GeneralMsgData& message) {
    response::UserInfoListQueryResp resp;
    if (!Parse(message, resp)) return;
    for (const auto& detail : resp.userinfolist()) {
        social_sdk_ws::UserInfo info;
        // A bad record is skipped by itself and the rest of the list is still stored. Pruning
        // waits until after the loop, so it runs once per message.
        if (ParseUser(detail, info)) StoreUserDetail(detail, info);
    }
    PruneStoredUsers();
}

void SocialInfoCache::OnGroupInfoList(const ws_proto::GeneralMsgData& message) {
    response::GroupInfoListResp resp;
    if (!Parse(message, resp)) return;
    for (const auto& detail : resp.grouplist()) {
        social_sdk_ws::GroupInfo info;
        if (!info.ParseFromString(detail.socialgroupinfo())) {
            engine::Log::Warning("social info: undecodable clan record dropped");
            continue;
        }
        if (info.groupid().empty()) {
            engine::Log::Warning("social info: clan record without id dropped");
            continue;
        }
        LocalGroupEx extra;
        extra.GroupID = info.groupid();
        extra.Prosperity = detail.prosperity();
        // The kit's group cache and the extra row are both saved before the event, so a listener
        // can read the clan's name and its prosperity together.
        Sdk::GroupDB::SaveGroupInfoCache(&info);
        SaveGroupExtra(extra);
        S().events.onGroupInfoChanged.Invoke(*S().groupExtras.Find(extra.GroupID));
    }
}

// Trims the database only, each table by its own count; entries in memory stay, and without a
// database there is nothing to do.
void SocialInfoCache::PruneStoredUsers() {
    auto* db = Db();
    if (!db) return;
    PruneTable<LocalUser>(*db);
    PruneTable<LocalUserEx>(*db);
}

namespace {
// Returns a reference to the pointer so that SetBus can assign through it. The bus is not owned:
// it must outlive its use here or be reset with SetBus(nullptr), which brings back the scene's
// bus.
EventBus*& GivenBus() {
    static EventBus* bus = nullptr;
    return bus;
}
}  // namespace

Core::Model::Social::UserProfileData& ProfileListSync::GetProfileData() {
    return *GameData::User().social->userProfileDataList;
}

void ProfileListSync::OnProfileList(const ws_proto::GeneralMsgData& message) {
    response::UserProfileListResp resp;
    if (!Parse(message, resp)) return;
    auto& data = GetProfileData();
    // Cleared only after the payload has decoded, so a bad message keeps the old lists.
    data.unlockList.clear();
    data.lockList.clear();
    auto copy = [](const response::ProfileInfo& p) {
        auto info = std::make_shared<Core::Model::Social::ProfileInfo>();
        info->profile = p.profile();
        info->tipKey = p.tipkey();
        return info;
    };
    for (const auto& p : resp.unlocklist()) data.unlockList.push_back(copy(p));
    for (const auto& p : resp.locklist()) data.lockList.push_back(copy(p));
    // Without a bus the lists are still replaced, but nobody is told.
    if (EventBus* bus = Bus()) bus->Publish(EventProfileListChanged{});
}

// Looked up on each call and not cached, so a scene service that appears or changes later is used.
EventBus* ProfileListSync::Bus() {
    if (GivenBus()) return GivenBus();
    EventBusObj* obj = EventBusObj::Instance();
    return obj && obj->MyEventBus ? obj->MyEventBus->Bus() : nullptr;
}

void ProfileListSync::SetBus(EventBus* bus) { GivenBus() = bus; }
