// The island's rank dialog over the sandbox's world ranking on 127.0.0.1: opened by the rank
// badge by name, its pages asked once each and appended once, none past the last, the own row,
// the player tab's one request, the time left; and the widgets beside the rank rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/game/SandboxGameLink.h"

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/ui/ActivityGuideDialog.h"
#include "game/activities/ui/ActivityRankInfoItem.h"
#include "game/app/GameData.h"
#include "game/activities/ui/ActivityLandEntries.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/activities/ui/ActivityLandRankDialog.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ui/ActivityRankWidgets.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/kit/ui/TabButtonHub.h"
#include "game/ranks/ui/RankOsaPanel.h"
#include "model/Activity.h"
#include "model/Operations.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/social_proto_msg.pb.h"
#include "sandbox/game/IslandRankRoad.h"
#include "sandbox/game/WorldRankScenario.h"
#include "ui/dialogs/DialogPipeline.h"
#include "tests/game/activities/GuideStepRecorder.h"
#include "ui/dialogs/DialogUtil.h"
#include "tests/ui/TapButton.h"

namespace {

using sandbox::game::WorldRankScenario;

// A test usually arranges the ranking, calls Start, opens the dialog with OpenByBadge and then
// steps frames with Pump until a reply has changed the panel. The requests the server receives are
// kept in `asked`, so a test can compare what was shown with what was requested.
class ActivityLandRankDialogTest : public ::testing::Test, protected SandboxGameLink {
protected:
    void SetUp() override {
        Open(9);
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        // Takes the same 9 as Open above; change the two together.
        ranks.Serve(server, 9);
        // Only the two rank events are recorded, in order of arrival. Login traffic stays out,
        // which is what lets the tests count `asked` directly and index it from the front or the
        // back.
        server.AddEventHandler([this](int32_t, const ws_proto::Req& req) {
            const std::string& event = req.sendmsgreq().event();
            if (event == "activity.land.rank" || event == "activity.rank") asked.push_back(req);
        });
        // The dialog's countdown registers with a CountDownCenter under a key, and the tests look
        // that key up through DefaultCenter(), so the component has to exist before a dialog
        // opens.
        center = engine::GameObject::Create("Center");
        center->AddComponent<CountDownCenter>();
    }
    // Dialogs go first, while the countdown center they registered with still exists. The activity
    // data is bound through a static call and would outlive the fixture, so an empty bundle
    // replaces it and "island_rank" does not leak into the next test.
    void TearDown() override {
        DialogUtil::Destroy();
        engine::DestroyImmediate(center);
        ActivityMgr::BindData(std::make_shared<Core::Model::Activity::LocalActivityDataBundle>());
        Close();
    }
    // Logged in, with a running island land and its activity.
    void Start() {
        // Returns void because ASSERT_TRUE leaves the function with a bare return. The data below
        // is set after the sync has been counted, and a test calls this before opening the dialog,
        // since the time left is expected as soon as it opens.
        Connect();
        ASSERT_TRUE(Pump([&] { return syncAll == 1; }));
        now = TimeKit::GetServerTime();
        auto land = std::make_shared<Core::Model::WorldOperations::OperationsLandData>();
        // The window is built around the server's clock, not the local one: it began 100 seconds
        // ago and has 3605 seconds, or 1 h 0 min 5 s, to run. The first test expects exactly that
        // time left.
        land->startTime = now - 100;
        land->endTime = now + 3'605;
        land->islandId = {3001};
        GameData::User().operationsLand->activityLands.SetItem(1, land);
        auto bundle = std::make_shared<Core::Model::Activity::LocalActivityDataBundle>();
        auto record = std::make_shared<Core::Model::Activity::LocalActivityData>();
        record->BasicData->TemplateType = 12;
        // This id and the Pid of 4 come back in the player tab's request as actid and season,
        // which is how the first test knows the request was built from this record.
        record->BasicData->ActId = "island_rank";
        record->BasicData->Pid.SetValue(4);
        bundle->ActDataDict["island_rank"] = record;
        ActivityMgr::BindData(bundle);
    }
    // Calls the badge's click handler directly and takes the top of the dialog stack. The result
    // is null when nothing opened or when the top dialog has another type, so callers assert it
    // before use. The pointer is borrowed from the stack.
    ActivityLandRankDialog* OpenByBadge() {
        auto* badge = engine::GameObject::Create("Badge")->AddComponent<ActivityLandRankEntry>();
        badge->OnClick();
        auto stack = DialogUtil::Stack();
        return stack.empty() ? nullptr : dynamic_cast<ActivityLandRankDialog*>(stack.back());
    }
    int32_t Asked(const char* event) const {
        int32_t n = 0;
        // The comparison adds 1 or 0. It matches the whole event name, so "activity.rank" does not
        // count "activity.land.rank".
        for (const auto& r : asked) n += r.sendmsgreq().event() == event;
        return n;
    }
    static std::vector<int32_t> Ranks(const ActivityRankBasePanel& panel) {
        std::vector<int32_t> r;
        for (const auto& item : panel.Items) r.push_back(item.Rank);
        return r;
    }

    WorldRankScenario ranks;
    std::vector<ws_proto::Req> asked;
    engine::GameObject* center = nullptr;
    int64_t now = 0;
};

}  // namespace

TEST_F(ActivityLandRankDialogTest, TheBadgeOpensTheWorldRankingPagedUpToTheLastPage) {
    ranks.PlaceSelf(WorldRankScenario::kLand, 2, "Me");
    Start();
    ActivityLandRankDialog* dialog = OpenByBadge();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->tabButtonHub->SelectedIndex(), 0);
    EXPECT_EQ(dialog->countDown->text, TimeKit::TimeLeftFormat(3'605));
    EXPECT_TRUE(CountDownCenter::DefaultCenter()->HasCountDown(ActivityLandRankDialog::kCountDownKey));
    auto& world = dialog->WorldPanel();
    // Opening alone brings the first page of 20 rows, without any pull.
    ASSERT_TRUE(Pump([&] { return world.Items.size() == 20; }));
    ASSERT_EQ(asked.size(), 1u);
    request::ActivityLandRankReq first;
    ASSERT_TRUE(first.ParseFromString(asked[0].sendmsgreq().data()));
    EXPECT_EQ(first.sid(), 0);
    EXPECT_EQ(first.page(), 1);
    ASSERT_TRUE(world.selfRecord.has_value());
    EXPECT_EQ(world.selfRecord->Rank, 2);
    EXPECT_EQ(world.selfRecord->Nickname, "Me");
    EXPECT_EQ(world.selfRecord->ScoreItemKey, 904);
    EXPECT_TRUE(world.selfContent->IsSelf);
    EXPECT_TRUE(world.selfContent->GetGameObject()->ActiveSelf());
    EXPECT_EQ(world.selfContent->nameText->text, "Me");

    // Two pulls before the reply ask once; the pages come in order; nothing past page 3.
    world.RefreshSign(-1);
    // The reply to the pull before this one has not been pumped yet. Had this pull sent its own
    // request, the count of 3 further down would be exceeded.
    world.RefreshSign(-1);
    ASSERT_TRUE(Pump([&] { return world.Items.size() == 40; }));
    world.RefreshSign(-1);
    // The last page is short: 20 + 20 + 5 = 45 rows.
    ASSERT_TRUE(Pump([&] { return world.Items.size() == 45; }));
    world.RefreshSign(-1);
    // The condition is never true, so this runs for its whole time limit and gives an unwanted
    // fourth request the chance to reach the server before the count.
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(Asked("activity.land.rank"), 3);
    const std::vector<int32_t> ranksShown = Ranks(world);
    // Must stop the test on a mismatch, because the loop below indexes 45 entries. Rank i + 1 at
    // index i shows that no page was repeated, skipped or put out of order: index 20, the first
    // row of page 2, must hold rank 21.
    ASSERT_EQ(ranksShown.size(), 45u);
    for (int32_t i = 0; i < 45; ++i) EXPECT_EQ(ranksShown[size_t(i)], i + 1);
    EXPECT_FALSE(world.noMemberVisible);

    // The player tab asks its one page once, however often it is tapped.
    for (const char* tab : {"Tabs/PlayerTab", "Tabs/WorldTab", "Tabs/PlayerTab"}) {
        ASSERT_TRUE(TapButton(dialog->GetGameObject(), tab)) << tab;
    }
    EXPECT_EQ(dialog->tabButtonHub->SelectedIndex(), 1);
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(Asked("activity.rank"), 1);
    request::ActivityRankReq own;
    // Relies on the player tab's request being the last one recorded; nothing pulls another
    // ranking page after the tabs are tapped.
    ASSERT_TRUE(own.ParseFromString(asked.back().sendmsgreq().data()));
    EXPECT_EQ(own.actid(), "island_rank");
    EXPECT_EQ(own.season(), 4);

    dialog->Close();
    Frame();
    // The center outlives the dialog, so a countdown left behind at closing would still be found
    // under its key.
    EXPECT_FALSE(CountDownCenter::DefaultCenter()->HasCountDown(ActivityLandRankDialog::kCountDownKey));
}

TEST_F(ActivityLandRankDialogTest, ThePlayerPageIsBuiltWhenItsTabIsFirstChosenAndKept) {
    Start();
    ActivityLandRankDialog* dialog = OpenByBadge();
    ASSERT_TRUE(dialog);
    // The panel object can be reached before its page exists; until the tab is chosen its list and
    // own row are null. The world page, checked below, is already built on opening.
    auto& player = dialog->PlayerPanel();
    engine::Transform* page = dialog->GetTransform()->Find("Player");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->ChildCount(), 0) << "a tab not chosen yet has no objects";
    EXPECT_EQ(player.osaPanel, nullptr);
    EXPECT_FALSE(player.selfContent);
    ASSERT_TRUE(dialog->WorldPanel().osaPanel);
    EXPECT_TRUE(dialog->WorldPanel().selfContent->IsSelf);

    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "Tabs/PlayerTab"));
    // Kept to compare after switching tabs: a rebuild would show as another list pointer or as a
    // changed number of children.
    auto* list = player.osaPanel;
    ASSERT_TRUE(list);
    EXPECT_TRUE(page->Find("List/Viewport"));
    EXPECT_TRUE(page->Find("NoMember"));
    ASSERT_TRUE(player.selfContent);
    EXPECT_TRUE(player.selfContent->IsSelf) << "the panel was initialised once its page was built";
    EXPECT_EQ(list->animSettings.StartX, 1080.f);
    EXPECT_TRUE(Pump([&] { return Asked("activity.rank") == 1; }));
    const int children = page->ChildCount();
    for (const char* tab : {"Tabs/WorldTab", "Tabs/PlayerTab"}) ASSERT_TRUE(TapButton(dialog->GetGameObject(), tab)) << tab;
    EXPECT_EQ(player.osaPanel, list) << "built once";
    EXPECT_EQ(page->ChildCount(), children);
    dialog->Close();
}

TEST_F(ActivityLandRankDialogTest, AnUnrankedPlayerGetsAPlaceholderAndBadRepliesChangeNothing) {
    Start();
    // Differs from the "Player" expected below, so the shown name tells its source: the server's
    // row first, the player's profile only after the not-ranked code.
    GameData::User().social->nickname.SetValue("Farmer");
    ActivityLandRankDialog* dialog = OpenByBadge();
    ASSERT_TRUE(dialog);
    auto& world = dialog->WorldPanel();
    ASSERT_TRUE(Pump([&] { return world.Items.size() == 20; }));
    ASSERT_TRUE(world.selfRecord.has_value());
    EXPECT_EQ(world.selfRecord->Rank, 0);
    EXPECT_EQ(world.selfContent->nameText->text, "Player") << "the server's own row has no name";

    struct Case {
        const char* name;
        std::string data;
        int32_t code;
    };
    response::GameplayRankResp unranked;
    unranked.set_page(1);
    unranked.set_pagecount(3);
    // A rank of 9 is sent on purpose. The own row must read 0 after the not-ranked code, which
    // proves that the reply's own row was ignored there.
    unranked.mutable_self()->set_rank(9);
    const Case cases[] = {
        {"truncated", std::string("\x0a\xff", 2), 0},
        {"a page already shown", unranked.SerializeAsString(), WorldRankScenario::kErrBadRequest},
    };
    for (const Case& c : cases) {
        ws_proto::GeneralMsgData message;
        message.set_event("activity.land.rank");
        message.set_data(c.data);
        message.set_errcode(c.code);
        // Handed straight to the router, past the server, so the effect is checked at once without
        // pumping.
        router.OnMessage(message);
        EXPECT_EQ(world.Items.size(), 20u) << c.name;
    }
    // The code of a player not on the ranking: the placeholder from the player's own profile.
    ws_proto::GeneralMsgData message;
    message.set_event("activity.land.rank");
    message.set_data(unranked.SerializeAsString());
    message.set_errcode(ActivityRankBasePanel::kNotRanked);
    router.OnMessage(message);
    ASSERT_TRUE(world.selfRecord.has_value());
    EXPECT_EQ(world.selfRecord->Rank, 0);
    EXPECT_EQ(world.selfRecord->Nickname, "Farmer");
    EXPECT_EQ(world.selfContent->nameText->text, "Farmer");
}

TEST_F(ActivityLandRankDialogTest, WithoutARunningLandTheTimeReadsFinishedTheGuideStartsAndTheRulesOpen) {
    // Connects without Start, so there is neither a running land nor a bound activity.
    Connect();
    ASSERT_TRUE(Pump([&] { return syncAll == 1; }));
    ActivityDialogTemplates::Install();
    // Has to exist before the dialog opens, because step 1 is expected to be recorded by the
    // opening itself.
    GuideStepRecorder guide(GuideType::ActivityLandRank);
    ActivityLandRankDialog* dialog = OpenByBadge();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(guide.steps, std::vector<int32_t>{1});
    EXPECT_EQ(dialog->countDown->text, "ui_activity_common_function_time_finish");
    EXPECT_FALSE(CountDownCenter::DefaultCenter()->HasCountDown(ActivityLandRankDialog::kCountDownKey));
    dialog->OnGuideClick();
    // The rules are stacked on top of the rank dialog, which stays open and active beneath them.
    ASSERT_EQ(DialogUtil::Stack().size(), 2u);
    auto* rules = dynamic_cast<ActivityGuideDialog*>(DialogUtil::Stack().back());
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->GetGameObject()->Name(), "Dialog/" + std::string(ActivityLandRankDialog::kGuideDialog) + "(Clone)");
    EXPECT_TRUE(dialog->GetGameObject()->ActiveInHierarchy());
}

// Needs no server or dialog: the widgets sit on the same object as the row, and row->Init alone
// must bring them in line with the record.
TEST(ActivityRankWidgetsTest, ClanPodiumAndOwnRowWidgetsFollowTheRecord) {
    auto* go = engine::GameObject::Create("Row");
    auto* row = go->AddComponent<ActivityRankInfoItem>();
    auto child = [go](const char* n) { return engine::GameObject::Create(n, go->GetTransform()); };
    auto* clan = go->AddComponent<RankClanInfoWidget>();
    clan->clanInfo = engine::Ref<engine::GameObject>(child("Clan"));
    clan->clanName = engine::Ref<engine::ui::Text>(child("ClanName")->AddComponent<engine::ui::Text>());
    clan->clanIcon = engine::Ref<ClanAvatarFrame>(child("ClanIcon")->AddComponent<ClanAvatarFrame>());
    auto* control = go->AddComponent<RankingControlWidget>();
    control->hideObjs = {engine::Ref<engine::GameObject>(child("A")), engine::Ref<engine::GameObject>(child("B"))};
    auto* bg = go->AddComponent<SelfRankChangeBgWidget>();
    bg->bgImage = engine::Ref<engine::ui::Image>(child("Bg")->AddComponent<engine::ui::Image>());
    // An empty sprite is enough, since the test compares identity and bgImage starts with none.
    bg->bgSprite = std::make_shared<engine::ui::Sprite>();

    social_sdk_ws::GroupInfo group;
    group.set_groupname("Barn Owls");
    group.set_faceurl("https://example.invalid/owl.png");
    struct Case {
        const char* name;
        int32_t rank;
        std::string clanBytes;
        bool clanShown, objsShown;
    };
    // Clan details show only for bytes that parse as a group, so both empty and broken bytes hide
    // them. The extra objects are hidden for ranks 1 to 3 and shown for 4 and for 0; a bare "rank
    // <= 3" test would wrongly hide them for an unranked player.
    const Case cases[] = {
        {"rank 2 in a clan", 2, group.SerializeAsString(), true, false},
        {"rank 4, clan bytes that are no clan", 4, std::string("\x0a\xff", 2), false, true},
        {"unranked without a clan", 0, "", false, true},
        {"rank 1", 1, "", false, false},
        {"rank 3", 3, "", false, false},
    };
    // One row is initialised again and again, as a recycled list row would be, so the order
    // matters: the second case must hide the clan the first one showed, and the fourth must hide
    // the objects again.
    for (const Case& c : cases) {
        ActivityRankRecord record;
        record.Rank = c.rank;
        record.ClanInfo = c.clanBytes;
        row->Init(record);
        EXPECT_EQ(clan->clanInfo->ActiveSelf(), c.clanShown) << c.name;
        if (c.clanShown) {
            EXPECT_EQ(clan->clanName->text, "Barn Owls") << c.name;
            EXPECT_EQ(clan->clanIcon->Face(), "https://example.invalid/owl.png") << c.name;
        }
        for (const auto& obj : control->hideObjs) EXPECT_EQ(obj->ActiveSelf(), c.objsShown) << c.name;
    }
    EXPECT_FALSE(bg->bgImage->sprite) << "another player's row keeps its background";
    // Set before Init, which is when the background is chosen.
    row->IsSelf = true;
    row->Init(ActivityRankRecord{});
    EXPECT_EQ(bg->bgImage->sprite, bg->bgSprite);
    engine::DestroyImmediate(go);
}

TEST_F(ActivityLandRankDialogTest, TheRoadPrintsTheWorldRankingPageByPage) {
    ranks.PlaceSelf(WorldRankScenario::kLand, 2, "Me");
    Start();
    std::vector<std::string> lines;
    // The road gets its frames from the first callback and drives them itself inside Play, so no
    // Pump is needed here; each printed line goes to the second callback.
    sandbox::IslandRankRoad road([this] { Frame(); }, [&](const std::string& l) { lines.push_back(l); });
    const auto report = road.Play();
    ASSERT_TRUE(report.ok) << report.error;
    // Scores fall by 100 a rank, and "Me" takes second place with that rank's 4800.
    EXPECT_EQ(lines, (std::vector<std::string>{"island rank: page 1 of 3: #1 Player1 4900, #2 Me 4800, #3 Player3 4700",
                                               "island rank: own row #2 Me 4800",
                                               "island rank: 45 row(s) in 3 page(s), 3 request(s)"}));
    // Counted from what the server received, independently of the "3 request(s)" the road prints
    // about itself.
    EXPECT_EQ(Asked("activity.land.rank"), 3);
    EXPECT_EQ(report.selfRank, 2);
    EXPECT_TRUE(DialogUtil::Stack().empty()) << "closed at the end";
}
