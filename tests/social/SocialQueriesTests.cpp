// World channel, clan and role queries over the local social database; the chat tabs.
#include "game/chat/ChatTabInfo.h"
#include "game/social/SocialQueries.h"
#include "model/SocialMail.h"
#include "social/SocialStoreFixture.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/LocalConversation.h"
#include "social/group/GroupTypes.h"
#include "social/group/LocalGroup.h"

namespace {

using namespace social_test;
using sdk::GroupDB;

// Builds minimal group, member and conversation rows for the tests below. The base SetUp leaves an
// empty database, so the checks made ahead of the first insert see a player with no clan and no
// world channel. Fields that a helper does not set keep the defaults of the row type.
class SocialQueriesTest : public SocialStoreFixture {
protected:
    static sdk::LocalGroup GroupOf(const std::string& id, sdk::GroupType type) {
        sdk::LocalGroup g;
        g.GroupID = id;
        g.GroupName = "name" + id;
        g.GroupType = int32_t(type);
        return g;
    }
    static sdk::LocalGroupMember MemberOf(const std::string& group, const std::string& user, int32_t level) {
        sdk::LocalGroupMember m;
        m.GroupID = group;
        m.UserID = user;
        m.RoleLevel = level;
        return m;
    }
    static void Conversation(const std::string& id, int32_t type, const std::string& group) {
        sdk::LocalConversation c;
        c.ConversationID = id;
        c.ConversationType = type;
        c.GroupID = group;
        sdk::ConversationDBUtil::InsertOrUpdateCommonMessage(c);
    }
};

// Moves through the three answers in turn: empty with nothing stored, then the group id of a type
// 8 conversation, then the id of the stored world channel group. The type 1 row is there to show
// that other conversation types are passed over.
TEST_F(SocialQueriesTest, WorldChannelComesFromTheGroupThenTheStoredConversation) {
    EXPECT_EQ(SocialQueries::GetWorldChannelGroupId(), "");
    Conversation("c_private", 1, "");
    Conversation("c_world", 8, "W_old");
    EXPECT_EQ(SocialQueries::GetWorldChannelGroupId(), "W_old");
    // The conversation row for "W_old" is still stored at this point, so the change to "W" shows
    // that the group row takes precedence.
    GroupDB::InsertOrReplace(GroupOf("W", sdk::GroupType::WorldChannel));
    EXPECT_EQ(SocialQueries::GetWorldChannelGroupId(), "W");
}

TEST_F(SocialQueriesTest, RolesAreReadInTheJoinedClanOnly) {
    EXPECT_FALSE(SocialQueries::IsInClan());
    EXPECT_EQ(SocialQueries::GetMemberRoleLevel(self), SocialQueries::kNotMemberLevel);
    EXPECT_TRUE(SocialQueries::GetClanRoles().empty());
    // A world channel with its own member goes in ahead of the clan. A lookup that accepted any
    // joined group would then report u9 at level 1 and fail below.
    GroupDB::InsertOrReplace(GroupOf("W", sdk::GroupType::WorldChannel));
    GroupDB::InsertOrReplace(MemberOf("W", "u9", 1));
    GroupDB::InsertOrReplace(GroupOf("C", sdk::GroupType::Clan));
    GroupDB::InsertOrReplace(MemberOf("C", self, sdk::GroupRoleType::GroupOwner));
    GroupDB::InsertOrReplace(MemberOf("C", "u2", sdk::GroupRoleType::GroupManager));
    sdk::LocalGroupRole manager;
    manager.GroupID = "C";
    manager.RoleId = sdk::GroupRoleType::GroupManager;
    manager.RoleName = "Manager";
    GroupDB::InsertOrReplace(manager);
    ASSERT_TRUE(SocialQueries::IsInClan());
    EXPECT_EQ(SocialQueries::GetJoinedClan()->GroupID, "C");
    struct Case {
        const char* user;
        int level;
    };
    // "7" is the player itself, stored as owner; u2 is the manager at 50. u9 belongs to the world
    // channel alone and "gone" to nothing, so both get the non-member level 99.
    for (const Case& c : {Case{"7", 1}, Case{"u2", 50}, Case{"u9", 99}, Case{"gone", 99}})
        EXPECT_EQ(SocialQueries::GetMemberRoleLevel(c.user), c.level) << c.user;
    // The member row carries just a level; the name comes from the clan's role row whose RoleId
    // equals it, here GroupManager for both.
    auto role = SocialQueries::GetMemberRole("u2");
    ASSERT_TRUE(role.has_value());
    EXPECT_EQ(role->RoleName, "Manager");
    // Removing the member leaves the role definition: u2 drops back to 99 while the clan still
    // lists its one role.
    GroupDB::DeleteMember("C", "u2");
    EXPECT_EQ(SocialQueries::GetMemberRoleLevel("u2"), 99);
    ASSERT_EQ(SocialQueries::GetClanRoles().size(), 1u);
}

TEST_F(SocialQueriesTest, VerifyOptionsComeFromTheClanConfiguration) {
    Core::Model::Social::OptionData found;
    EXPECT_FALSE(SocialQueries::TryGetVerifyOption(1, found));  // no configuration
    auto config = std::make_shared<Core::Model::Social::SocialGroupCfg>();
    for (auto [option, name] : {std::pair{0, "label_verify_none"}, std::pair{1, "label_verify_apply"}}) {
        auto entry = std::make_shared<Core::Model::Social::OptionData>();
        entry->option = option;
        entry->optionName = name;
        config->clanVerifyOption.push_back(entry);
    }
    // The lambda captures the shared_ptr by value, which keeps the configuration alive as long as
    // the hook is set.
    sdk::SocialSdk::GetClanConfig = [config] { return config; };
    ASSERT_TRUE(SocialQueries::TryGetVerifyOption(1, found));
    EXPECT_EQ(found.optionName, "label_verify_apply");
    // Options 0 and 1 are configured, so 2 has no entry and the lookup reports failure.
    EXPECT_FALSE(SocialQueries::TryGetVerifyOption(2, found));
    // The hook is a static member and would otherwise outlive this test body.
    sdk::SocialSdk::GetClanConfig = nullptr;
}

// Needs no database or fixture, hence the plain TEST. The session types are the conversation type
// numbers used in the rows above, such as 8 for the world channel. The Tip tab has a type but an
// empty red dot key.
TEST(ChatTabInfoTest, TabsListTheirConversationTypes) {
    EXPECT_EQ(ChatTabInfo::Of(ChatTab::World).sessionType, 8);
    EXPECT_EQ(ChatTabInfo::Of(ChatTab::World).redDotKey, "WorldChat");
    EXPECT_EQ(ChatTabInfo::Of(ChatTab::Club).sessionType, 5);
    EXPECT_EQ(ChatTabInfo::Of(ChatTab::Club).redDotKey, "ClanChat");
    EXPECT_EQ(ChatTabInfo::Of(ChatTab::PrivateChat).sessionType, 1);
    EXPECT_EQ(ChatTabInfo::Of(ChatTab::PrivateChat).redDotKey, "PrivateChat");
    EXPECT_EQ(ChatTabInfo::Of(ChatTab::Tip).sessionType, 4);
    EXPECT_TRUE(ChatTabInfo::Of(ChatTab::Tip).redDotKey.empty());
}

}  // namespace
