// The social information cache: unknown and own users, pushed answers through the push table,
// the 2000-row cap.
#include <string>
#include <vector>

#include "foundation/eventbus/EventBus.h"
#include "game/items/ItemStorageAccess.h"
#include "game/social/SocialInfoCache.h"
#include "game/app/ServerClock.h"
#include "game/app/PushRouter.h"
#include "game/app/GameData.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/public/public.pb.h"
#include "sandbox/game/ProfileScenario.h"
#include "social/SocialStoreFixture.h"

namespace {

using namespace social_test;
using LocalUserEx = Core::Model::Social::LocalUserEx;

// The cache, game data, clock and event lists are static, so they are reset both before and after
// a test. Answers enter through Push, and the ids announced by the cache collect in changed.
class SocialInfoCacheTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        GameData::Reset();
        SocialInfoCache::ClearMemory();
        // Fixes the server time, which the tests expect to find again as UpdateTime in the rows
        // that are made.
        ServerClock::Sync(50'000);
        // The delegate captures this fixture, so it has to be removed in TearDown before the
        // object goes away.
        SocialInfoCache::events().onUserInfoChanged.Add(
            engine::Delegate<void(const sdk::LocalUser&, const LocalUserEx&)>(
                [this](const sdk::LocalUser& u, const LocalUserEx&) { changed.push_back(u.UserID); }));
    }
    // Undoes the setup in reverse, with the stored database of the base fixture last.
    void TearDown() override {
        SocialInfoCache::events().onUserInfoChanged.Clear();
        SocialInfoCache::events().onGroupInfoChanged.Clear();
        SocialInfoCache::ClearMemory();
        ServerClock::ClearSync();
        GameData::Reset();
        SocialStoreFixture::TearDown();
    }
    // The social part travels as bytes inside the outer message, so it can be broken while the
    // outer one still parses. Clan fields are set only if a clan is given. The fixed values 1234,
    // 77 and 6 are the ones the tests look for later.
    static public_::UserDetailInfo Detail(const std::string& id, const std::string& clan = "", int gender = 1) {
        auto info = UserOf(id);
        if (!clan.empty()) {
            info.set_clanid(clan);
            info.mutable_groupinfo()->set_groupid(clan);
            info.mutable_groupinfo()->set_groupname("clan " + clan);
        }
        public_::UserDetailInfo d;
        d.set_socialuserinfo(info.SerializeAsString());
        d.set_playerexp(1234);
        d.set_gender(gender);
        d.set_prosperity(77);
        d.set_mainhomelv(6);
        return d;
    }
    // Sends the data through the router by its event name, so a test covers the push table as well
    // as the handler behind it.
    void Push(const std::string& event, const std::string& data) {
        ws_proto::GeneralMsgData m;
        m.set_event(event);
        m.set_data(data);
        router.Dispatch(m);
    }

    PushRouter router;
    std::vector<std::string> changed;
};

TEST_F(SocialInfoCacheTest, AnUnknownUserIsMadeAndStored) {
    // Asking is enough to make the user: the pair gets a default name from the id, and a row goes
    // into both tables.
    auto [user, extra] = SocialInfoCache::GetUser("u5");
    EXPECT_EQ(user.Nickname, "Player u5");
    EXPECT_EQ(extra.Gender, 0);
    EXPECT_EQ(user.UpdateTime, 50'000);
    auto& db = sdk::SocialSdk::Db();
    ASSERT_TRUE(db.Get<sdk::LocalUser>(std::string("u5")).has_value());
    ASSERT_TRUE(db.Get<LocalUserEx>(std::string("u5")).has_value());
    EXPECT_EQ(SocialInfoCache::GetGroup("g1").GroupID, "g1");
    // A user made on request is not announced; in these tests only pushed answers are.
    EXPECT_TRUE(changed.empty());
}

TEST_F(SocialInfoCacheTest, TheOwnCardShowsTheFreshestOwnValuesAndLeavesRowsAlone) {
    // Puts the own user into cache and database first, with nickname "n7" and home level 6, so
    // that there are older values to differ from.
    Push("social.user.info.query", [&] {
        response::UserInfoQueryResp r;
        *r.mutable_userinfo() = Detail(self);
        return r.SerializeAsString();
    }());
    // Sets newer values straight in the live records, without going through the cache.
    auto& own = *GameData::User().social;
    own.nickname.SetValue("Fresh");
    own.profile.SetValue("face9");
    own.gender.SetValue(2);
    own.mainHomeLv.SetValue(11);
    GameData::User().prosperityData->totalProsperity.SetValue(900);
    ItemStorageAccess::SetCount(SocialInfoCache::kExperienceItemKey, 4321);
    auto [user, extra] = SocialInfoCache::GetUser(self);
    EXPECT_EQ(user.Nickname, "Fresh");
    EXPECT_EQ(user.FaceURL, "face9");
    EXPECT_EQ(extra.Gender, 2);
    EXPECT_EQ(extra.MainHomeLv, 11);
    EXPECT_EQ(extra.Prosperity, 900);
    // The expected number is read back from the item storage, since that is the source the card
    // has to agree with.
    EXPECT_EQ(extra.PlayerExp, ItemStorageAccess::GetCount(SocialInfoCache::kExperienceItemKey));
    auto stored = sdk::SocialSdk::Db().Get<sdk::LocalUser>(self);
    ASSERT_TRUE(stored.has_value());
    // The live values are laid over the returned pair only. The database row and the cached row
    // keep "n7", and the stored level is still 6.
    EXPECT_EQ(stored->Nickname, "n7");
    EXPECT_EQ(SocialInfoCache::users().Find(self)->Nickname, "n7");
    EXPECT_EQ(sdk::SocialSdk::Db().Get<LocalUserEx>(self)->MainHomeLv, 6);
}

TEST_F(SocialInfoCacheTest, ListAnswersStoreUsersTheirClansAndAnnounceEach) {
    response::UserInfoListQueryResp list;
    *list.add_userinfolist() = Detail("a", "C1");
    *list.add_userinfolist() = Detail("b");
    public_::UserDetailInfo broken;
    // The bytes are an unfinished varint, so the inner message cannot be read although the list
    // around it can.
    broken.set_socialuserinfo("\xff\xff\xff");
    *list.add_userinfolist() = broken;
    *list.add_userinfolist() = Detail("");  // no id
    Push("social.user.info.list", list.SerializeAsString());
    // Of four entries, the unreadable one and the one without an id are skipped, and they do not
    // stop the others. The rest are announced in list order.
    EXPECT_EQ(changed, (std::vector<std::string>{"a", "b"}));
    auto [a, aEx] = SocialInfoCache::GetUser("a");
    EXPECT_EQ(a.ClanID, "C1");
    EXPECT_EQ(aEx.PlayerExp, 1234);
    EXPECT_EQ(aEx.Prosperity, 77);
    EXPECT_EQ(aEx.MainHomeLv, 6);
    EXPECT_EQ(SocialInfoCache::GetUser("b").first.ClanID, "");
    // The clan carried inside user "a" ends up in the group cache, without a separate group
    // answer.
    ASSERT_NE(sdk::GroupDB::LoadGroupInfoCache("C1"), nullptr);
    EXPECT_EQ(sdk::GroupDB::LoadGroupInfoCache("C1")->LocalGroup.GroupName, "clan C1");
    // Exactly two rows: the skipped entries left nothing behind.
    EXPECT_EQ(sdk::SocialSdk::Db().Query<sdk::LocalUser>().Count(), 2);

    changed.clear();
    // The same cut-off bytes go to several handlers. Each has to drop the answer whole, with no
    // announcement, no row and no change to the own home level.
    for (const char* event : {"social.user.info.list", "social.user.info.query", "game.user.info.change",
                              "social.group.info.list", "game.main.home.lv.change"})
        Push(event, "\x0a\xff");  // truncated
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(sdk::SocialSdk::Db().Query<sdk::LocalUser>().Count(), 2);
    EXPECT_EQ(GameData::User().social->mainHomeLv.Value(), 0);
}

// Each table starts with 2004 rows and the answer adds one, so 2005 have to shrink to the cap of
// 2000: five rows go from each.
TEST_F(SocialInfoCacheTest, AnAnswerPrunesTheOldestRowsOfEachTable) {
    std::vector<sdk::LocalUser> users;
    std::vector<LocalUserEx> extras;
    for (int i = 0; i < 2004; ++i) {
        sdk::LocalUser u;
        u.UserID = "old" + std::to_string(i);
        // Times rise with i, so old0 to old4 (100 to 104) are the oldest users.
        u.UpdateTime = 100 + i;
        users.push_back(u);
        LocalUserEx e;
        e.UserID = u.UserID;
        e.UpdateTime = 5000 - i;  // the other order: each table is pruned by its own times
        extras.push_back(e);
    }
    auto& db = sdk::SocialSdk::Db();
    // Written directly to the database, which leaves all 2004 rows in place; the pushed answer
    // below is what triggers the pruning.
    db.InsertOrReplaceAll(users);
    db.InsertOrReplaceAll(extras);
    response::UserInfoQueryResp r;
    *r.mutable_userinfo() = Detail("new");
    Push("social.user.info.query", r.SerializeAsString());
    EXPECT_EQ(db.Query<sdk::LocalUser>().Count(), 2000);
    EXPECT_EQ(db.Query<LocalUserEx>().Count(), 2000);
    // The boundary is checked from both sides: old4 is gone and old5 is kept.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(db.Get<sdk::LocalUser>("old" + std::to_string(i)).has_value()) << i;
    EXPECT_TRUE(db.Get<sdk::LocalUser>(std::string("old5")).has_value());
    // Here the times fall with i, from 5000 down to 2997, so the last five rows are the oldest.
    // Pruning extras by the users' ids would remove old0, which has to stay.
    for (int i = 1999; i < 2004; ++i) EXPECT_FALSE(db.Get<LocalUserEx>("old" + std::to_string(i)).has_value()) << i;
    EXPECT_TRUE(db.Get<LocalUserEx>(std::string("old0")).has_value());
    EXPECT_TRUE(db.Get<sdk::LocalUser>(std::string("new")).has_value());
}

TEST_F(SocialInfoCacheTest, OwnChangesReachTheOwnRecordAndTheStoredExtra) {
    response::UserInfoChangeResp change;
    *change.mutable_userinfo() = Detail(self, "", 2);
    // A change to the own user has to reach the live record as well as the cache, and is announced
    // like any other user.
    Push("game.user.info.change", change.SerializeAsString());
    auto& own = *GameData::User().social;
    EXPECT_EQ(own.nickname.Value(), "n7");
    EXPECT_EQ(own.gender.Value(), 2);
    EXPECT_EQ(own.mainHomeLv.Value(), 6);
    EXPECT_EQ(changed, std::vector<std::string>{self});
    response::MainHomeLvChange level;
    level.set_mainhomelv(9);
    // This event carries only the level. The live record, the cached extra and the stored extra
    // must all follow, or a later read would bring the old 6 back.
    Push("game.main.home.lv.change", level.SerializeAsString());
    EXPECT_EQ(own.mainHomeLv.Value(), 9);
    EXPECT_EQ(SocialInfoCache::userExtras().Find(self)->MainHomeLv, 9);
    EXPECT_EQ(sdk::SocialSdk::Db().Get<LocalUserEx>(self)->MainHomeLv, 9);
}

TEST_F(SocialInfoCacheTest, TheServersAnswerToARenameOrHeadReachesTheOwnRecord) {
    // A scripted server answers the requests, so the test covers the chain from request to own
    // record instead of a hand-made push.
    sandbox::game::ProfileScenario server;
    server.userId = self;
    server.nickname = "Old name";
    server.mainHomeLv = 6;
    response::ProfileInfo head;
    head.set_profile("head_2");
    // The head asked for below is put in the server's unlocked list before the request is made.
    server.unlocked = {head};
    request::UserReq rename;
    rename.set_nickname("New name");
    request::UserReq character;
    character.set_gender(0);
    character.set_faceurl("head_2");
    // One request can yield several messages; they are dispatched in the order the server returns
    // them.
    for (const auto& m : server.Handle("p_1", "user.update.name", rename.SerializeAsString())) router.Dispatch(m);
    for (const auto& m : server.Handle("p_2", "user.update.character", character.SerializeAsString())) router.Dispatch(m);
    auto& own = *GameData::User().social;
    EXPECT_EQ(own.nickname.Value(), "New name");
    EXPECT_EQ(own.profile.Value(), "head_2");
    EXPECT_EQ(own.gender.Value(), 0);
    // Neither request mentions the level: 6 comes from the server's own state, sent along with its
    // answer.
    EXPECT_EQ(own.mainHomeLv.Value(), 6);
    // One announcement for the rename and one for the character change.
    EXPECT_EQ(changed, (std::vector<std::string>{self, self}));
}

TEST_F(SocialInfoCacheTest, ClanAnswersKeepProsperityInMemory) {
    std::vector<std::string> told;
    // Captures a local list by reference; TearDown clears this event, so the delegate is not
    // called after the test.
    SocialInfoCache::events().onGroupInfoChanged.Add(engine::Delegate<void(const Core::Model::Social::LocalGroupEx&)>(
        [&](const Core::Model::Social::LocalGroupEx& g) { told.push_back(g.GroupID); }));
    response::GroupInfoListResp list;
    // The entry with an empty id sits in the middle, to show that it is skipped without ending the
    // loop over the list.
    for (const char* id : {"G1", "", "G2"}) {
        social_sdk_ws::GroupInfo g;
        g.set_groupid(id);
        auto* d = list.add_grouplist();
        d->set_socialgroupinfo(g.SerializeAsString());
        d->set_prosperity(500);
    }
    Push("social.group.info.list", list.SerializeAsString());
    EXPECT_EQ(told, (std::vector<std::string>{"G1", "G2"}));
    // Prosperity is not part of the inner group message but of the entry around it, and has to be
    // joined to the group by its id.
    EXPECT_EQ(SocialInfoCache::GetGroup("G2").Prosperity, 500);
    EXPECT_EQ(SocialInfoCache::GetGroup("G2").UpdateTime, 50'000);
}

TEST_F(SocialInfoCacheTest, ProfileListsAreReplacedInOrderAndAnnounced) {
    EventBus bus;
    int published = 0;
    bus.Subscribe<EventProfileListChanged>(
        EventHandler<EventProfileListChanged>([&](const EventProfileListChanged&) { ++published; }));
    // The sync keeps a pointer to this local bus, so it is set back to null before the test
    // returns.
    ProfileListSync::SetBus(&bus);
    // A reference to the shared data, so the checks below see each change without fetching it
    // again.
    auto& data = ProfileListSync::GetProfileData();
    // An entry from before the answer. The lock list must hold one entry afterwards, not two,
    // which shows that it is replaced and not extended.
    data.lockList.push_back(std::make_shared<Core::Model::Social::ProfileInfo>());
    response::UserProfileListResp resp;
    for (const char* face : {"f2", "f1"}) resp.add_unlocklist()->set_profile(face);
    auto* locked = resp.add_locklist();
    locked->set_profile("f9");
    locked->set_tipkey("label_unlock_f9");
    Push("game.user.profile.list", resp.SerializeAsString());
    ASSERT_EQ(data.unlockList.size(), 2u);
    // "f2" was sent before "f1" and stays first: the server's order is kept, not sorted.
    EXPECT_EQ(data.unlockList[0]->profile, "f2");
    EXPECT_EQ(data.unlockList[1]->profile, "f1");
    ASSERT_EQ(data.lockList.size(), 1u);
    EXPECT_EQ(data.lockList[0]->tipKey, "label_unlock_f9");
    EXPECT_EQ(published, 1);
    Push("game.user.profile.list", "\x0a\xff");  // truncated: nothing changes
    EXPECT_EQ(data.unlockList.size(), 2u);
    EXPECT_EQ(published, 1);
    ProfileListSync::SetBus(nullptr);
}

}  // namespace
