/*
 * Checks the local user store, the handlers that feed it from server messages, and the online
 * state kept beside it. Messages delivered through the fake socket update rows or in-memory
 * records and raise events, which the fixture records for the tests to compare. Time comes from
 * two controls: `now` is set before writes whose stamps decide eviction, and `clock` is advanced
 * to age outstanding requests.
 */
#include <gtest/gtest.h>

#include "social/SocialStoreFixture.h"
#include "social/sdk/TopicType.h"
#include "social/user/User.h"
#include "social/user/UserState.h"

using namespace social_test;
namespace sw = social_sdk_ws;
using sdk::LocalUser;
using sdk::UserDB;

namespace {

class UserStoreTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        // Keeps a copy of every published batch and looks up each of its users in the database
        // while the event is still running. The result is combined with &=, so a single missing
        // row keeps seenStored false until a test sets it again.
        sdk::SocialController::Instance().SocialSdkMsgDispatcher_->OnUserInfoUpdate.Add(
            engine::Delegate<void(const sdk::EventUserInfoUpdate&)>([this](const sdk::EventUserInfoUpdate& e) {
                published.push_back(*e.LocalUsers());
                // Subscribers read what they are told: the rows are written before the event.
                for (const auto& u : *e.LocalUsers()) seenStored &= sdk::SocialSdk::Db().Get<LocalUser>(u.UserID).has_value();
            }));
    }
    // Builds consecutive users, so Cms(3000, 10) yields u3000 to u3009.
    static std::vector<sw::CmsUser> Cms(int first, int count) {
        std::vector<sw::CmsUser> list;
        for (int i = first; i < first + count; ++i) *list.emplace_back().mutable_user() = UserOf("u" + std::to_string(i));
        return list;
    }
    int64_t Rows() { return sdk::SocialSdk::Db().Query<LocalUser>().Count(); }
    // 2000 users stamped 1..2000 (user u<i> at i).
    void FillToCap() {
        // With a cap of 2000 the loop starts at 1, 501, 1001 and 1501, which makes four batches of
        // 500.
        for (int i = 1; i <= UserDB::maxRow; i += 500) {
            now = i;
            UserDB::UpdateUserInfos(Cms(i, 500));
        }
        // Restamp: each batch shares a stamp; give every row its own so the oldest is unique.
        std::vector<LocalUser> rows = sdk::SocialSdk::Db().Query<LocalUser>().ToList();
        // Dropping the leading "u" leaves the number, so u37 gets stamp 37 and u1 becomes the
        // oldest row.
        for (auto& r : rows) r.UpdateTime = std::stoll(r.UserID.substr(1));
        sdk::SocialSdk::Db().InsertOrReplaceAll(rows);
        // Filling the table publishes events as well; they are dropped so that a test sees only
        // its own.
        published.clear();
    }
    std::vector<std::vector<LocalUser>> published;
    bool seenStored = true;
};

}  // namespace

// An unknown self id gives no value, no request and no row, unlike an unknown other user, who gets
// a placeholder. Even once the self record is set, it is readable through the same lookup while
// the user table stays empty.
TEST_F(UserStoreTest, SelfLookupNeverMakesAPlaceholder) {
    EXPECT_FALSE(UserDB::GetUserInfo(self).has_value());
    EXPECT_TRUE(socket->sent.empty());
    EXPECT_EQ(Rows(), 0);
    UserDB::UpdateSelfLocalUser(UserOf(self, "me"));
    EXPECT_EQ(UserDB::GetUserInfo(self)->Nickname, "me");
    EXPECT_EQ(Rows(), 0);
}

TEST_F(UserStoreTest, APlaceholderAsksOnceAndAgainAfterItsRequestIsOld) {
    auto first = UserDB::GetUserInfo("42");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Nickname, "Player_42");
    // A stamp of 0 shows that this record was made locally and has not been filled by an answer.
    EXPECT_EQ(first->UpdateTime, 0);
    ASSERT_EQ(socket->sent.size(), 1u);
    EXPECT_EQ(socket->sent[0].event(), "user.info");
    EXPECT_EQ(socket->sent[0].topic(), sdk::Topics::TopicUser);
    sw::GetUsersReq req;
    ASSERT_TRUE(req.ParseFromString(socket->sent[0].data()));
    EXPECT_EQ(req.operationid(), "42");
    EXPECT_EQ(req.content(), "42");
    EXPECT_FALSE(req.has_pagination());

    EXPECT_EQ(UserDB::GetUserInfo("42")->Nickname, "Player_42");
    // At 29 seconds the first request still counts as outstanding; one more second reaches 30 and
    // the next lookup asks again.
    clock->Advance(29.0);
    UserDB::GetUserInfo("42");
    EXPECT_EQ(socket->sent.size(), 1u);  // still outstanding
    clock->Advance(1.0);
    UserDB::GetUserInfo("42");
    EXPECT_EQ(socket->Of("user.info").size(), 2u);  // the answer was lost: asked again

    // The answer replaces the placeholder; no more requests.
    sw::GetUsersResp resp;
    *resp.add_userlist()->mutable_user() = UserOf("42", "Ann");
    Deliver(sdk::Topics::TopicUser, "user.info", resp);
    // Sixty seconds is well past the retry age, so the unchanged request count shows that a stored
    // answer ends the asking.
    clock->Advance(60.0);
    EXPECT_EQ(UserDB::GetUserInfo("42")->Nickname, "Ann");
    EXPECT_EQ(socket->Of("user.info").size(), 2u);
}

TEST_F(UserStoreTest, TheCapEvictsTheLeastRecentlyUpdated) {
    FillToCap();
    ASSERT_EQ(Rows(), 2000);
    // The stamp 5000 is newer than every filled row, so the new user cannot be the one evicted.
    // The oldest, u1 with stamp 1, goes instead.
    now = 5000;
    UserDB::UpdateUserInfo(UserOf("new1"));
    EXPECT_EQ(Rows(), 2000);
    EXPECT_FALSE(sdk::SocialSdk::Db().Get<LocalUser>(std::string("u1")));
    EXPECT_TRUE(sdk::SocialSdk::Db().Get<LocalUser>(std::string("u2")));

    UserDB::UpdateUserInfo(UserOf("u500"));  // known: nothing evicted
    EXPECT_EQ(Rows(), 2000);
    EXPECT_TRUE(sdk::SocialSdk::Db().Get<LocalUser>(std::string("u2")));

    // Ten unknown users need ten places. With u1 already gone, the oldest ten are u2 to u11, and
    // u12 is the first to survive.
    UserDB::UpdateUserInfos(Cms(3000, 10));
    EXPECT_EQ(Rows(), 2000);
    for (int i = 2; i <= 11; ++i) EXPECT_FALSE(sdk::SocialSdk::Db().Get<LocalUser>("u" + std::to_string(i))) << i;
    EXPECT_TRUE(sdk::SocialSdk::Db().Get<LocalUser>(std::string("u12")));
    EXPECT_TRUE(seenStored);
}

TEST_F(UserStoreTest, RecordsEqualityNameAndConversion) {
    LocalUser a;
    a.UserID = "7";
    // Without a nickname the display name is built from the id.
    EXPECT_EQ(a.DisplayName(), "Player_7");
    EXPECT_TRUE(a.IsSelf());
    LocalUser b = a;
    // ClanID and UpdateTime take no part in equality, so a fresh stamp alone does not make a
    // record different. Country does take part.
    b.ClanID = "c";
    b.UpdateTime = 9;
    EXPECT_EQ(a, b);
    b.Country = "x";
    EXPECT_FALSE(a == b);
    sw::UserInfo info = UserOf("8", "Bo");
    info.set_regtime(123);
    info.set_lastlogin(5);
    info.set_clanid("c9");
    LocalUser c = UserDB::Transfer(info);
    // Transfer leaves RegTime and LastLogin at 0 although the message carries 123 and 5, while the
    // clan id is copied.
    EXPECT_EQ(c.RegTime, 0);
    EXPECT_EQ(c.LastLogin, 0);
    EXPECT_EQ(c.ClanID, "c9");
    EXPECT_EQ(c.DisplayName(), "Bo");
}

TEST_F(UserStoreTest, ReplyHandlersPublishAsTheyWrite) {
    sw::UserInfoUpdateResp nick;
    *nick.mutable_userinfo() = UserOf(self, "Neo");
    Deliver(sdk::Topics::TopicUser, "user.nickname.change", nick);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].size(), 1u);
    EXPECT_EQ(UserDB::GetSelfUserInfo()->Nickname, "Neo");
    EXPECT_EQ(Rows(), 0);  // the user table is not written on this path

    published.clear();
    // The nickname event published a self record that has no row in the user table, so the
    // subscriber's lookup cleared this flag. It has to be set again before the handlers that do
    // write rows are checked.
    seenStored = true;
    sw::UserInfoListQueryResp list;
    for (const char* id : {"a", "b", "c"}) *list.add_userinfos() = UserOf(id);
    Deliver(sdk::Topics::TopicUser, "user.info.list", list);
    // This handler publishes one event per user, whereas "user.info" below publishes its three
    // users in a single event.
    EXPECT_EQ(published.size(), 3u);

    published.clear();
    sw::GetUsersResp users;
    for (const char* id : {"d", "e", "f"}) *users.add_userlist()->mutable_user() = UserOf(id);
    Deliver(sdk::Topics::TopicUser, "user.info", users);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].size(), 3u);
    EXPECT_TRUE(seenStored);

    published.clear();
    // A payload that is not a valid message and a reply with no users must both stay silent.
    Deliver(sdk::Topics::TopicUser, "user.setting.sync", "garbage");
    Deliver(sdk::Topics::TopicUser, "user.recommend", sw::GetUsersResp());
    EXPECT_TRUE(published.empty());
}

TEST_F(UserStoreTest, AvatarsConfigurationAndRequests) {
    EXPECT_EQ(user->avatarConfig().avatar.size(), 11u);
    EXPECT_EQ(user->avatarConfig().avatar[0], "local://5080130");
    // The new configuration replaces the eleven default avatars and is not merged with them.
    sdk::SocialSdk::UpdateAvatarConfig(sdk::UserAvatarConfig{{"x"}});
    EXPECT_EQ(user->avatarConfig().avatar, std::vector<std::string>{"x"});

    // Without a self record the avatar change goes out; with the same avatar it does not.
    user->ModifyUserAvatar("av1");
    user->ModifyUserAvatar("");
    // Only "av1" was sent; the empty name produces no request.
    EXPECT_EQ(socket->Of("user.avatar.change").size(), 1u);
    sw::UserInfo me = UserOf(self);
    me.set_faceurl("av1");
    UserDB::UpdateSelfLocalUser(me);
    user->ModifyUserAvatar("av1");
    EXPECT_EQ(socket->Of("user.avatar.change").size(), 1u);

    UserDB::AddAvatars({"b"});
    UserDB::AddAvatars({"c"});
    // Closing clears the new mark on c, while b keeps its mark.
    UserDB::CloseNewAvatar("c");
    // A boot sync without its user record still replaces the avatars; the self record stays.
    sw::SyncUserInfoResp boot;
    boot.add_avatarlist("a");
    boot.add_avatarlist("b");
    // The sync lists a and b, so c is no longer unlocked. Avatar b keeps its new mark across the
    // replacement, and a arrives without one.
    Deliver(sdk::Topics::TopicUser, "topic.user.sync", boot);
    auto avatars = UserDB::GetAllAvatars();
    ASSERT_EQ(avatars.size(), 2u);
    EXPECT_TRUE(UserDB::AvatarUnlock("a"));
    EXPECT_FALSE(UserDB::IsNewAvatar("a"));
    EXPECT_TRUE(UserDB::IsNewAvatar("b"));
    EXPECT_FALSE(UserDB::AvatarUnlock("c"));
    EXPECT_EQ(UserDB::GetSelfUserInfo()->FaceURL, "av1");

    sw::AvatarAddSync add;
    // Avatar a is already unlocked, so announcing it again does not mark it as new.
    add.add_avatarlist("a");
    Deliver(sdk::Topics::TopicGameplay, "game.avatar.add", add);
    EXPECT_FALSE(UserDB::IsNewAvatar("a"));
    EXPECT_EQ(LastRedDot("AvatarUnlock"), 1);  // b is still new
    user->CloseNewAvatar("b");
    // An empty announcement still recounts the new avatars, and with b closed the red dot drops to
    // 0.
    Deliver(sdk::Topics::TopicGameplay, "game.avatar.add", sw::AvatarAddSync());
    EXPECT_EQ(LastRedDot("AvatarUnlock"), 0);
}

TEST_F(UserStoreTest, OnlineStateFollowsBootSyncAndTips) {
    std::vector<std::pair<std::string, sdk::UserStateType>> calls;
    state->listener->OnUserStateChanged.Add(engine::Delegate<void(const std::string&, const std::shared_ptr<sdk::UserStateData>&)>(
        [&](const std::string& id, const std::shared_ptr<sdk::UserStateData>& d) { calls.emplace_back(id, d->StateType); }));
    sw::SyncUserStatusResp boot;
    auto* a = boot.add_userwatchlist();
    a->set_userid("a");
    // Status 1 maps to OnLine and status 0 to OffLine, and the boot sync reports both users in
    // list order.
    a->set_onlinestatus(1);
    auto* b = boot.add_userwatchlist();
    b->set_userid("b");
    b->set_onlinestatus(0);
    Deliver(sdk::Topics::TopicUserStatus, "user.status.boot.sync", boot);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(std::string("a"), sdk::UserStateType::OnLine));
    EXPECT_EQ(calls[1], std::make_pair(std::string("b"), sdk::UserStateType::OffLine));

    sw::UserWatchlistTips add;
    add.add_userwatchlist()->set_userid("c");
    add.mutable_userwatchlist(0)->set_onlinestatus(1);
    // Tip 1211 adds the listed users to the watch list. Tip 1212 with the same payload takes c out
    // again and reports it as Unknown.
    Deliver(sdk::Topics::TopicUserStatus, "user.status.notification", Tip(1211, add));
    EXPECT_EQ(state->GetUserStateData("c")->StateType, sdk::UserStateType::OnLine);
    Deliver(sdk::Topics::TopicUserStatus, "user.status.notification", Tip(1212, add));
    EXPECT_EQ(calls.back(), std::make_pair(std::string("c"), sdk::UserStateType::Unknown));
    // Neither removing c a second time nor tip 1209 may raise another callback.
    size_t n = calls.size();
    Deliver(sdk::Topics::TopicUserStatus, "user.status.notification", Tip(1212, add));
    Deliver(sdk::Topics::TopicUserStatus, "user.status.notification", Tip(1209, add));
    EXPECT_EQ(calls.size(), n);
    EXPECT_EQ(state->GetUserStateData("")->StateType, sdk::UserStateType::Unknown);
    EXPECT_EQ(state->GetUserStateData("a"), state->GetUserStateData("a"));  // the stored object itself
}
