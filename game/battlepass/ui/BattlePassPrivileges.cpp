/*
 * Presents the paid track's lines one after another and runs the row for rewards earned beyond the
 * last tier. The dialog hides its lines, pops them up from one sequence and refuses to close until
 * that sequence completes. The extra-reward row shows the accumulated total, and a tap claims it,
 * shows a tip or opens the pay dialog, depending on the stored view model.
 */
#include "game/battlepass/ui/BattlePassPrivileges.h"

#include "engine/base/Format.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"
#include "game/battlepass/ui/BpRewardItem.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// Out-back ease with the given overshoot.
float OutBack(float t, float s) {
    // Runs from 0 at t = 0 to 1 at t = 1, passing above 1 on the way: with s = 1.3, t = 0.5 gives
    // 0.25 * 0.15 + 1 = 1.0375.
    const float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}
}  // namespace

void BattlePassPrivilegesDialog::Show() { PlayIntro(); }

void BattlePassPrivilegesDialog::PlayIntro() {
    introDone_ = false;
    for (auto& line : introContent)
        if (line) line->SetLocalScale({0, 0, 0});
    intro_ = engine::tween::NewSequence();
    const float play = playTime;
    for (size_t i = 0; i < introContent.size(); ++i) {
        engine::Ref<engine::Transform> line = introContent[i];
        intro_->AppendCallback([line, play] {
            if (!line) return;
            auto t = engine::tween::ToFloat([] { return 0.0f; },
                                            [line](const float& v) {
                                                if (!line) return;
                                                const float s = OutBack(v, 1.3f);
                                                line->SetLocalScale({s, s, s});
                                            },
                                            1.0f, play);
            // Linear because OutBack already shapes the value; another ease would distort the
            // curve.
            t->SetEase(engine::tween::Ease::Linear);
        });
        intro_->AppendInterval(intervalTime);
        // With the default interval the lines start at 0, 0.45, 0.6, 0.75, 0.9 and 1.35 seconds.
        // Each takes 0.5 seconds to grow, so neighbours overlap.
        if (i == 0 || i == 4) intro_->AppendInterval(2 * intervalTime);
    }
    engine::Ref<BattlePassPrivilegesDialog> self(this);
    intro_->OnComplete([self] {
        if (self) self->introDone_ = true;
    });
    intro_->SetLink(this);
}

void BattlePassPrivilegesDialog::Close() {
    if (!introDone_) return;
    // The copy keeps the sequence reachable without reading a member after Dialog::Close.
    auto intro = intro_;
    Dialog::Close();
    if (intro) intro->Kill(true);
}

void BattlePassPrivilegesDialog::OnDestroy() {
    if (intro_) intro_->Kill();
}

void BattlePassExtraRewardPanel::SetData(std::shared_ptr<BpViewModel> viewModel) {
    viewModel_ = std::move(viewModel);
    if (!viewModel_ || viewModel_->ExItems.empty()) return;
    const auto& first = viewModel_->ExItems.front();
    public_::Item shown = first;
    // Shows the sum of all pending extras: a reward of 50 with ExtraCnt 3 reads 150. With none
    // pending the count of a single one stays.
    if (viewModel_->ExtraCnt > 0) shown.set_count(first.count() * viewModel_->ExtraCnt);
    response::StageInfo stage;
    *stage.add_rewards() = shown;
    stage.set_status(static_cast<int32_t>(viewModel_->ExtraCnt > 0 ? RewardClaimState::CanClaim : RewardClaimState::Locked));
    auto model = ActivityBpUtils::CreateRewardModel(viewModel_->ActId, stage, true, viewModel_->AdvanceRewardActivated(),
                                                    BpRewardTrack::Advance);
    if (aniItem) aniItem->SetData(model, shown);
    if (lockObj) lockObj->SetActive(!viewModel_->AdvanceRewardActivated());
    const bool reached = ActivityBpUtils::IsReachMax(viewModel_->ActId);
    if (bgObj) bgObj->SetActive(!reached);
    fillAmount = reached ? 1.0f : 0.0f;
    if (exDesc)
        exDesc->text = engine::Format(engine::Localization::Get(engine::Format(
                                          "label_activity_bp_des_bonus_{0}", ActivityBpUtils::GetActivityTypeById(viewModel_->ActId))),
                                      viewModel_->ExtPreProg);
}

void BattlePassExtraRewardPanel::OnClickExtraReward() {
    if (!viewModel_) return;
    const bool paid = viewModel_->AdvanceRewardActivated();
    if (viewModel_->ExtraCnt > 0) {
        // Pending extras are claimed with or without the paid track; only the track value sent
        // differs.
        ActivityBpUtils::ArenaBpClaimReq(viewModel_->ActId, viewModel_->Sid, static_cast<BpRewardTrack>(paid ? 5 : 4), 0);
        return;
    }
    if (paid) {
        TipManager::ShowTip(engine::Localization::Get("label_ui_bp_bonus_tier"));
        return;
    }
    auto context = std::make_shared<BattlePassPayContext>();
    context->ActId = viewModel_->ActId;
    DialogUtil::ShowDialog<DialogBase>(context, DialogShowOption::kToast, ActivityBpUtils::GetPayDialogNameByActId(viewModel_->ActId));
}
