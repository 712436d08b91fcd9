// The room camera on the manual clock with recorded fingers: the lens corrected for the screen,
// pinch zoom between half the default lens and the default (the pannable width following), one
// finger panning against the finger within the bounds, touches on the interface or while locked
// ignored, focus cameras outranking the main one until released, at most four kept.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchInjector.h"
#include "engine/render/CameraTargetGroup.h"
#include "engine/render/Screen.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/rooms/RoomSceneCamera.h"
#include "game/kit/ViewCameraManager.h"

namespace {

using Finger = engine::TouchInjector::Finger;

// Builds a room camera on a 1080x1920 screen with a 60 degree lens and a box 4 wide and 2 high,
// the numbers the expected values below are worked from. The resolution is global, so it is saved
// and put back for other tests.
class RoomSceneCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedW = engine::Screen::width();
        savedH = engine::Screen::height();
        engine::Screen::SetResolution(1080, 1920);
        frames = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        touches = std::make_unique<engine::TouchInjector>();
        cam = RoomSceneCamera::Build(nullptr, {0, 5, -10}, 60, {4, 2, 1});
        Frames(1);
    }
    void TearDown() override {
        // The injector goes before the player, the reverse of the order in SetUp.
        touches.reset();
        frames.reset();
        engine::Screen::SetResolution(savedW, savedH);
    }
    void Frames(int n) {
        // A tick is 0.1 s, so Frames(30) stands for three seconds of gliding.
        for (int i = 0; i < n; ++i) frames->Tick(0.1f);
    }
    // Queues the frames and runs them.
    void Play(const std::vector<std::vector<Finger>>& script) {
        // One entry is queued per frame, and one tick more than the script is run. A script that
        // does not end in an empty frame leaves its finger down for the next Play, which the
        // panning test relies on.
        for (const auto& f : script) touches->Frame(f);
        Frames(static_cast<int>(script.size()) + 1);
    }
    // Finger 1 stays at x 500 and finger 2 moves, so the distance between them goes from the first
    // number to the second. The starting distance is held for two frames before it changes, and
    // the empty frame lifts both fingers.
    void Pinch(float from, float to) {
        Play({{{1, {500, 900}}, {2, {500 + from, 900}}}, {{1, {500, 900}}, {2, {500 + from, 900}}},
              {{1, {500, 900}}, {2, {500 + to, 900}}}, {}});
    }
    // Where the virtual camera stands now. It glides towards targetPosition, so the two differ
    // until enough frames have run.
    engine::Vector3 At() const { return cam->virtualCameraTrans->Position(); }
    int32_t savedW = 0, savedH = 0;
    std::unique_ptr<engine::Player> frames;
    std::unique_ptr<engine::TouchInjector> touches;
    RoomSceneCamera* cam = nullptr;
};

// The lens grows with the screen's height over width, measured against 1920/1080. For 900x2000
// that is 60 * (2000/900) / (1920/1080) = 75, and the lower zoom limit follows at 37.5.
TEST_F(RoomSceneCameraTest, TheLensIsCorrectedForTheScreen) {
    const struct {
        int32_t w, h;
        float fov;
    } cases[] = {{1080, 1920, 60}, {900, 2000, 75}};
    for (const auto& c : cases) {
        engine::Screen::SetResolution(c.w, c.h);
        RoomSceneCamera* other = RoomSceneCamera::Build(nullptr, {0, 0, 0}, 60, {1, 1, 1});
        Frames(1);
        EXPECT_NEAR(other->defaultFov, c.fov, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(other->FieldOfView(), c.fov, 1e-3);
        EXPECT_NEAR(other->minFov, c.fov / 2, 1e-3);
        engine::DestroyImmediate(other->GetGameObject());
    }
}

// Eight pixels of finger distance are worth one degree. Spreading from 100 to 900 asks for 60 -
// 100 degrees and is held at 30; closing from 900 to 820 adds 10 and gives 40; closing from 900 to
// 100 asks for 140 and is held at 60.
TEST_F(RoomSceneCameraTest, PinchZoomStopsAtHalfAndAtTheDefaultAndWidensThePan) {
    Pinch(100, 900);  // spread far: wants far below half
    EXPECT_NEAR(cam->FieldOfView(), 30, 1e-3);
    // The width grows in inverse proportion to the lens, 4 * 60 / fov: 8 at 30 degrees, 6 at 40
    // and 4 at 60.
    EXPECT_NEAR(cam->BoundsWidth(), 8, 1e-3);
    Pinch(100, 140);  // a little more spreading changes nothing at the limit
    EXPECT_NEAR(cam->FieldOfView(), 30, 1e-3);
    Pinch(900, 820);  // pinch by 10 degrees
    EXPECT_NEAR(cam->FieldOfView(), 40, 1e-3);
    EXPECT_NEAR(cam->BoundsWidth(), 6, 1e-3);
    Pinch(900, 100);
    EXPECT_NEAR(cam->FieldOfView(), 60, 1e-3);
    EXPECT_NEAR(cam->BoundsWidth(), 4, 1e-3);
}

TEST_F(RoomSceneCameraTest, OneFingerPansAgainstTheFingerWithinTheBounds) {
    // 100 px right and up: 0.5 units left and down; 1000 px more right stops at the box's edge.
    Play({{{1, {500, 500}}}, {{1, {600, 600}}}});
    // The target moves at once, 200 px to the unit, so it is checked without waiting for the
    // glide.
    EXPECT_NEAR(cam->targetPosition.x, -0.5f, 1e-4);
    EXPECT_NEAR(cam->targetPosition.y, 4.5f, 1e-4);
    Play({{{1, {1600, 600}}}, {}});
    // The extra 1000 px would bring x to -5.5. The box is 4 wide around the starting x of 0, so
    // the target stops at -2.
    EXPECT_NEAR(cam->targetPosition.x, -2, 1e-4);
    // Three seconds are enough for the glide to come within 0.02 of the target, hence the wider
    // tolerance than for the target itself.
    Frames(30);
    EXPECT_NEAR(At().x, -2, 0.02);
    EXPECT_NEAR(At().y, 4.5, 0.02);
    EXPECT_FALSE(cam->dragging);
    // Home again at once.
    cam->ResetView(true);
    EXPECT_EQ(At(), (engine::Vector3{0, 5, -10}));
}

TEST_F(RoomSceneCameraTest, TouchesOnTheInterfaceOrWhileLockedMoveNothing) {
    auto* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::ui::Canvas>()->size = {1080, 1920};
    canvasGo->AddComponent<engine::ui::RectTransform>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    auto* button = engine::ui::RectTransform::Of(engine::GameObject::Create("Button", canvasGo->GetTransform()));
    // Anchors and pivot at the corner make the button cover 0 to 200 px both ways, so a touch at
    // (100, 100) lands on it.
    button->anchorMin = button->anchorMax = button->pivot = {0, 0};
    button->sizeDelta = {200, 200};
    button->GetGameObject()->AddComponent<engine::ui::Image>();

    // The finger leaves the button on its way to (300, 300) and still pans nothing: where the
    // touch began decides.
    Play({{{1, {100, 100}}}, {{1, {300, 300}}}, {}});  // began on the button
    EXPECT_EQ(cam->targetPosition, (engine::Vector3{0, 5, -10}));

    cam->SetLocked(true);
    // This finger starts clear of the button, so the lock alone has to stop it.
    Play({{{1, {500, 500}}}, {{1, {700, 700}}}, {}});
    // Unlocked, this spread from 100 to 500 px would ask for 50 degrees less and take the lens
    // down to its limit of 30.
    Play({{{1, {500, 900}}}, {{1, {500, 900}}, {2, {600, 900}}}, {{1, {500, 900}}, {2, {1000, 900}}}, {}});
    EXPECT_EQ(cam->targetPosition, (engine::Vector3{0, 5, -10}));
    EXPECT_NEAR(cam->FieldOfView(), 60, 1e-4);
    // Locked, the camera does not glide either.
    cam->targetPosition = {1, 5, -10};
    Frames(10);
    EXPECT_EQ(At(), (engine::Vector3{0, 5, -10}));
}

// A focus camera gets a priority counted up from 100 and drops to 99 on release. The main camera
// lies between, outranked at 101 and live again at 99.
TEST_F(RoomSceneCameraTest, FocusCamerasOutrankTheMainOneUntilReleasedAndFourAreKept) {
    std::vector<engine::GameObject*> pieces;
    for (int i = 0; i < 3; ++i) {
        pieces.push_back(engine::GameObject::Create("Piece"));
        pieces.back()->GetTransform()->SetPosition({static_cast<float>(i * 2), 0, 4});
    }
    EXPECT_EQ(engine::VirtualCamera::Live(), cam->virtualCamera);
    cam->FocusOn(true, {pieces[0], pieces[1]});
    Frames(1);
    ASSERT_EQ(cam->groupController->groups.size(), 1u);
    TargetGroupInfo* first = cam->groupController->groups[0];
    EXPECT_EQ(engine::VirtualCamera::Live(), first->lookAtCamera);
    EXPECT_EQ(first->lookAtCamera->priority, 101);
    // The pieces stand at x 0, 2 and 4, so the middle of the first two is x 1.
    EXPECT_EQ(first->targetGroup->GetTransform()->Position(), (engine::Vector3{1, 0, 4}));
    EXPECT_TRUE(cam->locked);

    cam->FocusOn(false, {});
    EXPECT_FALSE(cam->locked);
    EXPECT_EQ(first->lookAtCamera->priority, 99);
    EXPECT_EQ(engine::VirtualCamera::Live(), cam->virtualCamera);

    // Five focuses without a release take pieces 0, 1, 2, 0, 1 and priorities 101 to 105. The last
    // one is therefore centred on piece 1, at x 2.
    for (int i = 0; i < 5; ++i) cam->FocusOn(true, {pieces[static_cast<size_t>(i % 3)]});
    Frames(1);
    const auto& groups = cam->groupController->groups;
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups.back()->lookAtCamera->priority, 105);  // counted from 100 again after the release
    EXPECT_EQ(engine::VirtualCamera::Live(), groups.back()->lookAtCamera);
    EXPECT_EQ(groups.back()->targetGroup->GetTransform()->Position(), (engine::Vector3{2, 0, 4}));
}

// A group keeps its member objects between calls of Setup: those needed are moved to the new
// objects' positions, and those left over are made inactive instead of being removed.
TEST(TargetGroupInfoTest, ASmallerSetReusesMembersAndSwitchesTheRestOff) {
    engine::Player frames(std::make_shared<engine::ManualClock>());
    auto* controller = engine::GameObject::Create("Focus")->AddComponent<CameraTargetGroupController>();
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 3; ++i) {
        objects.push_back(engine::GameObject::Create("Obj"));
        objects.back()->GetTransform()->SetPosition({static_cast<float>(i), 1, 0});
    }
    controller->Focus(objects);
    TargetGroupInfo* info = controller->groups.at(0);
    ASSERT_EQ(info->targetGroup->m_Targets.size(), 3u);
    engine::Transform* kept = info->targetGroup->m_Targets[0].target.Get();
    // Moved before Setup to a place no other object has, so a member found there must have taken
    // its position from this object.
    objects[2]->GetTransform()->SetPosition({9, 9, 9});
    info->Setup({objects[2]}, 120);
    EXPECT_EQ(info->targetGroup->m_Targets[0].target.Get(), kept);
    EXPECT_EQ(kept->Position(), (engine::Vector3{9, 9, 9}));
    EXPECT_FALSE(info->targetGroup->m_Targets[1].target->GetGameObject()->ActiveSelf());
    // The inactive members still hold their old positions, and the centre would be pulled away
    // from (9, 9, 9) if they counted.
    EXPECT_EQ(info->targetGroup->Centre({0, 0, 0}), (engine::Vector3{9, 9, 9}));
    EXPECT_EQ(info->lookAtCamera->priority, 120);
}

// Build already stacks the interface camera when a registry exists, so calling AttachUiCamera
// again must find it there and add no second entry.
TEST_F(RoomSceneCameraTest, TheInterfaceCameraIsStackedOnceOverTheSceneCamera) {
    // The fixture's camera was made without a registry: no stack was touched.
    EXPECT_EQ(cam->sceneCamera->GetGameObject()->GetComponent<CameraEntity>(), nullptr);

    engine::GameObject* registry = engine::GameObject::Create("ViewCameraManager");
    registry->AddComponent<ViewCameraManager>();
    engine::GameObject* uiGo = engine::GameObject::Create("UiCamera");
    auto* ui = uiGo->AddComponent<engine::Camera>();
    ViewCameraManager::Instance()->Register(CameraTag::UI, ui);

    RoomSceneCamera* other = RoomSceneCamera::Build(nullptr, {0, 0, 0}, 60, {1, 1, 1});
    Frames(1);
    other->AttachUiCamera();  // again: still once
    auto* entity = other->sceneCamera->GetGameObject()->GetComponent<CameraEntity>();
    ASSERT_NE(entity, nullptr);
    ASSERT_EQ(entity->cameraStack.size(), 1u);
    EXPECT_EQ(entity->cameraStack[0].Get(), ui);
    EXPECT_EQ(ViewCameraManager::Instance()->GetCamera(CameraTag::UI), ui);  // the scene camera took no tag

    // The registry is reached through a static Instance, so it is removed here to let later tests
    // build their cameras without one again.
    engine::DestroyImmediate(other->GetGameObject());
    engine::DestroyImmediate(uiGo);
    engine::DestroyImmediate(registry);
}

}  // namespace
