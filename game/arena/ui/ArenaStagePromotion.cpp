/*
 * Plays the promotion as a chain of done callbacks. The dialog gives the same score change to its
 * panels, queues the step panels and runs the main panel's entrance; after that it alternates
 * between a step's entrance and the continue prompt until the queue is empty. The panels here
 * build their entrance as a tween sequence linked to their object and report its end through the
 * callback they were given. The callbacks hold engine refs and test them, so one that arrives
 * after its owner is gone does nothing.
 */
#include "game/arena/ui/ArenaStagePromotion.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenEffects.h"
#include "engine/tween/TweenShapes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecordedUiEffects.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/EngineKit.h"
#include "game/items/ItemIcons.h"
#include "game/app/UiItemPool.h"
#include "game/arena/ArenaState.h"
#include "model/Component.h"
#include "protocol/model/ItemKey.h"

namespace tw = engine::tween;

namespace {
// A call at `at` seconds into `seq`.
void At(tw::Sequence& seq, float at, std::function<void()> f) {
    // Wrapping the callback in a sequence of its own lets it be inserted at an absolute time, like
    // the tweens.
    auto call = tw::NewSequence();
    call->AppendCallback(std::move(f));
    seq.Insert(at, call);
}

tw::TweenPtr Eased(tw::TweenPtr t, tw::Ease ease) {
    if (t) t->SetEase(ease);
    return t;
}

void SetCanvasGroup(engine::ui::CanvasGroup* group, bool on) {
    if (group) EngineKit::SetCanvasGroupActive(group, on);
}
}  // namespace

// ---- ArenaStagePromoMainPanel ----

void ArenaStagePromoMainPanel::Prepare(const ArenaScoreChange& change) {
    // Kept because the callbacks of PlayEnter read it long after this call.
    change_ = change;
    arenaStageItem.ShowChangeStart(change, true);
    if (const auto& old = change.oldStage) {
        arenaStageItem.sliderText = std::to_string(old->end);
        arenaStageItem.sliderValue = 1;
    }
}

void ArenaStagePromoMainPanel::ResetView() {
    if (auto* icon = stageIcon.Get()) {
        // The badge gets its own copy of the material, so whitening it does not colour other
        // images that share the original.
        iconMaterial_ = icon->material ? icon->material->Copy() : std::make_shared<engine::Material>();
        icon->material = iconMaterial_;
    }
    if (auto* panel = panelRect.Get()) {
        // The rest place is read before the panel is moved to kStartY. The panel must therefore
        // stand at rest when this is called, or the slide in PlayEnter would end in the wrong
        // place.
        restPanelPosition_ = panel->anchoredPosition;
        panel->anchoredPosition = {0, kStartY};
    }
    if (auto* rect = stageIconRect.Get()) restIconScale_ = rect->GetTransform()->LocalScale();
    if (auto* slider = wrappedSliderCanvas.Get()) slider->alpha = 0;
}

// Needs ResetView first, which records the rest scale and position and makes the material used
// here. Times are absolute seconds from the start, so moving one entry does not shift the others.
void ArenaStagePromoMainPanel::PlayEnter(Done done) {
    if (sequence_) sequence_->Kill();
    sequence_ = tw::NewSequence();
    sequence_->SetLink(GetGameObject());
    auto& seq = *sequence_;
    engine::Transform* icon = stageIconRect ? stageIconRect->GetTransform() : nullptr;
    const engine::Vector3 rest = restIconScale_;
    if (icon) {
        // A short pop: up to 1.25 times the rest scale by 0.1334 s, then back to rest by 0.3 s.
        seq.Insert(0.0667f, tw::DOScale(icon, rest * 1.25f, 0.0667f));
        seq.Insert(0.1333f, Eased(tw::DOScale(icon, rest, 0.1667f), tw::Ease::InSine));
    }
    if (auto* slider = wrappedSliderCanvas.Get()) seq.Insert(0.2333f, tw::DOFade(slider, 1, 0.1667f));
    engine::Ref<ArenaStagePromoMainPanel> self(this);
    // The bar restarts in the new stage and counts to the new score there.
    At(seq, 0.6667f, [self] {
        if (!self) return;
        const auto& fresh = self->change_.newStage;
        // A top stage (end below 1) has a full bar from the start; in other stages the bar fills
        // from empty.
        self->arenaStageItem.sliderValue = fresh && fresh->end < 1 ? 1.0f : 0.0f;
        if (self->barSequence_) self->barSequence_->Kill();
        // Built only now because the count starts from the value just set. It is a separate
        // sequence, so it has to be killed and linked on its own.
        self->barSequence_ = self->arenaStageItem.AnimateChange(self->change_);
        self->barSequence_->SetLink(self->GetGameObject());
    });
    At(seq, 1.2f, [self] {
        if (self && self->prepareParticle) self->prepareParticle->Play();
    });
    if (icon) {
        seq.Insert(1.2f, tw::DOShakePosition(icon, 1.5f, 12, 20, 90, true));
        seq.Insert(1.2f, tw::DOShakeRotation(icon, 1.5f, engine::Vector3{0, 0, 20}, 50));
        // The swell ends at 2.7 + 0.1667 = 2.8667 s, the moment the badge is swapped below, and
        // the shrink starts 0.01 s later.
        seq.Insert(2.7f, tw::DOScale(icon, rest * 2.2f, 0.1667f));
        seq.Insert(2.8767f, Eased(tw::DOScale(icon, rest, 0.3333f), tw::Ease::OutBack));
    }
    if (auto material = iconMaterial_) {
        material->SetFloat(kColorToWhite, 0);
        // The tween does not keep the material alive; once it is gone the getter gives 0 and the
        // setter does nothing.
        std::weak_ptr<engine::Material> weak = material;
        seq.Insert(1.2f, tw::ToFloat([weak] { auto m = weak.lock(); return m ? m->GetFloat(kColorToWhite) : 0.f; },
                                     [weak](const float& v) {
                                         if (auto m = weak.lock()) m->SetFloat(kColorToWhite, v);
                                     },
                                     1.0f, 1.5f));
    }
    At(seq, 2.8667f, [self] {
        if (!self) return;
        if (self->bombParticle) self->bombParticle->Play();
        // The picture changes while the old badge is fully white and at its largest, which hides
        // the swap; the white is then cleared to reveal the new one.
        self->arenaStageItem.ShowStageIcon(self->change_.newStage.get());
        if (self->iconMaterial_) self->iconMaterial_->SetFloat(kColorToWhite, 0);
    });
    if (auto* panel = panelRect.Get())
        seq.Insert(3.2433f, Eased(tw::DOAnchorPos(panel, restPanelPosition_, 0.5f), tw::Ease::OutBack));
    // The slide runs until 3.7433 s, so done fires about 0.17 s before it ends and the next step
    // overlaps its tail.
    At(seq, 3.5767f, [self, done = std::move(done)] {
        if (self && done) done();
    });
}

void ArenaStagePromoMainPanel::OnDestroy() {
    // Moving the pointer out leaves the member empty, so a repeated call has nothing to kill.
    if (auto seq = std::move(sequence_)) seq->Kill();
    if (auto seq = std::move(barSequence_)) seq->Kill();
}

// ---- StagePromoRewardItem / StagePromoRewardPanel ----

void StagePromoRewardItem::SetData(int32_t itemKey, int64_t before, int64_t after) {
    key_ = itemKey;
    if (auto* icon = iconImg.Get()) ItemIcons::SetIcon(icon, itemKey, 0);
    if (auto* t = beforeValueText.Get()) t->text = std::to_string(before);
    if (auto* t = afterValueText.Get()) t->text = std::to_string(after);
}

// Defined here because the header only forward-declares UiItemPool, and destroying the unique_ptr
// needs the complete type.
StagePromoRewardPanel::StagePromoRewardPanel() = default;
StagePromoRewardPanel::~StagePromoRewardPanel() = default;

void StagePromoRewardPanel::Show(const std::string& title, const std::vector<public_::Item>& shown,
                                 const std::vector<public_::Item>& fresh) {
    if (auto* t = titleText.Get()) t->text = title;
    BuildRows(shown, fresh);
}

void StagePromoRewardPanel::BuildRows(const std::vector<public_::Item>& shown, const std::vector<public_::Item>& fresh) {
    if (!rowPool_) {
        // Without a row template the panel still shows its title, just no rows.
        if (!itemPre.IsValid()) {
            engine::Log::Warning("stage promotion: the reward panel has no row template");
            return;
        }
        rowPool_ = std::make_unique<UiItemPool<StagePromoRewardItem>>(itemPre);
    }
    engine::Transform* parent = itemRoot ? itemRoot.Get() : GetTransform();
    // Puts back the rows of an earlier Show before new ones are taken, so they do not remain on
    // screen.
    rowPool_->HideAll();
    for (const auto& reward : shown) {
        const int32_t key = protocol::ItemKeyOf(reward);
        // Pairs the two lists by item key. With 10 of an item in shown and 20 in fresh, its row
        // reads 10 and 20; an item that fresh lacks gets no row.
        auto match = std::find_if(fresh.begin(), fresh.end(), [key](const public_::Item& r) { return protocol::ItemKeyOf(r) == key; });
        if (match == fresh.end()) continue;
        if (auto* row = rowPool_->Take(parent)) row->SetData(key, reward.count(), match->count());
    }
}

std::vector<StagePromoRewardItem*> StagePromoRewardPanel::Rows() const {
    return rowPool_ ? rowPool_->Taken() : std::vector<StagePromoRewardItem*>{};
}

// ---- ArenaStagePromoDetailPanel ----

void ArenaStagePromoDetailPanel::BuildRewards(const ArenaScoreChange& change) {
    const auto old = ArenaState::GetPeriodRewards(change.oldScore);
    const auto fresh = ArenaState::GetPeriodRewards(change.newScore);
    // Old rewards come first in their own order, followed by those that only the new score brings.
    std::vector<public_::Item> shown = old;
    for (const auto& reward : fresh) {
        const int32_t key = protocol::ItemKeyOf(reward);
        if (std::none_of(old.begin(), old.end(), [key](const public_::Item& r) { return protocol::ItemKeyOf(r) == key; }))
            shown.push_back(reward);
    }
    if (auto* panel = rewardPanel.Get()) panel->Show(engine::Localization::Get(kTitle), shown, fresh);
}

void ArenaStagePromoDetailPanel::ResetView() { SetCanvasGroup(canvasGroup.Get(), false); }

void ArenaStagePromoDetailPanel::PlayEnter(Done done) {
    if (sequence_) sequence_->Kill();
    sequence_ = tw::NewSequence();
    sequence_->SetLink(GetGameObject());
    SetCanvasGroup(canvasGroup.Get(), true);
    engine::ui::RectTransform* rect = rewardPanel ? rewardPanel->PanelRect() : nullptr;
    // Without a rect there is no pop, and the callback below is the sequence's only entry.
    if (rect) {
        engine::Transform* t = rect->GetTransform();
        sequence_->Append(Eased(tw::DOScale(t, {1.05f, 1.05f, 1.05f}, 0.1f), tw::Ease::OutBack));
        sequence_->Append(Eased(tw::DOScale(t, {1, 1, 1}, 0.1f), tw::Ease::OutBack));
    }
    engine::Ref<ArenaStagePromoDetailPanel> self(this);
    sequence_->AppendCallback([self, done = std::move(done)] {
        if (self && done) done();
    });
}

void ArenaStagePromoDetailPanel::OnDestroy() {
    if (auto seq = std::move(sequence_)) seq->Kill();
}

// ---- ArenaStagePromotionDialog ----

void ArenaStagePromotionDialog::Show() {
    // Lets a dialog that is shown again report its closing again.
    closed_ = false;
    change_ = dialogContext ? dialogContext->Promotion : ArenaScoreChange{};
    StartShow();
}

void ArenaStagePromotionDialog::StartShow() {
    stepQueue_.clear();
    currentStep_ = nullptr;
    for (const auto& rect : panelRectList) {
        auto* r = rect.Get();
        auto* step = r ? r->GetGameObject()->GetComponent<IPromotionStep>() : nullptr;
        if (!step) continue;
        // HasStep is asked after Prepare, so a step can decide from the change whether it has
        // anything to show.
        step->Prepare(change_);
        step->ResetView();
        if (step->HasStep()) stepQueue_.push_back(step);
    }
    HideContinue();
    engine::Ref<ArenaStagePromotionDialog> self(this);
    if (auto* main = mainPanel.Get()) {
        main->Prepare(change_);
        main->ResetView();
        main->PlayEnter([self] {
            if (self) self->NextStep();
        });
    } else {
        NextStep();
    }
}

// With one step panel, the burst's end already takes it off the queue; the prompt then appears
// over an empty queue, and the first tap closes the dialog.
void ArenaStagePromotionDialog::OnContinueClick() {
    if (stepQueue_.empty()) {
        Close();
        return;
    }
    NextStep();
}

void ArenaStagePromotionDialog::NextStep() {
    HideContinue();
    engine::Ref<ArenaStagePromotionDialog> self(this);
    // The first call comes at the end of the burst, when there is no earlier step to play out.
    if (!currentStep_) {
        PlayNextStep();
        return;
    }
    currentStep_->PlayExit([self] {
        if (self) self->PlayNextStep();
    });
}

void ArenaStagePromotionDialog::PlayNextStep() {
    if (stepQueue_.empty()) {  // no step panel: the prompt alone, a tap closes
        ShowContinue();
        return;
    }
    currentStep_ = stepQueue_.front();
    // Removed before PlayEnter, because a step may call done at once and a tap on the prompt
    // decides by what is left in the queue.
    stepQueue_.pop_front();
    engine::Ref<ArenaStagePromotionDialog> self(this);
    currentStep_->PlayEnter([self] {
        if (self) self->ShowContinue();
    });
}

void ArenaStagePromotionDialog::ShowContinue() {
    auto* group = continueCanvas.Get();
    if (!group) return;
    if (continueFade_) continueFade_->Kill();
    // The prompt takes taps at once, while its fade still runs for 0.2 s.
    group->interactable = group->blocksRaycasts = true;
    continueFade_ = Eased(tw::DOFade(group, 1, 0.2f), tw::Ease::Linear);
}

void ArenaStagePromotionDialog::HideContinue() {
    // A fade left running would bring the hidden prompt's alpha back up.
    if (continueFade_) continueFade_->Kill();
    continueFade_.reset();
    if (auto* group = continueCanvas.Get()) {
        EngineKit::SetCanvasGroupActive(group, false);
        group->interactable = false;
    }
}

void ArenaStagePromotionDialog::Close() {
    Dialog<ArenaPromotionContext>::Close();
    if (closed_) return;
    // Set before the callback, so that a Close made from inside it does not call OnClosed a second
    // time.
    closed_ = true;
    if (dialogContext && dialogContext->OnClosed) dialogContext->OnClosed();
}

void ArenaStagePromotionDialog::OnDestroy() {
    if (auto fade = std::move(continueFade_)) fade->Kill();
    // The queue and current step are raw pointers to panels the dialog does not own, so they are
    // dropped here.
    stepQueue_.clear();
    currentStep_ = nullptr;
    Dialog<ArenaPromotionContext>::OnDestroy();
}
