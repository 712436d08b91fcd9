// World icons of the land: the bubble's fades, the player-only sphere areas and the camera turn.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/survival/TriggerRelay.h"
#include "game/homeland/ui/LandIcons.h"
#include "game/survival/CameraFacing.h"
#include "game/survival/CharacterPlayer.h"
#include "game/kit/ViewCameraManager.h"

namespace {

// The non-player half of the trigger tests: a Character that is not a CharacterPlayer, so an area
// that reacts to it has skipped its player check. Its answers are constants, so it stands still
// facing +z.
class Npc : public Character {
public:
    int32_t Id() const override { return 9; }
    bool IsMoving() const override { return false; }
    bool IsNavigating() const override { return false; }
    engine::Vector3 Velocity() const override { return {}; }
    engine::Vector3 Forward() const override { return {0, 0, 1}; }
};

// Runs each test in a world of its own on a manual clock, so time moves only through Tick. The npc
// and player pointers belong to the world made in SetUp, and relay to the one its Area call ran
// in; after NewWorld a test must not use them.
class LandIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Read before the Player is built on its manual clock. TearDown ends that Player first and
        // then puts this clock back, so the next test starts from the clock this one found.
        saved_ = engine::Time::ClockPtr();
        frames_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        npc = engine::GameObject::Create("Npc")->AddComponent<Npc>();
        player = engine::GameObject::Create("Player")->AddComponent<CharacterPlayer>();
    }
    void TearDown() override {
        frames_.reset();
        engine::Time::SetClock(saved_);
    }
    // Ends the world and starts the next.
    void NewWorld() {
        // Without this reset the assignment below would construct the new Player while the old one
        // still existed, and destroy the old one only afterwards.
        frames_.reset();
        frames_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
    }
    void Tick(float seconds, float step = 0.02f) {
        // Runs whole steps until the time is covered, so 0.1 s is 5 frames and 0.25 s is 13
        // frames, or 0.26 s. The 1e-4 slack keeps rounding in the summed float from adding a frame
        // at exact multiples.
        for (float t = 0; t < seconds - 1e-4f; t += step) frames_->Tick(step);
    }
    // Builds an area with its relay and icon as a scene would load it. The object stays inactive
    // until iconCanvas is set, so whatever runs on activation finds the relay and the icon in
    // place. The fixture's relay is the one of the latest call.
    template <class T>
    T* Area(engine::GameObject** canvas) {
        auto* go = engine::GameObject::Create("Area");
        go->SetActive(false);
        relay = go->AddComponent<TriggerRelay>();
        auto* area = go->AddComponent<T>();
        *canvas = engine::GameObject::Create("Icon", go->GetTransform());
        area->iconCanvas = *canvas;
        go->SetActive(true);
        return area;
    }

    Npc* npc = nullptr;
    CharacterPlayer* player = nullptr;
    TriggerRelay* relay = nullptr;

private:
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> frames_;
};

TEST_F(LandIconsTest, TheBubbleFadesOncePerStateAndTurnsBackMidway) {
    auto* go = engine::GameObject::Create("Bubble");
    auto* bubble = go->AddComponent<BubbleTipDisplay>();
    bubble->canvasGroup = go->AddComponent<engine::ui::CanvasGroup>();
    bubble->canvasGroup->alpha = 1.0f;
    bubble->Hide();  // a new bubble runs the hide
    // No frame has run yet: a hide stops taking input at the call, not at the end of its fade.
    EXPECT_FALSE(bubble->canvasGroup->blocksRaycasts);
    Tick(0.1f);
    const float midway = bubble->canvasGroup->alpha;
    // Five frames in, the fade must be under way but not over. The wide bounds leave its exact
    // curve open.
    EXPECT_GT(midway, 0.3f);
    EXPECT_LT(midway, 0.8f);
    bubble->Show();
    Tick(0.02f);
    // One frame cannot make up the 0.3 or more that midway is known to hold, so a show that
    // restarted from 0 would most likely fall short here.
    EXPECT_GE(bubble->canvasGroup->alpha, midway);  // from where it was, not from 0
    EXPECT_LT(bubble->canvasGroup->alpha, 1.0f);
    // The show gives input back only once its fade is complete, which the 13 frames below allow
    // for.
    EXPECT_FALSE(bubble->canvasGroup->blocksRaycasts);
    Tick(0.25f);
    EXPECT_FLOAT_EQ(bubble->canvasGroup->alpha, 1.0f);
    EXPECT_TRUE(bubble->canvasGroup->blocksRaycasts);
    bubble->Hide();
    Tick(0.3f);
    // The hide has finished by now, so nothing else writes alpha. 0.7 is an end value of neither
    // fade, so a second hide that did run would pull it away and be noticed.
    bubble->canvasGroup->alpha = 0.7f;
    bubble->Hide();  // the same state: no new fade
    Tick(0.3f);
    EXPECT_FLOAT_EQ(bubble->canvasGroup->alpha, 0.7f);
    EXPECT_EQ(bubble->State(), BubbleTipState::Hide);
}

TEST_F(LandIconsTest, TheSphereAnswersOnlyThePlayer) {
    engine::GameObject* icon = nullptr;
    auto* area = Area<LandIconSphereArea>(&icon);
    Tick(0.02f);
    // The test adds no collider itself; the area has to provide one, set as a trigger.
    auto* sphere = area->GetGameObject()->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger);
    EXPECT_FLOAT_EQ(sphere->radius, 5.0f);
    EXPECT_FALSE(icon->ActiveSelf());
    int entered = 0;
    // Subscribed before the npc enters, so the count of 1 below also proves that the npc raised no
    // event.
    area->OnPlayerEnter().Add([&] { ++entered; });
    relay->Enter(npc);
    EXPECT_FALSE(icon->ActiveSelf());
    relay->Enter(player);
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_EQ(entered, 1);
    // The npc leaves while the player is still inside. An area that hid its icon on any exit would
    // fail here.
    relay->Exit(npc);
    EXPECT_TRUE(icon->ActiveSelf());
    relay->Exit(player);
    EXPECT_FALSE(icon->ActiveSelf());
}

TEST_F(LandIconsTest, TheUpgradeTipNeedsItsCondition) {
    engine::GameObject* icon = nullptr;
    auto* area = Area<BuildingUpgradeTipArea>(&icon);
    relay->Enter(player);
    EXPECT_FALSE(icon->ActiveSelf());  // no condition: never
    bool upgradable = false;
    // The lambda captures the local by reference, so it sees the later change to true. Assigning
    // it shows nothing by itself, and the player is already inside, hence the exit and second
    // entry that ask it again.
    area->ShowCondition = [&] { return upgradable; };
    relay->Exit(player);
    relay->Enter(player);
    EXPECT_FALSE(icon->ActiveSelf());
    upgradable = true;
    EXPECT_FALSE(icon->ActiveSelf());  // until the building asks
    area->RefreshIcon();
    EXPECT_TRUE(icon->ActiveSelf());
    // The condition still holds here, so it is the player's leaving alone that hides the icon.
    relay->Exit(player);
    EXPECT_FALSE(icon->ActiveSelf());
}

TEST_F(LandIconsTest, IconsFaceTheGameCamera) {
    engine::GameObject* icon = nullptr;
    Area<LandIconSphereArea>(&icon);
    auto* custom = engine::GameObject::Create("Custom")->AddComponent<LandIconCustom>();
    Tick(0.02f);  // no camera: nothing turns
    auto* manager = engine::GameObject::Create("Cameras")->AddComponent<ViewCameraManager>();
    auto* camGo = engine::GameObject::Create("Game");
    auto* camera = camGo->AddComponent<engine::Camera>();
    camGo->GetTransform()->SetLocalEulerAngles({30, 120, 0});
    manager->Register(CameraTag::Game, camera);
    Tick(0.02f);
    // Facing means sharing the camera's forward direction, not pointing at its position. The area
    // turns its icon canvas, a child object, while the custom icon turns its own object. Comparing
    // forwards leaves roll unchecked; the next test compares whole rotations.
    for (engine::Transform* t : {icon->GetTransform(), custom->GetTransform()}) {
        const engine::Vector3 f = t->Forward(), c = camGo->GetTransform()->Forward();
        EXPECT_NEAR(f.x, c.x, 1e-4f);
        EXPECT_NEAR(f.y, c.y, 1e-4f);
        EXPECT_NEAR(f.z, c.z, 1e-4f);
    }
}

// The camera is read once a frame and shared: every later turn of it, even one too small for the
// quaternion's approximate equality, reaches each enabled icon, a parented one in world space.
TEST_F(LandIconsTest, IconsFollowEachCameraTurnWhileEnabled) {
    auto* manager = engine::GameObject::Create("Cameras")->AddComponent<ViewCameraManager>();
    auto* camGo = engine::GameObject::Create("Game");
    manager->Register(CameraTag::Game, camGo->AddComponent<engine::Camera>());
    auto* parent = engine::GameObject::Create("Building");
    // With the parent turned by 70 degrees, an icon that copied the camera's rotation into its
    // local rotation would end up 70 degrees off, while the unparented one would still pass.
    parent->GetTransform()->SetLocalEulerAngles({0, 70, 0});
    auto* child = engine::GameObject::Create("Child", parent->GetTransform())->AddComponent<LandIconCustom>();
    auto* root = engine::GameObject::Create("Root")->AddComponent<LandIconCustom>();
    auto* off = engine::GameObject::Create("Off")->AddComponent<LandIconCustom>();
    auto* gone = engine::GameObject::Create("Gone")->AddComponent<LandIconCustom>();
    // The second turn is only 0.01 degrees. That moves the quaternion by about 8.7e-5, so its dot
    // product with the old one differs from 1 by about 4e-9, less than a float can show, yet the
    // 1e-6 tolerance per component still catches an icon left behind.
    struct Turn {
        engine::Vector3 euler;
    } turns[] = {{{30, 120, 0}}, {{30, 120.01f, 0}}, {{-10, 5, 3}}};
    for (const Turn& turn : turns) {
        camGo->GetTransform()->SetLocalEulerAngles(turn.euler);
        Tick(0.02f);
        const engine::Quaternion want = camGo->GetTransform()->Rotation();
        for (LandIconCustom* icon : {child, root}) {
            const engine::Quaternion got = icon->GetTransform()->Rotation();
            // A quaternion and its negative are the same rotation, so the sign is matched before
            // the components are compared.
            const float sign = engine::Quaternion::Dot(got, want) < 0 ? -1.0f : 1.0f;
            EXPECT_NEAR(sign * got.x, want.x, 1e-6f) << turn.euler.y;
            EXPECT_NEAR(sign * got.y, want.y, 1e-6f) << turn.euler.y;
            EXPECT_NEAR(sign * got.z, want.z, 1e-6f) << turn.euler.y;
            EXPECT_NEAR(sign * got.w, want.w, 1e-6f) << turn.euler.y;
        }
        // True on the first pass only. The two later turns then run with one icon disabled and one
        // destroyed, and gone must not be touched after this.
        if (off->GetGameObject()->ActiveSelf()) {
            off->GetGameObject()->SetActive(false);
            engine::Destroy(gone->GetGameObject());
        }
    }
    // Switched off after the first turn, it keeps that one.
    EXPECT_NEAR(off->GetTransform()->LocalEulerAngles().y, 120.0f, 1e-3f);
}

// Frame numbers start again with each world: at the same frame number, a new world's icons face
// its own camera, not the one the last world read.
TEST_F(LandIconsTest, EachWorldReadsItsOwnCamera) {
    const float yaws[] = {120, -40};
    for (float yaw : yaws) {
        // The first pass uses the world from SetUp, the second a fresh one, so both read the
        // camera after one frame.
        if (yaw != yaws[0]) NewWorld();
        auto* manager = engine::GameObject::Create("Cameras")->AddComponent<ViewCameraManager>();
        auto* camGo = engine::GameObject::Create("Game");
        camGo->GetTransform()->SetLocalEulerAngles({0, yaw, 0});
        manager->Register(CameraTag::Game, camGo->AddComponent<engine::Camera>());
        auto* icon = engine::GameObject::Create("Icon")->AddComponent<LandIconCustom>();
        Tick(0.02f);
        const engine::Quaternion* facing = TaggedCameraFacing(CameraTag::Game);
        ASSERT_NE(facing, nullptr) << yaw;
        const engine::Quaternion want = camGo->GetTransform()->Rotation();
        // A facing left over from the first world would be 160 degrees off, giving a dot product
        // of about 0.17 instead of 1.
        EXPECT_NEAR(std::abs(engine::Quaternion::Dot(*facing, want)), 1.0f, 1e-6f) << yaw;
        EXPECT_NEAR(std::abs(engine::Quaternion::Dot(icon->GetTransform()->Rotation(), want)), 1.0f, 1e-6f) << yaw;
    }
}

}  // namespace
