/*
 * Fills a rank list and the player's own row from replies that arrive through the message router.
 * OnInit finds the activity, the first OnSelect requests a page, and OnRankResp handles the reply
 * separately from the request. The own row is refreshed by each accepted reply, while list rows
 * are taken only until page 1 is loaded.
 */
#include "game/views/activity/ActivityRankBasePanel.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "game/classes1/activities/ActivityRankInfoItem.h"
#include "game/classes3/connection/GameMessageRouter.h"
#include "game/classes3/services/EventRequestFactory.h"
#include "game/classes3/services/GameData.h"
#include "game/views/activity/ActivityMgr.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "platform/account/LoginHelper.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

// During construction the virtual GetEventName resolves to this class's version. A subclass with
// another event name can use the Deferred constructor and call Subscribe from its own.
ActivityRankBasePanel::ActivityRankBasePanel() { Subscribe(); }

ActivityRankBasePanel::~ActivityRankBasePanel() {
    // The handler captures this, so it must be removed before the panel goes. The stored name is
    // used because an override is no longer reachable in this destructor; a zero id means nothing
    // was subscribed.
    if (subscription_) GameMessageRouter::Instance().Unsubscribe(subscribedEvent_, subscription_);
}

void ActivityRankBasePanel::Subscribe() {
    subscribedEvent_ = GetEventName();
    subscription_ = GameMessageRouter::Instance().Subscribe(
        subscribedEvent_, [this](const ws_proto::GeneralMsgData& message) { OnRankResp(message); });
}

void ActivityRankBasePanel::OnInit() {
    activityRecord = ActivityMgr::GetActivityDataByTemple(GetActivityType());
}

void ActivityRankBasePanel::OnSelect() {
    ShowSelf();
    if (requested) return;
    requested = true;
    RequestNextPage();
}

ws_proto::Req ActivityRankBasePanel::BuildPageRequest() {
    request::ActivityRankReq req;
    // Without an activity record the request goes out with neither id nor season set.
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
    response::ActivityRankResp resp;
    if (!resp.ParseFromString(message.data())) {
        engine::Log::Error(GetEventName() + ": rank reply dropped");
        FinishPullToRefresh();
        return;
    }
    // A reply for another activity is another list's.
    if (activityRecord && activityRecord->BasicData && resp.actid() != activityRecord->BasicData->ActId) return;
    // A not-ranked code wins even if the reply carries an own row; the placeholder is then built
    // from the local profile.
    if (message.errcode() != kNotRanked && resp.has_self()) {
        selfRecord = GameplayKit::FromInfo(resp.actid(), resp.self(), GetScoreItemKey());
    } else {
        ActivityRankRecord own;
        const auto& social = *GameData::User().social;
        own.Nickname = social.nickname.Value();
        own.FaceUrl = social.profile.Value();
        own.ScoreItemKey = GetScoreItemKey();
        own.UserId = Vantor::Framework::Account::Core::LoginHelper::GetUserId();
        selfRecord = own;
    }
    ShowSelf();
    if (resp.rankinfo().empty() || loadedPages.count(1)) {
        // The empty notice shows only if no page has ever loaded; an empty reply after page 1
        // leaves the list and hides the notice.
        noMemberVisible = loadedPages.empty();
        FinishPullToRefresh();
        return;
    }
    std::vector<ActivityRankRecord> records = GameplayKit::FromList(resp.actid(), resp.rankinfo(), GetScoreItemKey());
    GameplayKit::Sort(records);
    AppendPage(1, 1, records);
    noMemberVisible = false;
}
