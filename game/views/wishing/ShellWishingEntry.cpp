/*
 * Opens the guide dialog on a tap and runs the fill towards the counter's progress with a tween
 * sequence. The sequence is kept in a member, so a newer run or the destruction of the entry can
 * stop it.
 */
#include "game/views/wishing/ShellWishingEntry.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Tween.h"
#include "game/views/wishing/ShellWishingGuideDialog.h"
#include "ui/dialogs/DialogUtil.h"

void ShellWishingEntry::OnClick() {
    ShellWishingGuideDialog::RegisterTemplate();
    DialogUtil::ShowDialog<ShellWishingGuideDialog>(nullptr, DialogShowOption::kStack);
}

float ShellWishingEntry::Progress(int64_t pendingPg, int64_t totalPg) {
    if (totalPg < 1) return 0.0f;
    // 30 of 120 gives 0.25, and 150 of 120 is held at 1.
    return static_cast<float>(std::clamp(static_cast<double>(pendingPg) / static_cast<double>(totalPg), 0.0, 1.0));
}

void ShellWishingEntry::AnimateProgress(int64_t pendingPg, int64_t totalPg) {
    // Two live sequences would both write the fill, so the older one ends first.
    if (sequence_) sequence_->Kill();
    const float target = Progress(pendingPg, totalPg);
    engine::Ref<ShellWishingEntry> self(this);
    auto get = [self] { return self ? self->fill : 0.0f; };
    auto set = [self](const float& v) {
        if (self) self->fill = v;
    };
    auto seq = engine::tween::NewSequence();
    // From 0.8 to a target of 0.2 takes 0.4 s up to the end and 0.4 s from empty.
    float from = fill;
    if (fill > target) {
        // The counter wrapped: to the end, then from empty.
        seq->Append(engine::tween::ToFloat(get, set, 1.0f, (1.0f - from) / kSpeed)->SetEase(engine::tween::Ease::Linear).shared_from_this());
        seq->AppendCallback([self] {
            if (self) self->fill = 0.0f;
        });
        from = 0.0f;
    }
    seq->Append(engine::tween::ToFloat(get, set, target, std::fabs(target - from) / kSpeed)->SetEase(engine::tween::Ease::Linear).shared_from_this());
    seq->SetLink(this);
    sequence_ = seq;
}

void ShellWishingEntry::OnDestroy() {
    if (sequence_) sequence_->Kill();
}
