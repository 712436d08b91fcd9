// The own clan's panel: the information half from the store and its change events, the menu's
// buttons by the role's power, invite at the member limit and quitting as owner or member.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/SocialInfoCache.h"
#include "game/app/RequestSender.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/ui/ClanApplicationDialog.h"
#include "game/social/ui/ClanApplicationPanel.h"
#include "game/social/ui/ClanMainDialog.h"
#include "game/social/ui/SocialDialogTemplates.h"
#include "game/social/ui/ClanMemberPanel.h"
#include "game/social/ui/ClanMainPanel.h"
#include "model/SocialMail.h"
#include "proto/general_proto_msg.pb.h"
#include "social/SocialStoreFixture.h"
#include "social/group/Group.h"
#include "social/group/GroupTypes.h"
#include "ui/dialogs/DialogUtil.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "tests/ui/TapButton.h"

namespace {

using namespace social_test;
using engine::GameObject;

// Each test works on one stored clan "C" with 12 members and on the menu bubble that belongs to
// the panel under test. State reaches the widgets in two ways: tests write to the group store and
// then raise the listener's event, or call the bubble's Setup with a clan and a role. Results are
// read from widget states, from the tips, and from three separate outlets: the socket, the request
// hook that fills the sent list, and the request sender's queue. Tests that open dialogs start the
// dialog system themselves, since SetUp does not.
class ClanMainPanelTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        TipManager::Reset();
        RequestSender::Instance().Reset();
        config = std::make_shared<Core::Model::Social::SocialGroupCfg>();
        config->clanMemberLimit = 30;
        sdk::SocialSdk::GetClanConfig = [this] { return config; };
        DefaultSocialRequest::EnqueueFunc = [this](ws_proto::Req r) { sent.push_back(r.sendmsgreq().event()); };
        // Stored before the panel is built. The empty introduction is what the information half
        // later shows as "...".
        StoreClan(12, "");
        panel = ClanMainPanel::Build(*GameObject::Create("ClanMain"));
        // Borrowed from the panel and gone once the panel is destroyed, so it must not be used
        // after that.
        bubble = panel->infoPanel->clanMainBubble.Get();
    }
    void TearDown() override {
        // Destroyed while the hooks and the store are still in place. The hooks are cleared
        // afterwards because they capture this fixture.
        engine::DestroyImmediate(panel->GetGameObject());
        DefaultSocialRequest::EnqueueFunc = nullptr;
        sdk::SocialSdk::GetClanConfig = nullptr;
        RequestSender::Instance().Reset();
        TipManager::Reset();
        SocialStoreFixture::TearDown();
    }
    // Calling this again overwrites the same record, as the id is fixed. It raises no event, so a
    // shown panel learns of the change only when the test invokes the listener.
    static void StoreClan(uint32_t members, const std::string& intro) {
        sdk::LocalGroup clan;
        clan.GroupID = "C";
        clan.GroupName = "Farmers";
        clan.GroupType = int32_t(sdk::GroupType::Clan);
        clan.MemberCount = members;
        clan.Introduction = intro;
        sdk::GroupDB::InsertOrReplace(clan);
    }
    static void StoreMember(const std::string& user, int32_t level) {
        sdk::LocalGroupMember m;
        m.GroupID = "C";
        m.UserID = user;
        m.RoleLevel = level;
        sdk::GroupDB::InsertOrReplace(m);
    }
    // Only builds the record and does not store it. Tests hand it straight to Setup or to the role
    // event.
    static sdk::LocalGroupRole Role(int32_t id, uint32_t power) {
        sdk::LocalGroupRole r;
        r.GroupID = "C";
        r.RoleId = id;
        r.RolePower = power;
        return r;
    }
    // The order is applications, settings, invite. The expected vectors in the cases rely on it.
    std::vector<bool> Buttons() const {
        return {bubble->applicationBtn->ActiveSelf(), bubble->settingBtn->ActiveSelf(), bubble->inviteBtn->ActiveSelf()};
    }

    engine::Player player{clock};
    std::shared_ptr<Core::Model::Social::SocialGroupCfg> config;
    ClanMainPanel* panel = nullptr;
    ClanMainBubble* bubble = nullptr;
    std::vector<std::string> sent;
};

TEST_F(ClanMainPanelTest, TheInformationHalfShowsTheStoredClanAndFollowsItsEvents) {
    // Names the clan before the panel is shown. The member half receives the same id, as checked
    // below.
    panel->Init("C");
    panel->Show();
    ClanInfoPanel* info = panel->infoPanel.Get();
    EXPECT_EQ(info->clanIDText->text, "ID: C");
    EXPECT_EQ(info->clanNameText->text, "Farmers");
    EXPECT_EQ(info->clanMemberText->text, engine::Localization::Get("label_ui_guild_member") + ": 12/30");
    EXPECT_EQ(info->introduceText->text(), "...");
    EXPECT_EQ(info->sumScoreText->text, "0");
    info->introduceText->Select();
    EXPECT_FALSE(info->introduceText->isFocused());  // kept non-interactive
    EXPECT_EQ(panel->memberPanel->GroupId, "C");

    Core::Model::Social::LocalGroupEx other;
    other.GroupID = "D";
    other.Prosperity = 5;
    // Prosperity 5 belongs to clan "D". The score staying at "0" shows that the ids are compared.
    SocialInfoCache::events().onGroupInfoChanged.Invoke(other);
    EXPECT_EQ(info->sumScoreText->text, "0");
    Core::Model::Social::LocalGroupEx mine;
    mine.GroupID = "C";
    // Larger than 4294967295, the highest unsigned 32-bit value, so the exact text shows that the
    // score is not cut to 32 bits on its way to the label.
    mine.Prosperity = 12345678901;
    SocialInfoCache::events().onGroupInfoChanged.Invoke(mine);
    EXPECT_EQ(info->sumScoreText->text, "12345678901");

    // Replaced in the store first, because the event below carries the record read back from it.
    StoreClan(13, "we farm");
    auto& listener = *sdk::SocialController::Instance().group->listener;
    listener.OnGroupInfoChanged.Invoke(sdk::GroupDB::GetJoinedGroup("C"));
    EXPECT_EQ(info->introduceText->text(), "we farm");
    EXPECT_EQ(info->clanMemberText->text, engine::Localization::Get("label_ui_guild_member") + ": 13/30");
    panel->Hide();
    // The empty introduction would turn the text into "..." if the hidden panel still listened, so
    // the unchanged "we farm" proves that it does not.
    StoreClan(14, "");
    listener.OnGroupInfoChanged.Invoke(sdk::GroupDB::GetJoinedGroup("C"));  // hidden: not heard
    EXPECT_EQ(info->introduceText->text(), "we farm");
    // The field's end of editing sends the clan's record with the field's text as its notice.
    socket->Take();
    // Setting the text and ending the edit are separate steps, and exactly one request is expected
    // from the two together. The panel is still hidden here, so sending does not depend on its
    // being shown.
    info->introduceText->SetText("come in");
    info->introduceText->EndEdit();
    auto sets = socket->Of("group.set.info");
    // Guards the index below: without a request there is no first element to parse.
    ASSERT_EQ(sets.size(), 1u);
    social_sdk_ws::SetGroupInfoReq set;
    ASSERT_TRUE(set.ParseFromString(sets[0].data()));
    EXPECT_EQ(set.groupinfoforset().groupid(), "C");
    // The name was not edited, yet it travels with the notice, taken from the clan's record.
    EXPECT_EQ(set.groupinfoforset().groupname(), "Farmers");
    EXPECT_EQ(set.groupinfoforset().notification(), "come in");
}

TEST_F(ClanMainPanelTest, MenuButtonsFollowTheRolesPowerBits) {
    struct Case {
        const char* name;
        std::optional<sdk::LocalGroupRole> role;
        std::vector<bool> shown;  // applications, settings, invite
    };
    // Bit 0 (value 1) shows applications, and bit 3 (value 8) shows settings and invite together.
    // Bit 5 (value 32) alone shows nothing, so the invite button does not follow it. All bits set
    // shows all three.
    const Case cases[] = {
        {"no role", std::nullopt, {false, false, false}},
        {"member", Role(99, 0), {false, false, false}},
        {"bit 3 only", Role(50, 1u << 3), {false, true, true}},
        {"bit 0 only", Role(40, 1u << 0), {true, false, false}},
        {"bit 5 (invite) only", Role(30, 1u << 5), {false, false, false}},
        {"owner", Role(1, 0xFFFFFFFFu), {true, true, true}},
    };
    sdk::LocalGroup clan;
    clan.GroupID = "C";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same bubble is set up again for each case, so Setup also has to switch buttons off:
        // "bit 0 only" follows a case that left settings and invite on.
        bubble->Setup(clan, c.role);
        EXPECT_EQ(Buttons(), c.shown);
    }
    bubble->Setup(clan, Role(50, 1u << 3));
    auto& listener = *sdk::SocialController::Instance().group->listener;
    // Carries bit 0 for role 40 while the bubble holds role 50. Applied by mistake, it would give
    // true, false, false. The next event has the same bit for role 50 and does exactly that.
    listener.OnGroupRoleUpdate.Invoke(Role(40, 1u << 0));  // another role: unchanged
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true}));
    listener.OnGroupRoleUpdate.Invoke(Role(50, 1u << 0));
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false}));
}

TEST_F(ClanMainPanelTest, InviteBelowTheLimitOnly) {
    struct Case {
        uint32_t members;
        size_t queued;
        size_t tips;
    };
    // 29 is below the limit of 30 and queues one request without a tip. 30 has reached it, so
    // nothing is queued and one tip appears.
    for (const Case& c : {Case{29, 1, 0}, Case{30, 0, 1}}) {
        SCOPED_TRACE(c.members);
        RequestSender::Instance().Reset();
        TipManager::Reset();
        sdk::LocalGroup clan;
        clan.GroupID = "C";
        clan.MemberCount = c.members;
        // Full power in both cases leaves the member count as the only difference between them.
        bubble->Setup(clan, Role(1, 0xFFFFFFFFu));
        bubble->OnClickInvite();
        ASSERT_EQ(RequestSender::Instance().queue().size(), c.queued);
        // Invites go through the request sender's queue, not through the hook that fills the sent
        // list, so the event name is read from there.
        if (c.queued) { EXPECT_EQ(RequestSender::Instance().queue().front().sendmsgreq().event(), ClanMainBubble::kInviteEvent); }
        EXPECT_EQ(TipManager::Shown.size(), c.tips);
        if (c.tips) { EXPECT_EQ(TipManager::Shown.back(), engine::Localization::Format("label_ui_toast_guild_full_2")); }
    }
}

TEST_F(ClanMainPanelTest, AnOwnerWithMembersMustHandTheClanOverFirst) {
    // The quit button asks through a dialog, so the dialog system has to be running before the
    // first tap.
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    struct Case {
        const char* name;
        int32_t ownLevel;
        std::vector<std::string> others;
        bool quits;
    };
    const Case cases[] = {
        {"member", 99, {"m1"}, true},
        {"owner alone", 1, {}, true},
        {"owner with a member", 1, {"m1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Members stay in the store between cases. Without this, "m1" from the first case would
        // still be there for "owner alone" and block the quit.
        sdk::GroupDB::DeleteAllMembers("C");
        StoreMember(self, c.ownLevel);
        for (const auto& m : c.others) StoreMember(m, 99);
        sent.clear();
        TipManager::Reset();
        // The own level is used twice, as the stored member's level and as the role's id, so both
        // agree on whether the player is the owner (level 1). Power is 0 throughout, so quitting
        // needs no power bit.
        bubble->Setup(*sdk::GroupDB::GetJoinedGroup("C"), Role(c.ownLevel, 0));
        EXPECT_EQ(bubble->isOwner, c.ownLevel == 1);
        // The menu's quit button asks first; its confirm leaves.
        ASSERT_TRUE(TapButton(panel->GetGameObject(), "Info/Menu/Panel/Quit"));
        auto* ask = dynamic_cast<CommonMsgDialog*>(DialogUtil::GetTopMostDialog());
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->dialogContext->Title, engine::Localization::Get("label_ui_guild_manage_leave"));
        // Nothing may leave before the confirm, not even for a plain member.
        EXPECT_TRUE(sent.empty());
        // The empty path taps the button object itself instead of a child.
        ASSERT_TRUE(TapButton(ask->positiveBtn->GetGameObject(), ""));
        EXPECT_EQ(sent, c.quits ? std::vector<std::string>{"social.group.quit"} : std::vector<std::string>{});
        // A quit that goes through shows no tip and a refused one does, so the two outcomes are
        // exact opposites here.
        EXPECT_EQ(TipManager::Shown.empty(), c.quits);
    }
}

// The menu's applications button opens the application dialog on the shown clan, as a toast:
// its unhandled applicants and the member count; its close button closes it.
TEST_F(ClanMainPanelTest, TheApplicationsButtonOpensTheClansApplications) {
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    // 0 marks a request still waiting and 1 a handled one. Both are stored for the same clan and
    // time, so only this result decides which of them is listed.
    for (auto [user, handled] : {std::pair{"waiting", 0}, {"handled", 1}}) {
        sdk::LocalAdminGroupRequest r;
        r.GroupID = "C";
        r.UserID = user;
        r.ReqTime = 100;
        r.HandleResult = handled;
        sdk::GroupDB::InsertOrReplace(r);
    }
    // Bit 0 is the one that shows the applications button, which the check below needs before the
    // click.
    bubble->Setup(*sdk::GroupDB::GetJoinedGroup("C"), Role(40, 1u << 0));
    ASSERT_TRUE(bubble->applicationBtn->ActiveSelf());
    bubble->applicationBtn->GetComponent<engine::ui::Button>()->onClick.Invoke();

    auto* shown = dynamic_cast<ClanApplicationDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->showOption, DialogShowOption::kToast);
    std::vector<std::string> listed;
    for (auto* row : shown->panel->Rows()) listed.push_back(row->Model().FromUser.UserID);
    EXPECT_EQ(listed, std::vector<std::string>{"waiting"});
    // The stored count of 12 stands without the limit, unlike the "12/30" of the information half.
    EXPECT_EQ(shown->panel->memberCountText->text, engine::Localization::Get("label_ui_guild_member") + ": 12");

    shown->GetTransform()->Find("Close")->GetGameObject()->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ClanApplicationDialog>());
}

// The clan main dialog as the hall opens it (by name, as the client registers it) holds the menu
// whose applications button opens the application dialog over it.
TEST_F(ClanMainPanelTest, TheHallsMainDialogLeadsToTheApplications) {
    // The dialog is opened by its name below, so its template has to be registered first.
    SocialDialogTemplates::Register();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    auto* main = dynamic_cast<ClanMainDialog*>(
        DialogUtil::ShowDialog<DialogBase>(std::make_shared<ClanMainContext>(), DialogShowOption::kStack, "ClanMainDialog"));
    ASSERT_NE(main, nullptr);
    // This menu belongs to the opened dialog and is a different object from the fixture's bubble,
    // so it needs its own Setup before its button is used.
    ClanMainBubble* menu = main->clanMainPanel->infoPanel->clanMainBubble.Get();
    ASSERT_NE(menu, nullptr);
    menu->Setup(*sdk::GroupDB::GetJoinedGroup("C"), Role(40, 1u << 0));
    menu->applicationBtn->GetComponent<engine::ui::Button>()->onClick.Invoke();
    auto* shown = dynamic_cast<ClanApplicationDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->panel->memberCountText->text, engine::Localization::Get("label_ui_guild_member") + ": 12");
    // Closed from the top down: the application dialog lies over the main dialog.
    shown->OnClickClose();
    main->Close();
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ClanMainDialog>());
}

}  // namespace
