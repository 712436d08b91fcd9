// Resource pieces flying from the character to what it pays for: the stream, its stop, and
// pieces destroyed or missing on the way.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/kit/ResourceDeployer.h"
#include "game/app/GameOptions.h"
#include "platform/DesktopAPI.h"
#include "platform/PlatformAPI.h"

namespace {

using Com::Vantor::Platform::PlatformAPI;
// The key ends up in the template name: SetUp registers the piece for it as "CollectItem3d/201".
constexpr int32_t kWood = 201;

class ResourceDeployerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the Player is built over its own manual clock, so that TearDown can hand
        // back the clock used earlier.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        api = std::make_shared<Com::Vantor::Platform::DesktopAPI>();
        PlatformAPI::SetAPI(api);
        GameOptions::Instance().vibrateOn = true;
        // The pool is shared between deployers. A piece left there by an earlier test would be
        // reused without running the builder below, and made would miss it.
        ResourceDeployer::ClearPool();
        // The builder runs for a newly built piece, not for one taken from the pool, so
        // made.size() counts builds rather than launches. Refs are stored because a test may
        // destroy a piece while it is listed.
        engine::Template::Register("CollectItem3d/201", [this](engine::GameObject& piece) { made.emplace_back(&piece); });
        deployer.SetResourceKey(kWood);
    }
    void TearDown() override {
        // The landing callbacks use this fixture, so the flights have to end while it and the
        // player still exist.
        Tick(1.0f);  // pieces still in the air land
        for (auto& piece : made)
            if (piece) engine::DestroyImmediate(piece.Get());
        // Cleared after the pieces are destroyed, so the next test does not start with entries for
        // dead objects.
        ResourceDeployer::ClearPool();
        GameOptions::Instance().vibrateOn = false;
        PlatformAPI::SetAPI(nullptr);
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    void Tick(float seconds, float step = 0.02f) {
        // The small margin keeps float rounding from adding a frame: 0.3 s in steps of 0.02 s
        // gives 15 ticks, even if the sum ends slightly under 0.3.
        for (float t = 0; t < seconds - 1e-4f; t += step) player_->Tick(step);
    }
    size_t Vibrations() const { return api->CallsNamed("Vibrate").size(); }

    std::shared_ptr<Com::Vantor::Platform::DesktopAPI> api;
    std::vector<engine::Ref<engine::GameObject>> made;
    ResourceDeployer deployer;
    int landed = 0;

private:
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(ResourceDeployerTest, StopLetsThePiecesInTheAirLand) {
    deployer.StartDeployment([] { return engine::Vector3{0, 0, 0}; }, {4, 0, 0}, [this] { ++landed; }, 120).Forget();
    // Launches at about 0, 0.12 and 0.24 s fit into this time, while the earliest landing is due
    // at 0.5 s, so nothing may have landed yet.
    Tick(0.3f);
    const size_t launched = made.size();
    EXPECT_GE(launched, 3u);  // 120 ms apart, 0.5 s each: several in the air
    EXPECT_EQ(landed, 0);
    deployer.Stop();
    EXPECT_EQ(deployer.state(), DeployState::Stopped);
    // One second is longer than a flight of 0.5 s, so even a piece launched just before the stop
    // has landed by now.
    Tick(1.0f);
    EXPECT_EQ(made.size(), launched);
    // This count is needed beside made.size(): a launch served from the pool would not enlarge
    // made, but it would add a landing.
    EXPECT_EQ(landed, static_cast<int>(launched));
    EXPECT_EQ(Vibrations(), launched);
    const auto calls = api->CallsNamed("Vibrate");
    EXPECT_EQ(calls.front().args, (std::vector<std::string>{"10", "3"}));  // 10 ms, soft
    for (auto& piece : made) {
        ASSERT_TRUE(piece);
        EXPECT_FALSE(piece->ActiveSelf());  // back in the pool
        // Pieces are reused, so the scale has to be back at 1 when they enter the pool. The
        // position is left at the target.
        EXPECT_EQ(piece->GetTransform()->LocalScale().x, 1.0f);
        EXPECT_NEAR(piece->GetTransform()->Position().x, 4.0f, 1e-4f);
    }
}

TEST_F(ResourceDeployerTest, ADestroyedPieceEndsWithoutVibrationOrCallback) {
    deployer.DeployResource({0, 0, 0}, {0, 0, 4}, [this] { ++landed; }).Forget();
    Tick(0.2f);
    ASSERT_EQ(made.size(), 1u);
    // Start and target both lie at height 0, so a height above 0 can come only from the curve of
    // the flight.
    const float y = made[0]->GetTransform()->Position().y;
    EXPECT_GT(y, 0.0f);  // on the arc
    engine::Destroy(made[0].Get());
    // With the 0.2 s before, this passes the 0.5 s at which the piece would have landed, so a
    // callback still pending would have shown up.
    Tick(0.6f);
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(Vibrations(), 0u);
}

TEST_F(ResourceDeployerTest, NoPieceFinishesAtOnceAndTheStreamKeepsTrying) {
    deployer.SetResourceKey(999);
    // No template exists for key 999 yet. The task is complete when the call returns, without a
    // frame, and the callback is not run.
    auto task = deployer.DeployResource({0, 0, 0}, {1, 0, 0}, [this] { ++landed; });
    EXPECT_TRUE(task.IsCompleted());
    // The stream also accepts an empty source function; the pieces launched later still land and
    // are counted.
    deployer.StartDeployment(nullptr, {1, 0, 0}, [this] { ++landed; }, 120).Forget();
    Tick(0.3f);
    engine::Template::Register("CollectItem3d/999", [this](engine::GameObject& piece) { made.emplace_back(&piece); });
    // Longer than the 120 ms between launches, so at least one attempt falls after the template
    // was registered.
    Tick(0.2f);
    EXPECT_FALSE(made.empty());
    deployer.Stop();
    Tick(1.0f);
    // Failed attempts add no landing. No piece was back in the pool before the stop, so each
    // launch built a new one and the two counts agree.
    EXPECT_EQ(landed, static_cast<int>(made.size()));
}

TEST_F(ResourceDeployerTest, PiecesComeBackFromThePool) {
    deployer.DeployResource({0, 0, 0}, {1, 0, 0}, nullptr).Forget();
    // The flight takes 0.5 s, so the first piece is back in the pool before the second launch.
    // Both launches also pass a null callback, which must be accepted.
    Tick(0.6f);
    deployer.DeployResource({0, 0, 0}, {1, 0, 0}, nullptr).Forget();
    // Checked without a tick in between: taking the piece from the pool and activating it happen
    // inside the call itself.
    EXPECT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->ActiveSelf());
}

TEST(ResourceDeployerCurve, QuadraticBezier) {
    const engine::Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{2, 0, 0};
    struct Case {
        float t;
        engine::Vector3 expected;
    };
    // The weights are (1-t)², 2t(1-t) and t². At t = 0.25 the middle one is 0.375 and the last
    // 0.0625, so x = 0.375 * 1 + 0.0625 * 2 = 0.5 and y = 0.375 * 2 = 0.75. The ends must hit p0
    // and p2.
    for (const Case& c : {Case{0, p0}, Case{1, p2}, Case{0.5f, {1, 1, 0}}, Case{0.25f, {0.5f, 0.75f, 0}}}) {
        const engine::Vector3 p = ResourceDeployer::QuadraticBezier(c.t, p0, p1, p2);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.t;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.t;
    }
}

}  // namespace
