// The clan member lists: the own clan's list with its action bubble, and the join detail's list
// filled by the group service's info reply for the same clan.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Text.h"
#include "game/social/ui/ClanMemberPanel.h"
#include "game/social/ui/PlayerInfoPanel.h"
#include "social/SocialStoreFixture.h"
#include "social/group/Group.h"
#include "social/group/GroupTypes.h"
#include "ui/dialogs/Dialog.h"
#include "tests/ui/TapButton.h"

namespace {

using namespace social_test;
using engine::GameObject;

std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}
// Records whose info was asked for and displays nothing. A context of another type is recorded as
// "?", so a wrong call shows up in the comparison instead of crashing.
class InfoDialog : public DialogBase {
public:
    void ShowWithContext(std::shared_ptr<DialogContext> c) override {
        auto info = std::dynamic_pointer_cast<PlayerInfoContext>(c);
        Opened().push_back(info ? info->UserId : "?");
    }
};

class ClanMemberPanelTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        // Registered under the name the player view opens, so a tap on a row ends in the recording
        // dialog.
        engine::Template::Register(std::string("Dialog/") + PlayerView::kInfoDialog,
                                   [](GameObject& root) { root.AddComponent<InfoDialog>(); });
        Opened().clear();
        sdk::LocalGroup clan;
        clan.GroupID = "C";
        clan.GroupType = int32_t(sdk::GroupType::Clan);
        sdk::GroupDB::InsertOrReplace(clan);
        // Level 50 has no role record here, just as level 7 has none. The button test stores one
        // when it needs it.
        Member(self, 50);
        Member("m1", 99);
        Member("m2", 7);  // no role record
        Role(1, 63);
        Role(99, 0);
        panel = ClanMemberMainPanel::Build(*GameObject::Create("Members"));
        // Set before the first Show, since the panel lists the members of the clan named here.
        panel->GroupId = "C";
    }
    void TearDown() override {
        engine::DestroyImmediate(panel->GetGameObject());
        SocialStoreFixture::TearDown();
    }
    static sdk::LocalGroupMember MemberOf(const std::string& group, const std::string& id, int32_t level) {
        sdk::LocalGroupMember m;
        m.GroupID = group;
        m.UserID = id;
        m.RoleLevel = level;
        return m;
    }
    // Stores the record, whereas MemberOf only builds it. Storing raises no event, so a shown
    // panel keeps its old rows until the test invokes one. A known id is replaced, not added
    // twice.
    static void Member(const std::string& id, int32_t level) { sdk::GroupDB::InsertOrReplace(MemberOf("C", id, level)); }
    static sdk::LocalGroupRole RoleOf(const std::string& group, int32_t id, uint32_t power) {
        sdk::LocalGroupRole r;
        r.GroupID = group;
        r.RoleId = id;
        r.RolePower = power;
        return r;
    }
    static void Role(int32_t id, uint32_t power) { sdk::GroupDB::InsertOrReplace(RoleOf("C", id, power)); }
    static std::vector<std::string> Ids(const ClanMemberPanel& p) {
        std::vector<std::string> out;
        for (auto* r : p.Rows()) out.push_back(r->User().UserID);
        return out;
    }
    // Returns null for an id that is not listed. Callers dereference the result at once, so they
    // must ask only for rows they know are shown.
    static ClanMemberItem* Row(const ClanMemberPanel& p, const std::string& id) {
        for (auto* r : p.Rows())
            if (r->User().UserID == id) return r;
        return nullptr;
    }

    engine::Player player{clock};
    ClanMemberMainPanel* panel = nullptr;
};

TEST_F(ClanMemberPanelTest, ButtonsFollowTheViewersRole) {
    struct Case {
        int32_t level;
        uint32_t power;
        bool transfer, kick;
    };
    // Kick follows the bit of value 2: it is set in 63 and in 2 but not in 1. Transfer appears for
    // level 1 only, and neither level 50 case has it.
    for (const Case& c : {Case{1, 63, true, true}, Case{50, 1, false, false}, Case{50, 2, false, true}}) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.power));
        // Replaces the player's own record, so the list stays at three rows in every case.
        Member(self, c.level);
        Role(c.level, c.power);
        // Shown again without hiding in between. Each Show has to pick up the new level and role
        // from the store.
        panel->Show();
        ASSERT_EQ(panel->Rows().size(), 3u);
        ASSERT_TRUE(TapButton(Row(*panel, "m1")->GetGameObject(), ""));
        ClanMemberBubble* bubble = panel->memberBubble.Get();
        EXPECT_TRUE(bubble->IsShowing);
        EXPECT_EQ(bubble->User().UserID, "m1");
        EXPECT_EQ(bubble->transferBtn->ActiveSelf(), c.transfer);
        EXPECT_EQ(bubble->kickOutBtn->ActiveSelf(), c.kick);
        // Choosing an entry closes the bubble, so the next case starts with it hidden.
        ASSERT_TRUE(TapButton(bubble->GetGameObject(), "PlayerInfo"));
        EXPECT_FALSE(bubble->IsShowing);
    }
    EXPECT_EQ(Opened(), (std::vector<std::string>{"m1", "m1", "m1"}));
}

TEST_F(ClanMemberPanelTest, OwnRowOpensPlayerInfoAndMissingRolesShowTheBareKey) {
    panel->Show();
    // The levels in this order are 50, 99 and 7, so the list is not sorted by level.
    EXPECT_EQ(Ids(*panel), (std::vector<std::string>{self, "m1", "m2"}));
    Row(*panel, self)->OnClickEvent();
    EXPECT_EQ(Opened(), std::vector<std::string>{self});
    EXPECT_FALSE(panel->memberBubble->IsShowing);
    // Without a role record the number is left off the key, though the member's level is 7. "m1"
    // has a stored role 99 and gets the full key.
    EXPECT_EQ(Row(*panel, "m2")->roleText->text, "label_ui_guild_permission_");
    EXPECT_EQ(Row(*panel, "m1")->roleText->text, "label_ui_guild_permission_99");
}

TEST_F(ClanMemberPanelTest, MemberEventsReloadOnlyWhileShownAndForTheSameClan) {
    auto& listener = *group().listener;
    panel->Show();
    // Stored before the foreign event is raised. If that event caused a reload, the list would
    // already have four rows.
    Member("m3", 99);
    listener.OnGroupMemberAdded.Invoke(MemberOf("OTHER", "x", 99));  // another clan: unchanged
    EXPECT_EQ(panel->Rows().size(), 3u);
    listener.OnGroupMemberAdded.Invoke(MemberOf("C", "m3", 99));
    EXPECT_EQ(panel->Rows().size(), 4u);
    // Hidden: no longer follows; a second show listens once again, not twice.
    panel->Hide();
    sdk::GroupDB::DeleteItem(MemberOf("C", "m3", 99));
    listener.OnGroupMemberDeleted.Invoke(MemberOf("C", "m3", 99));
    // The fourth row is out of date by now: "m3" has left the store, but the hidden panel did not
    // hear it.
    EXPECT_EQ(panel->Rows().size(), 4u);
    panel->Show();
    panel->Show();
    // Showing reads the store afresh, which drops the stale "m3" row.
    EXPECT_EQ(Ids(*panel), (std::vector<std::string>{self, "m1", "m2"}));
    Member("m4", 99);
    listener.OnGroupMemberChanged.Invoke(MemberOf("C", "m4", 99));
    EXPECT_EQ(panel->Rows().size(), 4u);
    // A destroyed panel stops listening.
    engine::DestroyImmediate(panel->GetGameObject());
    // A new panel is needed because TearDown destroys whatever this pointer holds. It is not
    // shown, so the event below has no shown panel left to reach.
    panel = ClanMemberMainPanel::Build(*GameObject::Create("Members"));
    listener.OnGroupMemberChanged.Invoke(MemberOf("C", "m4", 99));
}

// Inherits the store content and the first panel from its base. Its own panel is for clan "S",
// which SetUp does not store, so members can come only from a delivered reply.
class ClanMemberSamplePanelTest : public ClanMemberPanelTest {
protected:
    void SetUp() override {
        ClanMemberPanelTest::SetUp();
        sample = ClanMemberSamplePanel::Build(*GameObject::Create("Sample"));
        sample->GroupId = "S";
    }
    void TearDown() override {
        // Destroyed before the base TearDown, which takes down the store fixture.
        engine::DestroyImmediate(sample->GetGameObject());
        ClanMemberPanelTest::TearDown();
    }
    // The reply for `id` with `count` members (roles 1 and 99), stored as the service stores it.
    static std::shared_ptr<sdk::LocalGroupFull> Reply(const std::string& id, std::vector<sdk::LocalGroupMember>& list,
                                                       int count) {
        auto full = std::make_shared<sdk::LocalGroupFull>();
        full->LocalGroup.GroupID = id;
        full->LocalGroup.GroupType = int32_t(sdk::GroupType::Clan);
        full->LocalGroup.MemberCount = 40;  // the stored count, not what the list shows
        // Roles are saved with the group before the reply is delivered, so the rows can find a
        // role record for levels 1 and 99.
        full->GroupRoleList = {RoleOf(id, 1, 63), RoleOf(id, 99, 0)};
        sdk::GroupDB::SaveGroupInfoCache(full->LocalGroup, full->GroupRoleList);
        // The list is an output and is emptied first, so one vector can serve several replies. A
        // count of 3 gives "s0" with level 1, then "s1" and "s2" with level 99.
        list.clear();
        for (int i = 0; i < count; ++i) list.push_back(MemberOf(id, "s" + std::to_string(i), i == 0 ? 1 : 99));
        return full;
    }
    // The list must stay a reference. Callers fill the same vector through Reply in the first
    // argument, and the order in which arguments are evaluated is not fixed. A copy could be taken
    // while it is still empty.
    void Deliver(const std::shared_ptr<sdk::LocalGroupFull>& full, const std::vector<sdk::LocalGroupMember>& list) {
        group().listener->OnGroupInfoReq.Invoke(full, list);
    }
    std::string MemberNum(size_t n) const { return engine::Localization::Get("label_ui_guild_member") + ": " + std::to_string(n); }

    ClanMemberSamplePanel* sample = nullptr;
};

TEST_F(ClanMemberSamplePanelTest, OnlyTheReplyForItsClanFillsTheListCountingTheReplysMembers) {
    sample->Show();
    EXPECT_TRUE(sample->loadingPanel->ActiveSelf());
    EXPECT_TRUE(sample->Rows().empty());
    std::vector<sdk::LocalGroupMember> other, same;
    Deliver(Reply("OTHER", other, 4), other);
    EXPECT_TRUE(sample->Rows().empty());
    // The foreign reply is not kept either, so it cannot turn up at a later Show.
    EXPECT_TRUE(sample->members.empty());
    Deliver(Reply("S", same, 3), same);
    EXPECT_FALSE(sample->loadingPanel->ActiveSelf());
    EXPECT_EQ(Ids(*sample), (std::vector<std::string>{"s0", "s1", "s2"}));
    // Counts the three delivered members, not the 40 in the group record.
    EXPECT_EQ(sample->memberNum->text, MemberNum(3));
    EXPECT_EQ(Row(*sample, "s0")->roleText->text, "label_ui_guild_permission_1");
    EXPECT_EQ(Row(*sample, "s1")->roleText->text, "label_ui_guild_permission_99");
    // Any row, the player's own too, opens the player info; a smaller reply hides the extra rows.
    Row(*sample, "s1")->OnClickEvent();
    EXPECT_EQ(Opened(), std::vector<std::string>{"s1"});
    Deliver(Reply("S", same, 2), same);
    // The third row from the earlier reply must no longer be reported, or "s2" would still be
    // listed.
    EXPECT_EQ(Ids(*sample), (std::vector<std::string>{"s0", "s1"}));
    EXPECT_EQ(sample->memberNum->text, MemberNum(2));
}

TEST_F(ClanMemberSamplePanelTest, AReplyWhileHiddenIsShownWhenTheTabOpens) {
    std::vector<sdk::LocalGroupMember> list;
    // The panel has never been shown, yet it takes the reply. The members are kept at once, and
    // the rows are built only by Show.
    Deliver(Reply("S", list, 2), list);
    EXPECT_TRUE(sample->Rows().empty());
    EXPECT_EQ(sample->members.size(), 2u);
    sample->Show();
    EXPECT_EQ(Ids(*sample), (std::vector<std::string>{"s0", "s1"}));
    EXPECT_EQ(sample->memberNum->text, MemberNum(2));
    // A missing row template: no rows, logged, nothing breaks.
    auto* bare = ClanMemberSamplePanel::Build(*GameObject::Create("Bare"));
    bare->GroupId = "S";
    // Set before the first Show, which is where the rows would be created from it.
    bare->memberTemplate = "NoSuchRow";
    Deliver(Reply("S", list, 2), list);
    bare->Show();
    EXPECT_TRUE(bare->Rows().empty());
    // The fixture does not know this extra panel, so the test has to destroy it itself.
    engine::DestroyImmediate(bare->GetGameObject());
}

}  // namespace
