/*
 * Leads one capture draw from the tap to the last dialog. The state goes from Ready to Drawing
 * when the request is queued, to Revealing when animals arrive, to Summary if there was more than
 * one, and back to Ready. An empty answer, a failed request or a time-out goes from Drawing
 * straight back to Ready. The 3D machine is optional: hooks can replace its steps, and without it
 * the panel goes on at once.
 */
#include "game/gacha/ui/CaptureGachaPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/core/Transform.h"
#include "engine/tween/OutBack.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/ui/TipManager.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/QuickFillUp.h"
#include "game/items/ItemKeys.h"
#include "game/app/GameMessageRouter.h"
#include "game/gacha/ClawMachine.h"
#include "game/items/ItemChangeHandler.h"
#include "game/kit/AudioController.h"
#include "game/gacha/CaptureGachaMachine.h"
#include "game/activities/ActivityEvents.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "game/animals/ui/RewardListDialog.h"
#include "game/gacha/ui/CaptureViews.h"
#include "ui/dialogs/DialogUtil.h"
#include "model/DrawArena.h"

namespace {
constexpr const char* kSoundFail = "SFX_UI_Button_Fail";
constexpr const char* kSoundBuy = "SFX_Pop_Bubble_Single_1";
}  // namespace

void CaptureGachaPanel::Awake() {
    auto& router = GameMessageRouter::Instance();
    if (router.Initialized()) {
        routeSubscription_ = router.Subscribe(kResultRoute, [this](const ws_proto::GeneralMsgData& m) { OnDrawResult(m); });
        subscribed_ = true;
    }
    // The bus is remembered so that OnDestroy can tell whether it is still the current one.
    bus_ = ActivityEvents::Bus();
    if (bus_) {
        onItemChanged_ = EventHandler<ItemChangeEvent>(this, &CaptureGachaPanel::OnItemChanged);
        bus_->Subscribe(onItemChanged_);
    }
}

void CaptureGachaPanel::OnDestroy() {
    if (subscribed_) GameMessageRouter::Instance().Unsubscribe(kResultRoute, routeSubscription_);
    // If the current bus has been replaced, the remembered one may no longer exist, so it is left
    // alone.
    if (bus_ && bus_ == ActivityEvents::Bus()) bus_->Unsubscribe(onItemChanged_);
}

void CaptureGachaPanel::Open() {
    RefreshButtons();
    // The interface stays hidden until OnMachineEntered shows it after the machine's entrance.
    SetUiVisible(false);
    // The content is created only once: a second Open reuses it until CloseContent has dropped it.
    if (!onEnter && capture3DPre.IsValid() && !content3D) {
        if (engine::GameObject* go = engine::Instantiate(capture3DPre)) {
            content3D = engine::Ref<CaptureGacha3DContent>(go->GetComponent<CaptureGacha3DContent>());
            if (!content3D) {
                engine::Log::Error("draw: " + capture3DPre.Name() + " has no 3D content");
                // An instance without the content component could not be reached through content3D
                // later, so it is destroyed here.
                engine::DestroyImmediate(go);
            }
        }
    }
    if (onEnter) {
        // With this hook set, the panel does not call OnMachineEntered itself; that is left to the
        // hook's side.
        onEnter();
    } else if (auto* content = content3D.Get()) {
        engine::Ref<CaptureGachaPanel> self(this);
        content->PlayEnter([self] {
            if (auto* p = self.Get()) p->OnMachineEntered();
        });
        content->Show();
    } else {
        OnMachineEntered();
    }
    if (auto* preview = capturePreview.Get()) preview->ShowPreview(int32_t(DrawType::Rare));
}

// The interface comes in: the back button slides in from one width to the left, the draw
// buttons' contents grow from nothing with a slight overshoot.
void CaptureGachaPanel::OnMachineEntered() {
    SetUiVisible(true);
    constexpr float kIntro = 0.33f;
    if (auto* back = backBtn.Get()) {
        auto* rect = engine::ui::RectTransform::Of(back);
        // A button 120 wide starts at x = -120 and slides to 0, keeping its y.
        rect->anchoredPosition.x = -rect->sizeDelta.x;
        auto slide = engine::tween::DOAnchorPos(rect, {0.0f, rect->anchoredPosition.y}, kIntro);
        slide->SetLink(back);
    }
    for (CaptureBtn* button : {captureSingle.Get(), captureMulti.Get()}) {
        engine::ui::RectTransform* content = button ? button->Content() : nullptr;
        if (!content) continue;
        content->GetTransform()->SetLocalScale({0, 0, 0});
        auto grow = engine::tween::DOScale(content->GetTransform(), {1, 1, 1}, kIntro);
        grow->SetEase([](float x) { return engine::tween::OutBack(x, 0.8f); });
        grow->SetLink(content->GetGameObject());
    }
}

// The list is sorted by draw count, so the smallest draw goes to the single button and the next to
// the multi button; with counts 1 and 10 they get 1 and 10. With no draws, both buttons keep their
// last setup.
void CaptureGachaPanel::RefreshButtons() {
    const auto* draws = ClawMachine::GetDraws(DrawType::Rare);
    if (!draws || draws->empty()) return;
    engine::Ref<CaptureGachaPanel> self(this);
    auto bind = [self](const DrawPtr& draw) {
        // The action holds the draw itself, so a tap still works on a complete draw after the
        // lists have been rebuilt.
        return [self, draw] {
            if (auto* p = self.Get()) p->OnCaptureClick(draw);
        };
    };
    if (auto* single = captureSingle.Get()) single->Setup((*draws)[0], bind((*draws)[0]));
    if (draws->size() > 1)
        if (auto* multi = captureMulti.Get()) multi->Setup((*draws)[1], bind((*draws)[1]));
}

void CaptureGachaPanel::SetUiVisible(bool visible) {
    for (engine::GameObject* go : {resGroup.Get(), backBtn.Get(), captureBtnContent.Get()})
        if (go) go->SetActive(visible);
    if (auto* preview = capturePreview.Get()) preview->GetGameObject()->SetActive(visible);
}

// Emptying the reference lets the next Open create new content.
void CaptureGachaPanel::CloseContent() {
    if (onCloseContent) onCloseContent();
    if (auto* content = content3D.Get()) {
        content->Hide();
        engine::Destroy(content->GetGameObject());
    }
    content3D = {};
}

bool CaptureGachaPanel::OnCaptureClick(const DrawPtr& draw) {
    // Refused also while the answer to a timed-out draw is still due; otherwise that answer would
    // be taken for the new draw's.
    if (!draw || state_ != State::Ready || lateResultExpected_) return false;
    // The first cost held pays (the server's rule); short on every cost: the first one's shortfall.
    if (!draw->costs.empty() && !ClawMachine::GetPayableCost(draw)) {
        const auto& cost = draw->costs.front();
        const int32_t key = ItemKeys::KeyOf(cost);
        AudioController::Instance().PlaySound(kSoundFail);
        // With a cost of 10 and 3 held, 7 are asked for.
        QuickFillUp::FillUp(key, cost.count() - ItemStorageAccess::GetCount(key));
        return false;
    }
    // The state changes before the request goes out, so a second tap is refused by the check
    // above.
    state_ = State::Drawing;
    waited_ = 0.0f;
    SetUiVisible(false);
    if (onStartWork)
        onStartWork();
    else if (auto* content = content3D.Get(); content && content->gachaMachine)
        content->gachaMachine->StartWork();
    ClawMachine::RequestRandomReward(draw->drawId);
    AudioController::Instance().PlaySound(kSoundBuy);
    return true;
}

void CaptureGachaPanel::Update() {
    if (state_ != State::Drawing) return;
    // Unscaled time, so a changed or stopped time scale does not delay the time-out.
    waited_ += engine::Time::UnscaledDeltaTime();
    if (waited_ >= resultTimeoutSeconds) StopWithoutResult(true);
}

void CaptureGachaPanel::OnRequestFailed() {
    // A failure reported outside Drawing is ignored, so it cannot disturb a reveal.
    if (state_ == State::Drawing) StopWithoutResult(true);
}

void CaptureGachaPanel::StopWithoutResult(bool badNetwork) {
    if (onStopWithoutResult)
        onStopWithoutResult();
    else if (auto* content = content3D.Get(); content && content->gachaMachine)
        content->gachaMachine->StopWithoutResult(nullptr);
    SetUiVisible(true);
    state_ = State::Ready;
    // After a time-out or failure the server may still have drawn, so a late answer is accepted.
    // After an empty answer nothing is due, and the next draw may start at once.
    lateResultExpected_ = badNetwork;
    if (badNetwork) TipManager::ShowTip(engine::Localization::Get("label_bad_network"));
}

void CaptureGachaPanel::OnDrawResult(const ws_proto::GeneralMsgData& message) {
    response::AnimalInfoResp resp;
    // An undecodable answer leaves the state alone; a waiting draw is then ended by the time-out
    // in Update.
    if (!resp.ParseFromString(message.data())) {
        engine::Log::Error("draw: " + message.event() + " does not decode");
        return;
    }
    RefreshButtons();  // costs and red dots may have changed
    // The late answer to a draw that was given up is revealed as well, so the player sees the
    // animals drawn.
    const bool late = lateResultExpected_ && state_ == State::Ready;
    if (state_ != State::Drawing && !late) return;  // no draw waits for it
    lateResultExpected_ = false;
    if (resp.animalinfo_size() == 0) {
        StopWithoutResult(false);
        return;
    }
    reveal_.assign(resp.animalinfo().begin(), resp.animalinfo().end());
    // `reveal_` is a queue whose front is on show and shrinks with each closed dialog; `summary_`
    // keeps the full answer for the final list and the rarity.
    summary_ = reveal_;
    skipped_ = false;
    state_ = State::Revealing;
    if (auto* content = content3D.Get()) {
        std::vector<public_::Item> items;
        for (const auto& animal : reveal_) items.push_back(ItemKeys::MakeProtoItem(animal.modelid(), 1));
        engine::Ref<CaptureGachaPanel> self(this);
        content->PlayResult(std::move(items), [self] {
            if (auto* p = self.Get()) p->OnMachineShown();
        });
        return;
    }
    SetUiVisible(true);
    ShowReveal();
}

void CaptureGachaPanel::OnMachineShown() {
    // The machine calls back some time later; by then the draw may no longer be in its reveal.
    if (state_ != State::Revealing) return;
    if (auto* content = content3D.Get()) content->Hide();
    // The panel makes way for the dialogs; ShowContent activates it again.
    GetGameObject()->SetActive(false);
    SetUiVisible(true);
    ShowReveal();
}

void CaptureGachaPanel::ShowContent() {
    if (auto* content = content3D.Get()) {
        content->Show();
        // The dialog's own object comes back with the dialogs above it closed; a panel of its own
        // object must not stay hidden.
        GetGameObject()->SetActive(true);
    }
}

// Shows the front of the queue and is called again for each following animal. If no dialog opens,
// the state stays Revealing, and CloseReveal can still move on.
void CaptureGachaPanel::ShowReveal() {
    if (reveal_.empty()) return;
    if (!engine::Template::IsRegistered("Dialog/DrawCardResultDialog")) DrawCardResultDialog::RegisterTemplate();
    auto context = std::make_shared<DrawResultContext>();
    context->Rarity = static_cast<AnimalRarity>(ItemAssets::Rarity(reveal_.front().modelid()));
    engine::Ref<CaptureGachaPanel> self(this);
    // Skipping is offered only when there is more than one animal.
    if (summary_.size() > 1)
        context->OnSkip = [self] {
            if (auto* p = self.Get()) p->SkipReveals();
        };
    context->onCloseAction = [self] {
        if (auto* p = self.Get()) {
            // Cleared before NextReveal, which may open the next dialog and store it here;
            // clearing afterwards would lose that one.
            p->revealDialog_ = {};
            p->NextReveal();
        }
    };
    auto* dialog = DialogUtil::ShowDialog<DrawCardResultDialog>(context, DialogShowOption::kStack);
    if (!dialog) return;
    revealDialog_ = engine::Ref<DrawCardResultDialog>(dialog);
    dialog->ShowAnimals(reveal_);
}

// Goes through the dialog when there is one, so that its close action advances the queue exactly
// once.
void CaptureGachaPanel::CloseReveal() {
    if (state_ != State::Revealing || reveal_.empty()) return;
    if (auto* dialog = revealDialog_.Get()) {
        dialog->Close();  // its close action goes on
        return;
    }
    NextReveal();
}

void CaptureGachaPanel::NextReveal() {
    if (state_ != State::Revealing || reveal_.empty()) return;
    reveal_.erase(reveal_.begin());
    // A skip takes effect when the current dialog closes. With ten animals and a skip on the
    // third, seven remain after the erase, all are dropped, and the summary still lists ten.
    if (skipped_) reveal_.clear();
    if (!reveal_.empty()) {
        ShowReveal();
        return;
    }
    // A single animal has already been shown in full, so it gets no summary.
    if (summary_.size() > 1) {
        // The state is set before the dialog opens, because its close action acts only in Summary.
        state_ = State::Summary;
        ShowSummary();
    } else {
        state_ = State::Ready;
        ShowContent();
    }
}

void CaptureGachaPanel::ShowSummary() {
    if (!engine::Template::IsRegistered("Dialog/RewardListDialog")) RewardListDialog::RegisterTemplate();
    auto context = std::make_shared<AnimalRewardListContext>();
    context->Title = engine::Localization::Get("label_ui_draw_result_title");
    context->Rarity = static_cast<AnimalRarity>(SummaryRarity());
    context->Animals = summary_;
    engine::Ref<CaptureGachaPanel> self(this);
    context->onCloseAction = [self] {
        if (auto* p = self.Get()) {
            p->summaryDialog_ = {};
            // Checked so that a close arriving after the state has moved on does not reset it.
            if (p->state_ == State::Summary) {
                p->state_ = State::Ready;
                p->ShowContent();
            }
        }
    };
    if (auto* dialog = DialogUtil::ShowDialog<RewardListDialog>(context, DialogShowOption::kStack))
        summaryDialog_ = engine::Ref<RewardListDialog>(dialog);
}

// Only marks the wish; NextReveal empties the queue.
void CaptureGachaPanel::SkipReveals() {
    if (state_ == State::Revealing) skipped_ = true;
}

void CaptureGachaPanel::CloseSummary() {
    if (state_ != State::Summary) return;
    if (auto* dialog = summaryDialog_.Get()) {
        dialog->Close();  // its close action returns to ready
        return;
    }
    // Reached when no summary dialog is open; it does the same as the close action would.
    state_ = State::Ready;
    ShowContent();
}

// Rarities 1, 3, 2 give 3; an empty summary gives 0.
int32_t CaptureGachaPanel::SummaryRarity() const {
    int32_t best = 0;
    for (const auto& a : summary_) best = std::max(best, ItemAssets::Rarity(a.modelid()));
    return best;
}

void CaptureGachaPanel::OnItemChanged(const ItemChangeEvent& e) {
    // Changes from other sources are not refreshed by this panel.
    if (e.info.source() != kItemSource) return;
    for (const auto& item : e.info.balance()) CollectTargetRegistry::RefreshNow(ItemKeys::KeyOf(item));
}
