/*
 * Keeps the local friend and application rows in step with the social service. Outgoing calls only
 * send a request and leave the rows alone; the rows change when a push arrives. FriendMsgHelper
 * routes pushes by event to the current Friend service, which either applies one notification or
 * compares a full list with the database. Handlers store the profiles through the users interface
 * first, then write the rows, then raise the listener events, so a subscriber that reads the
 * database finds the new state.
 */
#include "social/friend/Friend.h"

#include <functional>

#include "engine/core/Log.h"
#include "foundation/contexts/Context.h"
#include "social/controller/SocialHelper.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/Constant.h"
#include "social/sdk/DbInterface.h"
#include "social/sdk/SocialParse.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/TopicType.h"
#include "social/sdk/UsersInterface.h"
#include "social/sdk/WSUtils.h"
#include "social/user/LocalUser.h"

namespace Com::Vantor::SocialSdk {

namespace sw = social_sdk_ws;

namespace {

// Returns void so that a handler, itself void, can log and leave in one statement with return
// Rejected(...).
void Rejected(int32_t code, const char* what) {
    engine::Log::Warning(std::string("friend.notification ") + std::to_string(code) + " rejected: " + what + " absent");
}

template <class T>
std::vector<T> ToVector(const google::protobuf::RepeatedPtrField<T>& list) {
    return std::vector<T>(list.begin(), list.end());
}

// The service is looked up when a push arrives, not when the route is made. Friend creates its
// helper while it is itself being constructed, so the routes must not need a finished service at
// that point. A push that finds no service is dropped.
PushHandler::Route ToFriend(void (Friend::*handler)(const sw::GeneralMsgData&)) {
    return [handler](const sw::GeneralMsgData& msg) {
        if (auto f = Contexts::Context::Services<Friend>()) (f.get()->*handler)(msg);
    };
}

}  // namespace

// The replies to an add or a response are routed to ErrorTip alone, so they can show a tip but
// change no row.
FriendMsgHelper::FriendMsgHelper() {
    RegisterEvent(EventNameConst::TopicFriendSync, ToFriend(&Friend::OnHandleSync));
    RegisterEvent(EventNameConst::FriendNotification, ToFriend(&Friend::OnHandleNotifyMessages));
    RegisterEvent(EventNameConst::FriendList, ToFriend(&Friend::OnHandleList));
    RegisterEvent(EventNameConst::FriendApplyList, ToFriend(&Friend::OnHandleApplyList));
    RegisterEvent(EventNameConst::FriendAdd, ToFriend(&Friend::ErrorTip));
    RegisterEvent(EventNameConst::FriendResponse, ToFriend(&Friend::ErrorTip));
}

// Only the user id goes into the friend row; the rest of the profile reaches the user store
// through UsersInterface.
LocalFriend Convert::ServerDataToLocal(const sw::FriendInfo& info) const { return LocalFriend{info.frienduser().userid()}; }

LocalFriendRequest Convert::ServerDataToLocal(const sw::FriendRequest& request) const {
    return LocalFriendRequest{request.fromuserid(), request.handleresult()};
}

// FriendDB

std::optional<LocalFriend> FriendDB::GetFriend(const std::string& userId) { return SocialSdk::Db().Get<LocalFriend>(userId); }
bool FriendDB::IsFriend(const std::string& userId) { return GetFriend(userId).has_value(); }
std::optional<LocalFriendRequest> FriendDB::GetApplication(const std::string& fromUserId) {
    return SocialSdk::Db().Get<LocalFriendRequest>(fromUserId);
}
std::vector<LocalFriend> FriendDB::GetFriendList() { return SocialSdk::Db().Query<LocalFriend>().ToList(); }
int32_t FriendDB::GetFriendListCount() { return int32_t(SocialSdk::Db().Query<LocalFriend>().Count()); }
std::vector<LocalFriendRequest> FriendDB::GetApplicationList() { return SocialSdk::Db().Query<LocalFriendRequest>().ToList(); }
std::vector<LocalFriendRequest> FriendDB::GetActiveApplicationList() {
    return SocialSdk::Db().Query<LocalFriendRequest>().Where("HandleResult", LocalFriendRequest::UnhandledApplication).ToList();
}
int32_t FriendDB::GetActiveApplicationCount() {
    return int32_t(
        SocialSdk::Db().Query<LocalFriendRequest>().Where("HandleResult", LocalFriendRequest::UnhandledApplication).Count());
}

// An empty keyword matches every friend, because find returns position 0 for it. With keyword "00"
// the id "1001" matches at position 1, and its profile is then not read at all.
std::vector<LocalFriend> FriendDB::SearchFriends(const std::string& keyword) {
    std::vector<LocalFriend> found;
    DbInterface& db = SocialSdk::Db();
    for (auto& f : GetFriendList()) {
        bool match = f.FriendUserID.find(keyword) != std::string::npos;
        // The stored profile only: a search makes no placeholders and asks the service nothing.
        if (!match)
            if (auto profile = db.Get<LocalUser>(f.FriendUserID))
                match = profile->Nickname.find(keyword) != std::string::npos;
        if (match) found.push_back(std::move(f));
    }
    return found;
}

// Friend

Friend::Friend() : listener(std::make_shared<Listener>()), convert(std::make_shared<Convert>()) {
    // One delegate serves the four single-application events. The list events are not subscribed,
    // which is why SyncApplications has to refresh the red dot itself.
    engine::Delegate<void(const LocalFriendRequest&)> refresh(this, &Friend::OnApplicationChanged);
    listener->OnApplicationAdded.Add(refresh);
    listener->OnApplicationDeleted.Add(refresh);
    listener->OnApplicationAccepted.Add(refresh);
    listener->OnApplicationRejected.Add(refresh);
    RefreshRedDot();
}

Friend::~Friend() = default;

// Handlers test listener before raising an event because it is null from here on. They also build
// a temporary Convert instead of using the member, which is reset here too.
void Friend::Dispose() {
    listener.reset();
    convert.reset();
}

// Without the self id hook nobody counts as self.
bool Friend::IsSelf(const std::string& userId) {
    return SocialSdk::GetSelfUserIdFunc && userId == SocialSdk::GetSelfUserIdFunc();
}

void Friend::RefreshRedDot() {
    if (!SocialSdk::DbOrNull()) return;  // no player database yet: nothing to count
    // Sends the full number of unhandled applications rather than a difference, and sends 0 as
    // well, so handling the last one is reported too.
    SocialSdk::SendEventRedDot(SocialSdk::RedDotKey_FriendsApplication, FriendDB::GetActiveApplicationCount());
}

void Friend::Send(const char* event, const google::protobuf::MessageLite& msg) {
    WSUtils::Send(Topics::TopicFriend, event, &msg);
}

void Friend::AddFriend(const std::string& toUserId) {
    sw::AddFriendReq req;
    *req.mutable_commid() = SocialHelper::SelfCommId();
    // Must follow the copy of the self id block: that assignment replaces the whole message and
    // would wipe a receiver set earlier.
    req.mutable_commid()->set_touserid(toUserId);
    Send(EventNameConst::FriendAdd, req);
}

// The result is sent as given and the local row stays unchanged; MarkApplications updates it once
// the result notification comes back.
void Friend::OptFriendApplication(const std::string& toUserId, int32_t handleResult) {
    sw::AddFriendResponseReq req;
    *req.mutable_commid() = SocialHelper::SelfCommId();
    req.mutable_commid()->set_touserid(toUserId);
    req.set_handleresult(handleResult);
    Send(EventNameConst::FriendResponse, req);
}

void Friend::OptAllFriendApplication(int32_t handleResult) {
    sw::AddFriendResponseAllReq req;
    req.set_handleresult(handleResult);
    Send(EventNameConst::FriendResponseAll, req);
}

void Friend::DeleteFriend(const std::string& toUserId) {
    sw::DeleteFriendReq req;
    *req.mutable_commid() = SocialHelper::SelfCommId();
    req.mutable_commid()->set_touserid(toUserId);
    Send(EventNameConst::FriendDelete, req);
}

// Asks for the first page with ten users; further pages cannot be requested through this method.
void Friend::SearchUser(const std::string& content) {
    sw::GetUsersReq req;
    req.set_operationid(SocialHelper::UserId());
    req.set_content(content);
    req.mutable_pagination()->set_pagenumber(1);
    req.mutable_pagination()->set_shownumber(10);
    Send("user.info", req);
}

// A null pagination leaves the field unset in the request instead of sending a page of zeros.
void Friend::GetRecommendFriends(const sw::RequestPagination* pagination) {
    sw::GetUsersReq req;
    req.set_operationid(SocialHelper::UserId());
    if (pagination) *req.mutable_pagination() = *pagination;
    Send("user.recommend", req);
}

// The stored value only decides between update and insert; what is written is the new record. The
// write comes before the event so that listeners see the row in place.
void Friend::StoreFriend(const std::optional<LocalFriend>& stored, const LocalFriend& record) {
    DbInterface& db = SocialSdk::Db();
    if (stored) {
        db.UpdateItem(record);
        if (listener) listener->OnFriendInfoChanged.Invoke(record);
    } else {
        db.InsertItem(record);
        if (listener) listener->OnFriendAdded.Invoke(record);
    }
}

// Sets the result on the rows whose applicant is in ids and skips ids without a row. The row must
// be written before the event, because the red dot counts rows in the database: when the only open
// application is accepted, the count is 0 after the write, while an event raised first would still
// send 1. A result other than accept or reject is stored without an event.
void Friend::MarkApplications(const std::vector<std::string>& ids, int32_t result) {
    auto rows = FriendDB::GetApplicationList();
    for (const std::string& id : ids) {
        for (auto& row : rows) {
            if (row.FromUserID != id) continue;
            row.HandleResult = result;
            SocialSdk::Db().UpdateItem(row);
            if (listener) {
                if (result == LocalFriendRequest::RejectApplication) listener->OnApplicationRejected.Invoke(row);
                else if (result == LocalFriendRequest::AcceptApplication) listener->OnApplicationAccepted.Invoke(row);
            }
            break;
        }
    }
}

// The push is decoded in two steps: the outer TipsComm gives the notification code, and the code
// decides which message type its detail bytes are parsed as. Unknown codes are ignored.
void Friend::OnHandleNotifyMessages(const sw::GeneralMsgData& msg) {
    auto tips = ParseSocial<sw::TipsComm>(msg.data());
    const int32_t code = tips.tipstype();
    UsersInterface* users = SocialSdk::UsersOrNull();
    switch (code) {
        // Both codes run the same steps; the handle result inside the message, not the code,
        // decides what is stored and whether the tip is shown.
        case Constant::FriendApplicationApprovedNotification:
        case Constant::FriendApplicationRejectedNotification: {
            auto t = ParseSocial<sw::FriendApplicationResultTips>(tips.detail());
            // Goes on only when this player is the from side of the result. The row to mark is
            // then found by the to side, since application rows are keyed by the applicant.
            if (!SocialHelper::IsSelf(t.fromuserid())) return;
            MarkApplications({t.touserid()}, t.handleresult());
            if (t.handleresult() == LocalFriendRequest::AcceptApplication) SocialSdk::ShowTip("agree_friend_tips");
            return;
        }
        case Constant::FriendApplicationNotification: {
            auto t = ParseSocial<sw::FriendApplicationTips>(tips.detail());
            if (!t.has_fromtouser()) return Rejected(code, "fromToUser");
            if (users) users->UpdateUserInfo(t.fromtouser());
            auto stored = FriendDB::GetApplication(t.fromtouser().fromuserid());
            LocalFriendRequest record = Convert().ServerDataToLocal(t.fromtouser());
            // A repeated application from the same user overwrites the existing row, including its
            // handle result, and OnApplicationAdded is raised in both cases.
            if (stored) SocialSdk::Db().UpdateItem(record);
            else SocialSdk::Db().InsertItem(record);
            if (listener) listener->OnApplicationAdded.Invoke(record);
            return;
        }
        case Constant::FriendAddedNotification:
        case Constant::FriendInfoUpdatedNotification: {
            // FriendAddedTips and FriendUpdatedTips share their fields.
            auto t = ParseSocial<sw::FriendAddedTips>(tips.detail());
            // The accessor ends in an underscore because friend is a C++ keyword. Both levels are
            // checked because the row's key is read from the nested user.
            if (!t.has_friend_() || !t.friend_().has_frienduser()) return Rejected(code, "friend.friendUser");
            if (users) users->UpdateUserInfo(t.friend_());
            LocalFriend record = Convert().ServerDataToLocal(t.friend_());
            StoreFriend(FriendDB::GetFriend(record.FriendUserID), record);
            return;
        }
        case Constant::FriendDeletedNotification: {
            auto t = ParseSocial<sw::FriendDeletedTips>(tips.detail());
            // Either side may have ended the friendship, so the row to remove is the one of
            // whoever is not this player. For player A, operator A with target B gives B, and
            // operator B with target A gives B as well.
            const std::string other = SocialHelper::IsSelf(t.opuserid()) ? t.targetuserid() : t.opuserid();
            auto stored = FriendDB::GetFriend(other);
            // A notification for a friend who is no longer stored ends here, so a repeated one
            // raises no second event or tip.
            if (!stored) return;
            SocialSdk::Db().DeleteItem(*stored);
            if (listener) listener->OnFriendDeleted.Invoke(*stored);
            SocialSdk::ShowTip("delete_friend_tips");
            return;
        }
        case Constant::MultiFriendAddedTips: {
            auto t = ParseSocial<sw::MultiFriendAddedTips>(tips.detail());
            // The whole batch is checked before anything is written, so one entry without a user
            // rejects the push and leaves profiles and rows as they were.
            for (const auto& f : t.friendlist())
                if (!f.has_frienduser()) return Rejected(code, "friendList[].friendUser");
            if (users) users->UpdateUserInfos(ToVector(t.friendlist()));
            auto rows = FriendDB::GetFriendList();
            for (const auto& f : t.friendlist()) {
                LocalFriend record = Convert().ServerDataToLocal(f);
                std::optional<LocalFriend> stored;
                for (const auto& r : rows)
                    if (r.FriendUserID == record.FriendUserID) stored = r;
                StoreFriend(stored, record);
            }
            return;
        }
        case Constant::MultiFriendApplicationResultTips: {
            auto t = ParseSocial<sw::MultiFriendApplicationResultTips>(tips.detail());
            std::vector<std::string> ids;
            // The player's own id is left out, so only the other users' ids are looked up as
            // applicants.
            for (const auto& id : t.touseridlist())
                if (!SocialHelper::IsSelf(id)) ids.push_back(id);
            MarkApplications(ids, t.handleresult());
            return;
        }
        default:
            return;
    }
}

// Treats the server's list as complete: rows it lacks are deleted, and an empty list therefore
// removes every local friend.
void Friend::SyncFriends(const std::vector<sw::FriendInfo>& serverList) {
    std::function<std::string(const sw::FriendInfo&)> infoKey = [](const sw::FriendInfo& f) { return f.frienduser().userid(); };
    // Repeated ids are reduced first, because the comparison and the inserts below work by user
    // id.
    std::vector<sw::FriendInfo> list = WSUtils::DistinctByKey(serverList, infoKey, "friend list");
    std::vector<LocalFriend> local = FriendDB::GetFriendList();
    if (UsersInterface* users = SocialSdk::UsersOrNull()) users->UpdateUserInfos(list);
    std::vector<LocalFriend> server;
    server.reserve(list.size());
    for (const auto& f : list) server.push_back(Convert().ServerDataToLocal(f));
    std::function<std::string(const LocalFriend&)> key = [](const LocalFriend& f) { return f.FriendUserID; };
    // The result holds indexes, not records: aInBNot and changes point into server, bInANot into
    // local. With server {a, b} and local {b, c}, index 0 of server adds a and index 1 of local
    // deletes c. Neither vector may be reordered before the loops below are done.
    auto diff = WSUtils::CheckDiff(server, local, key);
    DbInterface& db = SocialSdk::Db();
    std::vector<LocalFriend> added, deleted, changed;
    for (int32_t i : diff.aInBNot) added.push_back(server[size_t(i)]);
    db.InsertAll(added);
    // The three list events of this method are raised even when their list is empty, so
    // subscribers must accept an empty vector.
    if (listener) listener->OnFriendListAdded.Invoke(added);
    for (int32_t i : diff.bInANot) deleted.push_back(local[size_t(i)]);
    db.DeleteAll(deleted);
    if (listener) listener->OnFriendListDeleted.Invoke(deleted);
    for (int32_t i : diff.changes) {
        changed.push_back(server[size_t(i)]);
        db.UpdateItem(changed.back());
    }
    if (listener) listener->OnFriendInfoListChanged.Invoke(changed);
}

// Works like SyncFriends with the applicant's id as key, but sorts the changed rows by their new
// result so that each group gets its own event.
void Friend::SyncApplications(const std::vector<sw::FriendRequest>& serverList) {
    std::function<std::string(const sw::FriendRequest&)> requestKey = [](const sw::FriendRequest& r) { return r.fromuserid(); };
    std::vector<sw::FriendRequest> list = WSUtils::DistinctByKey(serverList, requestKey, "friend application list");
    std::vector<LocalFriendRequest> local = FriendDB::GetApplicationList();
    if (UsersInterface* users = SocialSdk::UsersOrNull()) users->UpdateUserInfos(list);
    std::vector<LocalFriendRequest> server;
    server.reserve(list.size());
    for (const auto& r : list) server.push_back(Convert().ServerDataToLocal(r));
    std::function<std::string(const LocalFriendRequest&)> key = [](const LocalFriendRequest& r) { return r.FromUserID; };
    auto diff = WSUtils::CheckDiff(server, local, key);
    DbInterface& db = SocialSdk::Db();
    std::vector<LocalFriendRequest> added, deleted, accepted, rejected, reopened;
    for (int32_t i : diff.aInBNot) added.push_back(server[size_t(i)]);
    db.InsertAll(added);
    if (listener) listener->OnApplicationListAdded.Invoke(added);
    for (int32_t i : diff.bInANot) deleted.push_back(local[size_t(i)]);
    db.DeleteAll(deleted);
    if (listener) listener->OnApplicationListDeleted.Invoke(deleted);
    // A changed row that is neither accepted nor rejected counts as open again and is announced
    // through OnApplicationListAdded, so that event can be raised twice in one sync.
    for (int32_t i : diff.changes) {
        const LocalFriendRequest& r = server[size_t(i)];
        db.UpdateItem(r);
        if (r.HandleResult == LocalFriendRequest::RejectApplication) rejected.push_back(r);
        else if (r.HandleResult == LocalFriendRequest::AcceptApplication) accepted.push_back(r);
        else reopened.push_back(r);
    }
    // Unlike the added and deleted events above, these are raised only when there is something to
    // report.
    if (listener) {
        if (!accepted.empty()) listener->OnApplicationListAccepted.Invoke(accepted);
        if (!rejected.empty()) listener->OnApplicationListRejected.Invoke(rejected);
        if (!reopened.empty()) listener->OnApplicationListAdded.Invoke(reopened);
    }
    // The list replaced the applications: the red dot follows.
    RefreshRedDot();
}

// Friends are applied before applications, and the topic is reported as finished only after both,
// so whoever waits for that hook finds the two tables up to date.
void Friend::OnHandleSync(const sw::GeneralMsgData& msg) {
    auto sync = ParseSocial<sw::SyncFriendResp>(msg.data());
    SyncFriends(ToVector(sync.friendinfolist()));
    SyncApplications(ToVector(sync.friendpmanagerequestlist()));
    if (SocialSdk::EventAddTopicFinish) SocialSdk::EventAddTopicFinish(Topics::TopicFriend);
}

// Carries friends only; the application rows and the red dot stay untouched.
void Friend::OnHandleList(const sw::GeneralMsgData& msg) {
    auto list = ParseSocial<sw::GetFriendListResp>(msg.data());
    SyncFriends(ToVector(list.friendinfolist()));
}

void Friend::OnHandleApplyList(const sw::GeneralMsgData& msg) {
    auto list = ParseSocial<sw::GetFriendApplyListResp>(msg.data());
    SyncApplications(ToVector(list.friendrequestlist()));
}

// Only the two friend-limit codes show a tip, one for the other user's limit and one for the
// player's own. Any other code passes silently.
void Friend::ErrorTip(const sw::GeneralMsgData& msg) {
    if (msg.errcode() == Constant::OtherFriendReachLimit) SocialSdk::ShowTip("other_friend_reach_limit");
    else if (msg.errcode() == Constant::MyFriendReachLimit) SocialSdk::ShowTip("friend_reach_limit");
}

}  // namespace Com::Vantor::SocialSdk
