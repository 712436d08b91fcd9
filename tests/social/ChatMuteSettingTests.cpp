// The world and clan chat mute switches over stored conversations.
#include "game/views/social/ChatMuteSettingDialog.h"
#include "social/SocialStoreFixture.h"
#include "social/chat/ChatUtil.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/LocalConversation.h"
#include "social/group/GroupTypes.h"
#include "social/group/LocalGroup.h"

namespace {

using namespace social_test;

class ChatMuteSettingTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        sdk::LocalGroup world;
        world.GroupID = "W";
        world.GroupType = int32_t(sdk::GroupType::WorldChannel);
        sdk::GroupDB::InsertOrReplace(world);
    }
    static void Store(const std::string& source, int32_t session, int32_t option) {
        sdk::LocalConversation c;
        c.ConversationID = sdk::ChatUtil::GetConvIDBySessionType(source, session);
        c.ConversationType = session;
        c.GroupID = source;
        c.RecvMsgOpt = option;
        sdk::ConversationDBUtil::InsertOrUpdateCommonMessage(c);
    }
    static int32_t StoredOption(const std::string& source, int32_t session) {
        auto c = ChatMuteSettingDialog::ConversationOf(source, session);
        return c ? c->RecvMsgOpt : -1;
    }
};

TEST_F(ChatMuteSettingTest, APressTogglesTheStoredReceiveOption) {
    struct Case {
        int32_t option;
        int shown;
        int32_t stored;
        int after;
    };
    for (const Case& c : {Case{0, 1, 2, 0}, Case{1, 0, 0, 1}, Case{2, 0, 0, 1}}) {
        Store("W", ChatMuteSettingDialog::kWorldSession, c.option);
        auto conversation = ChatMuteSettingDialog::WorldConversation();
        EXPECT_EQ(ChatMuteSettingDialog::SwitchValue(conversation), c.shown) << c.option;
        const int32_t next = ChatMuteSettingDialog::ToggleMute(conversation);
        EXPECT_EQ(next, c.stored) << c.option;
        EXPECT_EQ(StoredOption("W", ChatMuteSettingDialog::kWorldSession), c.stored) << c.option;
        EXPECT_EQ(ChatMuteSettingDialog::SwitchTarget(next), c.after) << c.option;
    }
}

TEST_F(ChatMuteSettingTest, AnUnstoredConversationKeepsItsSwitchOn) {
    auto conversation = ChatMuteSettingDialog::WorldConversation();
    ASSERT_FALSE(conversation.has_value());
    EXPECT_EQ(ChatMuteSettingDialog::SwitchValue(conversation), 1);
    const int32_t next = ChatMuteSettingDialog::ToggleMute(conversation);
    EXPECT_EQ(ChatMuteSettingDialog::SwitchTarget(next), 1);
    EXPECT_FALSE(ChatMuteSettingDialog::WorldConversation().has_value());
    EXPECT_EQ(ChatMuteSettingDialog::SwitchValue(ChatMuteSettingDialog::WorldConversation()), 1);
}

TEST_F(ChatMuteSettingTest, WithoutAClanThereIsNoClanSwitch) {
    EXPECT_FALSE(ChatMuteSettingDialog::ClanConversation().has_value());
    sdk::LocalGroup clan;
    clan.GroupID = "C";
    clan.GroupType = int32_t(sdk::GroupType::Clan);
    sdk::GroupDB::InsertOrReplace(clan);
    Store("C", ChatMuteSettingDialog::kClanSession, 1);
    auto conversation = ChatMuteSettingDialog::ClanConversation();
    ASSERT_TRUE(conversation.has_value());
    EXPECT_EQ(ChatMuteSettingDialog::SwitchValue(conversation), 0);
}

}  // namespace
