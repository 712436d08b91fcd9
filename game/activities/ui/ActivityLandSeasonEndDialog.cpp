/*
 * Plays the season's final rank as a timed animation and opens the reward box when the dialog is
 * closed. Show passes the claim's rank to the stage item and starts Play, which sets the start
 * state and then queues badge, glow, particle and continue button on one sequence of about 1.8 s.
 * The background and the title run on tweens of their own beside it. Build creates the object tree
 * and fills the references that Play animates; a missing reference skips its effect but not its
 * time in the sequence.
 */
#include "game/activities/ui/ActivityLandSeasonEndDialog.h"

#include "engine/base/Format.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/OutBack.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/ui/RewardPresenter.h"

void ActivityLandStageItem::ShowRank(int32_t rank) {
    if (stageIcon) {
        auto sprite = std::make_shared<engine::ui::Sprite>();
        // Ranks 1 to 3 have their own badge and the rest share number 0: rank 2 gives
        // ActivityLand_Rank_2, rank 7 gives ActivityLand_Rank_0.
        sprite->name = engine::Format("ActivityLand_Rank_{0}", rank >= 1 && rank <= 3 ? rank : 0);
        stageIcon->sprite = std::move(sprite);
    }
    std::string suffix;
    // Testing for 1 first keeps rank - 1 from going below zero as an index. With the suffixes from
    // Build, rank 2 reads "2nd", rank 4 lies past the list and reads "4th", and 0 stays a plain
    // "0".
    if (rank >= 1) suffix = static_cast<size_t>(rank) <= rankSuffix.size() ? rankSuffix[static_cast<size_t>(rank - 1)] : rankNormalSuffix;
    if (scoreText) scoreText->text = engine::Format("{0}{1}", rank, suffix);
}

void ActivityLandSeasonEndDialog::Show() {
    if (auto* item = stageItem.Get()) item->ShowRank(dialogContext ? dialogContext->Claim.rank() : 0);
    Play();
}

void ActivityLandSeasonEndDialog::Play() {
    if (sequence_) sequence_->Kill(false);
    // Locked until the sequence's OnComplete, so a tap during the animation cannot close the
    // dialog through this button.
    if (continueButton) continueButton->interactable = false;
    if (bgCanvasGroup) bgCanvasGroup->alpha = 0;
    glowOn = true;
    auto* item = stageItem.Get();
    engine::Transform* badge = item && item->stageIcon ? item->stageIcon->GetGameObject()->GetTransform() : nullptr;
    if (badge) badge->SetLocalScale({0, 0, 0});
    if (titleText) titleText->SetLocalScale({0, 1, 1});
    if (continueObj) continueObj->SetActive(false);
    engine::Ref<ActivityLandSeasonEndDialog> self(this);
    if (auto* bg = bgCanvasGroup.Get()) fade_ = engine::tween::DOFade(bg, 1, 1.0f / 6);
    if (auto* title = titleText.Get()) {
        // The title waits 0.2 s and then widens for 2/15 s, so it is done at 1/3 s, the moment the
        // badge reaches full size.
        auto seq = engine::tween::NewSequence();
        seq->AppendInterval(0.2f);
        auto grow = engine::tween::DOScale(title, {1, 1, 1}, 2.0f / 15);
        grow->SetEase(engine::tween::Ease::OutBack);
        seq->Append(grow);
        seq->SetUpdate(true);
        title_ = seq;
    }
    sequence_ = engine::tween::NewSequence();
    sequence_->SetLink(GetGameObject());
    // A missing piece is replaced by an interval of the same length, here and below. That keeps
    // the later steps on time, including the one placed by Insert.
    if (badge) sequence_->Append(engine::tween::DOScale(badge, {1, 1, 1}, 1.0f / 3));
    else sequence_->AppendInterval(1.0f / 3);
    sequence_->AppendInterval(0.5f);
    sequence_->AppendCallback([self] {
        if (self) self->glowOn = false;
    });
    if (item && item->stageIconCanvasGroup) sequence_->Append(engine::tween::DOFade(item->stageIconCanvasGroup.Get(), 0.5f, 1.0f / 6));
    else sequence_->AppendInterval(1.0f / 6);
    sequence_->AppendCallback([self] {
        if (!self) return;
        self->glowOn = true;
        if (self->uiParticle) self->uiParticle->SetActive(true);
        self->colorToWhite = 1;
    });
    if (badge) {
        sequence_->Append(engine::tween::DOScale(badge, {1.5f, 1.5f, 1.5f}, 1.0f / 15));
        sequence_->Append(engine::tween::DOScale(badge, {1, 1, 1}, 1.0f / 15));
    } else {
        sequence_->AppendInterval(2.0f / 15);
    }
    // Insert takes an absolute time: 1/3 + 1/2 + 1/6 + 1/15 is about 1.07 s, when the badge peaks
    // at 1.5 and starts to shrink. The white then falls from 1 to 0 in 1/30 s. Changing the length
    // of an earlier step means changing this sum too.
    sequence_->Insert(1.0f / 3 + 0.5f + 1.0f / 6 + 1.0f / 15,
                      engine::tween::ToFloat([self] { return self ? self->colorToWhite : 0.0f; },
                                             [self](const float& v) {
                                                 if (self) self->colorToWhite = v;
                                             },
                                             0.0f, 1.0f / 30));
    sequence_->AppendInterval(1.0f / 3);
    sequence_->AppendCallback([self] {
        if (!self || !self->continueObj) return;
        // Scaled to zero before it is activated, so the button does not flash at full size before
        // the pop below grows it.
        self->continueObj->GetTransform()->SetLocalScale({0, 0, 0});
        self->continueObj->SetActive(true);
    });
    if (continueObj) {
        auto pop = engine::tween::DOScale(continueObj->GetTransform(), {1, 1, 1}, 1.0f / 3);
        pop->SetEase(engine::tween::Ease::OutBack);
        sequence_->Append(pop);
    } else {
        sequence_->AppendInterval(1.0f / 3);
    }
    sequence_->OnComplete([self] {
        if (self && self->continueButton) self->continueButton->interactable = true;
    });
}

void ActivityLandSeasonEndDialog::Close() {
    // The context is taken before the base Close, because the rewards are read from it after the
    // dialog has closed.
    const auto context = dialogContext;
    if (sequence_) sequence_->Kill(false);
    Dialog<ActivitySeasonEndContext>::Close();
    if (context && context->Claim.rewards_size() > 0)
        RewardPresenter::ShowRewardBox({context->Claim.rewards().begin(), context->Claim.rewards().end()}, {}).Forget();
}

void ActivityLandSeasonEndDialog::OnDestroy() {
    // The background and title tweens are not part of sequence_, so each handle has to be stopped
    // separately.
    if (sequence_) sequence_->Kill(false);
    if (fade_) fade_->Kill(false);
    if (title_) title_->Kill(false);
}

void ActivityLandSeasonEndDialog::Build(engine::GameObject& root) {
    root.AddComponent<engine::ui::RectTransform>();
    auto node = [&root](const char* n, engine::Transform* under = nullptr) {
        auto* c = engine::GameObject::Create(n, under ? under : root.GetTransform());
        c->AddComponent<engine::ui::RectTransform>();
        return c;
    };
    auto* d = root.AddComponent<ActivityLandSeasonEndDialog>();
    d->bgCanvasGroup = engine::Ref<engine::ui::CanvasGroup>(node("Bg")->AddComponent<engine::ui::CanvasGroup>());
    d->titleText = engine::Ref<engine::Transform>(node("Title")->GetTransform());
    auto* stage = node("Stage");
    auto* item = stage->AddComponent<ActivityLandStageItem>();
    auto* icon = node("Badge", stage->GetTransform());
    item->stageIcon = engine::Ref<engine::ui::Image>(icon->AddComponent<engine::ui::Image>());
    item->stageIconCanvasGroup = engine::Ref<engine::ui::CanvasGroup>(icon->AddComponent<engine::ui::CanvasGroup>());
    item->scoreText = engine::Ref<engine::ui::Text>(node("Rank", stage->GetTransform())->AddComponent<engine::ui::Text>());
    item->rankSuffix = {"st", "nd", "rd"};
    item->rankNormalSuffix = "th";
    d->stageItem = engine::Ref<ActivityLandStageItem>(item);
    auto* particle = node("Particle");
    // Starts hidden; the animation turns it on together with the white flash.
    particle->SetActive(false);
    d->uiParticle = engine::Ref<engine::GameObject>(particle);
    auto* cont = node("Continue");
    d->continueObj = engine::Ref<engine::GameObject>(cont);
    d->continueButton = engine::Ref<engine::ui::Button>(cont->AddComponent<engine::ui::Button>());
    const engine::Delegate<void()> close(d, &ActivityLandSeasonEndDialog::Close);
    d->continueButton->onClick += close;
}
