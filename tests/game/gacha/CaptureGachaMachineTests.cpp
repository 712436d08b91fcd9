// The capture machine on the frame loop's manual clock with a seeded random source: the minimum
// work time before a reveal, capsules dropped by rarity at the drawn gaps with the drawn spins,
// the stop without prizes, the entry, the walls' kicks and the scene's cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/kit/AnimationKit.h"
#include "game/app/ConfigTables.h"
#include "game/kit/AudioController.h"
#include "game/gacha/CaptureGachaMachine.h"
#include "game/gacha/WallBounce.h"
#include "game/kit/ViewCameraManager.h"
#include "model/Resource.h"

namespace {

using engine::RigidBody;
using engine::Vector3;
// Seeds both the machine's random source and the replica source in the drop test. Equal seeds give
// equal draws, which is how that test can predict gaps and spins.
constexpr int kSeed = 2024;
// Length of one tick in seconds. SetUp also makes it the fixed physics step, and Run divides by it
// to turn seconds into ticks.
constexpr float kFrame = 0.01f;

// Builds a prize of type 2. Id 101 gives the key 2 + 101 x 100 = 10102, under which SetUp stores
// that animal's rarity.
public_::Item Animal(int32_t id) {
    public_::Item item;
    item.set_type(2);
    item.set_id(id);
    item.set_count(1);
    return item;
}

// Item keys (type + id x 100) of the animals below and their rarities; rarity 2 has no capsule.
constexpr int32_t kCommon = 101, kRare = 102, kEpic = 103;

// Builds a complete machine by hand: animator, emoji, lights, camera, effects, capsule templates
// and walls, all under one root object. Tests start it through Lever() or StartWork(), move time
// on with Frame() and Run(), and read the results from public fields, the list of played sounds
// and `now`. Clock, gravity, resource table and played sounds are static state, so SetUp replaces
// them and TearDown puts them back or clears them.
class CaptureGachaMachineTest : public ::testing::Test {
protected:
    // The current clock is saved before the Player with its manual clock is made, so that TearDown
    // has the earlier one to put back.
    void SetUp() override {
        savedClock_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::Time::SetFixedDeltaTime(kFrame);  // one physics step a frame
        engine::RigidBodyWorld::SetGravity({0, 0, 0});
        AudioController::Instance().played.clear();

        savedRes_ = ConfigTables::Res;
        // A fresh bundle holds just the three rarities the tests need, such as key 10102 with
        // rarity 1. The previous bundle is kept for TearDown.
        ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
        for (auto [id, rarity] : {std::pair{kCommon, 1}, {kRare, 2}, {kEpic, 3}}) {
            auto assets = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
            assets->rarity = rarity;
            ConfigTables::Res->assetsModel.Set(2 + id * 100, assets);
        }
        // Capsules exist for rarities 1 and 3 alone. Their bodies ignore gravity, so the throw can
        // be checked on x and z without a fall mixed in.
        for (const char* name : {"TestCapsule_1", "TestCapsule_3"})
            engine::Template::Register(name, [](engine::GameObject& root) {
                auto* body = root.AddComponent<RigidBody>();
                body->shape = RigidBody::Shape::Sphere;
                body->radius = 0.1f;
                body->useGravity = false;
            });

        root_ = engine::GameObject::Create("CaptureGacha3DContent");
        root_->SetActive(false);  // fields first, then Awake
        auto* t = root_->GetTransform();
        auto child = [&](const char* name) { return engine::GameObject::Create(name, t); };
        machine = root_->AddComponent<CaptureGachaMachine>();
        machine->random = std::make_shared<engine::RandomSource>(kSeed);
        machine->machineAnimator = root_->AddComponent<engine::Animator>();
        auto controller = std::make_shared<engine::AnimatorController>();
        // The tests read these two triggers back through GetBool to see what the machine asked of
        // its animator.
        for (const char* trigger : {"Lever", "Idle"})
            controller->parameters.emplace_back(trigger, engine::AnimatorControllerParameterType::Trigger);
        machine->machineAnimator->SetController(controller);
        machine->animEventHelper = root_->AddComponent<AnimEventHelper>();
        machine->machine = child("Machine")->GetTransform();
        machine->machineEnterPoint = child("EnterPoint")->GetTransform();
        // The entry starts 3 units under the final point. The entry test expects y = -3 on the
        // first look and y = 0 at the end.
        machine->machineEnterPoint->SetPosition({0, -3, 0});
        machine->machineFinalPoint = child("FinalPoint")->GetTransform();
        machine->machineFinalPoint->SetPosition({0, 0, 0});
        machine->machineEmoji[0] = child("Idle");
        machine->machineEmoji[1] = child("Excited");
        machine->sceneLight = child("Light")->AddComponent<engine::Light>();
        machine->bgMeshRenderer = child("Background")->AddComponent<engine::Renderer>();
        // The light and dark colours differ, so comparing the material's colour shows whether the
        // machine is lit or charging.
        machine->bgMaterialLightColor = {1, 1, 1, 1};
        machine->bgMaterialDarkColor = {0.2f, 0.2f, 0.2f, 1};
        auto* cameraGo = child("MachineCamera");
        machine->machineCamera = cameraGo->AddComponent<engine::Camera>();
        // The resting field of view. The tests expect it to narrow to 40 during charging and to be
        // 52 again after the reveal.
        machine->machineCamera->fieldOfView = 52;
        machine->enterParticle = child("EnterFx")->AddComponent<engine::ParticleSystem>();
        machine->completeParticle = child("CompleteFx")->AddComponent<engine::ParticleSystem>();
        auto* content = child("GachaContent");
        content->GetTransform()->SetPosition({0, 5, 0});
        content->GetTransform()->SetRotation(engine::Quaternion::Euler({0, 90, 0}));  // throws along +x
        machine->gachaContent = content->GetTransform();
        // The index is the rarity. Slots 0 and 2 hold empty templates, so a prize of rarity 2
        // takes its turn in the sequence without dropping anything.
        machine->gachaTemplates = {engine::Template(), engine::Template::Get("TestCapsule_1"), engine::Template(),
                                   engine::Template::Get("TestCapsule_3")};
        // Two walls far from where capsules fly, and a ball under the walls that is no wall.
        auto* walls = child("Walls");
        // The walls are kinematic and keep the default shape, whose face lies half a unit from the
        // centre: the wall at x = 40 begins at 39.5.
        for (float x : {-40.0f, 40.0f}) {
            auto* wall = engine::GameObject::Create("Wall", walls->GetTransform());
            wall->GetTransform()->SetPosition({x, 0, 0});
            auto* body = wall->AddComponent<RigidBody>();
            body->isKinematic = true;
        }
        // Sits among the walls to prove that it gets no bouncer. With the two walls it makes the
        // three bodies that the drop test counts once the capsules are gone.
        auto* ball = engine::GameObject::Create("Ball", walls->GetTransform())->AddComponent<RigidBody>();
        ball->shape = RigidBody::Shape::Sphere;
        ball->GetTransform()->SetPosition({0, -40, 0});
        wallControl = root_->AddComponent<CaptureGachaWallControl>();
        wallControl->wallRoot = walls->GetTransform();
        machine->wallControl = wallControl;
        root_->SetActive(true);
    }
    // The root goes first, while the player and its clock still exist. Its bodies must not survive
    // into the next test, because the drop test checks the total body count.
    void TearDown() override {
        engine::DestroyImmediate(root_);
        player_.reset();
        engine::Time::SetClock(savedClock_);
        engine::RigidBodyWorld::SetGravity({0, -9.81f, 0});
        ConfigTables::Res = savedRes_;
        AudioController::Instance().played.clear();
    }

    // `now` moves on after the tick. A callback that runs inside the tick therefore reads the time
    // of the previous frame, while code after Frame() reads the new one, a difference of 0.01 s
    // that the time tolerances have to cover.
    void Frame() {
        player_->Tick(kFrame);
        now += kFrame;
    }
    void Run(float seconds) {
        // Rounding keeps float division from losing a tick: 0.45 s must be 45 frames even if the
        // quotient comes out slightly below 45.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) Frame();
    }
    // The lever, then its animation's "Charging" event.
    void Lever() {
        // No frame passes between the lever and the event, so times measured from the end of
        // Lever() count from both.
        machine->StartWork();
        machine->animEventHelper->InvokeEvent("Charging");
    }
    // Tells whether the camera has left its zoomed-in value. It is also true at rest, where 52 is
    // above the zoom, so it means a reveal only after the zoom-in is complete. The margin absorbs
    // float noise.
    bool Revealing() const { return machine->machineCamera->fieldOfView > machine->zoomFieldOfView + 1e-3f; }
    // Counts the plays of one sound since the list was last cleared. Each matching name adds 1,
    // because the comparison converts to 0 or 1.
    int Played(const std::string& name) const {
        int n = 0;
        for (const auto& s : AudioController::Instance().played) n += s.name == name;
        return n;
    }

    std::shared_ptr<engine::IClock> savedClock_;
    std::unique_ptr<engine::Player> player_;
    std::shared_ptr<::Core::Model::WorldV2::Resource::ResCfgBundle> savedRes_;
    // Owns the whole scene under test. The machine and the wall control are components on it, so
    // their raw pointers are valid until TearDown destroys it.
    engine::GameObject* root_ = nullptr;
    CaptureGachaMachine* machine = nullptr;
    CaptureGachaWallControl* wallControl = nullptr;
    // Test time in seconds, advanced by Frame() alone. A test that calls the player or the physics
    // world directly leaves it unchanged.
    double now = 0;
};

TEST_F(CaptureGachaMachineTest, TheMachineWorksAtLeastItsMinimumTimeAfterTheLever) {
    // The two times of the early case add up to the minimum: 0.5 + 2.1 = 2.6 s after the lever. A
    // result at 3.0 s is past it and one at 2.6 s is right on it, so both are revealed without a
    // further wait.
    struct Case {
        float resultAfter;  // seconds after the lever
        float revealAfter;  // seconds after the result
    } cases[] = {{0.5f, 2.1f}, {3.0f, 0.0f}, {2.6f, 0.0f}};
    for (const auto& c : cases) {
        Lever();
        Run(c.resultAfter);
        // After 0.5 s the zoom-in need not be finished, so just the later cases check it at this
        // point.
        if (c.resultAfter > 1.05f) { EXPECT_FLOAT_EQ(machine->machineCamera->fieldOfView, 40) << c.resultAfter; }
        int shown = 0;
        // With an empty prize list the reveal has no capsules to wait for, so the 2 s run below is
        // enough to reach the callback.
        machine->ShowResult({}, [&] { ++shown; });
        if (c.revealAfter > 0) {
            // Brackets the moment from both sides. For the early case the camera must still be
            // zoomed in at 0.5 + 2.07 = 2.57 s and must be moving by 2.63 s.
            Run(c.revealAfter - 0.03f);
            EXPECT_FLOAT_EQ(machine->machineCamera->fieldOfView, 40) << c.resultAfter;  // zoomed in, waiting
        }
        Run(0.06f);
        EXPECT_TRUE(Revealing()) << c.resultAfter;
        Run(2.0f);
        EXPECT_EQ(shown, 1) << c.resultAfter;
        EXPECT_FLOAT_EQ(machine->machineCamera->fieldOfView, 52);
        EXPECT_NEAR(machine->sceneLight->intensity, 1.1f, 1e-5f);
        EXPECT_EQ(machine->bgMeshRenderer->material->color, machine->bgMaterialLightColor);
        // The loop reuses the same machine, so it has to be idle again before the next case pulls
        // the lever.
        EXPECT_FALSE(machine->Working());
    }
}

TEST_F(CaptureGachaMachineTest, ASecondResultBeforeTheRevealReplacesTheFirst) {
    Lever();
    Run(0.5f);
    int first = 0, second = 0;
    // Three prizes here against one below let the drop count show which list was used. Both
    // results arrive within 1 s of the lever, well before the reveal.
    machine->ShowResult({Animal(kCommon), Animal(kCommon), Animal(kCommon)}, [&] { ++first; });
    Run(0.5f);
    machine->ShowResult({Animal(kEpic)}, [&] { ++second; });
    // The peak is taken frame by frame, because the list of dropped capsules is emptied once the
    // reveal is over.
    size_t most = 0;
    // 600 frames are 6 s, a limit that ends the loop if the callback never comes.
    for (int i = 0; i < 600 && second == 0; ++i) {
        Frame();
        most = std::max(most, machine->DroppedCapsules().size());
    }
    // One more second gives a late call of the first callback or a surplus drop the chance to show
    // up.
    Run(1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(most, 1u);
    EXPECT_EQ(Played(CaptureGachaMachine::kSfxDrop), 1);
}

// Drops at the gaps and spins a replica of the machine's seeded source draws: first every gap
// (when the reveal is built), then a spin per capsule that has a template.
TEST_F(CaptureGachaMachineTest, CapsulesDropByRarityAtTheDrawnGapsThenVanish) {
    const std::vector<std::vector<int32_t>> cases = {
        {kCommon, kEpic, kCommon, kCommon, kEpic, kCommon, kEpic, kCommon, kCommon, kEpic},
        {kCommon, kRare, kEpic},  // the rare one has no capsule but keeps its pause
        {kRare},
    };
    for (const auto& ids : cases) {
        // Both sources start afresh for each list. Draws left over from the previous list would
        // put the machine and the replica out of step.
        machine->random = std::make_shared<engine::RandomSource>(kSeed);
        engine::RandomSource replica(kSeed);
        std::vector<double> gaps;
        // Gaps lie between 0.6 and 0.9 s; a draw of 0.5 gives 0.75. One is drawn per prize,
        // including a rare one. All must be drawn before any spin, since a different order would
        // hand the numbers to the wrong use.
        for (size_t i = 0; i < ids.size(); ++i) gaps.push_back(0.6 + 0.3 * replica.NextDouble());

        std::vector<public_::Item> items;
        for (int32_t id : ids) items.push_back(Animal(id));
        Lever();
        // 3 s is beyond the minimum work time, so the reveal starts with the result and `revealAt`
        // can serve as its origin.
        Run(3.0f);
        const double revealAt = now;
        double shownAt = -1;
        size_t capsulesWhenShown = 0;
        machine->ShowResult(items, [&] {
            shownAt = now;
            // Counted inside the callback, as the capsules are destroyed at the end of that same
            // frame.
            capsulesWhenShown = machine->DroppedCapsules().size();
        });

        std::vector<double> dropTimes;
        std::vector<float> spins;  // angular speed about Y five frames after each drop
        std::vector<std::pair<engine::Ref<engine::GameObject>, int>> young;
        // 2000 frames are 20 s. The longest list needs at most about 1 + 10 x 0.9 + 1 = 11 s.
        for (int i = 0; i < 2000 && shownAt < 0; ++i) {
            Frame();
            const auto& dropped = machine->DroppedCapsules();
            // Catches up with the list, so every new capsule gets a time, a counter and a spin
            // slot, all under the same index.
            while (dropTimes.size() < dropped.size()) {
                dropTimes.push_back(now);
                young.emplace_back(dropped[dropTimes.size() - 1], 0);
                spins.push_back(0);
            }
            for (size_t k = 0; k < young.size(); ++k) {
                // The frame that records a drop already counts as one. The counter passes 5 once,
                // so each capsule is sampled a single time and at the same age, which makes the
                // spins comparable.
                if (!young[k].first || ++young[k].second != 5) continue;
                auto* body = young[k].first->GetComponent<RigidBody>();
                spins[k] = body->AngularVelocity().y;
                EXPECT_GT(body->Velocity().x, 0.1f);  // thrown along the content's forward
                EXPECT_NEAR(body->Velocity().z, 0.0f, 1e-3f);
                EXPECT_FLOAT_EQ(body->drag, 0.5f);
            }
        }
        // Without the callback shownAt is still -1 and the checks below would mean nothing, so the
        // test stops here.
        ASSERT_GE(shownAt, 0) << ids.size();

        // Expected: the first slot 1 s into the reveal (restore, then squash; the chained starts
        // take a few frames), each slot after the previous one's gap, the callback 1 s after the
        // last gap. Gaps are compared from the first slot on.
        double slot = revealAt + 1.0;
        if (!dropTimes.empty()) {
            EXPECT_NEAR(dropTimes[0], slot + (ids[0] == kRare ? gaps[0] : 0), 0.05);
            // Moves the origin to the measured first drop. The few start-up frames then do not
            // count against the later gaps, which can be held to 0.015 s.
            slot = dropTimes[0] - (ids[0] == kRare ? gaps[0] : 0);
        }
        std::vector<double> expected;
        // A rare prize adds its gap but no drop. For common, rare, epic with gaps 0.7, 0.8 and 0.6
        // and the first slot at 1.0, drops are expected at 1.0 and 2.5, and the callback at 3.1 +
        // 1 = 4.1.
        for (size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] != kRare) expected.push_back(slot);
            slot += gaps[i];
        }
        ASSERT_EQ(dropTimes.size(), expected.size()) << ids.size();
        for (size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(dropTimes[k], expected[k], 0.015) << k;
        // Without any drop the origin is still the estimate from `revealAt`, so the wider
        // tolerance applies.
        EXPECT_NEAR(shownAt, slot + 1.0, dropTimes.empty() ? 0.05 : 0.015);
        EXPECT_EQ(capsulesWhenShown, expected.size());

        // Angular speed per unit of drawn spin, taken from the first capsule with a nonzero spin.
        // The test fixes no absolute speed, only that speeds are proportional: draws of -4 and 2
        // must give speeds in the ratio -2.
        float perUnit = 0;
        for (size_t k = 0; k < spins.size(); ++k) {
            // Continues the replica right after the gaps, with one draw per dropped capsule in
            // drop order.
            const int32_t spin = replica.Next(-5, 5);
            if (spin == 0) {
                EXPECT_NEAR(spins[k], 0.0f, 1e-4f) << k;
                continue;
            }
            // The direction must match the sign of the draw. The proportion alone would not show
            // this, because a reversed sign on every capsule would still give a constant ratio.
            EXPECT_GT(spins[k] * spin, 0.0f) << k;
            if (perUnit == 0) perUnit = spins[k] / spin;
            EXPECT_NEAR(spins[k] / spin, perUnit, std::fabs(perUnit) * 0.01f) << k;
        }

        Frame();  // destroyed at the end of the callback's frame
        EXPECT_TRUE(machine->DroppedCapsules().empty());
        EXPECT_EQ(machine->gachaContent->ChildCount(), 0);
        EXPECT_EQ(engine::RigidBodyWorld::BodyCount(), 3);  // the walls and the ball
        EXPECT_TRUE(machine->machineAnimator->GetBool("Idle"));
        EXPECT_EQ(Played(CaptureGachaMachine::kSfxDrop), static_cast<int>(expected.size()));
        EXPECT_EQ(machine->completeParticle->playCount, 1);
        // The next list runs on the same machine and compares totals, so the sounds and the
        // effect's play count start again from zero.
        AudioController::Instance().played.clear();
        machine->completeParticle->playCount = 0;
    }
}

TEST_F(CaptureGachaMachineTest, ChargingThenStoppingWithoutPrizesLeavesTheMachineIdle) {
    machine->StartWork();
    EXPECT_TRUE(machine->machineAnimator->GetBool("Lever"));
    // Raises the animation's events by hand, so the test needs no real animation clip.
    for (const char* e : {"Coin", "Lever", "Charging"}) machine->animEventHelper->InvokeEvent(e);
    EXPECT_EQ(Played(CaptureGachaMachine::kSfxCoin), 1);
    EXPECT_EQ(Played(CaptureGachaMachine::kSfxLever), 1);
    EXPECT_TRUE(machine->enterParticle->isPlaying);
    EXPECT_TRUE(machine->machineEmoji[1]->ActiveSelf());
    EXPECT_FALSE(machine->machineEmoji[0]->ActiveSelf());
    for (auto& b : wallControl->bouncers) EXPECT_TRUE(b->enabled);
    // At scale 0 the sound must still come between 0.45 and 0.55 s, which it could not do if it
    // waited on scaled time.
    engine::Time::SetTimeScale(0);  // the charging sound waits on real time
    Run(0.45f);
    EXPECT_EQ(Played(CaptureGachaMachine::kSfxCharging), 0);
    Run(0.1f);
    EXPECT_EQ(Played(CaptureGachaMachine::kSfxCharging), 1);
    // TearDown does not touch the time scale, so it is restored here, ahead of the zoom and light
    // checks that need time to pass.
    engine::Time::SetTimeScale(1);
    Run(1.0f);
    EXPECT_FLOAT_EQ(machine->machineCamera->fieldOfView, 40);
    EXPECT_NEAR(machine->sceneLight->intensity, 0.7f, 1e-5f);
    EXPECT_EQ(machine->bgMeshRenderer->material->color, machine->bgMaterialDarkColor);
    Run(0.5f);
    EXPECT_NE(machine->machine->LocalScale().y, 1.0f);  // bouncing

    int stopped = 0;
    // Stopping also honours the minimum work time: the callback is still pending after the next
    // half second and has come after 1.5 s more.
    machine->StopWithoutResult([&] { ++stopped; });
    Run(0.5f);  // 2.6 s after the lever
    EXPECT_EQ(stopped, 0);
    Run(1.5f);
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(machine->DroppedCapsules().empty());
    EXPECT_EQ(Played(CaptureGachaMachine::kSfxDrop), 0);
    EXPECT_FALSE(machine->enterParticle->isPlaying);
    EXPECT_EQ(machine->completeParticle->playCount, 0);
    EXPECT_TRUE(machine->machineEmoji[0]->ActiveSelf());
    EXPECT_FALSE(machine->machineEmoji[1]->ActiveSelf());
    for (auto& b : wallControl->bouncers) EXPECT_FALSE(b->enabled);
    EXPECT_TRUE(machine->machineAnimator->GetBool("Idle"));
    // The loops are over: the machine rests at its final place, scale and turn.
    const Vector3 rest = machine->machine->Position();
    const Vector3 scale = machine->machine->LocalScale();
    // Compares two samples a second apart. A bounce or shake that was still running would change
    // the place or the scale in between.
    Run(1.0f);
    EXPECT_EQ(machine->machine->Position(), rest);
    EXPECT_EQ(machine->machine->LocalScale(), scale);
    EXPECT_NEAR(scale.y, 1.0f, 1e-5f);
    EXPECT_NEAR(rest.y, 0.0f, 1e-5f);
    EXPECT_NEAR(machine->machine->Rotation().eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(CaptureGachaMachineTest, TheMachineRisesAndKicksTheBallsAsItLands) {
    // Switches the excited face on first, so the entry has to swap the faces itself for the checks
    // below to pass.
    machine->machineEmoji[1]->SetActive(true);
    int entered = 0;
    machine->PlayEnter([&] { ++entered; });
    EXPECT_TRUE(machine->machineEmoji[0]->ActiveSelf());
    EXPECT_FALSE(machine->machineEmoji[1]->ActiveSelf());
    // Checked before any frame has run: PlayEnter places and squashes the machine at once rather
    // than on the next tick.
    EXPECT_EQ(machine->machine->Position(), Vector3(0, -3, 0));
    EXPECT_FLOAT_EQ(machine->machine->LocalScale().y, 0.9f);
    // Times count from PlayEnter. The walls must switch on between 0.45 and 0.55 s and off between
    // 0.75 and 0.85 s, and the callback must have come by that last check.
    struct Step {
        float until;
        bool walls;
        int entered;
    } steps[] = {{0.45f, false, 0}, {0.55f, true, 0}, {0.75f, true, 0}, {0.85f, false, 1}};
    float at = 0;
    for (const auto& s : steps) {
        // `until` is absolute, so just the difference is run: 0.45, 0.10, 0.20 and 0.10 s.
        Run(s.until - at);
        at = s.until;
        ASSERT_EQ(wallControl->bouncers.size(), 2u);  // box walls only, not the ball
        for (auto& b : wallControl->bouncers) EXPECT_EQ(b->enabled, s.walls) << s.until;
        EXPECT_EQ(entered, s.entered) << s.until;
    }
    EXPECT_NEAR(machine->machine->Position().y, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(machine->machine->LocalScale().y, 1.0f);
}

TEST_F(CaptureGachaMachineTest, AnActiveWallKicksWhatTouchesItAwayWithinItsRange) {
    struct Case {
        bool active;
        float min, max;
    } cases[] = {{false, 0, 0}, {true, 2, 2}, {true, 1, 3}};
    auto* wall = wallControl->bouncers[1]->GetComponent<RigidBody>();  // the wall at x = 40
    for (const auto& c : cases) {
        auto* go = engine::GameObject::Create("Prize");
        // The sphere's radius of 0.1 takes it to x = 39.55, so it overlaps the wall by 0.05 and
        // there is contact from the first step.
        go->GetTransform()->SetPosition({39.45f, 0, 0});  // just touching the wall's face at 39.5
        go->SetActive(false);
        auto* prize = go->AddComponent<RigidBody>();
        prize->shape = RigidBody::Shape::Sphere;
        prize->radius = 0.1f;
        prize->useGravity = false;
        go->SetActive(true);
        if (c.active)
            wallControl->EnableBounce(c.min, c.max);
        else
            wallControl->DisableBounce();
        // Steps the physics alone, without a player tick. Two steps allow one contact on entering
        // and one on staying.
        engine::RigidBodyWorld::Step(kFrame);
        engine::RigidBodyWorld::Step(kFrame);
        const Vector3 v = prize->Velocity();
        if (!c.active) {
            EXPECT_NEAR(v.x, 0.0f, 0.05f);
        } else {
            // With the range 2 to 2 the speed must lie between -4.4 and -1.8, with 1 to 3 between
            // -6.6 and -0.9. The factors 0.9 and 2.2 leave some slack around one and two kicks.
            EXPECT_LT(v.x, -c.min * 0.9f);  // away from the wall (mass 1)
            EXPECT_GT(v.x, -c.max * 2.2f);  // at most a kick on entering and one on staying
        }
        (void)wall;
        // Removed before the next case, or the old prize would still be touching the same wall.
        engine::DestroyImmediate(go);
    }
}

TEST_F(CaptureGachaMachineTest, TheSceneStacksTheInterfaceCameraAndHidesTheGameCamera) {
    auto* managerGo = engine::GameObject::Create("ViewCameraManager");
    managerGo->AddComponent<ViewCameraManager>();
    // Makes a tagged camera. The object is inactive while the entity is added and tagged, so the
    // tag is already set when the entity becomes active.
    auto cameraOf = [](const char* name, CameraTag tag) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::Camera>();
        go->SetActive(false);
        auto* e = go->AddComponent<CameraEntity>();
        e->cameraTag = tag;
        go->SetActive(true);
        return e;
    };
    auto* game = cameraOf("GameCamera", CameraTag::Game);
    auto* ui = cameraOf("UiCamera", CameraTag::UI);

    auto* sceneGo = engine::GameObject::Create("Scene");
    sceneGo->SetActive(false);
    auto* scene = sceneGo->AddComponent<CaptureGacha3DContent>();
    auto* ownCamera = engine::GameObject::Create("SceneCamera", sceneGo->GetTransform());
    ownCamera->AddComponent<engine::Camera>();
    scene->mainCamera = ownCamera->AddComponent<CameraEntity>();
    scene->gachaMachine = machine;
    // Activation comes after the camera and the machine are assigned. It is what puts the
    // interface camera on the stack, as the next check runs before Show().
    sceneGo->SetActive(true);
    ASSERT_EQ(scene->mainCamera->cameraStack.size(), 1u);
    EXPECT_EQ(scene->mainCamera->cameraStack[0].Get(), ui->Camera());

    scene->Show();
    EXPECT_FALSE(game->Camera()->Enabled());
    int entered = 0;
    scene->PlayEnter([&] { ++entered; });
    // Longer than the entry, which is over by 0.85 s.
    Run(1.0f);
    EXPECT_EQ(entered, 1);
    scene->Hide();
    EXPECT_TRUE(game->Camera()->Enabled());
    EXPECT_FALSE(sceneGo->ActiveSelf());
    // These objects are not under the fixture's root, so TearDown would leave them behind. The
    // scene goes first and the manager last.
    for (auto* go : {sceneGo, ui->GetGameObject(), game->GetGameObject(), managerGo}) engine::DestroyImmediate(go);
}

}  // namespace
