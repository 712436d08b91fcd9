// The tagged camera registry: entities by tag, replacement, activation, stacks and canvases; the
// full-screen render switch over it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/CameraBrain.h"
#include "engine/ui/Canvas.h"
#include "game/kit/RenderCameraSwitch.h"
#include "game/kit/ViewCameraManager.h"

namespace {

// Checks how tagged cameras are found, replaced, switched and stacked, and how the render switch
// uses them. The fixture creates the manager first, then registers templates whose CameraEntity
// enters itself in the manager when instantiated. Tests then look cameras up by tag and compare
// them with the instantiated objects. One tag holds one camera at a time, and the latest to
// register wins. The last test runs outside the fixture, with no manager present.
class ViewCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        managerGo_ = engine::GameObject::Create("ViewCameraManager");
        manager = managerGo_->AddComponent<ViewCameraManager>();
        engine::Template::Register("TestCamera_Game", [](engine::GameObject& root) {
            root.AddComponent<engine::Camera>();
            // The tag is written after AddComponent has returned, so lookups by tag work only if
            // the entity reads its tag later than that.
            root.AddComponent<CameraEntity>()->cameraTag = CameraTag::Game;
        });
        // Leaves the tag at its default, to show that an untagged entity is not entered under
        // None.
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
    // Destroyed at once, not at the end of a frame, so that the next test starts without this
    // manager. The test without a manager depends on that.
    void TearDown() override { engine::DestroyImmediate(managerGo_); }

    engine::GameObject* managerGo_ = nullptr;
    // Belongs to managerGo_ and is not valid after TearDown.
    ViewCameraManager* manager = nullptr;
};

TEST_F(ViewCameraTest, EntitiesRegisterByTagAndLeaveOnlyTheirOwnEntry) {
    engine::Camera* none = nullptr;
    EXPECT_FALSE(manager->TryGetCamera(CameraTag::Game, &none));
    EXPECT_EQ(none, nullptr);
    // With no camera under the tag the call has to return quietly.
    manager->SetCameraActive(CameraTag::Game, false);  // nobody registered: nothing

    engine::Instantiate("TestCamera_None");
    EXPECT_EQ(manager->GetEntity(CameraTag::None), nullptr);

    auto* first = engine::Instantiate("TestCamera_Game");
    auto* second = engine::Instantiate("TestCamera_Game");
    engine::Camera* got = nullptr;
    ASSERT_TRUE(manager->TryGetCamera(CameraTag::Game, &got));
    EXPECT_EQ(got, second->GetComponent<engine::Camera>());
    // Leaving must compare the entry with the departing camera. Clearing by tag alone would remove
    // the second camera here.
    engine::DestroyImmediate(first);  // its tag is taken by the second: the second stays
    EXPECT_EQ(manager->GetCamera(CameraTag::Game), second->GetComponent<engine::Camera>());
    engine::DestroyImmediate(second);
    EXPECT_EQ(manager->GetCamera(CameraTag::Game), nullptr);
}

TEST_F(ViewCameraTest, ActivationStacksAndCanvases) {
    // Created before any interface camera exists, so its worldCamera stays empty; the canvas made
    // further down finds one.
    auto* canvasEarly = engine::Instantiate("TestCanvas");
    EXPECT_FALSE(canvasEarly->GetComponent<engine::ui::Canvas>()->worldCamera);

    auto* game = engine::Instantiate("TestCamera_Game");
    auto* ui = engine::Instantiate("TestCamera_UI");
    auto* entity = game->GetComponent<CameraEntity>();
    std::vector<bool> heard;
    // The lambda refers to a local of this test, so the entity must not raise the event after the
    // test ends.
    entity->onActive += ([&](bool v) { heard.push_back(v); });
    auto* brain = game->AddComponent<engine::CameraBrain>();  // the blending follows the camera
    manager->SetCameraActive(CameraTag::Game, false);
    EXPECT_FALSE(game->GetComponent<engine::Camera>()->Enabled());
    EXPECT_FALSE(brain->Enabled());
    manager->SetCameraActive(CameraTag::Game, true);
    EXPECT_TRUE(game->GetComponent<engine::Camera>()->Enabled());
    EXPECT_TRUE(brain->Enabled());
    // One call for each switch, carrying the new state.
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    auto* uiCam = ui->GetComponent<engine::Camera>();
    entity->AddToStack(uiCam);
    // A repeated add is ignored, so the stack keeps one entry and a single removal empties it.
    entity->AddToStack(uiCam);
    EXPECT_EQ(entity->cameraStack.size(), 1u);
    auto* overlay = ui->GetComponent<CameraEntity>();
    overlay->overlay = true;
    // An overlay camera refuses a stack of its own; the add leaves the list empty.
    overlay->AddToStack(game->GetComponent<engine::Camera>());
    EXPECT_TRUE(overlay->cameraStack.empty());
    entity->RemoveFromStack(uiCam);
    EXPECT_TRUE(entity->cameraStack.empty());

    auto* canvas = engine::Instantiate("TestCanvas");
    EXPECT_EQ(canvas->GetComponent<engine::ui::Canvas>()->worldCamera.Get(), uiCam);

    // Bare cameras keep registering through an entity on their object.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<engine::Camera>();
    // Takes the tag over from the game camera made above, which still exists.
    manager->Register(CameraTag::Game, bare);
    EXPECT_EQ(manager->GetCamera(CameraTag::Game), bare);
    manager->Unregister(CameraTag::Game, bare);
    // Removing the bare camera leaves the tag empty: the camera it replaced does not come back by
    // itself.
    EXPECT_EQ(manager->GetCamera(CameraTag::Game), nullptr);
}

TEST_F(ViewCameraTest, TheRenderSwitchStacksTheInterfaceCameraOnceAndTradesPlacesWithTheGameCamera) {
    auto* game = engine::Instantiate("TestCamera_Game");
    auto* render = engine::GameObject::Create("Render");
    auto* renderCamera = engine::GameObject::Create("RenderCamera")->AddComponent<engine::Camera>();
    auto* sw = render->AddComponent<RenderCameraSwitch>();

    // The early return must come before the entity is created, or the camera would be left with a
    // component it has no use for.
    sw->AttachUICamera(renderCamera);  // no interface camera yet: nothing, no entity made
    EXPECT_EQ(renderCamera->GetGameObject()->GetComponent<CameraEntity>(), nullptr);
    // A null camera has to be accepted as well.
    sw->AttachUICamera(nullptr);

    auto* uiCam = engine::Instantiate("TestCamera_UI")->GetComponent<engine::Camera>();
    sw->AttachUICamera(renderCamera);
    sw->AttachUICamera(renderCamera);
    // The render camera was made without an entity, so the switch has added one in order to hold
    // the stack.
    auto* entity = renderCamera->GetGameObject()->GetComponent<CameraEntity>();
    ASSERT_NE(entity, nullptr);
    ASSERT_EQ(entity->cameraStack.size(), 1u);
    EXPECT_EQ(entity->cameraStack[0].Get(), uiCam);
    sw->AttachUICamera(uiCam);  // never on its own stack
    EXPECT_TRUE(uiCam->GetGameObject()->GetComponent<CameraEntity>()->cameraStack.empty());

    // Switched off first, so that the check after Activate proves a change.
    render->SetActive(false);
    sw->Activate();
    EXPECT_TRUE(render->ActiveSelf());
    // The two trade places: the game camera is off while the render object is on, and Deactivate
    // reverses both.
    EXPECT_FALSE(game->GetComponent<engine::Camera>()->Enabled());
    sw->Deactivate();
    EXPECT_FALSE(render->ActiveSelf());
    EXPECT_TRUE(game->GetComponent<engine::Camera>()->Enabled());
}

// A plain TEST, without the fixture: no manager is created, so both calls must manage without a
// registry.
TEST(RenderCameraSwitch, WithoutACameraManagerOnlyTheRenderObjectSwitches) {
    auto* render = engine::GameObject::Create("Render");
    auto* sw = render->AddComponent<RenderCameraSwitch>();
    auto* camera = engine::GameObject::Create("RenderCamera")->AddComponent<engine::Camera>();
    sw->AttachUICamera(camera);
    EXPECT_EQ(camera->GetGameObject()->GetComponent<CameraEntity>(), nullptr);
    // The render object starts active, so Deactivate goes first and each call makes a visible
    // change.
    sw->Deactivate();
    EXPECT_FALSE(render->ActiveSelf());
    sw->Activate();
    EXPECT_TRUE(render->ActiveSelf());
    // There is no TearDown here, so the test removes its own objects.
    engine::DestroyImmediate(render);
    engine::DestroyImmediate(camera->GetGameObject());
}

}  // namespace
