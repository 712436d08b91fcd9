/*
 * Runs a whole race inside a test, without a network. SetUp points the game's shared hooks at the
 * fixture: its own event bus, a fixed random seed, and a sender that records the claimed rank of
 * each settle request in settles. Start builds the scene and must come before Race, PlayerRacer,
 * State and Steer, which all go through manager. Frames then drives everything by ticking the
 * player, with Steer pressing the stick ahead of each tick if asked. TearDown takes the hooks out
 * again, since they are static and would reach into the next test.
 */
#pragma once
// A race scene on the manual clock: 60 frames/s, 50 Hz physics, the race's own event bus.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/spline/Spline.h"
#include "foundation/eventbus/EventBus.h"
#include "game/race/RaceController.h"
#include "game/race/Racer.h"
#include "game/race/RaceStateMachine.h"
#include "game/ranks/GameplayRankUtil.h"
#include "game/app/GameplayRequests.h"
#include "game/kit/AudioController.h"
#include "game/race/CharacterView.h"
#include "game/race/ui/RaceScene.h"
#include "game/race/RuzadAzurUrazade.h"
#include "game/race/ui/TurboGameResult.h"
#include "game/survival/CharacterModel.h"
#include "game/activities/ActivityEvents.h"
#include "proto/game/request.pb.h"

class RaceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        clock = std::make_shared<engine::ManualClock>();
        player = std::make_unique<engine::Player>(clock);
        engine::Time::SetFixedDeltaTime(0.02f);
        ActivityEvents::SetBus(&bus);
        GameplayRankUtil::ResetForTests();
        TurboGameResult::ResetForTests();
        AudioController::Instance().played.clear();
        GameplayRequests::Sender = [this](ws_proto::Req r) {
            request::GameplayCommonSettle s;
            s.ParseFromString(r.sendmsgreq().data());
            settles.push_back(s.rank());
        };
        engine::Random::InitState(7);
        stick = engine::GameObject::Create("Movement")->AddComponent<engine::Joystick>();
        stick->joystickName = "Movement";
    }
    void TearDown() override {
        GameplayRequests::Sender = nullptr;
        RuzadAzurUrazade::EnterScene = nullptr;
        RuzadAzurUrazade::EnterLandScene = nullptr;
        // The player goes while the bus is still set, so objects being destroyed can still reach
        // it.
        player.reset();
        ActivityEvents::SetBus(nullptr);
        engine::Time::SetTimeScale(1);
        engine::Log::SetConsole(true);
    }
    RuzadAzurUrazade* Start(const char* track = "Map/MapRoot_1002") {
        manager = RaceScene::Build();
        manager->trackOverride = track;
        // An expect, because an assert cannot be used in a function that returns a value. On
        // failure the build error is printed and the test goes on.
        EXPECT_TRUE(manager->StartGame()) << manager->BuildError();
        return manager;
    }
    RaceController& Race() { return *manager->Controller(); }
    Racer* PlayerRacer() { return manager->PlayerLogic(); }
    RaceStateId State() { return static_cast<RaceStateId>(Race().CurrentState()); }
    // The stick towards a point 6 units ahead of the player along the track.
    void Steer() {
        Racer* r = PlayerRacer();
        if (!r || !manager->Controller()) return;
        const auto& track = *Race().Context().track;
        const engine::Vector3 p = r->View()->GetTransform()->Position();
        // Project finds the player's place on the track, Travel moves it 6 units on, and Evaluate
        // turns that into a point and a direction.
        const auto guide = track.Evaluate(track.Travel(track.Project(p), 6));
        // A lane 2.5 units right of the centre line: past the AI racers and the cows.
        const engine::Vector3 aim = guide.position + engine::Vector3::Normalize(engine::Vector3::Cross(engine::Vector3::up, guide.forward)) * 2.5f;
        // Height is dropped, as the stick has only two axes. With the track running along +z, up
        // cross forward is (1, 0, 0), so the aim lies 2.5 further along +x.
        engine::Vector2 d{aim.x - p.x, aim.z - p.z};
        const float len = d.magnitude();
        // Right on top of the aim there is no direction to press, and dividing by such a length
        // would blow up.
        if (len > 1e-4f) stick->DriverPress({d.x / len, d.y / len});
    }
    void Frames(int n, bool steer = false) {
        for (int i = 0; i < n; ++i) {
            if (steer) Steer();
            player->Tick(1.0f / 60);
        }
    }
    // Rounded to whole frames: 0.25 s is 15 frames, and a product a hair under a whole number does
    // not lose one.
    void Seconds(float s, bool steer = false) { Frames(static_cast<int>(std::lround(s * 60)), steer); }

    EventBus bus;
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Player> player;
    engine::Joystick* stick = nullptr;
    RuzadAzurUrazade* manager = nullptr;
    std::vector<int32_t> settles;
};
