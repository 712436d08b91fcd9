/*
 * Requests rank pages and feeds the replies into the paged lists. Init asks for a page only once,
 * while Reload drops the loaded pages and asks again. A reply comes back through the message
 * router to OnRankResp, which either appends its page or ends the pull. The player panels also
 * keep the last good reply and hand it to their listener.
 */
#include "game/views/arena/ArenaRankPanels.h"

#include "game/classes3/connection/GameMessageRouter.h"
#include "game/classes3/rules/ArenaState.h"
#include "game/classes3/services/EventRequestFactory.h"
#include "model/Animal.h"
#include "game/views/arena/ArenaBattleReport.h"
#include "proto/game/request.pb.h"
#include "proto/social_proto_msg.pb.h"

ArenaRankPlayerRow ArenaRankPlayerRow::Of(const response::RankUserInfo& record, bool isGlobalRank) {
    ArenaRankPlayerRow row;
    row.Rank = record.rank();
    row.Name = ArenaBattleReport::EscapeMarkup(record.nickname());
    social_sdk_ws::GroupInfo group;
    // A missing or undecodable group leaves the clan fields at their defaults, with ClanShown
    // false, and the rest of the row is still filled.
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

ArenaRankBasePanel::ArenaRankBasePanel() = default;

ArenaRankBasePanel::~ArenaRankBasePanel() {
    // Uses the name stored by Subscribe, because the derived class is already gone here and its
    // GetEventName can no longer be called.
    if (subscription) GameMessageRouter::Instance().Unsubscribe(subscribedEvent, subscription);
}

// Called from the derived constructors, since GetEventName is not yet overridden while the base
// constructor runs.
void ArenaRankBasePanel::Subscribe() {
    subscribedEvent = GetEventName();
    subscription = GameMessageRouter::Instance().Subscribe(
        subscribedEvent, [this](const ws_proto::GeneralMsgData& message) { OnRankResp(message); });
}

ws_proto::Req ArenaRankBasePanel::BuildPageRequest() {
    request::ArenaRankReq req;
    req.set_page(NextPage);
    return EventRequestFactory::Create(GetEventName(), &req);
}

void ArenaRankBasePanel::Init() {
    // Runs on every call, before the initialised check, so a reopened panel gets its own row
    // without a new request; null means no reply has arrived yet.
    if (onRankResp) onRankResp(lastResp ? &*lastResp : nullptr);
    if (initialised) return;
    initialised = true;
    RequestNextPage();
}

void ArenaRankBasePanel::Reload() {
    ResetPages();
    RequestNextPage();
}

void ArenaRankBasePanel::OnRankResp(const ws_proto::GeneralMsgData& message) {
    response::GameplayRankResp resp;
    if (message.errcode() != 1 || !resp.ParseFromString(message.data())) {
        engine::Log::Error(GetEventName() + ": rank reply dropped (code " + std::to_string(message.errcode()) + ")");
        FinishPullToRefresh();
        return;
    }
    // Stored before the listener runs, since the listener gets a pointer to this copy; the next
    // good reply overwrites it.
    lastResp = resp;
    if (onRankResp) onRankResp(&*lastResp);
    // An empty or already loaded page appends nothing. With pages 1 and 2 loaded, a second page 2
    // only ends the pull; an empty first reply also turns the empty marker on.
    if (resp.list().empty() || loadedPages.count(resp.page())) {
        noMemberVisible = loadedPages.empty();
        FinishPullToRefresh();  // the pull never stays open
        return;
    }
    AppendPage(resp.page(), resp.pagecount(), std::vector<response::RankUserInfo>(resp.list().begin(), resp.list().end()));
    if (!loadedPages.empty()) noMemberVisible = false;
}

ArenaWorldGuildRankPanel::ArenaWorldGuildRankPanel() {
    subscription = GameMessageRouter::Instance().Subscribe(
        GetEventName(), [this](const ws_proto::GeneralMsgData& message) { OnRankResp(message); });
}

ArenaWorldGuildRankPanel::~ArenaWorldGuildRankPanel() { GameMessageRouter::Instance().Unsubscribe(GetEventName(), subscription); }

ws_proto::Req ArenaWorldGuildRankPanel::BuildPageRequest() {
    request::ArenaRankReq req;
    // The clan list is asked for by period, which is read anew for each page request.
    req.set_sid(ArenaState::ArenaData().lastPid.Value());
    req.set_page(NextPage);
    return EventRequestFactory::Create(GetEventName(), &req);
}

void ArenaWorldGuildRankPanel::Init() {
    if (initialised) return;
    initialised = true;
    RequestNextPage();
}

void ArenaWorldGuildRankPanel::Reload() {
    ResetPages();
    RequestNextPage();
}

void ArenaWorldGuildRankPanel::OnRankResp(const ws_proto::GeneralMsgData& message) {
    response::GroupRankResp resp;
    if (message.errcode() != 1 || !resp.ParseFromString(message.data())) {
        engine::Log::Error("arena.guide.rank: rank reply dropped");
        FinishPullToRefresh();
        return;
    }
    if (resp.grouplist().empty() || loadedPages.count(resp.page())) {
        FinishPullToRefresh();
        noMemberVisible = loadedPages.empty();
        return;
    }
    AppendPage(resp.page(), resp.pagecount(),
               std::vector<public_::GroupDetailInfo>(resp.grouplist().begin(), resp.grouplist().end()));
    noMemberVisible = false;
}
