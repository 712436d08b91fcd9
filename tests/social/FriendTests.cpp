/*
 * Plays the server against the friend service: messages are delivered on the friend topic, and the
 * tests check what the service does with them. The results show up in four places: the rows in the
 * local store, the listener events, the tips and red dots recorded by the fixture, and the
 * requests left on the socket. Single notifications raise events for one friend or application,
 * while full lists are compared with the store and raise list events with the differences. The
 * store and the logs carry over between steps of a test, so a step that needs a clean start clears
 * them itself.
 */
#include <gtest/gtest.h>

#include "social/SocialStoreFixture.h"
#include "social/friend/Friend.h"
#include "social/sdk/TopicType.h"

using namespace social_test;
namespace sw = social_sdk_ws;
using sdk::FriendDB;
using sdk::LocalFriend;
using sdk::LocalFriendRequest;

namespace {

// Turns every listener event the tests care about into a short string in one log, so a single
// comparison checks which events came, for whom and in what order.
class FriendTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        // The listener belongs to the service, so the base SetUp has to run before anything is
        // subscribed here.
        auto& l = *friends->listener;
        using F = engine::Delegate<void(const LocalFriend&)>;
        using R = engine::Delegate<void(const LocalFriendRequest&)>;
        using FL = engine::Delegate<void(const std::vector<LocalFriend>&)>;
        using RL = engine::Delegate<void(const std::vector<LocalFriendRequest>&)>;
        l.OnFriendAdded.Add(F([this](const LocalFriend& f) { Log("added " + f.FriendUserID); }));
        l.OnFriendDeleted.Add(F([this](const LocalFriend& f) { Log("deleted " + f.FriendUserID); }));
        l.OnFriendInfoChanged.Add(F([this](const LocalFriend& f) { Log("changed " + f.FriendUserID); }));
        l.OnApplicationAdded.Add(R([this](const LocalFriendRequest& r) { Log("app " + r.FromUserID); }));
        l.OnApplicationAccepted.Add(R([this](const LocalFriendRequest& r) { Log("accepted " + r.FromUserID); }));
        l.OnApplicationRejected.Add(R([this](const LocalFriendRequest& r) { Log("rejected " + r.FromUserID); }));
        // List events log their size only. An event raised with an empty list still leaves an
        // entry such as "friends+ 0", which differs from no event at all.
        l.OnFriendListAdded.Add(FL([this](const auto& v) { Log("friends+ " + std::to_string(v.size())); }));
        l.OnFriendListDeleted.Add(FL([this](const auto& v) { Log("friends- " + std::to_string(v.size())); }));
        l.OnFriendInfoListChanged.Add(FL([this](const auto& v) { Log("friends~ " + std::to_string(v.size())); }));
        l.OnApplicationListAdded.Add(RL([this](const auto& v) { Log("apps+ " + std::to_string(v.size())); }));
        l.OnApplicationListDeleted.Add(RL([this](const auto& v) { Log("apps- " + std::to_string(v.size())); }));
        l.OnApplicationListAccepted.Add(RL([this](const auto& v) { Log("apps-accepted " + std::to_string(v.size())); }));
        l.OnApplicationListRejected.Add(RL([this](const auto& v) { Log("apps-rejected " + std::to_string(v.size())); }));
    }
    void Log(const std::string& e) { events.push_back(e); }
    void Notify(int32_t type, const google::protobuf::MessageLite& detail) {
        Deliver(sdk::Topics::TopicFriend, "friend.notification", Tip(type, detail));
    }
    static sw::FriendInfo FriendOf(const std::string& id) {
        sw::FriendInfo f;
        *f.mutable_frienduser() = UserOf(id);
        return f;
    }
    // The result is 0 while the application is pending, 1 once accepted and -1 once rejected.
    static sw::FriendRequest RequestOf(const std::string& id, int32_t result = 0) {
        sw::FriendRequest r;
        r.set_fromuserid(id);
        r.set_fromnickname("n" + id);
        r.set_handleresult(result);
        return r;
    }
    // Fills the tables directly, without going through the service, so no listener event is logged
    // for these rows.
    void Store(std::vector<std::string> ids, std::vector<LocalFriendRequest> apps = {}) {
        for (auto& id : ids) sdk::SocialSdk::Db().InsertItem(LocalFriend{id});
        for (auto& a : apps) sdk::SocialSdk::Db().InsertItem(a);
    }
    std::vector<std::string> FriendIds() {
        std::vector<std::string> ids;
        for (auto& f : FriendDB::GetFriendList()) ids.push_back(f.FriendUserID);
        return ids;
    }
    std::vector<std::string> events;
};

// The accessor ends in an underscore because "friend" is a C++ keyword and protobuf renames such
// fields.
sw::FriendAddedTips Added(const sw::FriendInfo& f) {
    sw::FriendAddedTips t;
    *t.mutable_friend_() = f;
    return t;
}
// Here "from" is the player who answered and "to" is the applicant, the reverse of the stored
// application. Result(self, "a", 1) therefore refers to the stored row whose FromUserID is "a".
sw::FriendApplicationResultTips Result(const std::string& from, const std::string& to, int32_t result) {
    sw::FriendApplicationResultTips t;
    t.set_fromuserid(from);
    t.set_touserid(to);
    t.set_handleresult(result);
    return t;
}
// Either side may be the own player, and the friend to remove is the other one: (self, "f1") and
// ("f1", self) both remove f1.
sw::FriendDeletedTips Deleted(const std::string& op, const std::string& target) {
    sw::FriendDeletedTips t;
    t.set_opuserid(op);
    t.set_targetuserid(target);
    return t;
}

}  // namespace

// Each case starts from the friend f1, a rejected application from a and a pending one from b. An
// accept on its own adds no friend row: 1201 leaves only f1 in the list, and a new friend comes
// with 1204, 1209 or 1214.
TEST_F(FriendTest, NotificationTable) {
    sw::FriendApplicationTips apply;
    *apply.mutable_fromtouser() = RequestOf("a");
    sw::MultiFriendAddedTips multi;
    *multi.add_friendlist() = FriendOf("m1");
    *multi.add_friendlist() = FriendOf("f1");
    // Three ids, one event: b has a stored application, the own id is skipped, and "none" matches
    // no row.
    sw::MultiFriendApplicationResultTips multiResult;
    multiResult.add_touseridlist("b");
    multiResult.add_touseridlist(self);
    multiResult.add_touseridlist("none");
    multiResult.set_handleresult(-1);
    struct Case {
        const char* name;
        int32_t type;
        std::string detail;
        // Must be written in sorted order, because the ids read from the store are sorted before
        // the comparison.
        std::vector<std::string> friends;  // after
        std::vector<std::string> events;
        std::vector<std::string> tips;
    } cases[] = {
        {"1201 own accept", 1201, Result(self, "a", 1).SerializeAsString(), {"f1"}, {"accepted a"}, {"agree_friend_tips"}},
        {"1202 own reject", 1202, Result(self, "a", -1).SerializeAsString(), {"f1"}, {"rejected a"}, {}},
        {"1201 of another player", 1201, Result("x", "a", 1).SerializeAsString(), {"f1"}, {}, {}},
        {"1203 renewed", 1203, apply.SerializeAsString(), {"f1"}, {"app a"}, {}},
        {"1204 new friend", 1204, Added(FriendOf("n")).SerializeAsString(), {"f1", "n"}, {"added n"}, {}},
        {"1204 known friend", 1204, Added(FriendOf("f1")).SerializeAsString(), {"f1"}, {"changed f1"}, {}},
        {"1205 by self", 1205, Deleted(self, "f1").SerializeAsString(), {}, {"deleted f1"}, {"delete_friend_tips"}},
        {"1205 by the other", 1205, Deleted("f1", self).SerializeAsString(), {}, {"deleted f1"}, {"delete_friend_tips"}},
        {"1205 non-friend", 1205, Deleted(self, "zz").SerializeAsString(), {"f1"}, {}, {}},
        {"1209 not yet a friend", 1209, Added(FriendOf("u")).SerializeAsString(), {"f1", "u"}, {"added u"}, {}},
        {"1214", 1214, multi.SerializeAsString(), {"f1", "m1"}, {"added m1", "changed f1"}, {}},
        {"1215 skips the own id", 1215, multiResult.SerializeAsString(), {"f1"}, {"rejected b"}, {}},
        {"1204 without friendUser", 1204, Added(sw::FriendInfo()).SerializeAsString(), {"f1"}, {}, {}},
        {"1203 without fromToUser", 1203, std::string(), {"f1"}, {}, {}},
        {"1206 ignored", 1206, Added(FriendOf("n")).SerializeAsString(), {"f1"}, {}, {}},
        {"1210 ignored", 1210, std::string(), {"f1"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied and refilled for each case, otherwise a friend added or deleted
        // by one case would change the next.
        sdk::SocialSdk::Db().DeleteAll<LocalFriend>();
        sdk::SocialSdk::Db().DeleteAll<LocalFriendRequest>();
        Store({"f1"}, {{"a", -1}, {"b", 0}});
        // Cleared after the store is filled and right before the delivery, so the logs hold this
        // message's effects only.
        events.clear();
        tips.clear();
        sw::TipsComm t;
        t.set_tipstype(c.type);
        t.set_detail(c.detail);
        Deliver(sdk::Topics::TopicFriend, "friend.notification", t);
        auto ids = FriendIds();
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.friends);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(tips, c.tips);
    }
    // The renewed application replaced the rejected row with what the server sent.
    sdk::SocialSdk::Db().DeleteAll<LocalFriendRequest>();
    // Only a is stored this time. With b still pending, the red dot below would count it too and
    // not show that a alone went from -1 back to 0.
    Store({}, {{"a", -1}});
    redDots.clear();
    Notify(1203, apply);
    EXPECT_EQ(FriendDB::GetApplication("a")->HandleResult, 0);
    EXPECT_EQ(LastRedDot("FriendsApplication"), 1);
}

TEST_F(FriendTest, SyncRaisesListEventsAndRecountsTheRedDot) {
    // The store already holds the same two friends and both applications as pending, so the sync
    // differs in one point only: a has become accepted.
    Store({"f1", "f2"}, {{"a", 0}, {"b", 0}});
    sw::SyncFriendResp sync;
    *sync.add_friendinfolist() = FriendOf("f1");
    *sync.add_friendinfolist() = FriendOf("f2");
    *sync.add_friendpmanagerequestlist() = RequestOf("a", 1);
    *sync.add_friendpmanagerequestlist() = RequestOf("b", 0);
    *sync.add_friendrequestlist() = RequestOf("ignored");
    std::vector<int32_t> finished;
    sdk::SocialSdk::EventAddTopicFinish = [&](int32_t t) { finished.push_back(t); };
    Deliver(sdk::Topics::TopicFriend, "topic.friend.sync", sync);
    // The friend events and the added and deleted application events are raised even with nothing
    // in them, but no "apps-rejected" entry appears. The request in the other list adds nothing,
    // hence "apps+ 0".
    EXPECT_EQ(events, (std::vector<std::string>{"friends+ 0", "friends- 0", "friends~ 0", "apps+ 0", "apps- 0",
                                                "apps-accepted 1"}));
    EXPECT_EQ(LastRedDot("FriendsApplication"), 1);  // b only
    EXPECT_EQ(finished, std::vector<int32_t>{8});
    // The accepted application from a no longer counts as active, which leaves b.
    EXPECT_EQ(FriendDB::GetActiveApplicationList().size(), 1u);

    // Repeated ids are kept once; an empty application list empties the table.
    events.clear();
    sw::GetFriendListResp list;
    *list.add_friendinfolist() = FriendOf("f3");
    *list.add_friendinfolist() = FriendOf("f3");
    // Compared with the stored f1 and f2, the list adds f3 once and drops both others, hence
    // "friends+ 1" and "friends- 2".
    Deliver(sdk::Topics::TopicFriend, "friend.list", list);
    EXPECT_EQ(FriendIds(), std::vector<std::string>{"f3"});
    EXPECT_EQ(events, (std::vector<std::string>{"friends+ 1", "friends- 2", "friends~ 0"}));
    // An empty reply is a valid full list, not a missing one: b is removed and the red dot goes
    // from 1 to 0.
    Deliver(sdk::Topics::TopicFriend, "friend.apply.list", sw::GetFriendApplyListResp());
    EXPECT_TRUE(FriendDB::GetApplicationList().empty());
    EXPECT_EQ(LastRedDot("FriendsApplication"), 0);
}

TEST_F(FriendTest, SearchErrorsAndRequests) {
    Store({"abc", "x1"});
    sw::UserInfo u = UserOf("x1", "Marble");
    // Only x1 gets user info, so it can be found by name, while abc has nothing but its id to
    // match.
    sdk::UserDB::UpdateUserInfo(u);
    // Matches inside the name and respects case: "arb" is in "Marble", "ARB" is not.
    EXPECT_EQ(FriendDB::SearchFriends("arb").size(), 1u);
    EXPECT_TRUE(FriendDB::SearchFriends("ARB").empty());
    EXPECT_EQ(FriendDB::SearchFriends("c").size(), 1u);  // "abc" by id
    EXPECT_EQ(FriendDB::SearchFriends("Player").size(), 0u);  // no placeholder made or matched
    // Searching friends stays local: even abc, whose user info is not known, causes no request.
    EXPECT_TRUE(socket->sent.empty());

    // Error codes become tips and code 0 gives none, so three deliveries leave two tips.
    Deliver(sdk::Topics::TopicFriend, "friend.add", "", 1013);
    Deliver(sdk::Topics::TopicFriend, "friend.response", "", 1014);
    Deliver(sdk::Topics::TopicFriend, "friend.add", "", 0);
    EXPECT_EQ(tips, (std::vector<std::string>{"friend_reach_limit", "other_friend_reach_limit"}));

    friends->SearchUser("bob");
    friends->GetRecommendFriends(nullptr);
    friends->AddFriend("9");
    friends->OptFriendApplication("9", -1);
    // Stops the test here if a request is absent, since the checks below index the sent messages
    // in call order.
    ASSERT_EQ(socket->sent.size(), 4u);
    sw::GetUsersReq search, recommend;
    search.ParseFromString(socket->sent[0].data());
    EXPECT_EQ(socket->sent[0].event(), "user.info");
    EXPECT_EQ(socket->sent[0].topic(), 8);
    EXPECT_EQ(search.operationid(), self);
    EXPECT_EQ(search.pagination().pagenumber(), 1);
    EXPECT_EQ(search.pagination().shownumber(), 10);
    recommend.ParseFromString(socket->sent[1].data());
    // Looks at the encoded bytes, because a parsed message returns a default for an absent field
    // and would hide whether pagination was sent.
    EXPECT_EQ(FieldNumbers(socket->sent[1].data()), std::vector<int>{1});  // no pagination at all
    sw::AddFriendReq add;
    add.ParseFromString(socket->sent[2].data());
    // CommID fields 1, 2, 4, 5: no ServerID, and the request carries no ReqMsg.
    EXPECT_EQ(add.commid().opuserid(), self);
    EXPECT_EQ(add.commid().fromuserid(), self);
    EXPECT_EQ(add.commid().touserid(), "9");
    EXPECT_FALSE(add.commid().operationid().empty());
    EXPECT_EQ(FieldNumbers(add.commid().SerializeAsString()), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(FieldNumbers(add.SerializeAsString()), std::vector<int>{1});
    // Still abc and x1: adding "9" waits for the server's notification.
    EXPECT_TRUE(FriendDB::GetFriendList().size() == 2u);  // a request changes nothing locally
}
