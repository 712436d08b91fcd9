// The clan recommendations: rows in reply order, clan searches only, the reload after a cleared
// search, replies heard only while shown, the auto-join refusal and the tap that opens the clan's
// detail dialog.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/ui/ClanViewData.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/ui/ClanJoinDetailDialog.h"
#include "game/social/ui/ClanMainDialog.h"
#include "game/social/ui/SocialDialogTemplates.h"
#include "game/social/ui/ClanRecPanel.h"
#include "game/social/ui/SearchBar.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "model/SocialMail.h"
#include "proto/general_proto_msg.pb.h"
#include "social/SocialStoreFixture.h"
#include "social/group/Group.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/DialogUtil.h"
#include "tests/ui/TapButton.h"

namespace {

using namespace social_test;
using engine::GameObject;

// Works on a recommendation panel built on a bare object, without a dialog around it. Requests are
// counted on the fixture's socket, and replies are played by invoking the group listener's events.
class ClanRecPanelTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        TipManager::Reset();
        config = std::make_shared<Core::Model::Social::SocialGroupCfg>();
        config->clanMemberLimit = 30;
        // The getter holds this fixture, so TearDown clears it. The limit of 30 is the number
        // after the slash in the member counts.
        sdk::SocialSdk::GetClanConfig = [this] { return config; };
        panel = ClanRecPanel::Build(*GameObject::Create("ClanRec"));
        player.Tick(1.0f / 60.0f);
        // Drops whatever was sent during set-up, so each test counts its requests from zero.
        socket->Take();
    }
    void TearDown() override {
        engine::DestroyImmediate(panel->GetGameObject());
        sdk::SocialSdk::GetClanConfig = nullptr;
        TipManager::Reset();
        SocialStoreFixture::TearDown();
    }
    // Type 2 is also the kind that clan search replies carry. The default of 5 members gives
    // "5/30" in the detail.
    static sdk::LocalGroup Clan(const std::string& id, const std::string& name, uint32_t members = 5) {
        sdk::LocalGroup g;
        g.GroupID = id;
        g.GroupName = name;
        g.GroupType = 2;
        g.MemberCount = members;
        return g;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto* row : panel->Rows()) out.push_back(row->nameText->text);
        return out;
    }
    // Invoking an event on this listener stands for the arrival of the server's reply.
    sdk::Group::Listener& listener() { return *sdk::SocialController::Instance().group->listener; }
    // Counts all requests of that event since set-up. Reading does not use them up, so the
    // expected numbers grow within a test.
    size_t Requests(const char* event) { return socket->Of(event).size(); }

    engine::Player player{clock};
    std::shared_ptr<Core::Model::Social::SocialGroupCfg> config;
    ClanRecPanel* panel = nullptr;
};

TEST_F(ClanRecPanelTest, ShowingLoadsThenListsTheReplyInOrder) {
    panel->Show();
    EXPECT_TRUE(panel->Rows().empty());
    // No reply has come yet, so the panel shows that it is loading and must not claim that there
    // are no results.
    EXPECT_TRUE(panel->loadingObj->ActiveSelf());
    EXPECT_FALSE(panel->noResult->ActiveSelf());
    EXPECT_EQ(Requests("group.recommend.clan"), 1u);
    listener().OnGroupClanRecommendResp.Invoke({Clan("c2", "Second", 7), Clan("c1", ""), Clan("c3", "Third")});
    // The reply's order is kept, c2 before c1, and a clan with an empty name is shown by its id.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Second", "ID: c1", "Third"}));
    EXPECT_EQ(panel->Rows()[0]->memberCountText->text, "7/30");
    EXPECT_FALSE(panel->loadingObj->ActiveSelf());
    // A second reply rebuilds the rows from scratch.
    listener().OnGroupClanRecommendResp.Invoke({Clan("c4", "Fourth")});
    EXPECT_EQ(Names(), std::vector<std::string>{"Fourth"});
    listener().OnGroupClanRecommendResp.Invoke({});
    EXPECT_TRUE(panel->Rows().empty());
    // An empty reply clears the rows and raises the marker.
    EXPECT_TRUE(panel->noResult->ActiveSelf());
}

TEST_F(ClanRecPanelTest, OnlyClanSearchRepliesAreShown) {
    struct Case {
        int32_t kind;
        std::vector<sdk::LocalGroup> reply;
        std::vector<std::string> shown;
        bool noResult;
    };
    // A reply of kind 1 leaves the recommendations standing although it has a row. For kind 2 an
    // empty reply does count, and clears them.
    const Case cases[] = {
        {1, {Clan("t1", "Team")}, {"Before"}, false},
        {2, {Clan("s1", "Found")}, {"Found"}, false},
        {2, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case starts again from the "Before" row, so a result left by the previous case
        // cannot pass for this one.
        panel->Show();
        listener().OnGroupClanRecommendResp.Invoke({Clan("b", "Before")});
        panel->SearchByName("abc");
        EXPECT_TRUE(panel->loadingObj->ActiveSelf());
        listener().OnGroupSearchResp.Invoke(c.kind, c.reply);
        EXPECT_EQ(Names(), c.shown);
        EXPECT_EQ(panel->noResult->ActiveSelf(), c.noResult);
        panel->Hide();
    }
    // One search per case, the one whose reply was passed over included.
    EXPECT_EQ(Requests("group.search"), 3u);
}

TEST_F(ClanRecPanelTest, ClearingTheFieldReloadsOnlyAfterASearch) {
    panel->Show();
    SearchBar* bar = panel->searchBar.Get();
    engine::ui::InputField* field = bar->inputGuildNameField.Get();
    field->SetText("abc");
    field->SetText("");
    // Typing alone is no search, so the recommendations are still the ones on show.
    EXPECT_EQ(Requests("group.recommend.clan"), 1u);  // no search made: nothing reloaded
    field->SetText("abc");
    ASSERT_TRUE(TapButton(bar->GetGameObject(), "Search"));
    EXPECT_EQ(Requests("group.search"), 1u);
    // A search has now replaced the recommendations, so emptying the field asks for them again: 1
    // becomes 2.
    field->SetText("");
    EXPECT_EQ(Requests("group.recommend.clan"), 2u);
    // The refresh button asks again whether or not a search came before.
    ASSERT_TRUE(TapButton(panel->GetGameObject(), "Refresh"));
    EXPECT_EQ(Requests("group.recommend.clan"), 3u);
    // The cancel control shows with text only; its tap empties the field like the player would.
    EXPECT_FALSE(TapButton(bar->GetGameObject(), "Cancel"));
    field->SetText("oak");
    ASSERT_TRUE(TapButton(bar->GetGameObject(), "Search"));
    // The tap empties the field after a search, so it leads to the same reload: 3 becomes 4.
    ASSERT_TRUE(TapButton(bar->GetGameObject(), "Cancel"));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(bar->cancelSearchButton->ActiveSelf());
    EXPECT_FALSE(bar->SearchPressable());
    EXPECT_EQ(Requests("group.recommend.clan"), 4u);
}

TEST_F(ClanRecPanelTest, RepliesWhileHiddenAreNotShown) {
    panel->Show();
    panel->Hide();
    // Both kinds of reply are tried, because a request sent while the panel was shown can be
    // answered after it is hidden.
    listener().OnGroupClanRecommendResp.Invoke({Clan("c1", "One")});
    listener().OnGroupSearchResp.Invoke(2, {Clan("c2", "Two")});
    EXPECT_TRUE(panel->Rows().empty());
}

TEST_F(ClanRecPanelTest, AutoJoinRefusalToastsOnlyFor354) {
    // 354 is the single code here that shows a tip; 1, 0 and 400 must stay silent. The tips are
    // reset for each code, so the first one's does not count for the rest.
    for (int32_t code : {354, 1, 0, 400}) {
        TipManager::Reset();
        ws_proto::GeneralMsgData reply;
        reply.set_event(ClanRecPanel::kAutoJoinEvent);
        reply.set_errcode(code);
        panel->OnAutoJoinReply(reply);
        EXPECT_EQ(TipManager::Shown.size(), code == 354 ? 1u : 0u) << code;
    }
}

// The tap opens the clan detail dialog itself, stacked, on the tapped clan.
TEST_F(ClanRecPanelTest, ATapOpensTheClansDetail) {
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    panel->Show();
    listener().OnGroupClanRecommendResp.Invoke({Clan("c1", "One"), Clan("c2", "Two")});
    // The second row is tapped, so opening the first clan, or the wrong row's, would show up as
    // "ID: c1".
    ASSERT_TRUE(TapButton(panel->Rows()[1]->GetGameObject(), ""));
    auto* shown = dynamic_cast<ClanJoinDetailDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->showOption, DialogShowOption::kStack);
    EXPECT_EQ(shown->idText->text, "ID: c2");
    EXPECT_EQ(shown->nameText->text, "Two");
    // The 5 is the helper's default member count and the 30 comes from the fixture's config.
    EXPECT_EQ(shown->detailPanel->member->text, "5/30");
    shown->Close();
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ClanJoinDetailDialog>());
}

// The dialog the home screen's clan button opens for a player without a clan, by its name as the
// client registers it: its recommendations lead to a tapped clan's detail.
TEST_F(ClanRecPanelTest, TheClanButtonsDialogLeadsToATappedClansDetail) {
    SocialDialogTemplates::Register();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    // Showing the dialog also shows its panel, which then hears the reply below. The fixture's own
    // panel is never shown in this test and so ignores it.
    auto* rec = DialogUtil::ShowDialog<ClanRecDialog>(std::make_shared<ClanRecContext>(), DialogShowOption::kStack);
    ASSERT_NE(rec, nullptr);
    ASSERT_NE(rec->clanRecPanel.Get(), nullptr);
    listener().OnGroupClanRecommendResp.Invoke({Clan("c1", "One")});
    ASSERT_EQ(rec->clanRecPanel->Rows().size(), 1u);
    ASSERT_TRUE(TapButton(rec->clanRecPanel->Rows()[0]->GetGameObject(), ""));
    auto* detail = dynamic_cast<ClanJoinDetailDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->idText->text, "ID: c1");
    // Closes through the button's own handler, as a player would. Just the detail may go: the
    // recommendations must be the top dialog again.
    detail->GetTransform()->Find("Close")->GetGameObject()->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ClanJoinDetailDialog>());
    EXPECT_EQ(DialogUtil::GetTopMostDialog(), rec);
    rec->Close();
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ClanRecDialog>());
}

// The home screen's clan button, for a player without a clan, opens the recommendations.
TEST_F(ClanRecPanelTest, TheHomeScreensClanButtonOpensTheRecommendations) {
    SocialDialogTemplates::Register();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    CoreGameCanvas* canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    // The path leads from the canvas root to the entry, and this test stores no clan for the
    // player.
    ASSERT_TRUE(TapButton(canvas->GetGameObject(), "UiRoot/Right/ClanEntry"));
    auto* rec = dynamic_cast<ClanRecDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->showOption, DialogShowOption::kStack);
    // The dialogs are closed before the canvas is destroyed, so none stays behind for the next
    // test.
    DialogUtil::CloseAll();
    engine::DestroyImmediate(canvas->GetGameObject());
}

}  // namespace
