// The home scene's camera rig as the player meets it: the reward flights draw with its cameras,
// and the home screen's camera button turns the photo camera on over the player's character.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "game/homeland/CameraSample.h"
#include "game/homeland/ui/CameraEntry.h"
#include "game/items/RewardAnimator.h"
#include "game/kit/SceneCameras.h"
#include "game/photo/PhotoCameraControl.h"
#include "game/survival/SceneCameraManager.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "tests/ui/TapButton.h"

namespace homeland_views_test {
namespace {

TEST_F(HomelandSceneTest, TheCameraButtonSwitchesTheScenesRigToThePhotoCamera) {
    Enter();
    SceneCameraManager* cameras = SceneCameraManager::Instance();
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(SceneCameras::Current(), cameras);
    ASSERT_NE(cameras->worldCamera.Get(), nullptr);
    ASSERT_NE(cameras->uiCamera.Get(), nullptr);
    ASSERT_NE(cameras->playerCamera.Get(), nullptr);
    ASSERT_NE(cameras->photoCamera.Get(), nullptr);
    ASSERT_NE(cameras->miniMapCamera.Get(), nullptr);
    EXPECT_EQ(cameras->player.Get(), player->GetTransform());
    RewardAnimator* animator = RewardAnimator::Instance();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->worldCamera.Get(), cameras->worldCamera.Get());
    EXPECT_EQ(animator->uiCamera.Get(), cameras->uiCamera.Get());
    // The player camera leads; the photo, mini-map and phone cameras wait.
    EXPECT_TRUE(cameras->playerCamera->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(cameras->photoCamera->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(cameras->miniMapCamera->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(cameras->phoneCamera->GetGameObject()->ActiveSelf());
    PhotoCameraControl* control = cameras->GetPhotoControl();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->player.Get(), player->GetGameObject());

    Frames(1);
    // At a photo spot the camera's entry shows.
    game->gameCanvas->GetComponentInChildren<CameraEntry>(true)->GetGameObject()->SetActive(true);
    ASSERT_TRUE(TapButton(game->gameCanvas->GetGameObject(), "UiRoot/Left/CameraEntry"));
    EXPECT_TRUE(cameras->photoCamera->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(cameras->playerCamera->GetGameObject()->ActiveSelf());
    EXPECT_EQ(control->worldCamera.Get(), cameras->worldCamera.Get());
    cameras->SwitchToPlayerCamera();
    EXPECT_TRUE(cameras->playerCamera->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(cameras->photoCamera->GetGameObject()->ActiveSelf());
}

// The player's camera is the scene's main one: on a screen narrower than 9:16 it widens its lens
// so the same width of the world shows; on a wider one its lens stays.
TEST_F(HomelandSceneTest, ThePlayersCameraFitsTheScreenShapeWhenTheHomeIsBuilt) {
    const int32_t width = engine::Screen::width(), height = engine::Screen::height();
    engine::Screen::SetResolution(1080, 2340);
    Enter();
    engine::Screen::SetResolution(width, height);
    SceneCameraManager* cameras = SceneCameraManager::Instance();
    ASSERT_NE(cameras, nullptr);
    ASSERT_NE(cameras->playerCamera.Get(), nullptr);
    EXPECT_NE(cameras->playerCamera->GetGameObject()->GetComponent<CameraAdapter>(), nullptr);
    EXPECT_FLOAT_EQ(cameras->playerCamera->orthographicSize, CameraFit(10.0f, 1080.0f / 2340.0f));
    EXPECT_GT(cameras->playerCamera->orthographicSize, 10.0f);
}

}  // namespace
}  // namespace homeland_views_test
