// Own material copies, text gradients, a virtual camera's aim and a light's recorded state.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RecordedEffects.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RecordedUiEffects.h"

namespace {

TEST(RecordedEffectTest, AnOwnMaterialLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<engine::Material>();
    shared->SetFloat("_Alpha", 0.5f);
    auto* go = engine::GameObject::Create("r");
    auto* r = go->AddComponent<engine::Renderer>();
    r->material = shared;
    // The first OwnMaterial call swaps the renderer's shared pointer for a private copy and
    // returns that copy. The write therefore lands there: the shared material still reads 0.5
    // while the renderer's reads 1.
    r->OwnMaterial().SetFloat("_Alpha", 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Alpha"), 0.5f);
    EXPECT_FLOAT_EQ(r->material->GetFloat("_Alpha"), 1.0f);
    // Another copy at this second call would have a different address, and references handed out
    // earlier would no longer point at the renderer's material.
    EXPECT_EQ(&r->OwnMaterial(), r->material.get());  // made once
    EXPECT_FALSE(r->material->HasProperty("_Missing"));
    // A missing property reads as 0, the same as one that was set to 0; HasProperty tells the two
    // apart.
    EXPECT_FLOAT_EQ(r->material->GetFloat("_Missing"), 0.0f);
    engine::DestroyImmediate(go);
}

TEST(RecordedEffectTest, GradientCornersBlend) {
    engine::ui::TextGradient g;
    // The first colour, red, belongs to v = 1 and the second, blue, to v = 0.
    g.SetVertical({1, 0, 0, 1}, {0, 0, 1, 1});
    struct Case {
        // u changes along with v in these cases but has no effect on a vertical gradient. At v =
        // 0.5 each colour gives half, so red and blue both read 0.5.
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
    // follow drives the position and lookAt the rotation; here both refer to the same transform.
    cam->follow = engine::Ref<engine::Transform>(target->GetTransform());
    cam->lookAt = engine::Ref<engine::Transform>(target->GetTransform());
    // The target at (10, 0, 0) plus this offset puts the camera at (10, 0, -10), from where the
    // target lies straight along +z.
    cam->followOffset = {0, 0, -10};
    player.Tick(0.016f);
    EXPECT_EQ(cam->GetTransform()->Position(), engine::Vector3(10, 0, -10));
    const auto forward = cam->GetTransform()->Forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
    // Only the aim is switched off. The follow part still runs, so moving the target to the origin
    // takes the camera to (0, 0, -10).
    cam->aim = engine::VirtualCamera::Aim::DoNothing;
    target->GetTransform()->SetPosition({0, 0, 0});
    player.Tick(0.016f);
    EXPECT_EQ(cam->GetTransform()->Position(), engine::Vector3(0, 0, -10));
    EXPECT_NEAR(cam->GetTransform()->Forward().z, 1.0f, 1e-4f);  // the aim stage off: it keeps its turn
    engine::DestroyImmediate(target);
    engine::DestroyImmediate(cam->GetGameObject());
}

// A light dimmed by a tween: on the way the intensity lies between its ends, at the end it is the
// end value, and a clone keeps it.
TEST(RecordedEffectTest, ALightsIntensityTweensAndClones) {
    engine::Player player(std::make_shared<engine::ManualClock>());
    auto* go = engine::GameObject::Create("light");
    auto* light = go->AddComponent<engine::Light>();
    light->intensity = 1.1f;
    engine::Ref<engine::Light> ref(light);
    // Both callbacks hold a Ref and test it before use, so a tween that outlives the light reads 0
    // and writes nothing instead of following a dangling pointer.
    engine::tween::ToFloat([ref] { return ref ? ref->intensity : 0.0f; },
                           [ref](const float& v) { if (ref) ref->intensity = v; }, 0.7f, 1.0f)
        ->SetEase(engine::tween::Ease::InSine);
    player.Tick(0.01f);  // the tween starts
    // Five ticks of 0.1 s reach about the middle of the 1 s tween. InSine starts slowly, so the
    // intensity is then near 0.98, not yet at the halfway value of 0.9.
    for (int i = 0; i < 5; ++i) player.Tick(0.1f);
    EXPECT_GT(light->intensity, 0.7f);
    EXPECT_LT(light->intensity, 1.1f);
    // Six more ticks bring the total to about 1.1 s, past the duration, so the value has to rest
    // on 0.7 and not run beyond it.
    for (int i = 0; i < 6; ++i) player.Tick(0.1f);
    EXPECT_FLOAT_EQ(light->intensity, 0.7f);
    auto copy = light->Clone();
    // Clone returns a more general type than Light, so the cast is needed to reach the intensity.
    EXPECT_FLOAT_EQ(static_cast<engine::Light&>(*copy).intensity, 0.7f);
    engine::DestroyImmediate(go);
}

}  // namespace
