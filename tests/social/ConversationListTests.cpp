// The private-chat conversation list: rows from the table, what a row shows, a tap, the
// bubble's actions, and the rebuild on any conversation change.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/ServerClock.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/chat/ui/ConversationList.h"
#include "game/chat/ConversationRowText.h"
#include "social/ChatTestSupport.h"
#include "tests/ui/TapButton.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/ConversationHandler.h"
#include "social/conversation/LocalConversation.h"

namespace {

using namespace chat_test;
using engine::GameObject;

// Puts a conversation panel on a 1080 by 1920 canvas and collects the ids of opened chats in one
// list. Tests either go through the panel, which reads the stored conversations, or build a single
// row from a model with Row.
class ConversationListTest : public ChatKitTest {
protected:
    void SetUp() override {
        ChatKitTest::SetUp();
        // Sets the server time to a known value. The test data places its messages a number of
        // seconds before it, in milliseconds, so ages are the same on each run.
        ServerClock::Instance().SetServerTime(kServerSeconds);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>()->size = {1080, 1920};
        canvas->AddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        panel = ConversationPanel::Build(*GameObject::Create("Conversations", canvas->GetTransform()));
        panel->Init([this](const ConversationViewModel& m) { opened.push_back(m.ConversationID); });
        player.Tick(1.0f / 60.0f);
    }
    void TearDown() override {
        // The panel, the rows and the bubbles are children of the canvas, so this one call removes
        // them all, while the chat kit beneath them is still up.
        engine::DestroyImmediate(canvas);
        ChatKitTest::TearDown();
    }
    // Type 1 puts the peer in UserID and any other type puts it in GroupID. Conversation("G", 2)
    // gives the id c_G, GroupID G, the text "hi G" and a send time two minutes ago. The c_ ids
    // differ from the single_ ids under which received messages are stored.
    static kit::LocalConversation Conversation(const std::string& peer, int32_t type = 1) {
        kit::LocalConversation c;
        c.ConversationID = "c_" + peer;
        c.OwnerUserID = "A";
        c.ConversationType = type;
        if (type == 1) c.UserID = peer;
        else c.GroupID = peer;
        c.LatestMsg = "hi " + peer;
        c.LatestMsgSendTime = (kServerSeconds - 120) * 1000;
        return c;
    }
    static void Store(const kit::LocalConversation& c) { kit::ConversationDBUtil::InsertOrUpdateCommonMessage(c); }
    // A row built from the template, bound to the model.
    ConversationItem* Row(const ConversationViewModel& model) {
        auto* go = GameObject::Create("Row", canvas->GetTransform());
        ConversationItem::BuildRow(*go);
        auto* item = go->GetComponent<ConversationItem>();
        // Taps on a loose row land in the same list as taps inside the panel.
        item->Bind(model, [this](ConversationItem* i) { opened.push_back(i->Model().ConversationID); }, nullptr);
        return item;
    }
    std::vector<std::string> RowIds() const {
        std::vector<std::string> out;
        for (const auto& r : panel->Rows()) out.push_back(r.ConversationID);
        return out;
    }
    kit::ConversationHandler& handler() { return *controller().ConvHandler; }

    GameObject* canvas = nullptr;
    ConversationPanel* panel = nullptr;
    std::vector<std::string> opened;
};

TEST_F(ConversationListTest, OnlyOneToOneConversationsAreListedAndEmptyShowsExactlyWithoutRows) {
    panel->Show();
    EXPECT_TRUE(panel->Rows().empty());
    EXPECT_TRUE(panel->empty->ActiveSelf());
    Store(Conversation("B"));
    Store(Conversation("G", 2));
    Store(Conversation("W", 5));
    // Showing a panel that is already shown reads the table again. Types 2 and 5 are stored next
    // to type 1, so a single row proves that the list filters by type.
    panel->Show();
    EXPECT_EQ(RowIds(), std::vector<std::string>{"c_B"});
    EXPECT_FALSE(panel->empty->ActiveSelf());
    // Rows() is filled as soon as Show returns, but the row objects are looked up only after a
    // frame has run.
    player.Tick(1.0f / 60.0f);
    ConversationItem* row = panel->conversationListPanel->VisibleItem("c_B");
    ASSERT_NE(row, nullptr);
    // A peer without a stored profile shows the profile cache's placeholder name.
    EXPECT_EQ(row->userName->ShownName(), "Player B");
    EXPECT_EQ(row->lastMessage->text, "hi B");
}

TEST_F(ConversationListTest, ARowShowsItsModel) {
    struct Case {
        const char* name;
        ConversationViewModel model;
        const char* shownName;
        const char* preview;
        bool timeShown;
        bool badge;
        const char* badgeText;
        bool pinned, muted, group;
    };
    // An empty user makes a group row with GroupID "g". The send time is set in each model, even
    // in those without a message.
    auto model = [](int32_t unread, int32_t recv, bool pinned, int32_t at, const std::string& msg, const std::string& user,
                    const std::string& name) {
        ConversationViewModel m;
        m.ConversationID = "cid";
        m.UserID = user;
        m.GroupID = user.empty() ? "g" : "";
        m.Name = name;
        m.UnreadCount = unread;
        m.RecvMsgOpt = recv;
        m.IsPinned = pinned;
        m.GroupAtType = at;
        m.LatestMsg = msg;
        m.LatestMsgSendTime = (kServerSeconds - 59) * 1000;
        return m;
    };
    // 99 is the last count written in full; 100 becomes "99+". With 0 unread the text still says
    // "0", but the badge object is off. Without a message the preview is "--" and the time stays
    // blank although a send time is set. Options 1 and 2 both show as muted. A row without a name
    // falls back to the conversation id "cid", not to the group id "g".
    const Case cases[] = {
        {"99 unread", model(99, 0, false, 0, "x", "B", "Bo"), "Bo", "x", true, true, "99", false, false, false},
        {"100 unread", model(100, 0, false, 0, "x", "B", "Bo"), "Bo", "x", true, true, "99+", false, false, false},
        {"none unread", model(0, 0, false, 0, "x", "B", "Bo"), "Bo", "x", true, false, "0", false, false, false},
        {"no message", model(0, 0, false, 0, "", "B", "Bo"), "Bo", "--", false, false, "0", false, false, false},
        {"mentioned", model(1, 0, false, 1, "x", "B", "Bo"), "Bo", "<color=#ff0000>[chat_at_me]</color>x", true, true, "1",
         false, false, false},
        {"pinned and muted", model(0, 2, true, 0, "x", "B", "Bo"), "Bo", "x", true, false, "0", true, true, false},
        {"no name: the id", model(0, 1, false, 0, "x", "", ""), "cid", "x", true, false, "0", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new row, so nothing left from an earlier binding can make a later case
        // pass.
        ConversationItem* row = Row(c.model);
        EXPECT_EQ(row->userName->ShownName(), c.shownName);
        EXPECT_EQ(row->lastMessage->text, c.preview);
        EXPECT_EQ(!row->lastMessageTime->text.empty(), c.timeShown);
        EXPECT_EQ(row->unreadCountObj->ActiveSelf(), c.badge);
        EXPECT_EQ(row->unreadCountText->text, c.badgeText);
        EXPECT_EQ(row->pined->ActiveSelf(), c.pinned);
        EXPECT_EQ(row->doNotDisturb->ActiveSelf(), c.muted);
        EXPECT_EQ(row->groupHead->GetGameObject()->ActiveSelf(), c.group);
        // The two heads exclude each other, and the gender mark goes with the user head: a group
        // row shows neither of the user parts.
        EXPECT_EQ(row->userHead->GetGameObject()->ActiveSelf(), !c.group);
        EXPECT_EQ(row->genderMark->GetGameObject()->ActiveSelf(), !c.group);
    }
}

TEST_F(ConversationListTest, ATapHidesTheBadgeAtOnceAndOpensTheChat) {
    auto c = Conversation("B");
    c.UnreadCount = 3;
    Store(c);
    panel->Show();
    player.Tick(1.0f / 60.0f);
    ConversationItem* row = panel->conversationListPanel->VisibleItem("c_B");
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->unreadCountObj->ActiveSelf());
    ASSERT_TRUE(TapButton(row->GetGameObject(), ""));
    // No frame and no refresh runs between the tap and these checks, so it is the row itself that
    // turns the badge off and sets the count in its model from 3 to 0.
    EXPECT_FALSE(row->unreadCountObj->ActiveSelf());
    EXPECT_EQ(row->Model().UnreadCount, 0);
    EXPECT_EQ(opened, std::vector<std::string>{"c_B"});
}

TEST_F(ConversationListTest, AnyConversationChangeRebuildsTheListUntilThePanelIsGone) {
    Store(Conversation("B"));
    panel->Show();
    // Later counts are compared with this one, because Show has already refreshed the list.
    const int before = panel->RefreshCount();
    // A clan conversation's change: no clan row is shown, the private list is rebuilt anyway.
    handler().Listener->OnConvChanged.Invoke(Conversation("G", 3));
    EXPECT_EQ(panel->RefreshCount(), before + 1);
    // Writing to the table raises no event by itself: the count goes up by one for the sync below,
    // not by two.
    Store(Conversation("C"));
    handler().Listener->OnConvSync.Invoke();
    EXPECT_EQ(panel->RefreshCount(), before + 2);
    EXPECT_EQ(RowIds().size(), 2u);
    // The handler lives longer than the panel, so both subscriptions must end with the panel; one
    // left over would call into a destroyed object.
    engine::DestroyImmediate(panel->GetGameObject());
    handler().Listener->OnConvChanged.Invoke(Conversation("G", 3));  // no listener left behind
    handler().Listener->OnConvSync.Invoke();
}

TEST_F(ConversationListTest, TheBubbleTogglesMuteBetweenZeroAndTwoAndDeletes) {
    struct Case {
        int32_t stored;
        std::vector<int32_t> after;  // the option after each toggle
    };
    // Any option other than 0 counts as muted, so the first toggle of a stored 1 or 2 gives 0. The
    // next toggle gives 2, which means that a stored 1 does not come back.
    for (const Case& c : {Case{0, {2, 0}}, Case{1, {0, 2}}, Case{2, {0, 2}}}) {
        SCOPED_TRACE(c.stored);
        auto conv = Conversation("B");
        conv.RecvMsgOpt = c.stored;
        Store(conv);
        panel->Show();
        auto* bubble = GameObject::Create("Bubble", canvas->GetTransform())->AddComponent<ConversationItemBubble>();
        // Each round starts with an empty table because the round before deleted c_B, so row 0 is
        // the conversation just stored. at() throws if the list is empty.
        bubble->ShowFor({0, 0, 0}, panel->Rows().at(0));
        for (int32_t expected : c.after) {
            // One toggle has to reach three places: the bubble's own model, the stored record and,
            // through the change event, the panel's rows. The test makes no Refresh call in
            // between.
            bubble->OnClickMsgTips();
            EXPECT_EQ(bubble->Model().RecvMsgOpt, expected);
            EXPECT_EQ(kit::ConversationDBUtil::GetLocalConversation("c_B")->RecvMsgOpt, expected);
        }
        EXPECT_EQ(panel->Rows().at(0).RecvMsgOpt, c.after.back());  // the change rebuilt the list
        bubble->OnClickDelete();
        EXPECT_FALSE(kit::ConversationDBUtil::GetLocalConversation("c_B").has_value());
        engine::DestroyImmediate(bubble->GetGameObject());
    }
}

}  // namespace

namespace {

TEST_F(ConversationListTest, AReceivedMessageMovesItsRowWithPreviewAgeAndBadge) {
    // Replaces the c_ id with a single_ one, the id under which a message from that peer is filed.
    // With the c_ id, the message from B would add a second conversation instead of moving this
    // one.
    auto stored = [](const std::string& peer, int64_t ageSeconds, bool pinned) {
        auto c = Conversation(peer);
        c.ConversationID = "single_" + peer;
        c.LatestMsgSendTime = (kServerSeconds - ageSeconds) * 1000;
        c.IsPinned = pinned;
        return c;
    };
    // P is 900 seconds old, older than C at 60 and B at 600, so only its pin can put it first.
    Store(stored("P", 900, true));
    Store(stored("C", 60, false));
    Store(stored("B", 600, false));
    Store(stored("D", 3000, false));
    panel->Show();
    player.Tick(1.0f / 60.0f);
    ASSERT_EQ(RowIds(), (std::vector<std::string>{"single_P", "single_C", "single_B", "single_D"}));
    const int before = panel->RefreshCount();

    // The message is 5 seconds old, newer than C's 60, so B moves from third to second place but
    // stays below the pinned P.
    Receive(Message("m1", "B", "A", 1, "new line", (kServerSeconds - 5) * 1000));
    EXPECT_EQ(panel->RefreshCount(), before + 1);
    // Below the pinned row, above the older ones; the same order a full reload reads.
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"single_P", "single_B", "single_C", "single_D"}));
    // Keeps the order that the change event produced, to compare it with the order that a full
    // reload reads from the table.
    const std::vector<std::string> announced = RowIds();
    panel->Refresh();
    EXPECT_EQ(RowIds(), announced);
    player.Tick(1.0f / 60.0f);
    ConversationItem* row = panel->conversationListPanel->VisibleItem("single_B");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->lastMessage->text, "new line");
    EXPECT_EQ(row->lastMessageTime->text, ConversationRowText::Age(row->Model(), kServerSeconds));
    // The line above uses the same Age function as its expected value, so it would also hold if
    // that text were constant. D, at index 3 and 3000 seconds old, must therefore give a different
    // text.
    EXPECT_NE(row->lastMessageTime->text, ConversationRowText::Age(panel->Rows().at(3), kServerSeconds));
    EXPECT_TRUE(row->unreadCountObj->ActiveSelf());
    // The stored record set no unread count, so the one message makes it 1.
    EXPECT_EQ(row->unreadCountText->text, "1");

    // A first message from a new peer adds its row at the top of the unpinned ones.
    Receive(Message("m2", "E", "A", 1, "hello", (kServerSeconds - 1) * 1000));
    // E's message is 1 second old and B's is 5, so E goes above B, while P keeps the top by its
    // pin.
    EXPECT_EQ(RowIds(), (std::vector<std::string>{"single_P", "single_E", "single_B", "single_C", "single_D"}));
}

}  // namespace
