#include "game/ranks/ui/RankListBasePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/prosperity/ProsperityLookup.h"
#include "game/kit/ui/StageDisplay.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/EventRequestFactory.h"
#include "game/arena/ArenaBattleReport.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/StageDisplayItem.h"
#include "game/kit/ui/TabButtonHub.h"
#include "game/ranks/ui/RankOsaPanel.h"
#include "game/social/ui/PlayerInfoPanel.h"
#include "game/social/ui/PlayerView.h"
#include "model/Component.h"
#include "model/Shop.h"
#include "proto/game/request.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (auto* p = c.Get())
        if (p->GetGameObject()->ActiveSelf() != on) p->GetGameObject()->SetActive(on);
}

// Entry k, the last one past the end, none from an empty list.
std::shared_ptr<engine::ui::Sprite> Pick(const std::vector<std::shared_ptr<engine::ui::Sprite>>& list, size_t k) {
    return list.empty() ? nullptr : list[std::min(k, list.size() - 1)];
}
}  // namespace

// ---- PlayerRankItem ----

void PlayerRankItem::ShowData(const response::RankUserInfo& info) {
    userId = info.userid();
    const auto badge = RankBadge::Apply(info.rank(), int32_t(rankSprites.size()));
    Show(rankIcon, badge.showImage);
    if (auto* icon = rankIcon.Get(); icon && badge.spriteIndex >= 0) icon->sprite = rankSprites[size_t(badge.spriteIndex)];
    Show(rankText, badge.showText);
    if (auto* t = rankText.Get(); t && badge.showText) t->text = badge.text;
    // Peers' names go into rich text.
    if (auto* t = playerName.Get()) ArenaBattleReport::EscapeMarkupInto(t->text, info.nickname());
    if (auto* head = playerIcon.Get()) head->SetHeadUrl(info.faceurl());
    if (auto* t = scoreText.Get()) t->text = std::to_string(info.score());
    if (auto* stage = displayItem.Get()) {
        const auto config = ProsperityLookup::GetConfig();
        const auto* found = ProsperityLookup::GetStage(info.score());
        stage->SetStage(found ? std::shared_ptr<const StageDisplay::StageCfg>(config, found) : nullptr);
    }
    const size_t k = IsSelf ? 1 : 0;
    if (auto* image = bg.Get()) image->sprite = Pick(bgSprite, k);
    if (auto* image = sourceBgIcon.Get()) image->sprite = Pick(sourceBgSprite, k);
}

void PlayerRankItem::OnClick() {
    auto context = std::make_shared<PlayerInfoContext>();
    context->UserId = userId;
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, PlayerView::kInfoDialog);
}

// ---- RankListBasePanel ----

RankListBasePanel::RankListBasePanel() = default;

RankListBasePanel::~RankListBasePanel() {
    if (subscription_) GameMessageRouter::Instance().Unsubscribe(subscribedEvent_, subscription_);
}

void RankListBasePanel::Subscribe() {
    subscribedEvent_ = GetEventName();
    subscription_ = GameMessageRouter::Instance().Subscribe(
        subscribedEvent_, [this](const ws_proto::GeneralMsgData& message) { OnRankResp(message); });
}

ws_proto::Req RankListBasePanel::BuildPageRequest() {
    request::ProsperityRankReq req;
    req.set_page(NextPage);
    return EventRequestFactory::Create(GetEventName(), &req);
}

void RankListBasePanel::Init() {
    RefreshSelfItem();
    if (initialised) return;
    initialised = true;
    if (osaPanel) osaPanel->SetupListAnim(-1);
    RequestNextPage();
}

void RankListBasePanel::SetShowing(bool show) {
    showing = show;
    Show(selfItem, show);
}

void RankListBasePanel::SetNoMemberVisible(bool visible) {
    noMemberVisible = visible;
    if (auto* go = noMember.Get()) go->SetActive(visible);
}

void RankListBasePanel::ShowItems() {
    if (osaPanel) osaPanel->SetItems(Items);
}

void RankListBasePanel::RefreshSelfItem() {
    if (!showing || !selfInfo || !itemTemplate.IsValid()) return;
    if (!selfItem) {
        engine::GameObject* go = engine::Instantiate(itemTemplate, selfContent ? selfContent.Get() : nullptr);
        auto* row = go ? go->GetComponent<PlayerRankItem>() : nullptr;
        if (!row) {
            if (go) engine::DestroyImmediate(go);
            engine::Log::Warning(GetEventName() + ": the rank row template holds no player row");
            return;
        }
        row->IsSelf = true;
        selfItem = engine::Ref<PlayerRankItem>(row);
    }
    auto* row = selfItem.Get();
    row->Data = &*selfInfo;
    row->ShowData(*selfInfo);
}

void RankListBasePanel::OnRankResp(const ws_proto::GeneralMsgData& message) {
    response::ProsperityRankResp resp;
    if (message.errcode() != 1 || !resp.ParseFromString(message.data())) {
        engine::Log::Error(GetEventName() + ": rank reply dropped (code " + std::to_string(message.errcode()) + ")");
        FinishPullToRefresh();
        return;
    }
    if (resp.has_self()) selfInfo = resp.self();
    RefreshSelfItem();
    if (resp.list().empty() || loadedPages.count(resp.page())) {
        FinishPullToRefresh();  // the pull never stays open
        SetNoMemberVisible(loadedPages.empty());
        return;
    }
    AppendPage(resp.page(), resp.pagecount(), std::vector<response::RankUserInfo>(resp.list().begin(), resp.list().end()));
    if (!loadedPages.empty()) SetNoMemberVisible(false);
    ShowItems();
}

// ---- ProsperityRankTabsPanel ----

void ProsperityRankTabsPanel::Show() {
    if (auto* hub = tabButtonHub.Get()) {
        hub->Init();
        hub->Select(0);
    }
}

bool RankListBasePanel::BindList(engine::Transform* list, const engine::Template& row, float rowHeight) {
    osaPanel = RankUserInfoOsa::MakeOn(list, row, rowHeight);
    return osaPanel != nullptr;
}
