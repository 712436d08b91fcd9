// The world and clan chat mute switches over stored conversations.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/RectTransform.h"
#include "foundation/components/WrappedSlider.h"
#include "game/chat/ui/ChatMuteSettingDialog.h"
#include "social/SocialStoreFixture.h"
#include "tests/ui/TapButton.h"
#include "social/chat/ChatUtil.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/LocalConversation.h"
#include "social/group/GroupTypes.h"
#include "social/group/LocalGroup.h"

namespace {

using namespace social_test;

// Every test starts with one stored group, W, marked as the world channel, but with no
// conversation for it. Tests add that conversation through Store when they need one, so the
// never-stored state is the default.
class ChatMuteSettingTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        sdk::LocalGroup world;
        world.GroupID = "W";
        world.GroupType = int32_t(sdk::GroupType::WorldChannel);
        sdk::GroupDB::InsertOrReplace(world);
    }
    // The conversation id is derived from the same source and session pair that StoredOption looks
    // up, so a row written here is found again there. Storing the same pair twice overwrites the
    // option, which lets one test loop over several options.
    static void Store(const std::string& source, int32_t session, int32_t option) {
        sdk::LocalConversation c;
        c.ConversationID = sdk::ChatUtil::GetConvIDBySessionType(source, session);
        c.ConversationType = session;
        c.GroupID = source;
        c.RecvMsgOpt = option;
        sdk::ConversationDBUtil::InsertOrUpdateCommonMessage(c);
    }
    // Gives -1 when no conversation is found, which cannot be mistaken for the options 0, 1 and 2
    // used in these tests.
    static int32_t StoredOption(const std::string& source, int32_t session) {
        auto c = ChatMuteSettingDialog::ConversationOf(source, session);
        return c ? c->RecvMsgOpt : -1;
    }
};

TEST_F(ChatMuteSettingTest, APressTogglesTheStoredReceiveOption) {
    // One row is one press: the option before it, the switch position shown for it, the option
    // written by the press, and the position the switch then moves to. Option 0 shows 1, is stored
    // as 2 and ends at 0. Options 1 and 2 both show 0 and go back to 0, so a press never leads to
    // 1.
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
        // Reads the store again instead of the local copy, so a toggle that changed just the
        // passed conversation would fail here.
        EXPECT_EQ(StoredOption("W", ChatMuteSettingDialog::kWorldSession), c.stored) << c.option;
        EXPECT_EQ(ChatMuteSettingDialog::SwitchTarget(next), c.after) << c.option;
    }
}

TEST_F(ChatMuteSettingTest, AnUnstoredConversationKeepsItsSwitchOn) {
    auto conversation = ChatMuteSettingDialog::WorldConversation();
    ASSERT_FALSE(conversation.has_value());
    EXPECT_EQ(ChatMuteSettingDialog::SwitchValue(conversation), 1);
    // The toggle accepts an empty conversation. It still returns an option that maps to the on
    // position, and the next check shows that it created no row.
    const int32_t next = ChatMuteSettingDialog::ToggleMute(conversation);
    EXPECT_EQ(ChatMuteSettingDialog::SwitchTarget(next), 1);
    EXPECT_FALSE(ChatMuteSettingDialog::WorldConversation().has_value());
    EXPECT_EQ(ChatMuteSettingDialog::SwitchValue(ChatMuteSettingDialog::WorldConversation()), 1);
}

TEST_F(ChatMuteSettingTest, WithoutAClanThereIsNoClanSwitch) {
    // Must run before the clan group is inserted, because the fixture seeds the world group alone.
    EXPECT_FALSE(ChatMuteSettingDialog::ClanConversation().has_value());
    sdk::LocalGroup clan;
    clan.GroupID = "C";
    clan.GroupType = int32_t(sdk::GroupType::Clan);
    sdk::GroupDB::InsertOrReplace(clan);
    Store("C", ChatMuteSettingDialog::kClanSession, 1);
    auto conversation = ChatMuteSettingDialog::ClanConversation();
    ASSERT_TRUE(conversation.has_value());
    // Option 1 already counts as off, as in the world table; the switch does not wait for option
    // 2.
    EXPECT_EQ(ChatMuteSettingDialog::SwitchValue(conversation), 0);
}

class ChatMuteSettingDialogTest : public ChatMuteSettingTest {
protected:
    void SetUp() override {
        ChatMuteSettingTest::SetUp();
        dialog = ChatMuteSettingDialog::Build(*engine::GameObject::Create("ChatMuteSettingDialog"));
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the dialog goes first, while the base fixture is still up.
        engine::DestroyImmediate(dialog->GetGameObject());
        ChatMuteSettingTest::TearDown();
    }
    void Tick(float seconds) {
        // Turns seconds into whole frames of 1/60 s. Adding 0.5 rounds to the nearest count, so
        // 0.1 s gives 6 frames and 0.3 s gives 18, even if the float product lands just below the
        // whole number.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) player.Tick(1.0f / 60.0f);
    }
    float WorldValue() const { return dialog->worldSlider->value(); }
    float WorldX() const { return dialog->worldHandle->anchoredPosition.x; }

    engine::Player player{clock};
    ChatMuteSettingDialog* dialog = nullptr;
};

TEST_F(ChatMuteSettingDialogTest, SwitchesShowTheStoredOptionsAndSlideOnAPress) {
    Store("W", ChatMuteSettingDialog::kWorldSession, 1);
    // The option has to be stored before this call, since showing the dialog is what places the
    // switch. No frame runs in between, so the first position is set at once, without a slide.
    dialog->ShowWithContext(nullptr);
    EXPECT_EQ(WorldValue(), 0.0f);
    EXPECT_EQ(WorldX(), 0.0f);
    EXPECT_FALSE(dialog->clanRoot->ActiveSelf());
    // An arbitrary height that the slide must leave alone; it is compared again once the handle
    // has arrived.
    dialog->worldHandle->anchoredPosition.y = 7;
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "World"));  // 1 -> 0: receives again
    EXPECT_EQ(StoredOption("W", ChatMuteSettingDialog::kWorldSession), 0);
    // Six frames in, the handle must be strictly between its ends at 0 and 95. The 12 frames that
    // follow must be enough to finish.
    Tick(0.1f);
    EXPECT_GT(WorldX(), 0.0f);
    EXPECT_LT(WorldX(), 95.0f);
    Tick(0.2f);
    EXPECT_EQ(WorldValue(), 1.0f);
    EXPECT_EQ(WorldX(), 95.0f);
    EXPECT_EQ(dialog->worldHandle->anchoredPosition.y, 7.0f);
    // Two quick presses: the first switch jumps to its end, the second slides from there.
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "World"));  // 0 -> 2: muted
    Tick(0.1f);
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "World"));  // 2 -> 0
    // No frame has run since the second press, so the unfinished slide towards 0 must have been
    // completed by the press itself. The new slide then starts from exactly 0 and not from
    // somewhere in the middle.
    EXPECT_EQ(WorldValue(), 0.0f);
    EXPECT_EQ(WorldX(), 0.0f);
    Tick(0.3f);
    EXPECT_EQ(WorldX(), 95.0f);
    EXPECT_EQ(StoredOption("W", ChatMuteSettingDialog::kWorldSession), 0);
}

TEST_F(ChatMuteSettingDialogTest, UnstoredAndClanSwitches) {
    // Never stored: on, a press slides it back on and stores nothing.
    dialog->ShowWithContext(nullptr);
    EXPECT_EQ(WorldValue(), 1.0f);
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "World"));
    Tick(0.3f);
    EXPECT_EQ(WorldValue(), 1.0f);
    EXPECT_FALSE(ChatMuteSettingDialog::WorldConversation().has_value());
    // No clan: the clan press does nothing.
    EXPECT_FALSE(TapButton(dialog->GetGameObject(), "Clan/Switch"));  // the row is hidden
    // Calls the click handler directly, because a tap cannot reach the hidden row. This covers the
    // handler's own check for a missing clan.
    dialog->SelectClanBtnClick();
    EXPECT_FALSE(ChatMuteSettingDialog::ClanConversation().has_value());
    sdk::LocalGroup clan;
    clan.GroupID = "C";
    clan.GroupType = int32_t(sdk::GroupType::Clan);
    sdk::GroupDB::InsertOrReplace(clan);
    Store("C", ChatMuteSettingDialog::kClanSession, 0);
    // The dialog was opened before the clan existed, so the row has to be refreshed explicitly
    // before it appears.
    dialog->ShowClanSwitch();
    EXPECT_TRUE(dialog->clanRoot->ActiveSelf());
    EXPECT_EQ(dialog->clanSlider->value(), 1.0f);
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "Clan/Switch"));
    Tick(0.3f);
    EXPECT_EQ(StoredOption("C", ChatMuteSettingDialog::kClanSession), 2);
    EXPECT_EQ(dialog->clanSlider->value(), 0.0f);
    EXPECT_EQ(dialog->clanHandle->anchoredPosition.x, 0.0f);
}

}  // namespace
