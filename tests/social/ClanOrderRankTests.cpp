// The clan order's rankings: the clan list's pages and request, what a clan row shows, the
// reward box and role beside the rows.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/BoxConfigs.h"
#include "game/items/ItemIcons.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/RequestSender.h"
#include "game/activities/ActivityMgr.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/clanorder/ui/ClanOrderRank.h"
#include "game/kit/ui/BubbleController.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/ui/ClanJoinDetailDialog.h"
#include "game/social/ui/SocialDialogTemplates.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/SocialClanScenario.h"
#include "social/SocialStoreFixture.h"
#include "social/group/GroupTypes.h"
#include "tests/game/BoxTable.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

using namespace social_test;
using engine::GameObject;

// Builds both the box table's keys and the rewards on a row. A box made here twice with the same
// id and type, such as Reward(31, kBoxType), therefore matches its own table entry.
public_::Item Reward(int32_t id, int32_t type, int64_t count = 1) {
    public_::Item item;
    item.set_id(id);
    item.set_type(type);
    item.set_count(count);
    return item;
}

// The name, face and member count travel as a serialized message inside the record, so a row has
// to decode them, while rank and score sit in the open beside it. The face is derived from the
// name: "Oak" gives "face_Oak". No group id is set, so a test that needs one builds its own
// record.
public_::GroupDetailInfo Clan(const std::string& name, int32_t rank, int64_t score, uint32_t members = 0) {
    social_sdk_ws::GroupInfo info;
    info.set_groupname(name);
    info.set_faceurl("face_" + name);
    info.set_membercount(members);
    public_::GroupDetailInfo d;
    d.set_socialgroupinfo(info.SerializeAsString());
    d.set_rank(rank);
    d.set_score(score);
    return d;
}

// Each test starts with an empty request queue, a freshly initialised router and one bound ranking
// activity. Queue, router and activity data are reached through static calls and are shared with
// whatever runs next, so TearDown puts them back.
class ClanOrderRankTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        // The panels find this record by its template type. Its Pid of 7 comes back as the sid of
        // the clan list's request and as the season of the member ranking's request, and its ActId
        // is what member ranking replies are matched against.
        auto bundle = std::make_shared<Core::Model::Activity::LocalActivityDataBundle>();
        auto record = std::make_shared<Core::Model::Activity::LocalActivityData>();
        record->BasicData->TemplateType = ClanOrderClanRankListPanel::kRankActivityType;
        record->BasicData->ActId = "order_rank";
        record->BasicData->Pid.SetValue(7);
        bundle->ActDataDict["order_rank"] = record;
        ActivityMgr::BindData(bundle);
    }
    void TearDown() override {
        // An empty bundle takes the place of the ranking record, so a later test cannot find it.
        // The base fixture is torn down last, the reverse of SetUp.
        ActivityMgr::BindData(std::make_shared<Core::Model::Activity::LocalActivityDataBundle>());
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        SocialStoreFixture::TearDown();
    }
    // Plays a server reply through the message router, the way a panel receives one. Every reply
    // names "Own", rank 12 and score 40, as the player's clan, whatever rows it carries. The event
    // can be changed to send the same payload as another list's reply.
    static void Deliver(int32_t page, int32_t pageCount, const std::vector<public_::GroupDetailInfo>& rows,
                        const std::string& event = "guild.order.rank") {
        response::GroupRankResp resp;
        resp.set_page(page);
        resp.set_pagecount(pageCount);
        for (const auto& r : rows) *resp.add_grouplist() = r;
        *resp.mutable_selfgroup() = Clan("Own", 12, 40);
        ws_proto::GeneralMsgData m;
        m.set_event(event);
        m.set_errcode(1);
        m.set_data(resp.SerializeAsString());
        GameMessageRouter::Instance().OnMessage(m);
    }
    // Decodes the queued requests and leaves them in the queue, so counts add up until the sender
    // is reset. A queued request for any other event fails the test here.
    static std::vector<request::GroupRankReq> Requests() {
        std::vector<request::GroupRankReq> out;
        for (const auto& q : RequestSender::Instance().queue()) {
            EXPECT_EQ(q.sendmsgreq().event(), "guild.order.rank");
            out.emplace_back().ParseFromString(q.sendmsgreq().data());
        }
        return out;
    }
    // Wires a row by hand with every label and image that ShowData fills. The caller destroys it;
    // with a null parent the row is a root object that nothing else takes down.
    static GroupRankItem* Row(GameObject* parent) {
        auto* go = GameObject::Create("Row", parent ? parent->GetTransform() : nullptr);
        auto* row = go->AddComponent<GroupRankItem>();
        // Each label gets a child object of its own, because the rank text is switched off
        // separately from the rest of the row.
        auto label = [go](const char* name) {
            return engine::Ref<engine::ui::Text>(GameObject::Create(name, go->GetTransform())->AddComponent<engine::ui::Text>());
        };
        row->rankText = label("Rank");
        row->scoreText = label("Score");
        row->clanName = label("Name");
        row->memberNumText = label("Members");
        row->rankIcon = engine::Ref<engine::ui::Image>(GameObject::Create("Medal", go->GetTransform())->AddComponent<engine::ui::Image>());
        row->clanIcon = engine::Ref<ClanAvatarFrame>(GameObject::Create("Face", go->GetTransform())->AddComponent<ClanAvatarFrame>());
        // The index is the rank minus one: index 0 holds "medal1" and index 2 holds "medal3".
        for (int i = 0; i < 3; ++i) row->rankSprites[size_t(i)] = std::make_shared<engine::ui::Sprite>(engine::ui::Sprite{"medal" + std::to_string(i + 1), {}, nullptr, {0.5f, 0.5f}, {}});
        return row;
    }
};

TEST_F(ClanOrderRankTest, TheClanListAsksForTheRankingPeriodAndAppendsOnlyNewPages) {
    ClanOrderClanRankListPanel panel;
    panel.Init();
    panel.Init();  // later calls only refresh the self row
    auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    // The sid is the Pid of the bound activity, and page numbers start at 1.
    EXPECT_EQ(sent[0].sid(), 7);
    EXPECT_EQ(sent[0].page(), 1);

    Deliver(1, 3, {});  // an empty first page: the empty marker, nothing appended
    EXPECT_TRUE(panel.noMemberVisible);
    // An empty page does not move NextPage, so a later reply for page 1 can still fill the list.
    EXPECT_EQ(panel.NextPage, 1);
    Deliver(1, 3, {Clan("A", 1, 900), Clan("B", 2, 800)});
    EXPECT_FALSE(panel.noMemberVisible);
    // Page 1 was the page awaited, so its two rows went in and NextPage became 1 + 1.
    EXPECT_EQ(panel.NextPage, 2);
    // Page 1 now lies below NextPage, which is 2, so its row is dropped instead of appearing
    // twice.
    Deliver(1, 3, {Clan("A", 1, 900)});  // the same page again
    EXPECT_EQ(panel.Items.size(), 2u);
    Deliver(3, 3, {Clan("C", 41, 10)});  // a later page moves past it
    // NextPage follows the page of the reply, 3 + 1, and not the number of replies taken in.
    EXPECT_EQ(panel.NextPage, 4);
    EXPECT_EQ(panel.Items.size(), 3u);
    Deliver(2, 3, {Clan("X", 21, 1)}, "prosperity.group.rank");  // another list's reply
    EXPECT_EQ(panel.Items.size(), 3u);
    // The queue still holds what was sent before, so it is emptied to let the next check see new
    // requests alone.
    RequestSender::Instance().Reset();
    // NextPage is 4 and the replies gave 3 pages, so there is nothing left to ask for.
    panel.RefreshSign(-1);
    EXPECT_TRUE(Requests().empty()) << "past the page count";

    ActivityMgr::BindData(std::make_shared<Core::Model::Activity::LocalActivityDataBundle>());
    // Without this reset NextPage would stay past the page count and the request below would not
    // be sent at all, whatever the activity data holds.
    panel.ResetPages();
    panel.RequestNextPage();
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].sid(), 0) << "no ranking activity";
}

// The panel's own requests answered by the sandbox's clan ranking, page by page.
TEST_F(ClanOrderRankTest, TheSandboxRanksClansByOrderScoreForThePanel) {
    using sandbox::game::SocialClanScenario;
    SocialClanScenario server;
    // Makes "me" a member of c7, the clan the reply must then name as the player's own.
    server.Membership()["me"] = "c7";
    // Five clans over one page, plus the tie added below, leave six rows for the second page.
    const int32_t clans = SocialClanScenario::kOrderRankPageSize + 5;
    for (int32_t i = 0; i < clans; ++i)  // scores 0, 10, 20, ...; c7 ties with t7
        server.ClanScores().push_back({"c" + std::to_string(i), "Clan" + std::to_string(i), i * 10, uint32_t(i)});
    // Its 70 points equal those of c7 (7 * 10). It is added last, so the order of the two shows
    // how equal scores are ranked.
    server.ClanScores().push_back({"t7", "Tie", 70, 1});
    // Answers the one request the panel has pending with the sandbox's own reply. The queue is
    // copied before the reset, since the reset empties the original, and the reset comes before
    // the reply so that the next call finds just what the panel sends afterwards.
    auto answer = [&] {
        auto queued = RequestSender::Instance().queue();
        RequestSender::Instance().Reset();
        ASSERT_EQ(queued.size(), 1u);
        ASSERT_EQ(queued[0].sendmsgreq().event(), "guild.order.rank");
        auto reply = server.OrderRank("me", queued[0].sendmsgreq().data());
        ASSERT_TRUE(reply);
        ws_proto::GeneralMsgData m;
        m.set_event("guild.order.rank");
        m.set_errcode(1);
        m.set_data(*reply);
        GameMessageRouter::Instance().OnMessage(m);
    };
    ClanOrderClanRankListPanel panel;
    GroupRankItem* self = Row(nullptr);
    panel.selfItem = engine::Ref<GroupRankItem>(self);
    // The self row is filled only while the panel is showing, so this has to come before the
    // replies.
    panel.SetShowing(true);
    panel.Init();
    answer();
    ASSERT_EQ(panel.Items.size(), size_t(SocialClanScenario::kOrderRankPageSize));
    // One full page and six more rows make two pages.
    EXPECT_EQ(panel.PageCount, 2);
    panel.RequestNextPage();
    answer();
    ASSERT_EQ(panel.Items.size(), size_t(clans + 1));
    for (size_t i = 0; i < panel.Items.size(); ++i) {
        // Ranks run on across pages: the first row of page two has the page size plus one, not 1.
        EXPECT_EQ(panel.Items[i].rank(), int32_t(i + 1));
        if (i) { EXPECT_LE(panel.Items[i].score(), panel.Items[i - 1].score()) << i; }
    }
    // The clan added last in the loop has the highest score, its index times ten.
    EXPECT_EQ(panel.Items[0].score(), (clans - 1) * 10);
    EXPECT_EQ(self->clanName->text, "Clan7");
    // The clans above 70 points are c8 up to the last one, clans - 8 of them, so c7 comes next at
    // clans - 7 and the tie follows at clans - 6.
    EXPECT_EQ(self->rankText->text, std::to_string(clans - 7)) << "ahead of the later tie";
    // Both pages have been taken in, so NextPage is 3 of 2 and the request below must send
    // nothing.
    RequestSender::Instance().Reset();
    panel.RequestNextPage();
    EXPECT_TRUE(RequestSender::Instance().queue().empty()) << "past the page count";

    request::GroupRankReq bad;
    // Pages count from 1, so page 0 gets no reply. The bytes after it do not parse as a request
    // and get none either.
    bad.set_page(0);
    EXPECT_FALSE(server.OrderRank("me", bad.SerializeAsString()));
    EXPECT_FALSE(server.OrderRank("me", "\xff\xff"));
    // The panel only refers to the row, which has no parent, so the test destroys it.
    engine::DestroyImmediate(self->GetGameObject());
}

TEST_F(ClanOrderRankTest, TheSelfRowShowsOnlyWhileShownAfterAReplyGaveTheOwnClan) {
    ClanOrderClanRankListPanel panel;
    GroupRankItem* self = Row(nullptr);
    panel.selfItem = engine::Ref<GroupRankItem>(self);
    panel.SetShowing(true);
    panel.Init();
    // Init refreshes the self row, but the own clan arrives with a reply, so there is no name to
    // show yet.
    EXPECT_EQ(self->clanName->text, "") << "no reply yet";
    Deliver(1, 1, {Clan("A", 1, 900)});
    EXPECT_TRUE(self->IsSelf);
    // The name and rank come from the reply's own clan and not from its rows, which hold just "A"
    // at rank 1.
    EXPECT_EQ(self->clanName->text, "Own");
    EXPECT_EQ(self->rankText->text, "12");
    // Hiding the panel switches the whole row object off, even though the own clan is known by
    // now.
    panel.SetShowing(false);
    EXPECT_FALSE(self->GetGameObject()->ActiveSelf());
    engine::DestroyImmediate(self->GetGameObject());
}

TEST_F(ClanOrderRankTest, AClanRowShowsRankNameScoreAndMembers) {
    // Ranks 1 to 3 show a medal in place of the number, and 0 stands for unranked. The cases sit
    // on both sides of each limit: 0 and 1, then 3 and 4. The rank text is compared for rows
    // without a medal, the sprite for rows with one.
    struct Case {
        int32_t rank;
        bool medal;
        const char* rankText;
        const char* sprite;
    } cases[] = {{0, false, "label_ui_unranked", ""}, {1, true, "", "medal1"}, {3, true, "", "medal3"}, {4, false, "4", ""}};
    GroupRankItem* row = Row(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        // One row is reused for all cases, so the text is cleared to keep an earlier case from
        // passing for this one.
        row->rankText->text.clear();
        row->ShowData(Clan("Oak", c.rank, 12345, 9));
        EXPECT_EQ(row->rankIcon->GetGameObject()->ActiveSelf(), c.medal);
        EXPECT_EQ(row->rankText->GetGameObject()->ActiveSelf(), !c.medal);
        if (!c.medal) EXPECT_EQ(row->rankText->text, c.rankText);
        else EXPECT_EQ(row->rankIcon->sprite->name, c.sprite);
    }
    EXPECT_EQ(row->clanName->text, "Oak");
    EXPECT_EQ(row->clanIcon->Face(), "face_Oak");
    EXPECT_EQ(row->scoreText->text, "12345");
    // The part after the slash is the member limit, which this test does not set, so the check
    // stops at the slash.
    EXPECT_EQ(row->memberNumText->text.substr(0, 2), "9/");
    public_::GroupDetailInfo bad = Clan("Oak", 5, 1);
    // These bytes do not parse as clan information. The row still shows "Oak" from the cases
    // above, so the empty name proves that the old clan is cleared and not left standing.
    bad.set_socialgroupinfo("\xff\xff");
    row->ShowData(bad);
    EXPECT_EQ(row->clanName->text, "") << "undecodable clan information shows no clan";
    engine::DestroyImmediate(row->GetGameObject());
}

TEST_F(ClanOrderRankTest, TheRewardImageShowsTheFirstBoxOfTheRowsRewards) {
    constexpr int32_t kBoxType = 5;
    // The entry gives the box's key, its contents and the key of its icon, 8801. A reward counts
    // as a box when its key is found here, so items of type 1 are passed over.
    const ScopedBoxTable boxes({{protocol::ItemKeyOf(Reward(31, kBoxType)), {Reward(1, 1, 10)}, 8801}});
    // The box stands second in its case, so looking at the first reward alone would miss it. The
    // case without rewards runs after the box was shown, so the image has to be hidden again and
    // the kept rewards emptied.
    struct Case {
        const char* name;
        std::vector<public_::Item> rewards;
        bool shown;
    } cases[] = {
        {"no box", {Reward(1, 1, 5), Reward(2, 1, 3)}, false},
        {"box second", {Reward(1, 1, 5), Reward(31, kBoxType)}, true},
        {"no rewards", {}, false},
    };
    GroupRankItem* row = Row(nullptr);
    // The widget has to sit on the row's own object, where ShowData finds it; the test never calls
    // it directly.
    auto* widget = row->GetGameObject()->AddComponent<ClanOrderClanRankWidget>();
    widget->rewardImage = engine::Ref<engine::ui::Image>(GameObject::Create("Box", row->GetTransform())->AddComponent<engine::ui::Image>());
    widget->scoreImage = engine::Ref<engine::ui::Image>(GameObject::Create("Token", row->GetTransform())->AddComponent<engine::ui::Image>());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        public_::GroupDetailInfo record = Clan("Oak", 2, 10);
        for (const auto& r : c.rewards) *record.add_rewards() = r;
        row->ShowData(record);  // the row tells its widgets
        EXPECT_EQ(widget->rewardImage->GetGameObject()->ActiveSelf(), c.shown);
        if (c.shown) { EXPECT_EQ(widget->rewardImage->sprite->name, ItemIcons::GetIcon(8801)->name); }
        // The token icon does not depend on the rewards, so it is expected in all three cases.
        EXPECT_EQ(widget->scoreImage->sprite->name, ItemIcons::GetIcon(ClanOrderClanRankWidget::kClanTokenKey)->name);
        EXPECT_EQ(widget->rewards.empty(), c.rewards.empty());
    }
    engine::DestroyImmediate(row->GetGameObject());
}

TEST_F(ClanOrderRankTest, TheBoxTapPreviewsTheBoxContentsAndAnUnknownBoxShowsNothing) {
    constexpr int32_t kBoxType = 5;
    const ScopedBoxTable boxes({{protocol::ItemKeyOf(Reward(31, kBoxType)), {Reward(1, 1, 10), Reward(2, 1, 4)}, 8801}});
    // The bubble is built from this template by name when the box is tapped. The root serves as
    // the container, and one child serves both as the content and as the rewards' rectangle.
    engine::Template::Register(BubbleController::kTreasureBoxPreviewBubble, [](GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        auto* rewards = GameObject::Create("Rewards", root.GetTransform())->AddComponent<engine::ui::RectTransform>();
        auto* b = root.AddComponent<TreasureBoxPreviewBubble>();
        b->container = engine::Ref<engine::ui::RectTransform>(root.GetComponent<engine::ui::RectTransform>());
        b->content = engine::Ref<engine::ui::RectTransform>(rewards);
        b->rewardsRectTransform = engine::Ref<engine::ui::RectTransform>(rewards);
    });
    // The row is created below this object, so a tap on its box reaches the controller placed
    // here.
    auto* bubbles = GameObject::Create("Bubbles");
    bubbles->AddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
    bubbles->AddComponent<engine::ui::Canvas>();
    auto* controller = bubbles->AddComponent<BubbleController>();

    GroupRankItem* row = Row(bubbles);
    auto* widget = row->GetGameObject()->AddComponent<ClanOrderClanRankWidget>();
    auto* image = GameObject::Create("Box", row->GetTransform());
    image->AddComponent<engine::ui::RectTransform>()->sizeDelta = {100, 100};
    widget->rewardImage = engine::Ref<engine::ui::Image>(image->AddComponent<engine::ui::Image>());
    // Handed on to the bubble, which must show it as its offset.
    widget->tipsDiff = {0, 2};
    public_::GroupDetailInfo record = Clan("Oak", 2, 10);
    *record.add_rewards() = Reward(31, kBoxType);
    row->ShowData(record);

    auto* tap = image->GetComponent<engine::ui::EventTrigger>();  // bound by the first row shown
    ASSERT_TRUE(tap);
    engine::ui::PointerEventData press;
    // The press goes through the trigger that ShowData bound, so this covers the binding as well
    // as the preview.
    tap->OnPointerClick(press);
    auto* bubble = controller->GetComponentInChildren<TreasureBoxPreviewBubble>(true);
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->IsShowing);
    EXPECT_EQ(bubble->offset, engine::Vector2(0, 2));
    // The bubble is moved under the tapped image, which places it beside that box.
    EXPECT_EQ(bubble->GetTransform()->Parent(), image->GetTransform());
    // The two rewards come from the box table's entry in table order: id 1 with 10, then id 2 with
    // 4. The row's own record names just the box.
    ASSERT_EQ(bubble->RewardItems().size(), 2u);
    EXPECT_EQ(bubble->RewardItems()[0]->Item().id(), 1);
    EXPECT_EQ(bubble->RewardItems()[1]->Item().count(), 4);
    tap->OnPointerClick(press);  // the second tap
    EXPECT_FALSE(bubble->IsShowing);
    EXPECT_EQ(tap->triggers.size(), 1u);

    // Item 32 has no entry in the box table, so this row has a reward that cannot be previewed.
    public_::GroupDetailInfo unknown = Clan("Elm", 3, 8);
    *unknown.add_rewards() = Reward(32, kBoxType);
    row->ShowData(unknown);
    EXPECT_EQ(tap->triggers.size(), 1u);  // bound once
    engine::LogCapture capture;
    // Calls the handler directly, after the capture has started, so that its warning is recorded.
    widget->OnClickBoxBtn();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "unknown box"));
    EXPECT_FALSE(bubble->IsShowing);
    // The row, its image and the bubble all hang below this object, so destroying it takes them
    // along.
    engine::DestroyImmediate(bubbles);
}

TEST_F(ClanOrderRankTest, AMemberRowShowsItsRoleOnlyForAStoredMemberWithAKnownRole) {
    sdk::LocalGroup clan;
    clan.GroupID = "C";
    clan.GroupType = int32_t(sdk::GroupType::Clan);
    sdk::GroupDB::InsertOrReplace(clan);
    auto member = [](const std::string& id, int32_t level) {
        sdk::LocalGroupMember m;
        m.GroupID = "C";
        m.UserID = id;
        m.RoleLevel = level;
        sdk::GroupDB::InsertOrReplace(m);
    };
    // A role is matched by number: level 2 finds the role stored below with RoleId 2, and the
    // label's key ends in that same 2.
    member("m1", 2);
    member("m2", 77);  // no role of that level
    sdk::LocalGroupRole role;
    role.GroupID = "C";
    role.RoleId = 2;
    sdk::GroupDB::InsertOrReplace(role);
    auto* widget = GameObject::Create("Row")->AddComponent<ClanOrderPlayerRankWidget>();
    widget->roleText = engine::Ref<engine::ui::Text>(widget->GetGameObject()->AddComponent<engine::ui::Text>());
    // "kept" is a marker. The widget must leave the text alone both for a member whose level has
    // no role and for a user with no stored member.
    struct Case {
        const char* user;
        const char* text;
    } cases[] = {{"m1", "label_ui_guild_permission_2"}, {"m2", "kept"}, {"stranger", "kept"}};
    for (const Case& c : cases) {
        // Set again for each case, because the first one overwrites it.
        widget->roleText->text = "kept";
        ActivityRankRecord record;
        record.UserId = c.user;
        widget->OnRankItemShown(nullptr, record);
        EXPECT_EQ(widget->roleText->text, c.text) << c.user;
    }
    engine::DestroyImmediate(widget->GetGameObject());
}

}  // namespace

namespace {

// Rows are added in the order given, with scores falling as ranks rise: rank 1 has 99 and rank 3
// has 97. Without withSelf the own record stays unset. The code defaults to 1, the one the normal
// replies here carry.
ws_proto::GeneralMsgData RankReply(const std::string& actId, std::vector<int32_t> ranks, bool withSelf, int32_t code = 1) {
    response::ActivityRankResp resp;
    resp.set_actid(actId);
    for (int32_t r : ranks) {
        auto* info = resp.add_rankinfo();
        info->set_rank(r);
        info->set_userid("u" + std::to_string(r));
        info->set_score(100 - r);
    }
    if (withSelf) {
        resp.mutable_self()->set_rank(5);
        resp.mutable_self()->set_userid("7");
    }
    ws_proto::GeneralMsgData m;
    m.set_event("activity.rank");
    m.set_errcode(code);
    m.set_data(resp.SerializeAsString());
    return m;
}

TEST_F(ClanOrderRankTest, TheMemberRankingAsksOnceForItsActivityAndSortsItsRows) {
    ClanOrderPlayerRankListPanel panel;
    panel.OnInit();
    panel.OnSelect();
    panel.OnSelect();
    // A reference to the live queue, taken after both selections: the second one must not ask
    // again.
    const auto& queue = RequestSender::Instance().queue();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].sendmsgreq().event(), "activity.rank");
    request::ActivityRankReq req;
    ASSERT_TRUE(req.ParseFromString(queue[0].sendmsgreq().data()));
    EXPECT_EQ(req.actid(), "order_rank");
    // The season is the Pid of the bound activity, the same value the clan list sends as its sid.
    EXPECT_EQ(req.season(), 7);

    // The activity id in the reply does not match, so neither the rows nor the own record may
    // change.
    GameMessageRouter::Instance().OnMessage(RankReply("other", {1}, true));  // another activity's ranking
    EXPECT_TRUE(panel.Items.empty());
    EXPECT_FALSE(panel.selfRecord.has_value());
    // An empty ranking raises the marker without using up the one page, so the next reply can
    // still fill the rows.
    GameMessageRouter::Instance().OnMessage(RankReply("order_rank", {}, false));
    EXPECT_TRUE(panel.noMemberVisible);
    // The rows arrive as 3, 1, 2 and must be listed as 1, 2, 3.
    GameMessageRouter::Instance().OnMessage(RankReply("order_rank", {3, 1, 2}, true));
    ASSERT_EQ(panel.Items.size(), 3u);
    EXPECT_EQ(panel.Items[0].Rank, 1);
    EXPECT_EQ(panel.Items[2].Rank, 3);
    // The reply sets no such key; the panel adds it to the rows, and to the placeholder record
    // further down.
    EXPECT_EQ(panel.Items[0].ScoreItemKey, 704);
    EXPECT_FALSE(panel.noMemberVisible);
    ASSERT_TRUE(panel.selfRecord.has_value());
    EXPECT_EQ(panel.selfRecord->Rank, 5);

    // Two ways to end up with a placeholder of rank 0. The code for "not ranked" wins even though
    // that reply carries an own record of rank 5, and a normal reply may simply have none.
    struct Case {
        const char* name;
        bool withSelf;
        int32_t code;
    } placeholders[] = {{"not ranked", true, ActivityRankBasePanel::kNotRanked}, {"no own record", false, 1}};
    for (const Case& c : placeholders) {
        GameMessageRouter::Instance().OnMessage(RankReply("order_rank", {1}, c.withSelf, c.code));
        ASSERT_TRUE(panel.selfRecord.has_value()) << c.name;
        EXPECT_EQ(panel.selfRecord->Rank, 0) << c.name;
        EXPECT_EQ(panel.selfRecord->ScoreItemKey, 704) << c.name;
        EXPECT_TRUE(panel.selfRecord->ActId.empty()) << c.name;
        EXPECT_EQ(panel.Items.size(), 3u) << c.name << ": the one page is not appended twice";
    }
}

TEST_F(ClanOrderRankTest, TheRankViewCountsDownOnlyWhileSelected) {
    int64_t now = 1000;
    // The getter reads now by reference, so it is taken away again at the end, before now goes out
    // of scope.
    TimeKit::SetupServerTimeGetter([&] { return now; });
    auto* root = GameObject::Create("View");
    // The center has to exist before the view is selected, since the default center is where the
    // countdown is looked up.
    root->AddComponent<CountDownCenter>();
    auto* view = root->AddComponent<ClanOrderRankView>();
    view->countDown = engine::Ref<engine::ui::Text>(root->AddComponent<engine::ui::Text>());
    // With the clock at 1000 the first case has 3600 seconds left. An end equal to the current
    // time already counts as finished, as does one in the past.
    struct Case {
        int64_t end;
        bool finished;
    } cases[] = {{1000 + 3600, false}, {1000, true}, {500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        auto record = ActivityMgr::GetActivityDataByTemple(10);
        // Written into the bound record before Init and OnSelect, so the view works with this
        // case's end time.
        record->BasicData->EndTs.SetValue(c.end);
        view->Init();
        view->OnSelect();
        EXPECT_EQ(view->countDown->text == "ui_activity_common_function_time_finish", c.finished) << view->countDown->text;
        if (!c.finished) { EXPECT_EQ(view->countDown->text, TimeKit::TimeLeftFormat(c.end - now)); }
        if (!c.finished) { EXPECT_TRUE(CountDownCenter::DefaultCenter()->HasCountDown(ClanOrderRankView::kCountDownKey)); }
        // Leaving the view must take its countdown out of the center. This is checked for the
        // finished cases too, where none may remain either.
        view->OnUnSelect();
        EXPECT_FALSE(CountDownCenter::DefaultCenter()->HasCountDown(ClanOrderRankView::kCountDownKey));
    }
    engine::DestroyImmediate(root);
    TimeKit::SetupServerTimeGetter(nullptr);
}

// A clan row's tap opens the clan detail dialog the client registers at start, as a toast, on the
// row's clan (its own clan's row too).
TEST_F(ClanOrderRankTest, ARowsTapOpensThatClansDetail) {
    SocialDialogTemplates::Register();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    for (bool self : {false, true}) {
        SCOPED_TRACE(self ? "self row" : "row");
        // Built here because the dialog shows the group id, which the shared Clan helper leaves
        // unset.
        social_sdk_ws::GroupInfo info;
        info.set_groupid(self ? "own" : "g7");
        info.set_groupname(self ? "Own" : "Seven");
        info.set_membercount(9);
        public_::GroupDetailInfo record;
        record.set_socialgroupinfo(info.SerializeAsString());
        record.set_rank(7);
        GroupRankItem* row = Row(nullptr);
        row->IsSelf = self;
        row->ShowData(record);
        row->OnClick();
        // The cast gives null if another kind of dialog is on top, so the check below covers the
        // type as well as the presence.
        auto* shown = dynamic_cast<ClanJoinDetailDialog*>(DialogUtil::GetTopMostDialog());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->showOption, DialogShowOption::kToast);
        EXPECT_EQ(shown->idText->text, self ? "ID: own" : "ID: g7");
        EXPECT_EQ(shown->nameText->text, self ? "Own" : "Seven");
        // Closed in each round, so the second one cannot mistake the first round's dialog for its
        // own.
        shown->Close();
        engine::DestroyImmediate(row->GetGameObject());
    }
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ClanJoinDetailDialog>());
}

}  // namespace
