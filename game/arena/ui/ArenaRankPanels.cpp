/*
 * Runs the arena's paged rank lists and the season header. A panel asks for NextPage, and
 * OnRankResp keeps the decoded reply, passes it to the listener and appends the page when it is
 * new and has rows. Reload forgets the loaded pages before it asks again. The season panel fills
 * its header from ArenaState next to the list's own Init and Reload, while the tabs panel turns
 * page selection into starting, showing and hiding the two world lists.
 */
#include "game/arena/ui/ArenaRankPanels.h"

#include "engine/ui/Text.h"
#include "game/app/UiItemPool.h"
#include "game/kit/ui/StageDisplay.h"
#include "game/app/GameMessageRouter.h"
#include "game/arena/ArenaState.h"
#include "game/app/EventRequestFactory.h"
#include "model/Animal.h"
#include "model/Component.h"
#include "model/DrawArena.h"
#include "game/arena/ArenaBattleReport.h"
#include "game/kit/ui/TabButtonHub.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "proto/game/request.pb.h"
#include "proto/social_proto_msg.pb.h"

ArenaRankPlayerRow ArenaRankPlayerRow::Of(const response::RankUserInfo& record, bool isGlobalRank) {
    ArenaRankPlayerRow row;
    row.Rank = record.rank();
    row.Name = ArenaBattleReport::EscapeMarkup(record.nickname());
    // Empty bytes can parse as a message with default fields, so the emptiness test comes first;
    // otherwise a player without a clan could get a blank clan part.
    social_sdk_ws::GroupInfo group;
    if (!record.socialgroupinfo().empty() && group.ParseFromString(record.socialgroupinfo())) {
        row.ClanShown = true;
        row.ClanName = ArenaBattleReport::EscapeMarkup(group.groupname());
        row.ClanFace = group.faceurl();
    }
    row.StageShown = isGlobalRank;
    row.Score = record.score();
    row.ScoreText = std::to_string(record.score());
    return row;
}

// Reads NextPage when the request is built, so a reset has to come before it. Derived lists share
// this and differ by GetEventName.
ws_proto::Req ArenaRankBasePanel::BuildPageRequest() {
    request::ArenaRankReq req;
    req.set_page(NextPage);
    return EventRequestFactory::Create(GetEventName(), &req);
}

void ArenaRankBasePanel::Init() {
    if (onRankResp) onRankResp(lastResp ? &*lastResp : nullptr);
    RankListBasePanel::Init();
}

// Resetting first makes the next request start the list over, and keeps the duplicate test in
// OnRankResp from rejecting the new pages. lastResp survives until the next good reply.
void ArenaRankBasePanel::Reload() {
    ResetPages();
    RequestNextPage();
}

void ArenaRankBasePanel::OnRankResp(const ws_proto::GeneralMsgData& message) {
    response::GameplayRankResp resp;
    // Code 1 is the success case here. A dropped reply leaves lastResp and the loaded pages as
    // they were.
    if (message.errcode() != 1 || !resp.ParseFromString(message.data())) {
        engine::Log::Error(GetEventName() + ": rank reply dropped (code " + std::to_string(message.errcode()) + ")");
        FinishPullToRefresh();
        return;
    }
    lastResp = resp;
    // The pointer leads into lastResp, which the next good reply overwrites, so a listener copies
    // what it wants to keep.
    if (onRankResp) onRankResp(&*lastResp);
    // A page that arrives twice is not appended again, though the listener has already heard it.
    // An empty reply shows the no-member notice only when nothing is loaded: an empty page 3 after
    // pages 1 and 2 leaves the list alone.
    if (resp.list().empty() || loadedPages.count(resp.page())) {
        SetNoMemberVisible(loadedPages.empty());
        FinishPullToRefresh();  // the pull never stays open
        return;
    }
    AppendPage(resp.page(), resp.pagecount(), std::vector<response::RankUserInfo>(resp.list().begin(), resp.list().end()));
    if (!loadedPages.empty()) SetNoMemberVisible(false);
    ShowItems();
}

// ---- SeasonRankBasicInfo ----

SeasonRankBasicInfo::SeasonRankBasicInfo() = default;
// Defined here because the header only forward-declares UiItemPool, and unique_ptr needs the full
// type to delete it.
SeasonRankBasicInfo::~SeasonRankBasicInfo() = default;

void SeasonRankBasicInfo::Refresh() {
    const int32_t score = ArenaState::GetLastPeriodScore();
    ShowRewards(ArenaState::GetPeriodRewards(score));
    stageItem.ShowProgress(score, true);
    // A score without a stage clears the name instead of leaving the previous one.
    const auto stage = ArenaState::GetStage(score);
    if (auto* t = stageName.Get()) t->text = stage ? StageDisplay::DisplayName(*stage) : std::string();
}

void SeasonRankBasicInfo::ShowRewards(const std::vector<public_::Item>& items) {
    // The pool is made on first use, once the template is set. Without a valid template nothing is
    // shown, and a later call tries again.
    if (!rewardPool_) {
        if (!rewardDisplayItem.IsValid()) return;
        rewardPool_ = std::make_unique<UiItemPool<RewardDisplayItem>>(rewardDisplayItem);
    }
    const auto views = rewardPool_->TakeMany(items.size(), rewardParent.Get());
    for (size_t i = 0; i < views.size(); ++i)
        if (views[i]) views[i]->SetItem(items[i]);
}

std::vector<RewardDisplayItem*> SeasonRankBasicInfo::Rewards() const {
    return rewardPool_ ? rewardPool_->Taken() : std::vector<RewardDisplayItem*>{};
}

void ArenaSeasonRankPanel::Init() {
    ArenaRankBasePanel::Init();
    // The header reads ArenaState directly, so it does not wait for the page reply.
    basicInfo.Refresh();
}

void ArenaSeasonRankPanel::Reload() {
    ArenaRankBasePanel::Reload();
    basicInfo.Refresh();
}

ws_proto::Req ArenaWorldGuildRankPanel::BuildPageRequest() {
    request::ArenaRankReq req;
    req.set_sid(ArenaState::ArenaData().lastPid.Value());
    req.set_page(NextPage);
    return EventRequestFactory::Create(GetEventName(), &req);
}

void ArenaWorldGuildRankPanel::Reload() {
    ResetPages();
    RequestNextPage();
}

// ---- ArenaWorldRankTabsPanel ----

void ArenaWorldRankTabsPanel::Init() {
    if (auto* hub = tabButtonHub.Get()) hub->Init();
}

void ArenaWorldRankTabsPanel::Show() {
    isShown = true;
    if (auto* hub = tabButtonHub.Get()) hub->Select(0);
}

// While the tab is shown both lists reload, whichever page is selected.
void ArenaWorldRankTabsPanel::Reload() {
    if (!isShown) return;
    worldRankPlayerPanel.Reload();
    worldGuildRankPanel.Reload();
}

// The listeners capture this, so the panel must outlive any page event that can still fire.
void ArenaWorldRankTabsPanel::BindContents() {
    auto* hub = tabButtonHub.Get();
    if (!hub) return;
    // Missing pages give null, so a hub with one page binds just the player list.
    auto page = [hub](size_t i) { return i < hub->contents.size() ? hub->contents[i].Get() : nullptr; };
    if (auto* players = page(0)) {
        players->onSelect.AddPersistentListener([this] {
            worldRankPlayerPanel.SetShowing(true);
            worldRankPlayerPanel.Init();
        });
        players->onUnSelect.AddPersistentListener([this] { worldRankPlayerPanel.SetShowing(false); });
    }
    if (auto* clans = page(1)) {
        clans->onSelect.AddPersistentListener([this] {
            worldGuildRankPanel.SetShowing(true);
            worldGuildRankPanel.Init();
        });
        clans->onUnSelect.AddPersistentListener([this] { worldGuildRankPanel.SetShowing(false); });
    }
}
