/*
 * Shows one row of the prosperity road in one of several styles and plays its claim animation.
 * Build creates a view per style under one cell, all hidden; Bind picks the view for the row's
 * style, stores the row data in it and calls Refresh, which passes the data on to the badge,
 * ticket, rewards or banner. Cells are recycled, so showing a row must also undo what an earlier
 * row or animation left behind. PlayClaim goes to the bound view, and its action runs once that
 * view's animation is done, or at once where there is none.
 */
#include "game/prosperity/ui/ProsperityMainCell.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/EngineKit.h"
#include "game/prosperity/ProsperityLookup.h"
#include "game/prosperity/ui/ProsperityMainReward.h"
#include "game/kit/ui/AsyncImage.h"
#include "game/kit/ui/StageDisplayItem.h"
#include "model/Shop.h"
#include "ui/widgets/ButtonNode.h"

namespace tw = engine::tween;

namespace {
// The configured stage of a score, shared with the badge.
std::shared_ptr<const StageDisplay::StageCfg> StageOf(int32_t prog) {
    // The badge needs shared ownership but the lookup gives a raw pointer, so the config's entry
    // with the same address is returned.
    const ProsperityLookup::StageCfg* found = ProsperityLookup::GetStage(prog);
    if (!found) return nullptr;
    if (const auto cfg = ProsperityLookup::GetConfig())
        for (const auto& s : cfg->stageCfg)
            if (s.get() == found) return s;
    return nullptr;
}

// Does not accept a null label; callers test it first.
void SetLabel(engine::ui::Text* label, std::string text) { label->text = std::move(text); }

void SetGroup(engine::ui::CanvasGroup* group, bool on) {
    if (group) EngineKit::SetCanvasGroupActive(group, on);
}

void SetShown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Adds the RectTransform itself, which is why Build can fetch that component from a part without a
// null check.
engine::GameObject* Part(const char* name, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    return go;
}

tw::TweenPtr Eased(tw::TweenPtr t, tw::Ease e) {
    t->SetEase(e);
    return t;
}

// Turns about z only, setting x and y to 0. The angle lives in a float shared by getter and
// setter, and the handle is tested on each step because the transform may be destroyed during the
// tween.
tw::TweenPtr RotateZ(engine::Transform* t, float degrees, float duration) {
    engine::Ref<engine::Transform> ref(t);
    const float from = t->LocalEulerAngles().z;
    auto angle = std::make_shared<float>(from);
    return tw::ToFloat([angle] { return *angle; },
                       [ref, angle](const float& z) {
                           *angle = z;
                           if (ref) ref->SetLocalEulerAngles({0, 0, z});
                       },
                       degrees, duration);
}
}  // namespace

// --- parts

void ProsperityMainCellExpAnchor::Show(const RangeReward& range) {
    if (!stageDisplayItem) return;
    auto stage = StageOf(range.prog);
    // A score below any configured stage hides the badge instead of leaving the previous row's.
    stageDisplayItem->GetGameObject()->SetActive(stage != nullptr);
    // A recycled row of the same stage keeps its badge.
    if (stage && stage != stageDisplayItem->Stage()) stageDisplayItem->SetStage(std::move(stage));
}

// At most one group is on; a claimed row shows neither.
void ProsperityMainCellClaim::SetState(ClaimState state) {
    SetGroup(lockGroup, state == ClaimState::Locked);
    SetGroup(claimGroup, state == ClaimState::CanClaim);
}

// Reuses pooled reward items. The pool is made on the first call, and HideAll has to come before
// the first Take so that the previous row's items are freed for reuse and none stays visible when
// this row has fewer or no rewards.
void ProsperityMainCellRewards::Show(const RangeReward& range, ClaimState state) {
    if (!pool) pool.emplace([](engine::Transform* parent) { return ProsperityMainReward::Build(parent); });
    pool->HideAll();
    if (!range.rewards) return;
    for (const auto& item : *range.rewards) {
        ProsperityMainReward* r = pool->Take(rewardContainer ? rewardContainer : GetTransform());
        r->Show(item, state);
        r->SetLocked(state == ClaimState::Locked);
    }
}

void ProsperityMainCellRewards::PlayClaimed() {
    // Without a pool no reward was shown yet, so there is nothing to play. Otherwise only the
    // items taken for the current row are played.
    if (!pool) return;
    for (ProsperityMainReward* r : pool->Taken()) r->PlayClaimed();
}

// cellVm.Style must be set: it is dereferenced at once. The title is a localised format filled
// with the style's parameter.
void ProsperityMainCellBanner::Show(const ProsperityCellVm& cellVm) {
    const auto& style = *cellVm.Style;
    if (bannerImg) bannerImg->SetImage(style.BannerAsset, 0.5f);
    if (bannerBgImg) bannerBgImg->SetImage(style.BannerBgAsset, 0.5f);
    if (titleText) SetLabel(titleText, engine::Localization::Format(style.TitleKey, style.TitleParam));
}

// With no stage for the score, both texts are cleared so a recycled row keeps nothing of the last
// one.
void ProsperityMainCellStageDetail::Show(const RangeReward& range) {
    auto stage = StageOf(range.prog);
    if (stageDisplayItem) stageDisplayItem->SetStage(stage);
    if (titleText) SetLabel(titleText, stage ? engine::Localization::Get(stage->nameAsset.value_or("")) : std::string());
    if (subTitleText) SetLabel(subTitleText, stage ? engine::Localization::Get(stage->descAsset.value_or("")) : std::string());
}

// Puts the ticket in its resting state: whole when unclaimed, left half plus mark when claimed.
// The right half is seen only while PlayClaim tears it off, so it is hidden here in both cases.
void ProsperityMainCellTicket::Show(const RangeReward& range, bool claimed) {
    if (ticketIdText) SetLabel(ticketIdText, std::to_string(range.prog));
    SetShown(fullTicket, !claimed);
    SetShown(claimedMark, claimed);
    SetShown(ticketLeft, claimed);
    if (ticketRight) ticketRight->GetGameObject()->SetActive(false);
    // Stopped before the resets below, since a running claim would go on moving and fading the
    // parts. The resets then undo its changes to scale, alpha, angle and position.
    if (sequence) sequence->Kill(false);
    sequence.reset();
    if (claimedMark) claimedMark->GetTransform()->SetLocalScale({1, 1, 1});
    if (ticketRightImg) ticketRightImg->color.a = 1;
    if (ticketRight) {
        ticketRight->GetTransform()->SetLocalEulerAngles({0, 0, 0});
        ticketRight->anchoredPosition = rightHome;
    }
}

tw::SequencePtr ProsperityMainCellTicket::PlayClaim() {
    if (sequence) sequence->Kill(false);
    // Set to double size before the mark appears, so that it can shrink into place at the end.
    if (claimedMark) claimedMark->GetTransform()->SetLocalScale({2, 2, 2});
    SetShown(fullTicket, false);
    SetShown(ticketLeft, true);
    sequence = tw::NewSequence();
    if (ticketRight) {
        ticketRight->GetGameObject()->SetActive(true);
        sequence->Append(Eased(RotateZ(ticketRight->GetTransform(), -10, 0.5f), tw::Ease::InOutBack));
        const float width = ticketRight->rect().width;
        sequence->Append(tw::DOAnchorPos(ticketRight, {width, ticketRight->anchoredPosition.y}, 0.35f));
        sequence->Join(RotateZ(ticketRight->GetTransform(), -20, 0.35f));
        if (ticketRightImg) sequence->Join(tw::DOFade(ticketRightImg, 0, 0.25f));
    }
    engine::Ref<engine::GameObject> mark(claimedMark);
    // The mark is switched on from inside the sequence, after the right half has gone. Without a
    // right half it comes up straight away.
    sequence->AppendCallback([mark] {
        if (mark) mark->SetActive(true);
    });
    if (claimedMark) sequence->Append(Eased(tw::DOScale(claimedMark->GetTransform(), {1, 1, 1}, 0.25f), tw::Ease::OutSine));
    return sequence;
}

void ProsperityMainCellTicket::OnDestroy() {
    // Stops the tweens that hold plain pointers to this ticket's parts.
    if (sequence) sequence->Kill(false);
}

// --- views

const RangeReward& ProsperityMainCellView::RangeOf(const ProsperityCellVm& vm) {
    // A missing reward reads as an empty range, so callers need no null check. The reference
    // otherwise points into the row's reward and lasts only as long as that does.
    static const RangeReward kNone;
    return vm.Reward ? *vm.Reward : kNone;
}

void ProsperityMainCellView::Refresh() {
    // Overrides call this first, so the stage badge is updated in each style.
    if (stageView && Vm) stageView->Show(RangeOf(*Vm));
}

void ProsperityMainCellView::OnCellClick() {
    // Reads the current Vm on each click, so the button made in Build needs no rebinding when the
    // row is recycled.
    if (Vm && Vm->OnClick) Vm->OnClick();
}

// Takes the range as an argument because the background measures rows that are not bound to this
// view; overrides must not depend on Vm.
float ProsperityMainCellView::GetHeight(const RangeReward&) const { return rectHeight; }

// The background adds this to the row's start position to place its marker, so both have to count
// from the same edge.
float ProsperityMainCellView::ExpAnchorY() const { return expAnchorRect ? expAnchorRect->anchoredPosition.y : 0; }

void ProsperityMainCellViewRwd::Refresh() {
    ProsperityMainCellView::Refresh();
    if (!Vm) return;
    const RangeReward& range = RangeOf(*Vm);
    if (ticketView) ticketView->Show(range, Vm->State == ClaimState::Claimed);
    if (claimView) claimView->SetState(Vm->State);
    if (rewardsView) rewardsView->Show(range, Vm->State);
}

// Hides the lock and claim groups at once, then lets the ticket tear. The rewards' claimed effect
// and the caller's action follow when that completes, in this order.
void ProsperityMainCellViewRwd::PlayClaim(std::function<void()> action) {
    if (claimView) {
        SetGroup(claimView->lockGroup, false);
        SetGroup(claimView->claimGroup, false);
    }
    engine::Ref<ProsperityMainCellRewards> rewards(rewardsView);
    // The rewards are tested through a handle, and the action runs even if they are gone.
    auto finish = [rewards, action = std::move(action)] {
        if (rewards) rewards->PlayClaimed();
        if (action) action();
    };
    // With no ticket to animate, the finish runs before this call returns.
    if (!ticketView) {
        finish();
        return;
    }
    ticketView->PlayClaim()->OnComplete(std::move(finish));
}

void ProsperityMainCellViewBanner::Refresh() {
    ProsperityMainCellView::Refresh();
    if (banner && Vm) banner->Show(*Vm);
}

// This style has no claim animation, but the action must still run, as the caller may be waiting
// for it.
void ProsperityMainCellViewBanner::PlayClaim(std::function<void()> action) {
    if (action) action();
}

void ProsperityMainCellViewStage::Refresh() {
    ProsperityMainCellView::Refresh();
    if (!Vm) return;
    const RangeReward& range = RangeOf(*Vm);
    if (stageDetail) stageDetail->Show(range);
    if (banner) banner->Show(*Vm);
    // An empty reward list counts as none, the same test GetHeight uses, so the cards and the
    // height agree.
    if (resCards) resCards->GetGameObject()->SetActive(range.rewards && !range.rewards->empty());
    // Resized on each refresh, because one view serves rows both with and without rewards.
    if (viewRect) viewRect->SetSizeWithCurrentAnchors({viewRect->rect().width, GetHeight(range)});
}

float ProsperityMainCellViewStage::GetHeight(const RangeReward& range) const {
    return range.rewards && !range.rewards->empty() ? rectHeight : rectHeightWithoutRwd;
}

void ProsperityMainCellViewStage::PlayClaim(std::function<void()> action) {
    if (action) action();
}

// --- the cell

ProsperityMainCellView* ProsperityMainCellViewAsset::GetView(std::string_view styleId) const {
    // Falls back to the default style if the id is unknown or its view is gone. The result can
    // still be null if the default is missing too. Bind and the background's BuildLayout both
    // choose views here.
    auto it = cellViewDict.find(styleId);
    if (it == cellViewDict.end() || !it->second) it = cellViewDict.find(std::string_view(kDefaultStyle));
    return it == cellViewDict.end() ? nullptr : it->second.Get();
}

void ProsperityMainCellViewAsset::HideAll() {
    for (auto& [id, view] : cellViewDict)
        if (view) view->GetGameObject()->SetActive(false);
}

// Switches the cell to another row. A null cellVm clears View and hides all styles.
void ProsperityMainCell::Bind(std::shared_ptr<ProsperityCellVm> cellVm) {
    View = cellVm ? cellViewAsset.GetView(cellVm->Style ? cellVm->Style->StyleId : std::string()) : nullptr;
    // The other styles are hidden; the shown one is not switched off and on again.
    for (auto& [id, view] : cellViewAsset.cellViewDict)
        if (ProsperityMainCellView* v = view.Get(); v && v != View) v->GetGameObject()->SetActive(false);
    if (!View) return;
    View->GetGameObject()->SetActive(true);
    // Has to precede the next two steps: GetRange and Refresh both read View->Vm. It is not null
    // here, because a null cellVm leaves View null and has already returned, so dereferencing
    // GetRange is valid.
    View->Vm = std::move(cellVm);
    if (layoutElement) layoutElement->SetPreferredHeight(View->GetHeight(*GetRange()));
    View->Refresh();
}

// With no view bound the action runs at once, so a caller's follow-up is not lost.
void ProsperityMainCell::PlayClaim(std::function<void()> action) {
    if (View)
        View->PlayClaim(std::move(action));
    else if (action)
        action();
}

// Null means no row is bound; a bound row without a reward gives a shared empty range instead.
const RangeReward* ProsperityMainCell::GetRange() const {
    static const RangeReward kNone;
    if (!View || !View->Vm) return nullptr;
    return View->Vm->Reward ? View->Vm->Reward.get() : &kNone;
}

// Assembles the cell in code: one view per style under a common root, with the parts that Refresh
// and PlayClaim expect.
ProsperityMainCell* ProsperityMainCell::Build(engine::Transform* parent) {
    engine::GameObject* go = Part("ProsperityMainCell", parent);
    auto* cell = go->AddComponent<ProsperityMainCell>();
    cell->layoutElement = go->AddComponent<engine::ui::LayoutElement>();
    // Parts common to the styles: height, click button and the marker with its stage badge, set at
    // half the height, so a view 200 high has it at 100.
    auto base = [](ProsperityMainCellView* v, float height) {
        v->rectHeight = height;
        ui::MakeButton(*v->GetGameObject(), v, &ProsperityMainCellView::OnCellClick);
        engine::GameObject* anchor = Part("ExpAnchor", v->GetTransform());
        v->expAnchorRect = anchor->GetComponent<engine::ui::RectTransform>();
        v->expAnchorRect->anchoredPosition = {0, height * 0.5f};
        v->stageView = anchor->AddComponent<ProsperityMainCellExpAnchor>();
        v->stageView->stageDisplayItem = Part("Stage", anchor->GetTransform())->AddComponent<StageDisplayItem>();
    };
    // Shared by the banner and stage styles, which both show a banner.
    auto banner = [](engine::Transform* parent) {
        engine::GameObject* b = Part("Banner", parent);
        auto* view = b->AddComponent<ProsperityMainCellBanner>();
        view->bannerImg = Part("BannerImg", b->GetTransform())->AddComponent<AsyncImage>();
        view->bannerBgImg = Part("BannerBgImg", b->GetTransform())->AddComponent<AsyncImage>();
        view->titleText = Part("Title", b->GetTransform())->AddComponent<engine::ui::Text>();
        return view;
    };

    auto* rwd = Part("ViewRwd", go->GetTransform())->AddComponent<ProsperityMainCellViewRwd>();
    base(rwd, kRwdHeight);
    engine::GameObject* ticket = Part("Ticket", rwd->GetTransform());
    rwd->ticketView = ticket->AddComponent<ProsperityMainCellTicket>();
    rwd->ticketView->fullTicket = Part("FullTicket", ticket->GetTransform());
    rwd->ticketView->ticketLeft = Part("TicketLeft", ticket->GetTransform());
    engine::GameObject* right = Part("TicketRight", ticket->GetTransform());
    rwd->ticketView->ticketRight = right->GetComponent<engine::ui::RectTransform>();
    // The width matters beyond looks: PlayClaim uses it as the target x of the slide.
    rwd->ticketView->ticketRight->sizeDelta = {120, 80};
    rwd->ticketView->ticketRightImg = right->AddComponent<engine::ui::Image>();
    // Recorded before any animation moves the right half, so that Show can put it back.
    rwd->ticketView->rightHome = rwd->ticketView->ticketRight->anchoredPosition;
    rwd->ticketView->claimedMark = Part("ClaimedMark", ticket->GetTransform());
    rwd->ticketView->ticketIdText = Part("TicketId", ticket->GetTransform())->AddComponent<engine::ui::Text>();
    engine::GameObject* claim = Part("Claim", rwd->GetTransform());
    rwd->claimView = claim->AddComponent<ProsperityMainCellClaim>();
    rwd->claimView->lockGroup = Part("Lock", claim->GetTransform())->AddComponent<engine::ui::CanvasGroup>();
    rwd->claimView->claimGroup = Part("CanClaim", claim->GetTransform())->AddComponent<engine::ui::CanvasGroup>();
    engine::GameObject* rewards = Part("Rewards", rwd->GetTransform());
    rwd->rewardsView = rewards->AddComponent<ProsperityMainCellRewards>();
    rwd->rewardsView->rewardContainer = rewards->GetTransform();

    auto* bannerView = Part("ViewBanner", go->GetTransform())->AddComponent<ProsperityMainCellViewBanner>();
    base(bannerView, kBannerHeight);
    bannerView->banner = banner(bannerView->GetTransform());

    auto* stage = Part("ViewStage", go->GetTransform())->AddComponent<ProsperityMainCellViewStage>();
    base(stage, kStageHeight);
    stage->rectHeightWithoutRwd = kStageHeightWithoutRwd;
    // Refresh resizes the view through this rect when the row has no rewards.
    stage->viewRect = stage->GetGameObject()->GetComponent<engine::ui::RectTransform>();
    engine::GameObject* detail = Part("StageDetail", stage->GetTransform());
    stage->stageDetail = detail->AddComponent<ProsperityMainCellStageDetail>();
    stage->stageDetail->titleText = Part("Title", detail->GetTransform())->AddComponent<engine::ui::Text>();
    stage->stageDetail->subTitleText = Part("SubTitle", detail->GetTransform())->AddComponent<engine::ui::Text>();
    stage->stageDetail->stageDisplayItem = Part("Stage", detail->GetTransform())->AddComponent<StageDisplayItem>();
    stage->resCards = Part("ResCards", stage->GetTransform())->AddComponent<ProsperityMainCellResCards>();
    stage->banner = banner(stage->GetTransform());

    // The keys are the style ids GetView looks up; the default style must be among them for its
    // fallback to work.
    cell->cellViewAsset.cellViewDict = {{"ViewRwd", engine::Ref<ProsperityMainCellView>(rwd)},
                                        {"ViewBanner", engine::Ref<ProsperityMainCellView>(bannerView)},
                                        {"ViewStage", engine::Ref<ProsperityMainCellView>(stage)}};
    // Nothing is visible until Bind chooses a view.
    cell->cellViewAsset.HideAll();
    return cell;
}
