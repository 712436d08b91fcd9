/*
 * Requests one activity's ranking and feeds the replies to a paged list and the player's own row.
 * Subscribe routes the event's replies to OnRankResp, which sets the own row and appends the
 * records as a page. OnInit must run before OnSelect, since the first request takes the activity's
 * id and season from the record that OnInit looks up. The pending page number links asking and
 * answering, so that one page is not asked twice at once.
 */
#include "game/activities/ui/ActivityRankBasePanel.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "game/activities/ui/ActivityRankInfoItem.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/GameData.h"
#include "game/activities/ActivityMgr.h"
#include "game/ranks/ui/RankOsaPanel.h"
#include "game/kit/StackDecoded.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "platform/account/LoginHelper.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

// During construction GetEventName resolves to this class's version, whatever a subclass
// overrides. A subclass with another event therefore uses the Deferred constructor and calls
// Subscribe itself, as ActivityLandWorldRankPanel does.
ActivityRankBasePanel::ActivityRankBasePanel() { Subscribe(); }

bool ActivityRankBasePanel::BindList(engine::Transform* list, const engine::Template& row, float rowHeight) {
    osaPanel = RankOsaPanel<ActivityRankRecord>::MakeOn(list, row, rowHeight);
    return osaPanel != nullptr;
}

ActivityRankBasePanel::~ActivityRankBasePanel() {
    // Uses the stored name because a virtual call here would no longer reach a subclass's
    // GetEventName. The handler captures a bare this, so it must be removed before the panel is
    // gone.
    if (subscription_) GameMessageRouter::Instance().Unsubscribe(subscribedEvent_, subscription_);
}

void ActivityRankBasePanel::Subscribe() {
    subscribedEvent_ = GetEventName();
    subscription_ = GameMessageRouter::Instance().Subscribe(
        subscribedEvent_, [this](const ws_proto::GeneralMsgData& message) { OnRankResp(message); });
}

void ActivityRankBasePanel::OnInit() {
    activityRecord = ActivityMgr::GetActivityDataByTemple(GetActivityType());
    if (osaPanel) osaPanel->SetupListAnim(-1);
    if (auto* row = selfContent.Get()) row->IsSelf = true;
}

void ActivityRankBasePanel::OnSelect() {
    ShowSelf();
    ShowItems();
    if (requested) return;
    requested = true;
    AskNextPage();
}

void ActivityRankBasePanel::RefreshSign(float sign) {
    // With PageCount 3, a pull at the end asks while NextPage is 3 or less; at 4 it only ends the
    // pull.
    if (sign < 0 && PageCount >= NextPage) AskNextPage();
    else FinishPullToRefresh();
}

bool ActivityRankBasePanel::AskNextPage() {
    if (pendingPage_ == NextPage) {
        FinishPullToRefresh();
        return false;
    }
    // Read before the call, so the page marked as pending is the one asked for even if NextPage
    // moves. It is marked only when the request went out, which leaves a failed one free to be
    // tried again.
    const int32_t page = NextPage;
    if (!RequestNextPage()) return false;
    pendingPage_ = page;
    return true;
}

ws_proto::Req ActivityRankBasePanel::BuildPageRequest() {
    request::ActivityRankReq req;
    if (activityRecord && activityRecord->BasicData) {
        req.set_actid(activityRecord->BasicData->ActId);
        req.set_season(activityRecord->BasicData->Pid.Value());
    }
    return EventRequestFactory::Create(GetEventName(), &req);
}

void ActivityRankBasePanel::ShowSelf() {
    auto* row = selfContent.Get();
    if (!row) return;
    if (!selfRecord) {
        row->GetGameObject()->SetActive(false);
        return;
    }
    row->GetGameObject()->SetActive(true);
    row->Init(*selfRecord, 1);
}

void ActivityRankBasePanel::OnRankResp(const ws_proto::GeneralMsgData& message) {
    StackDecoded<response::ActivityRankResp, 16384> decoded;
    const auto& resp = *decoded;
    if (!decoded.Parse(message.data())) {
        engine::Log::Error(GetEventName() + ": rank reply dropped");
        // An unreadable reply still clears the pending page; otherwise the next pull would be
        // refused as already asked.
        Answered();
        FinishPullToRefresh();
        return;
    }
    // A reply for another activity is another list's.
    if (activityRecord && activityRecord->BasicData && resp.actid() != activityRecord->BasicData->ActId) return;
    Answered();
    SetSelf(message.errcode(), resp.actid(), resp.has_self() ? &resp.self() : nullptr);
    AppendRecords(resp.actid(), resp.rankinfo(), 1, 1);
}

void ActivityRankBasePanel::SetSelf(int32_t errorCode, const std::string& actId, const response::RankUserInfo* self) {
    if (errorCode != kNotRanked && self) {
        selfRecord = GameplayKit::FromInfo(actId, *self, GetScoreItemKey());
    } else {
        // The placeholder carries name, picture, score item and user id; its other fields keep
        // their defaults.
        ActivityRankRecord own;
        const auto& social = *GameData::User().social;
        own.Nickname = social.nickname.Value();
        own.FaceUrl = social.profile.Value();
        own.ScoreItemKey = GetScoreItemKey();
        own.UserId = Vantor::Framework::Account::Core::LoginHelper::GetUserId();
        selfRecord = own;
    }
    ShowSelf();
}

void ActivityRankBasePanel::AppendRecords(const std::string& actId,
                                          const google::protobuf::RepeatedPtrField<response::RankUserInfo>& list,
                                          int32_t page, int32_t pageCount) {
    if (list.empty() || loadedPages.count(page)) {
        // The "no member" sign depends on whether any page is loaded, so an empty or repeated
        // reply after page 1 does not bring it up over a filled list.
        SetNoMemberVisible(loadedPages.empty());
        FinishPullToRefresh();
        return;
    }
    std::vector<ActivityRankRecord> records = GameplayKit::FromList(actId, list, GetScoreItemKey());
    // Sorting covers the records of this reply only, before they are added as a page.
    GameplayKit::Sort(records);
    AppendPage(page, pageCount, records);
    SetNoMemberVisible(false);
    ShowItems();
}

void ActivityRankBasePanel::SetNoMemberVisible(bool visible) {
    noMemberVisible = visible;
    if (auto* go = noMember.Get(); go && go->ActiveSelf() != visible) go->SetActive(visible);
}

void ActivityRankBasePanel::ShowItems() {
    if (osaPanel) osaPanel->SetItems(Items);
}
