#include "game/clanorder/ui/ClanOrderRank.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/ItemIcons.h"
#include "game/items/BoxConfigs.h"
#include "model/Resource.h"
#include "game/social/SocialQueries.h"
#include "game/app/EventRequestFactory.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/activities/ActivityMgr.h"
#include "game/kit/ui/BubbleController.h"
#include "game/kit/ui/TabButtonHub.h"
#include "proto/game/request.pb.h"
#include "protocol/model/ItemKey.h"
#include "social/group/GroupDB.h"

namespace sk = Com::Vantor::SocialSdk;

void ClanOrderRankView::Init() {
    rankActivity = ActivityMgr::GetActivityDataByTemple(ClanOrderClanRankListPanel::kRankActivityType);
    if (auto* hub = tabButtonHub.Get()) hub->Init();
}

void ClanOrderRankView::OnSelect() {
    StartCountdown();
    if (auto* hub = tabButtonHub.Get()) hub->Select(0);
}

void ClanOrderRankView::OnUnSelect() {
    if (CountDownCenter* center = CountDownCenter::DefaultCenter()) center->StopCountDown(kCountDownKey);
}

void ClanOrderRankView::StartCountdown() {
    int64_t left = 0;
    if (rankActivity && rankActivity->BasicData) left = rankActivity->BasicData->EndTs.Value() - TimeKit::GetServerTime();
    const int32_t seconds = int32_t(std::clamp<int64_t>(left, 0, INT32_MAX));
    OnTick(seconds);
    if (CountDownCenter* center = CountDownCenter::DefaultCenter())
        center->StartCountDown(seconds, kCountDownKey, CountDownCenter::Callback(this, &ClanOrderRankView::OnTick));
}

void ClanOrderRankView::OnTick(int32_t secondsLeft) {
    if (auto* text = countDown.Get())
        text->text = secondsLeft > 0 ? TimeKit::TimeLeftFormat(secondsLeft)
                                     : engine::Localization::Get("ui_activity_common_function_time_finish");
}

ws_proto::Req ClanOrderClanRankListPanel::BuildPageRequest() {
    request::GroupRankReq req;
    auto activity = ActivityMgr::GetActivityDataByTemple(kRankActivityType);
    req.set_sid(activity && activity->BasicData ? activity->BasicData->Pid.Value() : 0);
    req.set_page(NextPage);
    return EventRequestFactory::Create(GetEventName(), &req);
}

void ClanOrderClanRankWidget::OnGroupShown(GroupRankItem&, const public_::GroupDetailInfo& record) {
    if (auto* image = scoreImage.Get()) ItemIcons::SetIcon(image, kClanTokenKey);
    rewards = ActivityHandler::GetAllSingleItems({record.rewards().begin(), record.rewards().end()});
    ShowRewardIcon(record);
    BindBoxTap();
}

void ClanOrderClanRankWidget::BindBoxTap() {
    auto* image = rewardImage.Get();
    if (boxTapBound_ || !image) return;
    boxTapBound_ = true;
    auto* go = image->GetGameObject();
    auto* trigger = go->GetComponent<engine::ui::EventTrigger>();
    if (!trigger) trigger = go->AddComponent<engine::ui::EventTrigger>();
    engine::Ref<ClanOrderClanRankWidget> self(this);
    trigger->AddListener(engine::ui::EventTriggerType::PointerClick, [self](engine::ui::PointerEventData&) {
        if (auto* widget = self.Get()) widget->OnClickBoxBtn();
    });
}

namespace {
constexpr int32_t kBoxItemType = 5;
}  // namespace

void ClanOrderClanRankWidget::OnClickBoxBtn() {
    auto* image = rewardImage.Get();
    auto* bubbles = BubbleController::Instance();
    if (!image || !bubbles) return;
    for (const public_::Item& item : rewards) {
        if (item.type() == kBoxItemType) {
            engine::Log::Warning("clan order rank: unknown box " + std::to_string(protocol::ItemKeyOf(item)));
            return;
        }
    }
    TreasureBoxBubbleContext context;
    context.target = image->GetTransform();
    context.rewards = rewards;
    const engine::Vector2 diff = tipsDiff;
    context.onShow = [diff](TipsBubbleBase* bubble) { bubble->SetOffset(diff.x, diff.y); };
    bubbles->ShowTreasureBoxPreview(context);
}

void ClanOrderClanRankWidget::ShowRewardIcon(const public_::GroupDetailInfo& record) {
    auto* image = rewardImage.Get();
    if (!image) return;
    for (const public_::Item& item : record.rewards()) {
        const auto* box = BoxConfigs::FindFixBox(protocol::ItemKeyOf(item));
        if (!box) continue;
        image->GetGameObject()->SetActive(true);
        ItemIcons::SetIcon(image, box->assetsModel);
        return;
    }
    image->GetGameObject()->SetActive(false);
}

void ClanOrderPlayerRankWidget::OnRankItemShown(ActivityRankInfoItem*, const ActivityRankRecord& record) {
    auto* text = roleText.Get();
    auto clan = SocialQueries::GetJoinedClan();
    if (!text || !clan || !clan->GroupID) return;
    const std::string& groupId = *clan->GroupID;
    auto member = sk::GroupDB::GetGroupMemberInfo(groupId, record.UserId);
    if (!member) return;
    auto roles = sk::GroupDB::GetGroupRoleDict(groupId);
    const sk::LocalGroupRole* role = roles.Find(member->RoleLevel);
    if (!role) return;
    text->text = engine::Localization::Get("label_ui_guild_permission_" + std::to_string(role->RoleId));
}
