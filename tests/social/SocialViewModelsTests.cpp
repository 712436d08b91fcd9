// Conversation, friend and application models from local rows; the conversation row texts.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/l10n/Localization.h"
#include "social/framework/ChatViewExt.h"
#include "game/social/SocialViewModels.h"
#include "game/social/SocialInfoCache.h"
#include "game/app/ServerClock.h"
#include "game/chat/ConversationRowText.h"
#include "social/SocialStoreFixture.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/LocalConversation.h"
#include "social/friend/LocalFriend.h"
#include "social/group/LocalGroup.h"

namespace {

using namespace social_test;

// Adds row builders to the store fixture and clears SocialInfoCache around each test. The cache
// keeps players in memory, outside the database folder, so entries from another test could
// otherwise answer for ids such as "u2" with the wrong name.
class SocialViewModelsTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        SocialInfoCache::ClearMemory();
    }
    void TearDown() override {
        // The derived cleanup runs before the base closes the database, the reverse of the order
        // in SetUp.
        SocialInfoCache::ClearMemory();
        SocialStoreFixture::TearDown();
    }
    // Gives the copied fields values other than their usual defaults, so a field that the view
    // model fails to copy shows up in the comparison. The send time is in milliseconds: 123'000 is
    // 123 s.
    static sdk::LocalConversation Conv(const std::string& id, int32_t type, const std::string& user,
                                       const std::string& group) {
        sdk::LocalConversation c;
        c.ConversationID = id;
        c.ConversationType = type;
        c.UserID = user;
        c.GroupID = group;
        c.UnreadCount = 3;
        c.RecvMsgOpt = 2;
        c.IsPinned = true;
        c.GroupAtType = 1;
        c.LatestMsg = "hi";
        c.LatestMsgSendTime = 123'000;
        return c;
    }
    // A player is spread over two rows with the same id: name and face in LocalUser, gender in
    // LocalUserEx. Both are needed for a complete view model.
    static void StoreUser(const std::string& id, const std::string& name, int gender) {
        sdk::LocalUser u;
        u.UserID = id;
        u.Nickname = name;
        u.FaceURL = "face_" + id;
        sdk::SocialSdk::Db().InsertOrReplace(u);
        Core::Model::Social::LocalUserEx e;
        e.UserID = id;
        e.Gender = gender;
        sdk::SocialSdk::Db().InsertOrReplace(e);
    }
};

// The view model joins two sources: counters, flags and time come from the conversation, while
// name and face come from the stored user or group, depending on the conversation's type.
TEST_F(SocialViewModelsTest, ConversationsTakeThePeersOrTheGroupsFace) {
    StoreUser("u1", "Ann", 2);
    sdk::LocalGroup clan;
    clan.GroupID = "C";
    clan.GroupName = "Clan C";
    clan.FaceURL = "clanface";
    clan.GroupType = 2;
    sdk::GroupDB::InsertOrReplace(clan);

    auto peer = ConversationViewModels::FromConversation(Conv("si_7_u1", 1, "u1", ""));
    EXPECT_EQ(peer.SessionType, 1);
    EXPECT_EQ(peer.Name, "Ann");
    EXPECT_EQ(peer.FaceUrl, "face_u1");
    EXPECT_EQ(peer.Gender, 2);
    EXPECT_EQ(peer.UnreadCount, 3);
    EXPECT_EQ(peer.RecvMsgOpt, 2);
    EXPECT_TRUE(peer.IsPinned);
    EXPECT_EQ(peer.GroupAtType, 1);
    EXPECT_EQ(peer.LatestMsgSendTime, 123'000);

    // UserID is empty here and the GroupID leads to the clan row. A group has no gender, so the
    // field stays 0.
    auto group = ConversationViewModels::FromConversation(Conv("sg_C", 5, "", "C"));
    EXPECT_EQ(group.Name, "Clan C");
    EXPECT_EQ(group.FaceUrl, "clanface");
    EXPECT_EQ(group.Gender, 0);

    // Neither u9 nor group X has a row. A peer still gets a name made from its id, whereas a group
    // falls back to the conversation id.
    auto unknownPeer = ConversationViewModels::FromConversation(Conv("si_7_u9", 1, "u9", ""));
    EXPECT_EQ(unknownPeer.DisplayName(), "Player u9");  // the cache's placeholder
    auto leftGroup = ConversationViewModels::FromConversation(Conv("sg_X", 5, "", "X"));
    EXPECT_EQ(leftGroup.DisplayName(), "sg_X");  // no name at all: the id
}

// Friends, members, user infos and both kinds of application reach the player by id, so the rows
// built here carry little more than that id.
TEST_F(SocialViewModelsTest, PlayersAndApplicationsComeFromTheCache) {
    StoreUser("u2", "Bob", 1);
    sdk::LocalFriend f;
    f.FriendUserID = "u2";
    EXPECT_EQ(FriendViewModels::UserOfFriend(f).first.Nickname, "Bob");
    sdk::LocalGroupMember m;
    m.UserID = "u2";
    EXPECT_EQ(FriendViewModels::UserOfMember(m).second.Gender, 1);
    // UserOf gives the info the nickname "nu2"; getting "Bob" back shows that the stored row wins
    // over the name passed in.
    EXPECT_EQ(FriendViewModels::UserOfInfo(UserOf("u2")).first.Nickname, "Bob");
    sdk::LocalFriendRequest fr;
    fr.FromUserID = "u2";
    fr.HandleResult = sdk::LocalFriendRequest::AcceptApplication;
    auto fromFriend = FriendViewModels::FromFriendRequest(fr);
    EXPECT_EQ(fromFriend.FromUser.Nickname, "Bob");
    EXPECT_EQ(fromFriend.HandleResult, 1);
    // Here HandleResult is left alone and u3 is not stored, so the application shows 0 and the
    // placeholder name.
    sdk::LocalAdminGroupRequest cr;
    cr.UserID = "u3";
    auto fromClan = FriendViewModels::FromClanRequest(cr);
    EXPECT_EQ(fromClan.FromUser.Nickname, "Player u3");
    EXPECT_EQ(fromClan.HandleResult, 0);
}

TEST_F(SocialViewModelsTest, RowTextsShowPreviewMentionAgeAndBadge) {
    // A model without a message or a send time gives "--" and an empty age, rather than an age
    // counted from time 0.
    ConversationViewModel model;
    EXPECT_EQ(ConversationRowText::Preview(model), "--");
    EXPECT_EQ(ConversationRowText::Age(model, 1000), "");
    model.LatestMsg = "hello";
    // The send time is in milliseconds but Age takes the current time in seconds. 100'500 ms
    // counts as 100 s, so a current time of 159 makes the message 59 s old.
    model.LatestMsgSendTime = 100'500;  // 100 s
    struct Prefix {
        int32_t at;
        const char* preview;
    };
    // Type 3 puts both mentions into one colour span. 7 is not a known mention type and leaves the
    // text without a prefix.
    for (const Prefix& p : {Prefix{0, "hello"}, Prefix{1, "<color=#ff0000>[chat_at_me]</color>hello"},
                            Prefix{2, "<color=#ff0000>[chat_at_all]</color>hello"},
                            Prefix{3, "<color=#ff0000>[chat_at_me][chat_at_all]</color>hello"}, Prefix{7, "hello"}}) {
        model.GroupAtType = p.at;
        EXPECT_EQ(ConversationRowText::Preview(model), p.preview) << p.at;
    }
    for (int64_t age : {59, 3660, 7200}) EXPECT_EQ(ConversationRowText::Age(model, 100 + age), ChatViewExt::GetIntervalByStamp(int32_t(age))) << age;
    // An age of 59 s, still under a minute, reads as the "just now" label.
    EXPECT_EQ(ConversationRowText::Age(model, 159), engine::Localization::Get("label_ui_chat_justnow"));
    struct Badge {
        int32_t count;
        const char* text;
    };
    // Counts are written out up to 99; from 100 on the text stays "99+".
    for (const Badge& b : {Badge{1, "1"}, Badge{99, "99"}, Badge{100, "99+"}, Badge{5000, "99+"}})
        EXPECT_EQ(ConversationRowText::Badge(b.count), b.text) << b.count;
    model.UnreadCount = 0;
    EXPECT_FALSE(ConversationRowText::BadgeShown(model));
    model.UnreadCount = 1;
    EXPECT_TRUE(ConversationRowText::BadgeShown(model));
}

TEST_F(SocialViewModelsTest, OnlyOneToOneConversationsAreListed) {
    // Types 1, 5, 8, 1 and 4 are stored, so just "a" and "d" qualify.
    for (auto [id, type] : {std::pair{"a", 1}, std::pair{"b", 5}, std::pair{"c", 8}, std::pair{"d", 1}, std::pair{"e", 4}})
        sdk::ConversationDBUtil::InsertOrUpdateCommonMessage(Conv(id, type, std::string("u_") + id, ""));
    std::vector<std::string> ids;
    for (const auto& row : ConversationRowText::PrivateRows()) ids.push_back(row.ConversationID);
    // The rows share one send time and are all pinned, so nothing here settles their order;
    // sorting makes the comparison independent of it.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "d"}));
}

}  // namespace
