/*
 * Checks when a tap on a physics object reaches the actions registered on its ColliderButton. A
 * ray from a camera through the pointer finds the object on press and on release, and the tests
 * vary what may prevent the click: travel, an object or panel in front, and the choice of camera.
 * The listeners write into log, so it shows both whether and in which order they ran. The last
 * test casts rays directly, without a button.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "ui/UiFixture.h"
#include "ui/widgets/ColliderButton.h"

using namespace engine;
using Vantor::UI::Widgets::ColliderButton;
using Vantor::UI::Widgets::ColliderButtonGroup;

namespace {

class ColliderButtonTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // With no camera function set, a button relies on the camera tagged MainCamera, which is
        // made below.
        ColliderButton::SetSceneCameraFunc(nullptr);
        ColliderButton::SetOnPlayClickSound(nullptr);
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->GetTransform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
    }
    void TearDown() override {
        // These hooks are static and may capture the test object, so they are cleared before it
        // ends.
        ColliderButton::SetSceneCameraFunc(nullptr);
        ColliderButton::SetOnPlayClickSound(nullptr);
        UiFixture::TearDown();
    }
    ColliderButton* Target(Vector3 at = {0, 0, 0}, int layer = 8) {
        auto* go = GameObject::Create("Building");
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        auto* b = go->AddComponent<ColliderButton>();
        b->RegisterAction([this] { log += "click "; });
        return b;
    }
    void Tap(Vector2 down, Vector2 up) {
        driver_->Down(down);
        driver_->MoveTo(up);
        driver_->Up(up);
        Flush();
    }
    // The middle of the 1080 x 1920 screen. From the camera at z = -10 the ray runs along the z
    // axis and meets a target at the origin.
    const Vector2 center{540, 960};
    Camera* camera = nullptr;
    std::string log;
};

TEST_F(ColliderButtonTest, TravelUpToTheThreshold) {
    Target();
    // A release 9 units from the press is still a click and one at 11 is not, so the limit lies
    // between them.
    Tap(center, center + Vector2{9, 0});
    EXPECT_EQ(log, "click ");
    log.clear();
    Tap(center, center + Vector2{11, 0});
    EXPECT_EQ(log, "");
}

TEST_F(ColliderButtonTest, ReleaseOnAnObjectInFront) {
    Target();
    auto* front = GameObject::Create("Front");
    front->SetLayer(8);
    // Nearer to the camera than the building but 30 units aside, so the press still lands on the
    // building.
    front->GetTransform()->SetPosition({30, 0, -5});
    front->AddComponent<BoxCollider>();
    driver_->Down(center);
    // The press has to be handled while the way is free; otherwise both rays would be cast after
    // the object has moved.
    Tick();
    front->GetTransform()->SetPosition({0, 0, -5});  // moves between the tap's down and up
    driver_->Up(center);
    Flush();
    EXPECT_EQ(log, "");
}

TEST_F(ColliderButtonTest, InterfacePanelOverTheObject) {
    ColliderButton* b = Target();
    // Covers the whole screen and takes the tap from the object behind, until IgnoreUIClick lets
    // it through.
    Widget("Panel", {0, 0}, {1080, 1920});
    Tap(center, center);
    EXPECT_EQ(log, "");
    b->IgnoreUIClick = true;
    Tap(center, center);
    EXPECT_EQ(log, "click ");
}

TEST_F(ColliderButtonTest, NoCameraNeverClicks) {
    // Done before the button exists, so it cannot have picked up the camera earlier.
    camera->GetGameObject()->SetTag("Untagged");
    Target();
    Tap(center, center);
    EXPECT_EQ(log, "");
}

TEST_F(ColliderButtonTest, ListenersRunBeforeTheSound) {
    ColliderButton* b = Target();
    b->clickSound = true;
    ColliderButton::SetOnPlayClickSound([this] { log += "sound "; });
    Tap(center, center);
    EXPECT_EQ(log, "click sound ");
}

TEST_F(ColliderButtonTest, GroupHandsItsCameraToTheButtons) {
    // Rules out the main camera, so a click can only come through the camera handed on by the
    // group.
    camera->GetGameObject()->SetTag("Untagged");
    auto* sideGo = GameObject::Create("Side Camera");
    sideGo->GetTransform()->SetPosition({0, 0, -10});
    auto* side = sideGo->AddComponent<Camera>();
    auto* groupGo = GameObject::Create("Group");
    // The group gathers its buttons and passes on its camera when activated, so the child and
    // rayCamera must be in place first.
    groupGo->SetActive(false);
    auto* group = groupGo->AddComponent<ColliderButtonGroup>();
    group->rayCamera = Ref<Camera>(side);
    ColliderButton* b = Target();
    b->GetTransform()->SetParent(groupGo->GetTransform());
    groupGo->SetActive(true);
    ASSERT_EQ(group->ButtonList().size(), 1u);
    EXPECT_EQ(b->rayCamera.Get(), side);
    Tap(center, center);
    EXPECT_EQ(log, "click ");
}

TEST_F(ColliderButtonTest, RaycastByLayerMaskTakesTheNearest) {
    auto* near = GameObject::Create("Near");
    near->SetLayer(3);
    near->GetTransform()->SetPosition({0, 0, -2});
    near->AddComponent<SphereCollider>();
    auto* far = GameObject::Create("Far");
    far->SetLayer(4);
    far->AddComponent<BoxCollider>();
    Tick();
    RaycastHit hit;
    const Ray ray = camera->ScreenPointToRay(center);
    ASSERT_TRUE(Physics::Raycast(ray, &hit));
    EXPECT_EQ(hit.collider->GetGameObject(), near);
    // From z = -10 to the sphere at z = -2 is 8, less its radius of 0.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // 1 << 4 admits layer 4 alone, so the nearer sphere on layer 3 is passed over. With a range of
    // 5 the same ray ends well before the box.
    ASSERT_TRUE(Physics::Raycast(ray, &hit, 100, 1 << 4));
    EXPECT_EQ(hit.collider->GetGameObject(), far);
    EXPECT_FALSE(Physics::Raycast(ray, &hit, 5, 1 << 4));
    far->SetActive(false);
    // Deactivating takes the collider out of the ray's way at once, without a frame in between.
    EXPECT_FALSE(Physics::Raycast(ray, &hit, 100, 1 << 4));
}

}  // namespace
