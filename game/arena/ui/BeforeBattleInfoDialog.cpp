/*
 * Fills two player panels from the battle-start response and runs their slides as tween sequences
 * beside a background fade. The dialog starts the opponent's panel with a callback and its own
 * without one, so one slide alone drives the ending: its completion starts the fade-out, and the
 * fade-out's completion closes the dialog. Both sequences and the current fade are kept in members
 * so that OnDestroy can kill them.
 */
#include "game/arena/ui/BeforeBattleInfoDialog.h"

#include "engine/tween/Tween.h"

namespace tw = engine::tween;

void BeforeBattleInfoCardItem::Set(const response::AthleteInfo& athlete) {
    modelId = athlete.modelid();
    // Model id 1203 gives item id 12 and item type 3.
    itemId = athlete.modelid() / 100;
    itemType = athlete.modelid() % 100;
    count = 1;
    star = athlete.star();
}

void BeforeBattlePlayerInfo::Show(const response::MatchPlayer& player, std::function<void()> done) {
    headUrl = player.profile();
    playerName = player.name();
    stageItem.ShowScore(player.score());
    cards.assign(size_t(player.athletelist_size()), {});
    for (int i = 0; i < player.athletelist_size(); ++i) cards[size_t(i)].Set(player.athletelist(i));
    // The earlier sequence goes before animX is reset, since its setters write the same field.
    Kill();
    animX = startPosX;
    auto seq = tw::NewSequence();
    auto slide = [this](float to, float seconds, tw::Ease ease) {
        auto t = tw::ToFloat([this] { return animX; }, [this](const float& v) { animX = v; }, to, seconds);
        t->SetEase(ease);
        return t;
    };
    seq->AppendInterval(0.1f)
        .Append(slide(0.f, animTime, tw::Ease::OutBack))
        .AppendInterval(animInterval)
        .Append(slide(startPosX, animTime, tw::Ease::InBack));
    if (done) seq->OnComplete(std::move(done));
    sequence_ = seq;
}

void BeforeBattlePlayerInfo::Kill() {
    if (sequence_) sequence_->Kill();
    sequence_.reset();
}

void BeforeBattleInfoShowDialog::Show() {
    const auto resp = dialogContext ? dialogContext->Resp : response::ArenaBattleStartResp();
    engine::Ref<BeforeBattleInfoShowDialog> self(this);
    // With the default timings the callback runs at 0.1 + 0.3 + 1.4 + 0.3 = 2.1 s, when the 0.5 s
    // fade-in held by fade_ has run its length.
    otherInfo.Show(resp.other(), [self] {
        if (!self) return;
        auto fade = tw::ToFloat([self] { return self ? self->bgCurrent : 0.f; },
                                [self](const float& v) { if (self) self->bgCurrent = v; }, 0.f, 0.5f);
        fade->SetLink(self.Get());
        fade->OnComplete([self] { if (self) self->Close(); });
        self->fade_ = fade;
    });
    myInfo.Show(resp.self(), nullptr);
    bgCurrent = 0;
    auto fadeIn = tw::ToFloat([self] { return self ? self->bgCurrent : 0.f; },
                              [self](const float& v) { if (self) self->bgCurrent = v; }, bgAlpha, 0.5f);
    fadeIn->SetLink(this);
    fade_ = fadeIn;
}

void BeforeBattleInfoShowDialog::OnDestroy() {
    myInfo.Kill();
    otherInfo.Kill();
    if (fade_) fade_->Kill();
    fade_.reset();
    Dialog<BeforeBattleInfoContext>::OnDestroy();
}
