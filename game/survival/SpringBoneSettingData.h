#pragma once
// One spring-bone tuning as edited per component: damping, elasticity, stiffness, inertness and
// blend weight (a preset made without editor values blends fully and damps nothing). A bone
// carries two: outside (in the world) and inside (a showcase); applying one sets the bone's live
// tuning.
#include "engine/anim/SpringBone.h"

struct SpringBoneSettingData {
    float damping = 0;
    float elasticity = 0;
    float stiffness = 0;
    float inert = 0;
    float blendWeight = 1;

    engine::SpringBoneSettings ToSettings() const { return {damping, elasticity, stiffness, inert, blendWeight}; }
};

struct SpringBonePresets {
    SpringBoneSettingData outSideSpringBoneSettingData;
    SpringBoneSettingData inSideSpringBoneSettingData;

    // The bone's two presets set from these, and its live tuning from the one chosen.
    void ApplyPreset(engine::SpringBone& bone, bool outside) const {
        bone.worldPreset = outSideSpringBoneSettingData.ToSettings();
        bone.showcasePreset = inSideSpringBoneSettingData.ToSettings();
        bone.ApplyPreset(outside ? bone.worldPreset : bone.showcasePreset);
    }
};
