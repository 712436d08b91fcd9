// An animal model's spring bones: on with the in-world tuning when made, the showcase tuning for
// any other mode, off while a view moves the model, restarted from the pose at each enable.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/survival/SpringBoneSettingData.h"
#include "game/animals/AnimalBase.h"

namespace {

// Builds a child object under the parent holding one spring bone. The two presets differ in
// damping alone, so reading live.damping later tells which preset was copied in. The child keeps
// its own local scale of 1 whatever is done to the parent.
engine::SpringBone* Bone(engine::GameObject* parent, float worldDamping, float showDamping) {
    auto* b = engine::GameObject::Create("bone", parent->GetTransform())->AddComponent<engine::SpringBone>();
    b->worldPreset.damping = worldDamping;
    b->showcasePreset.damping = showDamping;
    return b;
}

TEST(AnimalBaseTest, PresetsSwitchAndEveryEnableRestartsFromThePose) {
    auto* model = engine::GameObject::Create("cat");
    auto* a = model->AddComponent<Functions::Role::Animals::Cat>();  // created with no bones: nothing
    engine::SpringBone* tail = Bone(model, 0.2f, 0.7f);
    engine::SpringBone* ears = Bone(model, 0.3f, 0.8f);
    engine::SpringBone* gone = Bone(model, 0.4f, 0.9f);
    // Two working bones are mixed with a reference about to lose its object and an empty one. The
    // ears come last, so their checks hold only if the loops carry on past both unusable entries.
    a->dynamicBones = {engine::Ref<engine::SpringBone>(tail), engine::Ref<engine::SpringBone>(gone), {},
                       engine::Ref<engine::SpringBone>(ears)};
    engine::DestroyImmediate(gone->GetGameObject());  // a removed component: skipped

    a->EnableDynamicBones(0);
    EXPECT_FLOAT_EQ(tail->live.damping, 0.2f);
    EXPECT_TRUE(tail->Enabled());
    a->DisableDynamicBones();
    EXPECT_FALSE(tail->Enabled());
    EXPECT_FALSE(ears->Enabled());
    // With the model at scale 2, a rest pose read from the model instead of the bone would give 2,
    // not the 1 checked below.
    model->GetTransform()->SetLocalScale({2, 2, 2});
    a->EnableDynamicBones(7);  // not 0: the showcase
    EXPECT_FLOAT_EQ(ears->live.damping, 0.8f);
    // There is no disable before this call, yet it still restarts the bones: modes 0, 7 and 1 make
    // the three restarts counted below.
    a->EnableDynamicBones(1);
    EXPECT_TRUE(ears->Enabled());
    EXPECT_EQ(ears->Reinitializations(), 3);
    EXPECT_FLOAT_EQ(ears->RestScale().x, 1.0f);  // its own bone's scale, at the last enable
    engine::DestroyImmediate(model);
}

TEST(AnimalBaseTest, AnEmptyListDoesNothing) {
    auto* model = engine::GameObject::Create("oscar");
    auto* a = model->AddComponent<Role::Animals::Oscar>();
    a->EnableDynamicBones(1);
    a->DisableDynamicBones();
    EXPECT_TRUE(a->DynamicBones().empty());
    engine::DestroyImmediate(model);
}

}  // namespace

namespace {

TEST(SpringBonePresetsTest, AnUneditedPresetBlendsFullyAndTheChosenOneBecomesLive) {
    const SpringBoneSettingData unedited;
    const struct {
        float value, expected;
    } fields[] = {{unedited.damping, 0}, {unedited.elasticity, 0}, {unedited.stiffness, 0}, {unedited.inert, 0}, {unedited.blendWeight, 1}};
    for (const auto& f : fields) EXPECT_FLOAT_EQ(f.value, f.expected);
    SpringBonePresets presets;
    // The ten numbers are all different, so a field copied from the wrong preset or into the wrong
    // member fails its comparison.
    presets.outSideSpringBoneSettingData = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    presets.inSideSpringBoneSettingData = {0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    auto* go = engine::GameObject::Create("bone");
    auto* bone = go->AddComponent<engine::SpringBone>();
    // Going back to outside after inside shows that applying a preset leaves the stored pair
    // unchanged.
    for (bool outside : {true, false, true}) {
        presets.ApplyPreset(*bone, outside);
        const SpringBoneSettingData& want = outside ? presets.outSideSpringBoneSettingData : presets.inSideSpringBoneSettingData;
        EXPECT_FLOAT_EQ(bone->live.damping, want.damping) << outside;
        EXPECT_FLOAT_EQ(bone->live.elasticity, want.elasticity) << outside;
        EXPECT_FLOAT_EQ(bone->live.stiffness, want.stiffness) << outside;
        EXPECT_FLOAT_EQ(bone->live.inert, want.inert) << outside;
        EXPECT_FLOAT_EQ(bone->live.blendWeight, want.blendWeight) << outside;
    }
    // The animal's switch (mode 0 is outside) keeps the bone's presets.
    auto* a = go->AddComponent<Functions::Role::Animals::Cat>();
    // The animal knows the bone alone and is not given the presets object, so what it switches to
    // has to come from the copies that ApplyPreset left on the bone.
    a->dynamicBones = {engine::Ref<engine::SpringBone>(bone)};
    // The loop ended on outside with a live damping of 0.1; mode 1 is not 0, so the inside value
    // 0.6 replaces it.
    a->EnableDynamicBones(1);
    EXPECT_FLOAT_EQ(bone->live.damping, 0.6f);
    engine::DestroyImmediate(go);
}

}  // namespace
