// The clan panels' show/hide cycle, the settings record, and the member confirmations.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "game/social/ClanManageConfirm.h"
#include "game/social/ui/ClanViewData.h"
#include "proto/game/request.pb.h"
#include "social/framework/DefaultSocialRequest.h"
#include "social/SocialStoreFixture.h"

namespace {

using namespace social_test;

// Keeps one counter per hook, so a test can tell a stray OnHide from a stray OnHidden. The
// overrides only count, so the panel's shown state comes from the base class alone.
class CountingPanel : public ClanPanelBase {
public:
    int refreshed = 0, hide = 0, shownCalls = 0, hidden = 0;
    void Refresh() override { ++refreshed; }
    void OnHide() override { ++hide; }
    void OnShown() override { ++shownCalls; }
    void OnHidden() override { ++hidden; }
};

// Filled by position: {2, 1, 1, 0} reads as two refreshes, one OnHide, one OnShown and no
// OnHidden. The fields are all int, so changing their order would compile and silently swap the
// expectations.
struct Counts {
    int refreshed, hide, shown, hidden;
};
void ExpectCounts(const CountingPanel& p, Counts c) {
    EXPECT_EQ(p.refreshed, c.refreshed);
    EXPECT_EQ(p.hide, c.hide);
    EXPECT_EQ(p.shownCalls, c.shown);
    EXPECT_EQ(p.hidden, c.hidden);
}

TEST(ClanPanelBaseTest, ShowingAndHidingRunTheirHooksOncePerShowing) {
    engine::Player player{std::make_shared<engine::ManualClock>()};
    auto* panel = engine::GameObject::Create("Panel")->AddComponent<CountingPanel>();
    panel->Hide();  // hidden already: OnHide only
    ExpectCounts(*panel, {0, 1, 0, 0});
    panel->Show();
    panel->Show();  // shown already: refreshed again, no second OnShown
    ExpectCounts(*panel, {2, 1, 1, 0});
    EXPECT_TRUE(panel->shown());
    // Two Show calls made one showing, so this Hide runs OnHidden once; OnHide reaches 2 because
    // it also ran for the Hide on the hidden panel.
    panel->Hide();
    ExpectCounts(*panel, {2, 2, 1, 1});

    int hiddenOnDestroy = -1;
    // Counts through a pointer to a local of the test, because the panel's own fields are gone
    // once it is destroyed. The pointer must be set before the panel is shown, since OnHidden uses
    // it unchecked.
    class Probe : public CountingPanel {
    public:
        int* out = nullptr;
        void OnHidden() override { ++*out; }
    };
    auto* shownPanel = engine::GameObject::Create("Shown")->AddComponent<Probe>();
    hiddenOnDestroy = 0;
    shownPanel->out = &hiddenOnDestroy;
    shownPanel->Show();
    // No Hide comes first: destroying a shown panel has to close its showing by itself, with one
    // OnHidden.
    engine::DestroyImmediate(shownPanel->GetGameObject());
    EXPECT_EQ(hiddenOnDestroy, 1);
    auto* hiddenPanel = engine::GameObject::Create("Hidden")->AddComponent<Probe>();
    int none = 0;
    hiddenPanel->out = &none;
    // This panel had no OnShown, so its destruction must not run OnHidden either.
    engine::DestroyImmediate(hiddenPanel->GetGameObject());
    EXPECT_EQ(none, 0);
}

TEST(ClanSettingDataTest, CopiesAllFieldsAndReadsAStoredClan) {
    sdk::LocalGroup group;
    group.GroupName = "Farmers";
    group.FaceURL = "clan_face_3";
    group.Lang = "fr";
    group.NeedVerification = 2;
    auto data = ClanSettingData::FromGroup(group);
    EXPECT_EQ(data.Introduction, "");
    ClanSettingData copy;
    // Comparing addresses proves that CopyFrom returns the target itself and not a temporary copy.
    EXPECT_EQ(&copy.CopyFrom(data), &copy);
    EXPECT_EQ(copy.GroupName, "Farmers");
    EXPECT_EQ(copy.FaceURL, "clan_face_3");
    EXPECT_EQ(copy.Lang, "fr");
    EXPECT_EQ(copy.NeedVerification, 2);
}

class ClanManageConfirmTest : public SocialStoreFixture {};

// A transfer goes straight to the social service; a kick is relayed by the game server, with the
// social request inside the game request.
TEST_F(ClanManageConfirmTest, OnlyAConfirmSendsTheRequest) {
    std::vector<ws_proto::Req> relayed;
    // The hook is static and holds a reference to the local vector, so it has to be cleared before
    // the test returns.
    DefaultSocialRequest::EnqueueFunc = [&](ws_proto::Req r) { relayed.push_back(std::move(r)); };
    sdk::LocalUser member;
    member.UserID = "u4";
    member.Nickname = "Dana";
    auto transfer = ClanManageConfirm::TransferLeaderContext("C", member);
    auto kick = ClanManageConfirm::KickContext("C", member);
    // An empty function stands for "nothing to do", so whoever runs a context has to test OnCancel
    // before calling it.
    EXPECT_FALSE(transfer.OnCancel);
    EXPECT_FALSE(kick.OnCancel);
    EXPECT_TRUE(socket->sent.empty());  // declining runs nothing
    EXPECT_TRUE(relayed.empty());
    transfer.OnConfirm();
    kick.OnConfirm();
    // Cleared ahead of the first ASSERT: a failing ASSERT leaves the test at once and would keep a
    // hook that refers to a dead vector.
    DefaultSocialRequest::EnqueueFunc = nullptr;
    ASSERT_EQ(socket->sent.size(), 1u);
    social_sdk_ws::TransferGroupOwnerReq t;
    ASSERT_TRUE(t.ParseFromString(socket->sent[0].data()));
    EXPECT_EQ(t.groupid(), "C");
    EXPECT_EQ(t.newowneruserid(), "u4");
    // The caller gave only the clan id and the member; the old owner is filled in as the local
    // user.
    EXPECT_EQ(t.oldowneruserid(), self);
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(relayed[0].sendmsgreq().event(), "social.group.kick.user");
    // Two parses are needed: the event's data holds the game request, and its kickgroup field
    // holds the bytes of the social request.
    request::KickGroupMemberReq wrapper;
    ASSERT_TRUE(wrapper.ParseFromString(relayed[0].sendmsgreq().data()));
    social_sdk_ws::KickGroupMemberReq k;
    ASSERT_TRUE(k.ParseFromString(wrapper.kickgroup()));
    EXPECT_EQ(k.groupid(), "C");
    ASSERT_EQ(k.kickeduseridlist_size(), 1);
    EXPECT_EQ(k.kickeduseridlist(0), "u4");
}

}  // namespace
