// The scene's camera rig: mode switches, the interface layer of the world camera's mask, the
// phone camera and world-to-interface points.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordedEffects.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "game/survival/SceneCameraManager.h"

namespace {

// Builds a full rig of three cameras, three virtual cameras and a player, but leaves Start to the
// tests, so that they can set the world camera's mask first.
class SceneCameraManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is global state; it is kept here so that TearDown can put it back for
        // other tests.
        width_ = engine::Screen::width();
        height_ = engine::Screen::height();
        engine::Screen::SetResolution(1280, 720);
        // Both helpers also record the object in the objects list, which is what TearDown
        // destroys; an object created without being added there would outlive its test.
        auto camera = [this](const char* name) {
            auto* go = engine::GameObject::Create(name);
            objects.push_back(go);
            return engine::Ref<engine::Camera>(go->AddComponent<engine::Camera>());
        };
        auto rig = [this](const char* name) {
            auto* go = engine::GameObject::Create(name);
            objects.push_back(go);
            return engine::Ref<engine::VirtualCamera>(go->AddComponent<engine::VirtualCamera>());
        };
        auto* go = engine::GameObject::Create("SceneCameraManager");
        objects.push_back(go);
        manager = go->AddComponent<SceneCameraManager>();
        manager->worldCamera = camera("WorldCamera");
        manager->uiCamera = camera("UICamera");
        manager->phoneCamera = camera("PhoneCamera");
        manager->miniMapCamera = rig("MiniMapCamera");
        manager->playerCamera = rig("PlayerCamera");
        manager->photoCamera = rig("PhotoCamera");
        auto* player = engine::GameObject::Create("Player");
        objects.push_back(player);
        // The point (3, 4, 0) lies 5 from the origin, where the cameras are left, as 9 + 16 = 25.
        // The first test expects that value in PlayerDistance after Start.
        player->GetTransform()->SetPosition(engine::Vector3(3, 4, 0));
        manager->player = engine::Ref<engine::Transform>(player->GetTransform());
    }
    void TearDown() override {
        for (auto* go : objects) engine::DestroyImmediate(go);
        // Undoes the layer renaming of the test that blanks layer 5, as the names are shared by
        // all tests.
        engine::LayerMask::ResetNames();
        engine::Screen::SetResolution(width_, height_);
    }

    int32_t width_ = 0, height_ = 0;
    std::vector<engine::GameObject*> objects;
    SceneCameraManager* manager = nullptr;
};

TEST_F(SceneCameraManagerTest, ModesSwitchTheLiveCameraAndThePlayerModeRestoresTheMask) {
    // Bit 5 has the value 32, so the mask 0b100001 is 33, and hiding the interface layer must
    // leave 1.
    const int32_t uiBit = 1 << 5;
    manager->worldCamera->cullingMask = 0b100001;  // "Default" and "UI"
    // Start takes the copy of the mask that hiding and restoring work from, so the mask has to be
    // set before it.
    manager->Start();
    EXPECT_EQ(manager->savedCullingMask, 0b100001);
    EXPECT_FLOAT_EQ(manager->PlayerDistance, 5.f);
    EXPECT_EQ(SceneCameraManager::Instance(), manager);

    manager->SwitchToPhotoCamera();
    EXPECT_EQ(engine::VirtualCamera::Live(), manager->photoCamera.Get());
    EXPECT_FALSE(manager->playerCamera->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(manager->miniMapCamera->GetGameObject()->ActiveSelf());

    manager->HideUiLayer();
    EXPECT_EQ(manager->worldCamera->cullingMask, 0b000001);
    manager->HideUiLayer();  // from the saved mask, not the current one
    EXPECT_EQ(manager->worldCamera->cullingMask & uiBit, 0);
    EXPECT_EQ(manager->worldCamera->cullingMask, 0b000001);

    // Besides making the player camera live, this writes the saved mask back, so the interface
    // layer is visible again without a separate call.
    manager->SwitchToPlayerCamera();
    EXPECT_EQ(engine::VirtualCamera::Live(), manager->playerCamera.Get());
    EXPECT_FALSE(manager->photoCamera->GetGameObject()->ActiveSelf());
    EXPECT_EQ(manager->worldCamera->cullingMask, 0b100001);
}

TEST_F(SceneCameraManagerTest, WithoutAUiLayerNameHidingKeepsTheSavedMask) {
    engine::LayerMask::SetLayerName(5, "");
    // All 32 bits are set, so clearing even one layer by mistake would change the value.
    manager->worldCamera->cullingMask = -1;
    manager->Start();
    manager->HideUiLayer();
    EXPECT_EQ(manager->worldCamera->cullingMask, -1);
}

TEST_F(SceneCameraManagerTest, ThePhoneCameraTakesTheWorldCamerasViewAtTheScreensSize) {
    auto* world = manager->worldCamera->GetTransform();
    world->SetPositionAndRotation(engine::Vector3(1, 20, -5), engine::Quaternion::Euler(45, 30, 0));
    manager->worldCamera->fieldOfView = 50;
    auto* phone = manager->phoneCamera.Get();

    // Switching off before any use must not create a texture.
    manager->SetPhoneCameraActive(false);
    EXPECT_FALSE(phone->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(phone->targetTexture);

    manager->SetPhoneCameraActive(true);
    EXPECT_TRUE(phone->GetGameObject()->ActiveSelf());
    EXPECT_EQ(phone->GetTransform()->Position(), world->Position());
    EXPECT_FLOAT_EQ(phone->fieldOfView, 50.f);
    ASSERT_TRUE(phone->targetTexture);
    EXPECT_EQ(phone->targetTexture->width(), 1280);
    EXPECT_EQ(phone->targetTexture->height(), 720);
    EXPECT_TRUE(phone->targetTexture->created);

    // A second handle to the texture, needed to look at it after the camera has moved on to
    // another one.
    const auto kept = phone->targetTexture;
    manager->SetPhoneCameraActive(true);  // already the screen's size: the same texture
    EXPECT_EQ(phone->targetTexture, kept);

    // Width and height swap, so the texture no longer fits. The next activation must make a new
    // one and release the old, which the cleared created flag shows.
    engine::Screen::SetResolution(720, 1280);
    manager->SetPhoneCameraActive(true);
    EXPECT_NE(phone->targetTexture, kept);
    EXPECT_FALSE(kept->created);
    EXPECT_EQ(phone->targetTexture->width(), 720);
}

TEST_F(SceneCameraManagerTest, WorldPointsTurnIntoInterfacePoints) {
    auto* ui = manager->uiCamera.Get();
    ui->orthographic = true;
    // Twice 360 is 720, the height the fixture gives the screen.
    ui->orthographicSize = 360;
    ui->GetTransform()->SetPosition(engine::Vector3(0, 0, -100));
    // The camera looks along z from x 0 and y 0, so the world's origin is at the middle of its
    // view.
    manager->worldCamera->GetTransform()->SetPosition(engine::Vector3(0, 0, -10));
    // The world camera's centre of view lands on the interface camera's centre.
    const engine::Vector3 centre = manager->WorldToUi(engine::Vector3(0, 0, 0));
    EXPECT_NEAR(centre.x, 0.f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.f, 1e-3f);
    // Right of the centre in the world stays right of it in the interface.
    EXPECT_GT(manager->WorldToUi(engine::Vector3(2, 0, 0)).x, 1.f);
    // With no interface camera there is nothing to convert to, and the point comes back unchanged.
    manager->uiCamera = {};
    EXPECT_EQ(manager->WorldToUi(engine::Vector3(2, 0, 0)), engine::Vector3(2, 0, 0));
}

}  // namespace
