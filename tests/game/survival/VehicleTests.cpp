// The skateboard of the player on the manual clock: the role's vehicle effect decides whether it
// rides; the board pops in under the player and out again; the motor's handling follows; actions
// get the player off and back on.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "game/survival/CharacterVehicle.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConfigTables.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/SurvivalAssets.h"
#include "game/survival/VehicleInteract.h"
#include "model/Effect.h"
#include "model/RoleBird.h"
#include "engine/anim/Animator.h"
#include "game/survival/CharacterAnim.h"

namespace {

constexpr int32_t kPlayer = 106, kSkateEffect = 7;

struct TestPlayer : CharacterPlayer {
    using CharacterPlayer::SetCurrentRequest;
};

class VehicleTest : public ::testing::Test {
protected:
    VehicleTest() {
        engine::Log::SetConsole(false);
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        SurvivalAssets::RegisterTemplates();
        ConfigTables::Roles = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        auto role = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfg>();
        role->VehicleEffectId = kSkateEffect;
        ConfigTables::Roles->playerRoleCfg.Set(kPlayer, role);
        land = std::make_shared<LandDetail>();
        land->Effects = std::make_shared<::Core::Model::WorldV2::Effect::EffectDataBundle>();
        HomelandContext::LandDetail = land;
        auto* go = engine::GameObject::Create("Player");
        go->SetActive(false);
        go->AddComponent<engine::CharacterController>();
        motor = go->AddComponent<engine::CharacterMotor>();
        p = go->AddComponent<TestPlayer>();
        p->id = kPlayer;
        go->SetActive(true);
    }
    ~VehicleTest() override {
        if (p) p->Release();
        player_.reset();
        HomelandContext::Clear();
        ConfigTables::Roles.reset();
        engine::Log::SetConsole(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) player_->Tick(1.0f / 60.0f);
    }
    // The skate effect runs until `endTime` (-1: never ends).
    void RunSkate(int64_t endTime) {
        auto e = std::make_shared<::Core::Model::WorldV2::Effect::EffectData>();
        e->effectId = kSkateEffect;
        e->endTime = endTime;
        land->Effects->effectMap.SetItem(kSkateEffect, e);
        land->Effects->runningEffects.SetItem(kSkateEffect, kSkateEffect);
    }
    void StopSkate() { land->Effects->runningEffects.Remove(kSkateEffect); }

    std::unique_ptr<engine::Player> player_;
    std::shared_ptr<LandDetail> land;
    engine::CharacterMotor* motor = nullptr;
    TestPlayer* p = nullptr;
};

TEST_F(VehicleTest, TheRunningEffectPutsThePlayerOnItsBoardAndItsEndTakesItOff) {
    p->Init();
    EXPECT_FALSE(p->Data().IsRiding);
    EXPECT_EQ(p->Vehicle().Board(), nullptr);
    RunSkate(-1);  // every change of the running effects is looked at again
    ASSERT_TRUE(p->Data().VehicleEnabled);
    ASSERT_TRUE(p->Data().IsRiding);
    VehicleInteract* board = p->Vehicle().Board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetTransform()->Parent(), p->GetTransform());
    EXPECT_EQ(board->rider, p);
    EXPECT_EQ(board->vehicle.vehicleId, 1103);
    EXPECT_FLOAT_EQ(board->GetTransform()->LocalScale().x, 0);
    EXPECT_FLOAT_EQ(motor->slowDownDamping, 0.5f);
    EXPECT_FLOAT_EQ(motor->maxTurnAngle, 90);
    EXPECT_FLOAT_EQ(motor->rotationSmoothing, 0.02f);
    Frames(31);  // 0.25 s in, 0.25 s punch
    EXPECT_NEAR(board->GetTransform()->LocalScale().x, 1, 1e-3);
    EXPECT_FALSE(board->Animating());

    engine::Ref<VehicleInteract> gone(board);
    StopSkate();
    EXPECT_FALSE(p->Data().VehicleEnabled);
    EXPECT_FALSE(p->Data().IsRiding);
    EXPECT_EQ(p->Vehicle().Board(), nullptr);
    EXPECT_FLOAT_EQ(motor->maxTurnAngle, 180);  // whatever it was before
    EXPECT_FLOAT_EQ(motor->slowDownDamping, 0);
    Frames(20);
    ASSERT_TRUE(gone.Get());  // still shrinking
    Frames(15);
    EXPECT_FALSE(gone.Get());  // destroyed after 0.5 s
}

TEST_F(VehicleTest, MountingAndDismountingFollowTheirRules) {
    struct Case {
        const char* what;
        int64_t endTime;   // 0: the effect does not run
        bool hasRole;
        bool riding;
    };
    const Case cases[] = {
        {"never ending effect", -1, true, true},
        {"an effect past its end", 1, true, false},
        {"no effect", 0, true, false},
        {"no role entry: nothing decides", -1, false, false},
    };
    for (const Case& c : cases) {
        if (!c.hasRole) ConfigTables::Roles->playerRoleCfg.Clear();
        if (c.endTime) RunSkate(c.endTime);
        p->Init();
        EXPECT_EQ(p->Data().IsRiding, c.riding) << c.what;
        EXPECT_EQ(p->Vehicle().Board() != nullptr, c.riding) << c.what;
        p->Vehicle().Dismount();
        p->Release();
        StopSkate();
        p->Data().VehicleEnabled = false;
    }
}

TEST_F(VehicleTest, MountIsOncePerBoardAndARefreshWaitsForTheActionToEnd) {
    RunSkate(-1);
    p->Init();
    VehicleInteract* first = p->Vehicle().Board();
    ASSERT_NE(first, nullptr);
    p->Vehicle().Mount();  // already riding
    EXPECT_EQ(p->Vehicle().Board(), first);
    // Off while working (an action's start), back on at its end.
    p->Vehicle().Dismount();
    p->Vehicle().Dismount();  // not riding: nothing
    EXPECT_EQ(p->Vehicle().Board(), nullptr);
    p->Vehicle().Mount();
    ASSERT_NE(p->Vehicle().Board(), nullptr);
    EXPECT_NE(p->Vehicle().Board(), first);
    // The model hidden hides the board too.
    p->SetModelVisible(false);
    EXPECT_FALSE(p->Vehicle().Board()->GetGameObject()->ActiveSelf());
    p->SetModelVisible(true);
    // With a request under way a refresh only records whether the effect runs.
    p->SetCurrentRequest(InteractionTask{});
    StopSkate();
    EXPECT_FALSE(p->Data().VehicleEnabled);
    EXPECT_TRUE(p->Data().IsRiding);
    p->SetCurrentRequest(std::nullopt);
    p->RefreshVehicle();
    EXPECT_FALSE(p->Data().IsRiding);
}

}  // namespace

namespace {

// The mount's clip raises "Skate_Up": only while riding does the board's layer come fully on.
TEST_F(VehicleTest, TheMountClipTurnsTheBoardLayerOnWhileRiding) {
    auto* go = engine::GameObject::Create("Rider");
    go->SetActive(false);
    go->AddComponent<engine::CharacterController>();
    go->AddComponent<engine::CharacterMotor>();
    auto* model = engine::GameObject::Create("Model", go->GetTransform());
    auto* animator = model->AddComponent<engine::Animator>();
    animator->SetController(SurvivalAssets::CharacterController());
    model->AddComponent<CharacterAnim>();
    auto* rider = go->AddComponent<TestPlayer>();
    rider->id = kPlayer;
    go->SetActive(true);
    const int layer = animator->GetLayerIndex("VehicleLayer");
    ASSERT_GE(layer, 0);
    RunSkate(-1);
    rider->Init();
    ASSERT_TRUE(rider->Data().IsRiding);
    EXPECT_EQ(animator->GetLayerWeight(layer), 0.0f);
    Frames(30);  // the clip's event at 0.35 s
    EXPECT_EQ(animator->GetLayerWeight(layer), 1.0f);
    StopSkate();
    EXPECT_FALSE(rider->Data().IsRiding);
    EXPECT_EQ(animator->GetLayerWeight(layer), 0.0f);
    Frames(30);
    EXPECT_EQ(animator->GetLayerWeight(layer), 0.0f);
    // Not riding, the event changes nothing.
    rider->Anim()->TriggerEvent("Skate_Up");
    EXPECT_EQ(animator->GetLayerWeight(layer), 0.0f);
    rider->Release();
}

}  // namespace
