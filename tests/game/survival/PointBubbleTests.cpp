// The world bubbles' taps through the world camera on the manual clock: one action per tap however
// many of its buttons the ray crosses, nothing for a bubble behind another's button or while the
// phone is up, and the press scaled from the template's scale.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/phone/PhoneService.h"
#include "game/survival/SceneCameraManager.h"
#include "game/survival/FollowWorldCamera.h"
#include "game/survival/ui/PointBubbleBase.h"
#include "ui/UiFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class PointBubbleTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* camGo = engine::GameObject::Create("WorldCamera");
        camGo->GetTransform()->SetPosition({0, 0, -10});
        cameras = engine::GameObject::Create("Cameras")->AddComponent<SceneCameraManager>();
        cameras->worldCamera = engine::Ref<engine::Camera>(camGo->AddComponent<engine::Camera>());
    }
    void TearDown() override {
        PhoneService::Instance().isShown = false;
        UiFixture::TearDown();
    }
    // A bubble with a button collider at each depth of `depths`, straight ahead of the camera.
    PointBubbleBase* Bubble(std::initializer_list<float> depths, int* clicks) {
        auto* go = engine::GameObject::Create("Bubble");
        auto* bubble = go->AddComponent<PointBubbleBase>();
        bubble->ClickAction = [clicks] { ++*clicks; };
        for (float z : depths) {
            auto* b = engine::GameObject::Create("Button");
            b->GetTransform()->SetParent(go->GetTransform());
            b->GetTransform()->SetPosition({0, 0, z});
            b->SetLayer(engine::LayerMask::NameToLayer("UI"));
            b->AddComponent<engine::BoxCollider>();
            b->AddComponent<engine::ui::Button>();
        }
        return bubble;
    }
    void Tap() {
        driver_->Down(center);
        driver_->Up(center);
        Flush();
    }
    const Vector2 center{540, 960};
    SceneCameraManager* cameras = nullptr;
};

TEST_F(PointBubbleTest, ATapRunsTheActionOnceWhateverItsButtonsOnTheRay) {
    struct Case {
        const char* what;
        std::initializer_list<float> depths;
        int clicks;
    };
    const Case cases[] = {
        {"one button", {0}, 1},
        {"two buttons one behind the other", {0, 3}, 1},
        {"six buttons", {0, 1, 2, 3, 4, 5}, 1},
        {"beyond the ray's 100 units", {95}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int clicks = 0;
        PointBubbleBase* bubble = Bubble(c.depths, &clicks);
        Tap();
        EXPECT_EQ(clicks, c.clicks);
        engine::Destroy(bubble->GetGameObject());
        Tick();
    }
}

TEST_F(PointBubbleTest, TapsThatAreNotThisBubblesDoNothing) {
    // A bubble inside another: its button belongs to the nearer bubble only.
    int outer = 0, inner = 0;
    PointBubbleBase* parent = Bubble({}, &outer);
    PointBubbleBase* child = Bubble({0}, &inner);
    child->GetTransform()->SetParent(parent->GetTransform());
    // A collider of the outer bubble on the ray that is no button.
    auto* plain = engine::GameObject::Create("Plain");
    plain->GetTransform()->SetParent(parent->GetTransform());
    plain->GetTransform()->SetPosition({0, 0, -2});
    plain->SetLayer(engine::LayerMask::NameToLayer("UI"));
    plain->AddComponent<engine::BoxCollider>();
    Tap();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 0);

    PhoneService::Instance().isShown = true;
    Tap();
    EXPECT_EQ(inner, 1);  // the phone is up
}

TEST_F(PointBubbleTest, ThePressShrinksFromTheTemplatesScaleAndReturns) {
    int clicks = 0;
    PointBubbleBase* bubble = Bubble({0}, &clicks);
    bubble->GetTransform()->SetLocalScale({2, 2, 2});
    bubble->Awake();  // the template's scale as created
    bubble->PlayPress();
    float smallest = 2;
    for (int f = 0; f < 20; ++f) {
        Tick();
        smallest = std::min(smallest, bubble->GetTransform()->LocalScale().x);
    }
    EXPECT_NEAR(smallest, 1.8f, 0.01f);
    EXPECT_NEAR(bubble->GetTransform()->LocalScale().x, 2.0f, 1e-3f);
}

}  // namespace

namespace {

// Turns the world camera in its Update, as the camera rig does before the frame's late updates.
class TurnCamera : public engine::Behaviour {
public:
    engine::Transform* camera = nullptr;
    engine::Quaternion to;
    void Update() override { camera->SetRotation(to); }
};

// A follower looks the way the world camera looks after the frame's movement, whatever the turn;
// without a world camera it keeps its rotation.
TEST_F(PointBubbleTest, AFollowerFacesTheWayTheWorldCameraLooksInTheSameFrame) {
    auto* follower = engine::GameObject::Create("Label")->AddComponent<FollowWorldCamera>();
    auto* turn = engine::GameObject::Create("Rig")->AddComponent<TurnCamera>();
    turn->camera = cameras->WorldCamera()->GetTransform();
    const Vector3 eulers[] = {{0, 0, 0}, {30, 45, 0}, {-20, 200, 0}, {60, -90, 0}};
    for (const Vector3& e : eulers) {
        turn->to = engine::Quaternion::Euler(e.x, e.y, e.z);
        Flush();
        const Vector3 want = turn->camera->Forward();
        const Vector3 got = follower->GetTransform()->Forward();
        EXPECT_NEAR(Vector3::Distance(got, want), 0, 1e-4f) << e.x << " " << e.y;
    }
    const engine::Quaternion kept = follower->GetTransform()->Rotation();
    cameras->worldCamera = engine::Ref<engine::Camera>();
    turn->to = engine::Quaternion::Euler(0, 10, 0);
    Flush();
    EXPECT_NEAR(engine::Quaternion::Angle(follower->GetTransform()->Rotation(), kept), 0, 1e-3f);
}

}  // namespace
