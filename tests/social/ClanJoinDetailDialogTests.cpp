// The clan detail dialog before joining: what the cache and the caller know at once, the group
// service's reply for the same clan only, the join button and the join by the member limit.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/kit/ui/TipManager.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/kit/ui/TabButtonHub.h"
#include "game/social/ui/ClanJoinDetailDialog.h"
#include "game/social/ui/ClanMemberPanel.h"
#include "model/SocialMail.h"
#include "proto/general_proto_msg.pb.h"
#include "social/SocialStoreFixture.h"
#include "social/group/Group.h"
#include "social/group/GroupTypes.h"
#include "tests/ui/TapButton.h"

namespace {

using namespace social_test;
using engine::GameObject;

// Each test builds the dialog on a bare game object, opens it with a clan record through Open, and
// then reads widget texts and active states. Replies and change events are raised by invoking the
// group listener directly, and their effect is checked on the very next line. The clan config and
// the outgoing requests go through static hooks that capture the fixture, so SetUp installs them
// before the dialog is built and TearDown clears them again. Joined clans live in the group store,
// which tests edit before raising the matching event.
class ClanJoinDetailDialogTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        TipManager::Reset();
        config = std::make_shared<Core::Model::Social::SocialGroupCfg>();
        // Serves both as the second number in "5/30" and as the threshold that the join cases 29,
        // 30 and 31 probe.
        config->clanMemberLimit = 30;
        auto option = std::make_shared<Core::Model::Social::OptionData>();
        // The only verification value that has a name. A clan with verify 1 shows the localized
        // label, while one with 7 finds no option and shows the number.
        option->option = 1;
        option->optionName = "label_ui_guild_verify";
        config->clanVerifyOption = {option};
        sdk::SocialSdk::GetClanConfig = [this] { return config; };
        // Keeps just the event name of each request, so tests compare names and order but not
        // payloads.
        DefaultSocialRequest::EnqueueFunc = [this](ws_proto::Req r) { sent.push_back(r.sendmsgreq().event()); };
        dialog = ClanJoinDetailDialog::Build(*GameObject::Create("ClanJoinDetailDialog"));
    }
    void TearDown() override {
        // The dialog goes first, while the hooks and the store it was built against are still in
        // place.
        engine::DestroyImmediate(dialog->GetGameObject());
        // This hook and the config hook capture the fixture's address and are static, so left set
        // they would point at a destroyed fixture in the next test.
        DefaultSocialRequest::EnqueueFunc = nullptr;
        sdk::SocialSdk::GetClanConfig = nullptr;
        TipManager::Reset();
        SocialStoreFixture::TearDown();
    }
    // Name and face are derived from the id, so a widget's content tells which clan's record it
    // was drawn from.
    static sdk::LocalGroup Clan(const std::string& id, uint32_t members, int32_t verify = 0) {
        sdk::LocalGroup g;
        g.GroupID = id;
        g.GroupName = "clan " + id;
        g.GroupType = int32_t(sdk::GroupType::Clan);
        g.MemberCount = members;
        g.NeedVerification = verify;
        g.FaceURL = "face/" + id;
        return g;
    }
    void Open(const sdk::LocalGroup& group) {
        auto context = std::make_shared<ClanDetailContext>();
        context->group = group;
        dialog->ShowWithContext(context);
    }
    sdk::Group::Listener& listener() { return *sdk::SocialController::Instance().group->listener; }

    // The clock belongs to the base fixture, which is constructed before this member, so it is
    // ready here.
    engine::Player player{clock};
    std::shared_ptr<Core::Model::Social::SocialGroupCfg> config;
    ClanJoinDetailDialog* dialog = nullptr;
    std::vector<std::string> sent;
};

TEST_F(ClanJoinDetailDialogTest, AnUncachedClanShowsTheCallersRecordAndAsksTheService) {
    // Empties the socket first, so that the count at the end covers only what opening the dialog
    // sent.
    socket->Take();
    Open(Clan("C9", 5, 7));
    EXPECT_EQ(dialog->idText->text, "ID: C9");
    EXPECT_EQ(dialog->nameText->text, "clan C9");
    EXPECT_EQ(dialog->clanAvatar->Face(), "face/C9");
    EXPECT_EQ(dialog->detailPanel->member->text, "5/30");
    EXPECT_EQ(dialog->detailPanel->condition->text, "7");  // no configured option: the bare number
    EXPECT_EQ(dialog->detailPanel->desc->text, "...");
    EXPECT_TRUE(dialog->joinBtn->ActiveSelf());
    EXPECT_EQ(dialog->tabPanel->tabButtonHub->SelectedIndex(), 0);
    EXPECT_TRUE(dialog->detailPanel->GetGameObject()->GetComponent<TabContent>()->Shown());
    EXPECT_FALSE(dialog->memberPanel->GetGameObject()->GetComponent<TabContent>()->Shown());
    EXPECT_TRUE(dialog->memberPanel->GetGameObject()->ActiveSelf());  // hidden pages keep running
    // The service is asked once even though the caller's record has already filled the dialog.
    EXPECT_EQ(socket->Of("group.info").size(), 1u);
}

TEST_F(ClanJoinDetailDialogTest, OnlyTheReplyForThisClanRedraws) {
    Open(Clan("C9", 5, 1));
    EXPECT_EQ(dialog->detailPanel->condition->text, engine::Localization::Get("label_ui_guild_verify"));
    auto other = std::make_shared<sdk::LocalGroupFull>();
    other->LocalGroup = Clan("C8", 20);
    // Had this reply been accepted, the name would have become "clan C8". The empty optional means
    // it carries no member list.
    listener().OnGroupInfoReq.Invoke(other, std::nullopt);
    EXPECT_EQ(dialog->nameText->text, "clan C9");
    auto same = std::make_shared<sdk::LocalGroupFull>();
    same->LocalGroup = Clan("C9", 11);
    same->LocalGroup.GroupName = "Renamed";
    same->LocalGroup.Introduction = "we farm";
    listener().OnGroupInfoReq.Invoke(same, std::nullopt);
    EXPECT_EQ(dialog->nameText->text, "Renamed");
    EXPECT_EQ(dialog->detailPanel->member->text, "11/30");
    EXPECT_EQ(dialog->detailPanel->desc->text, "we farm");
    // The handler has to test the pointer before it compares clan ids, since here there is no
    // record to read an id from.
    listener().OnGroupInfoReq.Invoke(nullptr, std::nullopt);  // no such clan: unchanged
    EXPECT_EQ(dialog->nameText->text, "Renamed");
}

TEST_F(ClanJoinDetailDialogTest, JoinSendsBelowTheLimitOnly) {
    struct Case {
        uint32_t members;
        std::vector<std::string> sent;
        const char* tip;
    };
    // 29 is the last count with room under the limit of 30. 31 shows that the check is not a plain
    // equality: a clan already over the limit is refused as well.
    for (const Case& c : {Case{29, {"social.group.join"}, "label_ui_toast_applied_success"},
                          Case{30, {}, "label_ui_toast_guild_full"}, Case{31, {}, "label_ui_toast_guild_full"}}) {
        SCOPED_TRACE(c.members);
        sent.clear();
        TipManager::Reset();
        Open(Clan("C9", c.members));
        // Cleared a second time because opening the dialog may queue requests of its own. Only
        // what the click sends is compared.
        sent.clear();
        auto* join = dialog->joinBtn->GetComponent<engine::ui::Button>();
        ASSERT_NE(join, nullptr);
        join->onClick.Invoke();  // the join button
        EXPECT_EQ(sent, c.sent);
        // Must stop the test here, because back() on an empty list is undefined.
        ASSERT_FALSE(TipManager::Shown.empty());
        EXPECT_EQ(TipManager::Shown.back(), engine::Localization::Get(c.tip));
    }
}

TEST_F(ClanJoinDetailDialogTest, TheJoinButtonFollowsThePlayersOwnClan) {
    const sdk::LocalGroup own = Clan("MINE", 3);
    sdk::GroupDB::InsertOrReplace(own);
    // The player's own clan is "MINE" and the shown one is "C9", so having any stored clan hides
    // the button, not just the shown one.
    Open(Clan("C9", 5));
    EXPECT_FALSE(dialog->joinBtn->ActiveSelf());
    // The store is changed before the event is raised, so a redraw that looks up the player's clan
    // finds it gone.
    sdk::GroupDB::DeleteItem(own);
    listener().OnJoinedGroupDeleted.Invoke(own);
    EXPECT_TRUE(dialog->joinBtn->ActiveSelf());
    // Stored again without an event. The button is now out of date on purpose: if the team event
    // below caused a redraw, the button would vanish and the next check would fail.
    sdk::GroupDB::InsertOrReplace(own);
    sdk::LocalGroup team = Clan("T1", 2);
    team.GroupType = 1;
    listener().OnJoinedGroupAdded.Invoke(team);  // not a clan: no redraw
    EXPECT_TRUE(dialog->joinBtn->ActiveSelf());
    listener().OnJoinedGroupAdded.Invoke(own);
    EXPECT_FALSE(dialog->joinBtn->ActiveSelf());
}

TEST_F(ClanJoinDetailDialogTest, TheMembersTabShowsTheReplysMembersOfThisClan) {
    Open(Clan("C9", 5));
    ClanMemberSamplePanel* members = dialog->memberPanel.Get();
    EXPECT_EQ(members->GroupId, "C9");
    auto reply = std::make_shared<sdk::LocalGroupFull>();
    reply->LocalGroup = Clan("C9", 5);
    // The reply's group goes into the store before the event is raised, and the members travel
    // with the event alone.
    sdk::GroupDB::SaveGroupInfoCache(reply->LocalGroup, reply->GroupRoleList);
    std::vector<sdk::LocalGroupMember> list(2);
    list[0].GroupID = list[1].GroupID = "C9";
    list[0].UserID = "u1";
    list[1].UserID = "u2";
    listener().OnGroupInfoReq.Invoke(reply, list);  // the tab is hidden: kept for later
    EXPECT_TRUE(members->Rows().empty());
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "Tabs/MembersTab"));
    EXPECT_TRUE(members->GetGameObject()->GetComponent<TabContent>()->Shown());
    EXPECT_FALSE(dialog->detailPanel->GetGameObject()->GetComponent<TabContent>()->Shown());
    // Stops the test before the second row is indexed.
    ASSERT_EQ(members->Rows().size(), 2u);
    EXPECT_EQ(members->Rows()[1]->User().UserID, "u2");
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "Tabs/InfoTab"));
    // The panel's own shown state goes false on leaving the tab, although the page's game object
    // stays active.
    EXPECT_FALSE(members->shown());
}

}  // namespace
