/*
 * Exercises the action and bonus logic of a character frame by frame on a manual clock. Requests
 * move a character between idle and working, each frame ticks the current action and then asks
 * whether it can go on, and queued actions start when it ends. The log actions write their starts
 * and ends to one shared list, so the order across several actions can be compared as a whole.
 * Other tests check that the user counts of a target agree with the registry, and that timed
 * bonuses expire. Characters point to actions they don't own, so the fixture keeps the actions
 * alive until the engine player is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "game/survival/CharacterAttributes.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/Character.h"
#include "game/survival/Interactable.h"

namespace {

// Shared by all log actions so that their entries interleave in call order. Being global, it is
// cleared by the fixture's constructor before each test.
std::vector<std::string> g_log;

// A character that never moves; its navigating flag lets a test choose whether it counts as
// settled at its target, and slowUpdates counts the calls.
class TestCharacter : public Character {
public:
    int32_t id = 1;
    bool navigating = false;
    int slowUpdates = 0;
    int32_t Id() const override { return id; }
    bool IsMoving() const override { return false; }
    bool IsNavigating() const override { return navigating; }
    engine::Vector3 Velocity() const override { return {}; }
    engine::Vector3 Forward() const override { return {0, 0, 1}; }
    void SlowUpdate() override { ++slowUpdates; }
};

// Its behaviour is set from the test: can is the answer to CanPerform, and onTick runs inside
// Tick, so a test can change the state in the middle of a frame. Ticks are counted but not logged,
// which keeps the log to starts and ends.
class LogAction : public ActionBasic {
public:
    explicit LogAction(std::string name) { id = std::move(name); }
    bool can = true;
    int ticks = 0;
    std::function<void()> onTick;
    void Start(Character*, Interactable*) override { g_log.push_back(id + ".Start"); }
    void End(Character*, Interactable*) override { g_log.push_back(id + ".End"); }
    void Tick(Character*, Interactable*) override {
        ++ticks;
        if (onTick) onTick();
    }
    bool CanPerform(Character*, Interactable*) override { return can; }
};

class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() {
        engine::Log::SetConsole(false);
        g_log.clear();
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::Time::SetFixedDeltaTime(0.02f);
        target = engine::GameObject::Create("target")->AddComponent<Interactable>();
    }
    ~CharacterTest() override {
        // The player goes before the actions, so characters that still have a current action are
        // torn down while it exists.
        player.reset();
        actions.clear();
        engine::Log::SetConsole(true);
    }
    TestCharacter* Make(int32_t id) {
        auto* c = engine::GameObject::Create("c" + std::to_string(id))->AddComponent<TestCharacter>();
        // The id has to be set before Init, which enters the character in the registry.
        c->id = id;
        c->Init();
        return c;
    }
    void Frame(float dt = 0.1f) { player->Tick(dt); }
    // Actions are assets: they outlive the characters that use them.
    LogAction& Act(const char* name) {
        // Held by unique_ptr, so the reference handed out stays valid when a later call makes the
        // vector grow.
        actions.push_back(std::make_unique<LogAction>(name));
        return *actions.back();
    }
    std::vector<std::unique_ptr<LogAction>> actions;
    std::unique_ptr<engine::Player> player;
    Interactable* target = nullptr;
};

TEST_F(CharacterTest, AnActionThatCanNoLongerBePerformedEndsAfterItsTick) {
    TestCharacter* c = Make(1);
    LogAction& a = Act("A");
    c->RequestAction(&a, target, false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Start"}));
    // Turns false during the tick itself. The check after the tick sees it, so the action gets its
    // one tick and still ends in the same frame.
    a.onTick = [&] { a.can = false; };
    Frame();
    EXPECT_EQ(a.ticks, 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Start", "A.End"}));
    EXPECT_TRUE(c->IsIdle());
}

TEST_F(CharacterTest, InterruptRunsTheNewActionAndResumesTheOldOneAfter) {
    TestCharacter* c = Make(1);
    LogAction& a = Act("A");
    LogAction& b = Act("B");
    c->RequestAction(&a, target, false);
    // A is ended, not paused, and put at the front of the queue. Resuming it is therefore a fresh
    // Start, which is why the log holds A.Start twice.
    c->InterruptWithAction(&b, target, false);
    EXPECT_EQ(c->CurrentAction(), &b);
    ASSERT_EQ(c->RequestQueue().size(), 1u);
    EXPECT_EQ(c->RequestQueue().front().Action, &a);
    b.can = false;  // aborted by this frame's tick; A starts in the same frame
    Frame();
    EXPECT_EQ(c->CurrentAction(), &a);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Start", "A.End", "B.Start", "B.End", "A.Start"}));
    // Enqueue while working only queues; while idle it starts at once.
    LogAction& d = Act("D");
    c->EnqueueAction(&d, target, false);
    EXPECT_EQ(c->CurrentAction(), &a);
    c->StopCurrentAction();
    // Leaves nothing running and nothing queued, so the next EnqueueAction takes the idle path and
    // starts D at once.
    c->ClearActions();
    c->EnqueueAction(&d, target, false);
    EXPECT_EQ(c->CurrentAction(), &d);
}

TEST_F(CharacterTest, BonusesReplaceWhenStrongerOrLongerAndExpiryRecomputes) {
    TestCharacter* c = Make(1);
    c->Data().BaseAttributes[static_cast<int32_t>(BasicAttr::MoveSpeed)] = 4;
    // The base value was written after Init, so the final values have to be worked out again by
    // hand.
    c->Attributes().Recompute();
    struct Step {
        float value, duration;
        float bonus;
    } steps[] = {{0.5f, 10, 0.5f}, {0.3f, 20, 0.3f}, {0.3f, 5, 0.3f}, {0.2f, 20, 0.3f}};
    // A new bonus replaces the old one if it is stronger or lasts longer. 0.3 for 20 s beats 0.5
    // for 10 s by its duration, although it is weaker. 0.3 for 5 s is neither, and 0.2 for 20 s is
    // weaker and merely as long, so an equal duration doesn't replace.
    for (const Step& s : steps) {
        c->AddBonusEffect(BasicAttr::MoveSpeed, s.value, s.duration);
        EXPECT_FLOAT_EQ(c->GetBonusValue(BasicAttr::MoveSpeed), s.bonus) << s.value << " " << s.duration;
    }
    EXPECT_FLOAT_EQ(c->GetMoveSpeed(), 4 * 1.3f);
    c->RemoveBonusEffect(BasicAttr::MoveSpeed);
    c->AddBonusEffect(BasicAttr::MoveSpeed, 0.5f, 0.2f);
    Frame();  // 0.2 -> 0.1
    Frame();  // 0.1 -> 0
    // The time is used up but the bonus still counts, since a frame removes what it finds already
    // at 0.
    EXPECT_FLOAT_EQ(c->GetBonusValue(BasicAttr::MoveSpeed), 0.5f);
    Frame();  // at 0: removed one frame later, and the final value drops with it
    EXPECT_FLOAT_EQ(c->GetBonusValue(BasicAttr::MoveSpeed), 0);
    EXPECT_FLOAT_EQ(c->GetMoveSpeed(), 4);
    // An attribute that never had a bonus reads as 0, not as an error.
    EXPECT_FLOAT_EQ(c->GetBonusValue(BasicAttr::AttackSpeed), 0);
}

TEST_F(CharacterTest, UserCountsFollowCurrentRequestsAndEqualTheRegistryScan) {
    TestCharacter* a = Make(1);
    TestCharacter* b = Make(2);
    TestCharacter* idle = Make(3);
    (void)idle;
    LogAction& act = Act("A");
    // b asks before a, so the order {a, b} expected below can't come from the order of the
    // requests.
    b->RequestAction(&act, target, false);
    a->RequestAction(&act, target, false);
    b->navigating = true;
    EXPECT_EQ(Character::CountUsers(target), 2);
    // Both have the target, but b is navigating and so not yet settled there.
    EXPECT_EQ(Character::CountSettledUsers(target), 1);
    EXPECT_EQ(Character::ListUsers(target), (std::vector<Character*>{a, b}));  // registry order
    // Recounts from scratch by walking the registry; the count the class reports must equal it
    // after each change.
    auto scan = [&] {
        int n = 0;
        for (Character* c : Character::Registry())
            if (c->CurrentTarget() == target) ++n;
        return n;
    };
    EXPECT_EQ(Character::CountUsers(target), scan());
    a->StopCurrentAction();
    EXPECT_EQ(Character::CountUsers(target), 1);
    // Releasing gives up the current request too, without StopCurrentAction being called first.
    b->Release();
    EXPECT_EQ(Character::CountUsers(target), 0);
    EXPECT_EQ(Character::CountUsers(target), scan());
    a->RequestAction(&act, target, false);
    // Destroyed without Release: the count must still drop, or the target would look occupied for
    // good.
    engine::DestroyImmediate(a->GetGameObject());
    EXPECT_EQ(Character::CountUsers(target), 0);
}

TEST_F(CharacterTest, FindActionTakesTheFirstPerformableAndSlowUpdateRunsOncePerHalfSecond) {
    TestCharacter* c = Make(1);
    LogAction& no = Act("No");
    LogAction& yes = Act("Yes");
    no.can = false;
    // The search has to skip the null entry and then the action that can't be performed before it
    // reaches the third.
    target->actions = {nullptr, &no, &yes};
    int targeted = 0;
    target->onTarget.Add(engine::Delegate<void(Character*)>([&](Character*) { ++targeted; }));
    c->InteractWith(target);
    EXPECT_EQ(c->CurrentAction(), &yes);
    EXPECT_EQ(targeted, 1);
    target->actions = {&no};
    c->InteractWith(target);
    // Nothing in the new list can be performed, so the character ends up idle; the earlier action
    // does not carry on.
    EXPECT_TRUE(c->IsIdle());
    // One long frame of 0.7 s runs SlowUpdate once. The next 0.3 s falls short of half a second,
    // and another 0.3 s makes 0.6 s since the last run, enough for the second.
    Frame(0.7f);
    EXPECT_EQ(c->slowUpdates, 1);
    Frame(0.3f);
    EXPECT_EQ(c->slowUpdates, 1);
    Frame(0.3f);
    EXPECT_EQ(c->slowUpdates, 2);
}

TEST_F(CharacterTest, ActionsLoadFromTheirFolder) {
    ActionBasic::RegisterAsset("Actions", std::make_shared<LogAction>("Mine"));
    ActionBasic::RegisterAsset("Other", std::make_shared<LogAction>("Elsewhere"));
    ActionBasic::LoadAll("Actions");
    EXPECT_NE(ActionBasic::FindById("Mine"), nullptr);
    // Registering an asset does not make it findable: LoadAll took in just the folder it was
    // given.
    EXPECT_EQ(ActionBasic::FindById("Elsewhere"), nullptr);
    // Looks an action up by its type, where the calls above use the id.
    EXPECT_NE(ActionBasic::Find<LogAction>(), nullptr);
}

}  // namespace
