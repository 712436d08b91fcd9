/*
 * Switches a model's spring bones off, or on again with the preset of the given mode.
 */
#include "game/animals/AnimalBase.h"

void AnimalBase::DisableDynamicBones() {
    for (const auto& b : dynamicBones)
        if (auto* bone = b.Get()) bone->SetEnabled(false);
}

void AnimalBase::EnableDynamicBones(int32_t mode) {
    DisableDynamicBones();
    for (const auto& b : dynamicBones) {
        auto* bone = b.Get();
        if (!bone) continue;
        bone->ApplyPreset(mode == 0 ? bone->worldPreset : bone->showcasePreset);
        bone->SetEnabled(true);
        // Comes last, so the bone restarts with the new preset already applied.
        bone->Reinitialize();
    }
}
