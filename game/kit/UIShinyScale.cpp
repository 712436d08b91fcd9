/*
 * Runs the shine-and-pulse loop as one repeating tween sequence. Play and Stop share `sequence_`:
 * both kill what it holds, and IsPlaying reads it as the running flag, so it must be null once the
 * loop is ended.
 */
#include "game/kit/UIShinyScale.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIShiny.h"

namespace tw = engine::tween;

void UIShinyScale::Start() {
    if (playOnStart) Play();
}

void UIShinyScale::Play() {
    if (sequence_) std::exchange(sequence_, nullptr)->Kill(false);
    ++plays_;
    auto s = tw::NewSequence();
    // The callback runs again on each repeat, so it holds a weak reference and looks the effect up
    // every time.
    engine::Ref<engine::ui::UIShiny> shine = shinyEffect;
    s->AppendCallback([shine] {
        if (auto* e = shine.Get()) e->Play(true);
    });
    if (engine::Transform* t = scaleTarget.Get()) {
        const engine::Vector3 small{kPulseScale, kPulseScale, kPulseScale}, one{1, 1, 1};
        s->Append(tw::DOScale(t, small, StepDuration));
        s->Append(tw::DOScale(t, one, StepDuration));
        s->Append(tw::DOScale(t, small, StepDuration));
        s->Append(tw::DOScale(t, one, StepDuration));
    } else {
        // Without a target the interval replaces the four pulses (4 * 0.15 = 0.6 s), so the shine
        // keeps its 4.4 s rhythm.
        s->AppendInterval(4 * StepDuration);
    }
    s->AppendInterval(kPause);
    s->SetLoops(-1, tw::LoopType::Restart);
    s->SetLink(GetGameObject());
    sequence_ = s;
}

void UIShinyScale::Stop() {
    if (sequence_) std::exchange(sequence_, nullptr)->Kill(false);
    if (auto* e = shinyEffect.Get()) e->Stop(true);
}

bool UIShinyScale::IsPlaying() const { return sequence_ != nullptr; }

void UIShinyScale::OnDestroy() { Stop(); }
