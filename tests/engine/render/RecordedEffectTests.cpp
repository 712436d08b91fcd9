// Own material copies, text gradients and a virtual camera's aim.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/render/RecordedEffects.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RecordedUiEffects.h"

namespace {

TEST(RecordedEffectTest, AnOwnMaterialLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<engine::Material>();
    shared->SetFloat("_Alpha", 0.5f);
    auto* go = engine::GameObject::Create("r");
    auto* r = go->AddComponent<engine::Renderer>();
    r->material = shared;
    r->OwnMaterial().SetFloat("_Alpha", 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Alpha"), 0.5f);
    EXPECT_FLOAT_EQ(r->material->GetFloat("_Alpha"), 1.0f);
    EXPECT_EQ(&r->OwnMaterial(), r->material.get());  // made once
    EXPECT_FALSE(r->material->HasProperty("_Missing"));
    EXPECT_FLOAT_EQ(r->material->GetFloat("_Missing"), 0.0f);
    engine::DestroyImmediate(go);
}

TEST(RecordedEffectTest, GradientCornersBlend) {
    engine::ui::TextGradient g;
    g.SetVertical({1, 0, 0, 1}, {0, 0, 1, 1});
    struct Case {
        float u, v, r, b;
    } cases[] = {{0, 1, 1, 0}, {1, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(g.At(c.u, c.v).r, c.r);
        EXPECT_FLOAT_EQ(g.At(c.u, c.v).b, c.b);
    }
}

TEST(RecordedEffectTest, AVirtualCameraFollowsAndAimsAtItsTarget) {
    engine::Player player(std::make_shared<engine::ManualClock>());
    auto* target = engine::GameObject::Create("target");
    target->GetTransform()->SetPosition({10, 0, 0});
    auto* cam = engine::GameObject::Create("vcam")->AddComponent<engine::VirtualCamera>();
    cam->follow = engine::Ref<engine::Transform>(target->GetTransform());
    cam->lookAt = engine::Ref<engine::Transform>(target->GetTransform());
    cam->followOffset = {0, 0, -10};
    player.Tick(0.016f);
    EXPECT_EQ(cam->GetTransform()->Position(), engine::Vector3(10, 0, -10));
    const auto forward = cam->GetTransform()->Forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
    cam->aim = engine::VirtualCamera::Aim::DoNothing;
    target->GetTransform()->SetPosition({0, 0, 0});
    player.Tick(0.016f);
    EXPECT_EQ(cam->GetTransform()->Position(), engine::Vector3(0, 0, -10));
    EXPECT_NEAR(cam->GetTransform()->Forward().z, 1.0f, 1e-4f);  // the aim stage off: it keeps its turn
    engine::DestroyImmediate(target);
    engine::DestroyImmediate(cam->GetGameObject());
}

}  // namespace
