// An animal model's spring bones: on with the in-world tuning when made, the showcase tuning for
// any other mode, off while a view moves the model, restarted from the pose at each enable.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/features/animals/AnimalBase.h"

namespace {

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
    a->dynamicBones = {engine::Ref<engine::SpringBone>(tail), engine::Ref<engine::SpringBone>(gone), {},
                       engine::Ref<engine::SpringBone>(ears)};
    engine::DestroyImmediate(gone->GetGameObject());  // a removed component: skipped

    a->EnableDynamicBones(0);
    EXPECT_FLOAT_EQ(tail->live.damping, 0.2f);
    EXPECT_TRUE(tail->Enabled());
    a->DisableDynamicBones();
    EXPECT_FALSE(tail->Enabled());
    EXPECT_FALSE(ears->Enabled());
    model->GetTransform()->SetLocalScale({2, 2, 2});
    a->EnableDynamicBones(7);  // not 0: the showcase
    EXPECT_FLOAT_EQ(ears->live.damping, 0.8f);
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
