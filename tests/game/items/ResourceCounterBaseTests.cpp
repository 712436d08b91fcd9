/*
 * Drives ResourceCounterBase through a counter whose count animation is ended by hand, to pin down
 * when waiting actions run and which counter the registry returns. Actions queue in pendingDone
 * while a run is going, and OnCountAnimationDone hands them out when it ends. The registry is
 * static, so the fixture clears it before and after each test.
 */
#include "game/items/ResourceCounterBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "game/items/CollectTargetRegistry.h"

namespace {

// A counter whose run ends only when the test says so (or FinishAnimation jumps it).
class StepCounter : public ResourceCounterBase {
public:
    int32_t key = 0;
    bool running = false;
    std::vector<std::string> calls;

    int32_t ResourceKey() const override { return key; }
    engine::Vector3 LandingPosition() override { return landingPoint.value_or(engine::Vector3()); }
    void CaptureTarget() override { calls.push_back("capture"); }
    void AnimateToTarget() override { running = true; }
    void ShowOwnedNow() override { calls.push_back("owned"); }
    void ShowCount(int64_t) override {}
    void FinishAnimation() override {
        calls.push_back("finish");
        EndRun();
    }
    void KillAnimation() override { running = false; }
    void EndRun() {
        // FinishAnimation may come with no run going; it is then logged but completes nothing.
        if (!running) return;
        // Cleared before the actions run, because one of them may start a new run. Clearing it
        // afterwards would wipe out the run that "late" begins.
        running = false;
        OnCountAnimationDone();
    }
};

class ResourceCounterBaseTest : public ::testing::Test {
protected:
    void SetUp() override { CollectTargetRegistry::Clear(); }
    void TearDown() override { CollectTargetRegistry::Clear(); }
    StepCounter* Make(int32_t key) {
        auto* go = engine::GameObject::Create("Counter");
        // The component is added to an inactive object so that it first wakes with its key set.
        // Woken earlier it would still have key 0, and such a counter does not register.
        go->SetActive(false);
        auto* c = go->AddComponent<StepCounter>();
        c->key = key;
        go->SetActive(true);
        return c;
    }
    engine::Player player_{std::make_shared<engine::ManualClock>()};
};

TEST_F(ResourceCounterBaseTest, ACounterWithoutAKeyNeverRegistersNorRefreshes) {
    auto* c = Make(0);
    EXPECT_FALSE(c->IsActive());
    EXPECT_EQ(CollectTargetRegistry::Find(0), nullptr);
    c->RefreshNow();
    EXPECT_TRUE(c->calls.empty());
}

TEST_F(ResourceCounterBaseTest, WaitingActionsRunOnceAndOneAddedMeanwhileWaitsForTheNextRun) {
    auto* c = Make(101);
    std::vector<std::string> ran;
    c->CaptureAndWait([&] {
        ran.push_back("a");
        c->AddDoneAndAnimate([&] { ran.push_back("late"); });
    });
    c->AddDoneAndAnimate([&] { ran.push_back("b"); });
    // A null action is accepted and leaves nothing behind in the queue.
    c->AddDoneAndAnimate(nullptr);
    c->EndRun();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    // Only "late" is left: it was added while "a" ran, so it missed the batch being handed out.
    ASSERT_EQ(c->pendingDone.size(), 1u);
    EXPECT_TRUE(c->running);  // the late action started a run of its own
    c->EndRun();
    // Called directly, since EndRun returns early once no run is going. With an empty queue it
    // must not repeat any action.
    c->OnCountAnimationDone();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "late"}));
    EXPECT_TRUE(c->pendingDone.empty());
}

TEST_F(ResourceCounterBaseTest, SwitchingOffMidRunRunsTheWaitingActionsAndStaysRegistered) {
    auto* c = Make(101);
    int done = 0;
    c->CaptureAndWait([&] { ++done; });
    // Nobody will end the run of a hidden counter, so its action has to run now or its caller
    // would wait on.
    c->GetGameObject()->SetActive(false);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(c->running);
    EXPECT_EQ(CollectTargetRegistry::Find(101), c);
}

TEST_F(ResourceCounterBaseTest, PiecesFlyToTheLastLiveCounterOfTheirKey) {
    auto* older = Make(101);
    auto* newer = Make(101);
    EXPECT_EQ(CollectTargetRegistry::Find(101), newer);
    engine::DestroyImmediate(newer->GetGameObject());
    EXPECT_EQ(CollectTargetRegistry::Find(101), older);
    // Switching to another resource: on the new key, refreshed.
    older->Deactivate();
    // Registration goes by key, so the key changes only between Deactivate and Reactivate.
    older->key = 201;
    older->Reactivate();
    EXPECT_EQ(CollectTargetRegistry::Find(201), older);
    // This is the whole log since creation: any animation is finished first, then the owned amount
    // is shown, and no target is captured.
    EXPECT_EQ(older->calls, (std::vector<std::string>{"finish", "owned"}));
}

}  // namespace
