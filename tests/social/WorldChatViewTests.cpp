// The home screen's world chat strip on the chat kit: bursts rest at slots 1..N−1 and N, then one
// scroll step per message; muted conversations, unknown conversation kinds and unreadable
// invitations never show; others' markup stays literal; the collapse is remembered per user;
// a close mid-scroll leaves nothing stale.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/social/SocialInfoCache.h"
#include "game/app/ConditionService.h"
#include "game/app/UserStorage.h"
#include "game/chat/ui/WorldChatView.h"
#include "social/chat/ChatUtil.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/LocalConversation.h"
#include "social/user/LocalUser.h"
#include "tests/social/ChatTestSupport.h"

namespace chat_test {
namespace {

using CoreGamePlay::Peripheral::View::HomeMainUI::Main::Script::WorldChatView;

// Sets up a strip with four text lines for storage user 1 and a sender B whose row is already in
// the database. Messages enter through Say, and time moves only when Run ticks the player, so each
// test can stop at an exact point of a scroll.
class WorldChatViewTest : public ChatKitTest {
protected:
    void SetUp() override {
        ChatKitTest::SetUp();
        ModuleUnlock::ModuleGuideConfig.reset();
        SocialInfoCache::ClearMemory();
        UserStorage::SetUp(1);
        kit::LocalUser b;
        b.UserID = "B";
        // The nickname contains markup, so each line shown from B also tests that sender names are
        // kept literal.
        b.Nickname = "<b>x";
        kit::SocialSdk::Db().InsertOrReplace(b);
        view = Make();
    }
    void TearDown() override {
        // Some tests have already released the view or released it before Init, so Release has to
        // accept being called in any of those states.
        if (view) view->Release();
        UserStorage::Clear();
        SocialInfoCache::ClearMemory();
        ChatKitTest::TearDown();
    }
    // Four lines need five positions: a line rests at 40, 80, 120 or 160, and position 0 is where
    // the oldest one leaves.
    WorldChatView* Make(int lines = 4, std::vector<int32_t> slots = {0, 40, 80, 120, 160}) {
        auto* root = engine::GameObject::Create("WorldChat");
        root->AddComponent<engine::ui::RectTransform>();
        auto* v = root->AddComponent<WorldChatView>();
        v->moduleType = ModuleType::AniChat;
        v->animRoot = engine::Ref<engine::ui::RectTransform>(root->GetComponent<engine::ui::RectTransform>());
        v->textCanvasGroup = engine::Ref<engine::ui::CanvasGroup>(root->AddComponent<engine::ui::CanvasGroup>());
        for (int i = 0; i < lines; ++i) {
            auto* line = engine::GameObject::Create("Line" + std::to_string(i), root->GetTransform());
            line->AddComponent<engine::ui::RectTransform>();
            v->textList.push_back(engine::Ref<engine::ui::RichText>(line->AddComponent<engine::ui::RichText>()));
        }
        v->contentPosY = std::move(slots);
        // Only session types 1 and 2 get a colour and label here, which makes type 9 an unknown
        // kind in the tests below.
        v->chatSessionCfg.Set(1, {"#FFAA00", "label_chat_private"});
        v->chatSessionCfg.Set(2, {"#00AAFF", "label_chat_group"});
        return v;
    }
    void Say(const std::string& id, const std::string& text, int32_t session = 1, const std::string& to = "A", int32_t type = 101) {
        // The growing counter gives every message a later time than the one before, so their order
        // is never a tie.
        Receive(Message(id, "B", to, session, text, serverSeconds * 1000 + ++sent_, type));
    }
    std::vector<float> Slots() const {
        std::vector<float> out;
        for (const auto& v : view->Visible()) out.push_back(v.line->GetGameObject()->GetComponent<engine::ui::RectTransform>()->anchoredPosition.y);
        return out;
    }
    void Run(float seconds) {
        // The small margin absorbs rounding in the summed float steps, so 0.21 seconds gives 21
        // ticks and not an extra one.
        for (float t = 0; t < seconds - 1e-4f; t += 0.01f) player.Tick(0.01f);
    }
    WorldChatView* view = nullptr;
    int sent_ = 0;
};

TEST_F(WorldChatViewTest, ABurstRestsAtTheSlotsThenScrollsOneStepPerMessage) {
    view->Init();
    ASSERT_TRUE(view->Busy() == false);
    // Three messages would rest without moving; the fourth takes the last slot, 160, and starts
    // the scroll.
    for (int i = 1; i <= 4; ++i) Say("m" + std::to_string(i), "hi " + std::to_string(i));
    EXPECT_EQ(Slots(), (std::vector<float>{40, 80, 120, 160}));
    EXPECT_TRUE(view->Busy());
    Run(0.21f);
    EXPECT_EQ(Slots(), (std::vector<float>{40, 80, 120}));  // all moved up one slot, the oldest left at 0
    EXPECT_FALSE(view->Busy());
    // After the step "hi 1" is gone and "hi 2" is first. Each "<" is wrapped on its own, so the
    // name shows as typed and does not open a tag.
    EXPECT_EQ(view->Visible()[0].line->text,
              "<color=#FFAA00>label_chat_private </color><color=#FFFFFF><noparse><</noparse>b>x: hi 2</color>");
    Say("m5", "hi 5");
    EXPECT_EQ(Slots(), (std::vector<float>{40, 80, 120, 160}));
    Run(0.21f);
    EXPECT_EQ(view->Visible().back().message->Content, "hi 5");
    EXPECT_EQ(view->Visible().size(), 3u);
}

TEST_F(WorldChatViewTest, MutedUnknownAndUnreadableMessagesNeverShow) {
    kit::LocalConversation muted;
    muted.ConversationID = kit::ChatUtil::GetConvIDBySessionType("G1", 2);
    muted.ConversationType = 2;
    muted.GroupID = "G1";
    // This option value is what mutes group G1, and the message "g1" below goes to that same
    // conversation.
    muted.RecvMsgOpt = 1;
    kit::ConversationDBUtil::InsertOrUpdateCommonMessage(muted);
    view->Init();
    Say("g1", "muted", 2, "G1");
    Say("w1", "unknown kind", 9, "W");
    Say("i1", "", 1, "A", 110);     // an invitation without data
    Say("p1", "picture", 1, "A", 102);  // not previewable
    EXPECT_TRUE(view->Visible().empty());
    EXPECT_TRUE(view->Pending().empty());
    // A plain message still gets through, which shows that the strip was receiving and that the
    // earlier ones were filtered out.
    Say("ok", "<color=red>shout</color>");
    ASSERT_EQ(view->Visible().size(), 1u);
    EXPECT_NE(view->Visible()[0].line->text.find(": <noparse><</noparse>color=red>shout<noparse><</noparse>/color></color>"),
              std::string::npos);
}

TEST_F(WorldChatViewTest, TheCollapseIsKeptPerUserAndABadStoredFlagReadsExpanded) {
    view->Init();
    EXPECT_EQ(view->Expanded(), 1);
    view->OnButtonAnim();
    // Long enough for the collapse to finish, with the strip at -590 and its text fully
    // transparent.
    Run(0.45f);
    EXPECT_EQ(view->animRoot->anchoredPosition.x, -590.f);
    EXPECT_EQ(view->textCanvasGroup->alpha, 0.f);
    view->Release();
    UserStorage::SetUp(2);  // another user: expanded
    view->Init();
    EXPECT_EQ(view->Expanded(), 1);
    view->Release();
    UserStorage::SetUp(1);
    view->Init();
    EXPECT_EQ(view->Expanded(), 0);
    // No time has run since Init, so a remembered collapse is applied at once and not animated.
    EXPECT_EQ(view->animRoot->anchoredPosition.x, -590.f);
    view->Release();
    // Replaces the stored 0 of user 1 with a value that is neither 0 nor 1, and it must read as
    // expanded.
    UserStorage::SetInt(WorldChatView::kShowKey, 7);
    view->Init();
    EXPECT_EQ(view->Expanded(), 1);
}

TEST_F(WorldChatViewTest, AReopenedStripShowsTheHistoryAfterACloseMidScroll) {
    view->Init();
    for (int i = 1; i <= 4; ++i) Say("m" + std::to_string(i), "hi " + std::to_string(i));
    Run(0.1f);  // mid-scroll
    view->Release();
    view->Init();
    // A busy flag left over from the interrupted scroll, with nothing visible or pending, would
    // mean that the strip is stuck.
    EXPECT_FALSE(view->Busy() && view->Pending().empty() && view->Visible().empty());
    Run(0.5f);
    EXPECT_FALSE(view->Busy());
    ASSERT_FALSE(view->Visible().empty());
    EXPECT_EQ(view->Visible().back().message->Content, "hi 4");
    // One more message proves that scrolling still works after the reopening.
    Say("m9", "after");
    Run(0.21f);
    EXPECT_EQ(view->Visible().back().message->Content, "after");
}

TEST_F(WorldChatViewTest, TooFewSlotsReadAsZeroWarnedOnce) {
    // The view made by SetUp is released before the pointer is replaced, because TearDown releases
    // only the current one.
    view->Release();
    view = Make(4, {0, 40});
    // The capture starts before Init so that warnings from setup are counted too. With two slots
    // for four lines, positions 2 to 4 are missing and used repeatedly, yet one warning is
    // expected and the scroll still ends.
    engine::LogCapture log;
    view->Init();
    for (int i = 1; i <= 4; ++i) Say("m" + std::to_string(i), "hi");
    Run(0.25f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_FALSE(view->Busy());
}

}  // namespace
}  // namespace chat_test
