/*
 * Shows the paged clan ranking. Init sends the first request; OnRankResp takes each pushed reply,
 * refreshes the player's own clan row, appends a page not seen before to Items and gives the whole
 * of Items to the list. A row decodes its clan into group, which ShowData fills and OnClick reads
 * for the detail dialog. The subscription's callback captures the panel, so the destructor has to
 * undo it.
 */
#include "game/ranks/ui/ClanRankListPanel.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/social/ClanDialogContexts.h"
#include "game/social/SocialQueries.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/EventRequestFactory.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/ranks/ui/RankOsaPanel.h"
#include "game/kit/StackDecoded.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "social/clan/ClanConfig.h"
#include "social/group/GroupConvert.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (auto* p = c.Get())
        if (p->GetGameObject()->ActiveSelf() != on) p->GetGameObject()->SetActive(on);
}
}  // namespace

// ---- GroupRankItem ----

void GroupRankItem::ShowData(const public_::GroupDetailInfo& record) {
    const int32_t rank = record.rank();
    // Rank 2 shows the icon with rankSprites[1] and hides the text; rank 15 shows "15"; rank 0 or
    // below shows the unranked label.
    if (rank >= 1 && rank <= 3) {
        Show(rankIcon, true);
        if (auto* icon = rankIcon.Get(); icon && rankSprites[size_t(rank - 1)]) icon->sprite = rankSprites[size_t(rank - 1)];
        Show(rankText, false);
    } else {
        Show(rankIcon, false);
        Show(rankText, true);
        if (auto* t = rankText.Get()) t->text = rank < 1 ? engine::Localization::Get("label_ui_unranked") : std::to_string(rank);
    }
    // A row can be shown again with another record, so the old clan is emptied first; a record
    // without clan data then gives a blank name and 0 members.
    group.Clear();
    if (!record.socialgroupinfo().empty() && !group.ParseFromString(record.socialgroupinfo())) {
        engine::Log::Warning("clan rank: a row's clan information does not decode");
        // A failed parse can leave some fields filled, so they are dropped as well.
        group.Clear();
    }
    if (auto* t = clanName.Get()) t->text = group.groupname();
    if (auto* icon = clanIcon.Get()) icon->SetAvatar(group.faceurl());
    if (auto* t = scoreText.Get()) t->text = ItemAssets::CountText(record.score(), scoreDisplayMode);
    if (auto* t = memberNumText.Get()) {
        auto config = SocialQueries::GetClanConfig();
        t->text = std::to_string(group.membercount()) + "/" + std::to_string(config ? config->clanMemberLimit : 0);
    }
    // Comes last, so that the widgets find group and the row's own fields already filled.
    for (auto* c : GetGameObject()->GetComponents<engine::Component>())
        if (auto* widget = dynamic_cast<IGroupRankItemWidget*>(c)) widget->OnGroupShown(*this, record);
}

void GroupRankItem::OnClick() {
    auto context = std::make_shared<ClanDetailContext>();
    context->group = Com::Vantor::SocialSdk::GroupConvert::ServerDataToLocal(group);
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, kDetailDialog);
}

// ---- ClanRankListPanel ----

ClanRankListPanel::ClanRankListPanel() { Subscribe(); }

ClanRankListPanel::~ClanRankListPanel() {
    if (subscription_) GameMessageRouter::Instance().Unsubscribe(subscribedEvent_, subscription_);
}

void ClanRankListPanel::Subscribe() {
    // During construction a virtual call reaches only the class being built, which is why a panel
    // of another event calls this from its own constructor. The name is stored because the
    // destructor can no longer reach a derived override.
    subscribedEvent_ = GetEventName();
    subscription_ = GameMessageRouter::Instance().Subscribe(
        subscribedEvent_, [this](const ws_proto::GeneralMsgData& message) { OnRankResp(message); });
}

ws_proto::Req ClanRankListPanel::BuildPageRequest() {
    request::GroupRankReq req;
    req.set_page(NextPage);
    return EventRequestFactory::Create(GetEventName(), &req);
}

void ClanRankListPanel::Init() {
    RefreshSelfItem();
    // Later calls only refresh the own row; pages already loaded stay and no request is sent.
    if (initialised_) return;
    initialised_ = true;
    if (osaPanel) osaPanel->SetupListAnim(-1);
    RequestNextPage();
}

void ClanRankListPanel::SetShowing(bool show) {
    showing = show;
    if (auto* self = selfItem.Get())
        if (self->GetGameObject()->ActiveSelf() != show) self->GetGameObject()->SetActive(show);
}

void ClanRankListPanel::RefreshSelfItem() {
    // Needs both a reply that named the own clan and a showing panel. Init and OnRankResp both
    // call this, so either may come first.
    if (!selfGroup || !showing) return;
    if (auto* self = selfItem.Get()) {
        self->IsSelf = true;
        self->ShowData(*selfGroup);
    }
}

void ClanRankListPanel::ShowItems() {
    if (osaPanel) osaPanel->SetItems(Items);
}

void ClanRankListPanel::OnRankResp(const ws_proto::GeneralMsgData& message) {
    StackDecoded<response::GroupRankResp, 16384> decoded;
    const auto& resp = *decoded;
    if (message.errcode() != 1 || !decoded.Parse(message.data())) {
        engine::Log::Error(GetEventName() + ": rank reply dropped (code " + std::to_string(message.errcode()) + ")");
        FinishPullToRefresh();
        return;
    }
    // Read before the early exit below, so even an empty or repeated page updates the own clan; a
    // reply without it keeps the last one.
    if (resp.has_selfgroup()) selfGroup = resp.selfgroup();
    RefreshSelfItem();
    // A second reply for page 1 would otherwise list its clans twice. The empty hint appears only
    // while no page is loaded: an empty page 3 after pages 1 and 2 leaves it hidden.
    if (resp.grouplist().empty() || loadedPages.count(resp.page())) {
        FinishPullToRefresh();
        SetNoMemberVisible(loadedPages.empty());
        return;
    }
    AppendPage(resp.page(), resp.pagecount(),
               std::vector<public_::GroupDetailInfo>(resp.grouplist().begin(), resp.grouplist().end()));
    SetNoMemberVisible(false);
    ShowItems();
}

void ClanRankListPanel::SetNoMemberVisible(bool visible) {
    noMemberVisible = visible;
    if (auto* go = noMember.Get()) go->SetActive(visible);
}

// On failure osaPanel is null, which Init and ShowItems check for.
bool ClanRankListPanel::BindList(engine::Transform* list, const engine::Template& row, float rowHeight) {
    osaPanel = RankOsaPanel<public_::GroupDetailInfo>::MakeOn(list, row, rowHeight);
    return osaPanel != nullptr;
}
