// Photo mode hands the photo camera's control to the player: a pinch moves the zoom slider with
// the lens; a guided photo and leaving take it back.
#include <gtest/gtest.h>

#include <memory>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/input/TouchInjector.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "game/photo/PhotoCameraControl.h"
#include "game/survival/SceneCameraManager.h"
#include "game/photo/ui/PhotoDialog.h"

namespace homeland_views_test {
namespace {

// Adds a world camera and a photo camera to the homeland scene and drives the lens with two
// injected fingers. The cameras have to be set up after Enter and before the dialog opens, since
// PhotoDialog takes hold of the photo camera's control on opening.
class PhotoZoomTest : public HomelandSceneTest {
protected:
    void SetUpCameras() {
        auto* rig = engine::GameObject::Create("Cameras");
        auto* manager = rig->AddComponent<SceneCameraManager>();
        manager->worldCamera = engine::Ref<engine::Camera>(engine::GameObject::Create("WorldCamera")->AddComponent<engine::Camera>());
        auto* photo = engine::GameObject::Create("PhotoCamera");
        photo->SetActive(false);
        camera = photo->AddComponent<engine::VirtualCamera>();
        control = photo->AddComponent<PhotoCameraControl>();
        manager->photoCamera = engine::Ref<engine::VirtualCamera>(camera);
    }
    // One finger rests at x 300 while the other moves from 200 to 380 pixels away in steps of 60.
    // The last distance is repeated for two more frames, so the gesture ends at rest. Each touch
    // frame is followed by one scene frame in which it can be read.
    void Spread(engine::TouchInjector& fingers) {
        for (float d : {200.0f, 260.0f, 320.0f, 380.0f, 380.0f, 380.0f}) {
            fingers.Frame({{0, {300, 900}}, {1, {300 + d, 900}}});
            Frames(1);
        }
    }
    engine::VirtualCamera* camera = nullptr;
    PhotoCameraControl* control = nullptr;
};

TEST_F(PhotoZoomTest, APinchMovesTheSliderWithTheLensUntilThePlayerLeaves) {
    Enter();
    SetUpCameras();
    engine::TouchInjector fingers;
    PhotoDialog* dialog = PhotoDialog::Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(control->isGuide);
    ASSERT_TRUE(control->onZoomChanged);
    Spread(fingers);
    EXPECT_LT(camera->fieldOfView, 90);
    EXPECT_GT(dialog->slider, 0);
    // The slider runs from 0 at a field of view of 90 to 1 at 60, so 75 would put it at 0.5.
    EXPECT_FLOAT_EQ(dialog->slider, (90 - camera->fieldOfView) / 30);
    dialog->ExitClick();
    Frames(1);
    EXPECT_TRUE(control->isGuide);
    // The handler has to go with the dialog, or a later zoom would call into a dialog that has
    // been left.
    EXPECT_FALSE(control->onZoomChanged);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 90);
}

TEST_F(PhotoZoomTest, AGuidedPhotoKeepsTheLensStill) {
    Enter();
    SetUpCameras();
    engine::TouchInjector fingers;
    auto context = std::make_shared<PhotoContext>();
    context->isGuide = true;
    PhotoDialog* dialog = PhotoDialog::Open(context);
    ASSERT_NE(dialog, nullptr);
    // The dialog gets a second to settle before the pinch, so a lens still at 90 is the guide's
    // doing and not a matter of opening time.
    Seconds(1.0f);
    Spread(fingers);
    EXPECT_TRUE(control->isGuide);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 90);
    EXPECT_FLOAT_EQ(dialog->slider, 0);
}

}  // namespace
}  // namespace homeland_views_test
