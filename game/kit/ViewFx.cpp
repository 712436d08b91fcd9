#include "game/kit/ViewFx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/EffectJournal.h"
#include "engine/tween/Tween.h"

using engine::EffectJournal;

void ViewFx::PlayEffect(const std::string& name, engine::GameObject* at, engine::Vector3 offset, float scale) {
    EffectJournal::Add(EffectJournal::Kind::Effect, name, at ? at->Name() : std::string(), offset, scale);
}

void ViewFx::PlaySound(const std::string& name, const std::string& source, float volume) {
    EffectJournal::Add(EffectJournal::Kind::Sound, name, source, {}, volume);
}

void ViewFx::PopIn(engine::GameObject* go, float duration, float delay, std::function<void()> onEnd) {
    if (!go) return;
    go->SetActive(false);
    engine::Ref<engine::GameObject> ref(go);
    engine::tween::DelayedCall(delay, [ref, duration, onEnd = std::move(onEnd)]() mutable {
        engine::GameObject* g = ref.Get();
        if (!g) return;
        g->SetActive(true);
        EffectJournal::Add(EffectJournal::Kind::Effect, "PopIn", g->Name(), {}, duration);
        engine::tween::DelayedCall(duration, [ref, onEnd = std::move(onEnd)] {
            if (ref.Get() && onEnd) onEnd();
        });
    });
}

void ViewFx::Punch(engine::GameObject* go, float duration) {
    if (go) EffectJournal::Add(EffectJournal::Kind::Effect, "Punch", go->Name(), {}, duration);
}

void ViewFx::Haptic(int ms) { EffectJournal::Add(EffectJournal::Kind::Haptic, "pulse", {}, {}, static_cast<float>(ms)); }
