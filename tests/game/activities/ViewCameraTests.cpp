// The tagged camera registry: entities by tag, replacement, activation, stacks and canvases.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "game/views/camera/ViewCameraManager.h"

namespace {

class ViewCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        managerGo_ = engine::GameObject::Create("ViewCameraManager");
        manager = managerGo_->AddComponent<ViewCameraManager>();
        engine::Template::Register("TestCamera_Game", [](engine::GameObject& root) {
            root.AddComponent<engine::Camera>();
            root.AddComponent<CameraEntity>()->cameraTag = CameraTag::Game;
        });
        engine::Template::Register("TestCamera_None", [](engine::GameObject& root) {
            root.AddComponent<engine::Camera>();
            root.AddComponent<CameraEntity>();
        });
        engine::Template::Register("TestCamera_UI", [](engine::GameObject& root) {
            root.AddComponent<engine::Camera>();
            root.AddComponent<CameraEntity>()->cameraTag = CameraTag::UI;
        });
        engine::Template::Register("TestCanvas", [](engine::GameObject& root) {
            root.AddComponent<engine::ui::Canvas>();
            root.AddComponent<CameraCanvas>();
        });
    }
    void TearDown() override { engine::DestroyImmediate(managerGo_); }

    engine::GameObject* managerGo_ = nullptr;
    ViewCameraManager* manager = nullptr;
};

TEST_F(ViewCameraTest, EntitiesRegisterByTagAndLeaveOnlyTheirOwnEntry) {
    engine::Camera* none = nullptr;
    EXPECT_FALSE(manager->TryGetCamera(CameraTag::Game, &none));
    EXPECT_EQ(none, nullptr);
    manager->SetCameraActive(CameraTag::Game, false);  // nobody registered: nothing

    engine::Instantiate("TestCamera_None");
    EXPECT_EQ(manager->GetEntity(CameraTag::None), nullptr);

    auto* first = engine::Instantiate("TestCamera_Game");
    auto* second = engine::Instantiate("TestCamera_Game");
    engine::Camera* got = nullptr;
    ASSERT_TRUE(manager->TryGetCamera(CameraTag::Game, &got));
    EXPECT_EQ(got, second->GetComponent<engine::Camera>());
    engine::DestroyImmediate(first);  // its tag is taken by the second: the second stays
    EXPECT_EQ(manager->GetCamera(CameraTag::Game), second->GetComponent<engine::Camera>());
    engine::DestroyImmediate(second);
    EXPECT_EQ(manager->GetCamera(CameraTag::Game), nullptr);
}

TEST_F(ViewCameraTest, ActivationStacksAndCanvases) {
    auto* canvasEarly = engine::Instantiate("TestCanvas");
    EXPECT_FALSE(canvasEarly->GetComponent<engine::ui::Canvas>()->worldCamera);

    auto* game = engine::Instantiate("TestCamera_Game");
    auto* ui = engine::Instantiate("TestCamera_UI");
    auto* entity = game->GetComponent<CameraEntity>();
    std::vector<bool> heard;
    entity->onActive += ([&](bool v) { heard.push_back(v); });
    manager->SetCameraActive(CameraTag::Game, false);
    EXPECT_FALSE(game->GetComponent<engine::Camera>()->Enabled());
    manager->SetCameraActive(CameraTag::Game, true);
    EXPECT_TRUE(game->GetComponent<engine::Camera>()->Enabled());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    auto* uiCam = ui->GetComponent<engine::Camera>();
    entity->AddToStack(uiCam);
    entity->AddToStack(uiCam);
    EXPECT_EQ(entity->cameraStack.size(), 1u);
    auto* overlay = ui->GetComponent<CameraEntity>();
    overlay->overlay = true;
    overlay->AddToStack(game->GetComponent<engine::Camera>());
    EXPECT_TRUE(overlay->cameraStack.empty());
    entity->RemoveFromStack(uiCam);
    EXPECT_TRUE(entity->cameraStack.empty());

    auto* canvas = engine::Instantiate("TestCanvas");
    EXPECT_EQ(canvas->GetComponent<engine::ui::Canvas>()->worldCamera.Get(), uiCam);

    // Bare cameras keep registering through an entity on their object.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<engine::Camera>();
    manager->Register(CameraTag::Game, bare);
    EXPECT_EQ(manager->GetCamera(CameraTag::Game), bare);
    manager->Unregister(CameraTag::Game, bare);
    EXPECT_EQ(manager->GetCamera(CameraTag::Game), nullptr);
}

}  // namespace
