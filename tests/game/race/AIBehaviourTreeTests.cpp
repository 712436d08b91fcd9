// The computer racers' spurt tree and its node kinds, on a built field.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/ObstacleSensors.h"
#include "game/kit/ClockUtils.h"
#include "game/race/AIBehaviourTree.h"
#include "game/race/CharacterView.h"
#include "tests/game/race/RaceFixture.h"

namespace {

// A leaf that answers as told and counts its runs.
class Leaf : public AINode {
public:
    // The counter is only borrowed. All leaves under one node share it, so it gives the number of
    // children run in total.
    Leaf(bool answer, int* runs) : answer_(answer), runs_(runs) {}
    bool Run(AIRacer&) override {
        ++*runs_;
        return answer_;
    }

private:
    bool answer_;
    int* runs_;
};

// Starts a race on the fixture's field and uses one of its computer racers to test first the
// single node kinds, with leaves of known answers, and then the spurt tree the racer really
// carries. The tree is steered from outside through the racer's last spurt time, its obstacle
// sensor and the random seed.
class AIBehaviourTreeTest : public RaceFixture {
protected:
    void SetUp() override {
        RaceFixture::SetUp();
        Start();
    }
    // Returns the first computer racer in the race. It throws when there is none, since a function
    // returning a reference cannot use ASSERT; the test then fails with that message.
    AIRacer& Ai() {
        for (auto& [id, r] : Race().Context().racers)
            if (auto* ai = dynamic_cast<AIRacer*>(r.get())) return *ai;
        throw std::runtime_error("no computer racer");
    }
    void SetObstacle(AIRacer& ai, bool ahead) {
        // Sets the sensor's result directly, so no real obstacle has to be placed. The racer's
        // view must have such a sensor beneath it.
        ai.View()->GetGameObject()->GetComponentInChildren<engine::ObstacleSensors>()->obstacleInPath = ahead;
    }
};

TEST_F(AIBehaviourTreeTest, NodeKindsRunTheirChildrenAsTheyShould) {
    struct Case {
        const char* kind;
        std::vector<bool> answers;
        bool result;
        // Shows where a node stops: a selector at the first true, a sequence at the first false,
        // an inverter after its first child. Run-all visits every child and gives its fixed answer
        // whatever they say. Without children a sequence succeeds, while a selector and an
        // inverter fail.
        int runs;  // children run
    } cases[] = {
        {"selector", {false, true, true}, true, 2},  {"selector", {false, false}, false, 2},
        {"selector", {}, false, 0},                  {"sequence", {true, false, true}, false, 2},
        {"sequence", {true, true}, true, 2},         {"sequence", {}, true, 0},
        {"inverter", {true, false}, false, 1},       {"inverter", {false}, true, 1},
        {"inverter", {}, false, 0},                  {"run-all failing", {true, true}, false, 2},
        {"run-all succeeding", {false, false}, true, 2}, {"base", {true}, false, 0},
    };
    for (const auto& c : cases) {
        const std::string kind = c.kind;
        std::unique_ptr<AINode> node;
        if (kind == "selector") node = std::make_unique<AISelector>();
        else if (kind == "sequence") node = std::make_unique<AISequence>();
        else if (kind == "inverter") node = std::make_unique<AIInverter>();
        else if (kind == "run-all failing") node = std::make_unique<AIRunAll>(false);
        else if (kind == "run-all succeeding") node = std::make_unique<AIRunAll>(true);
        else node = std::make_unique<AINode>();
        int runs = 0;
        for (bool a : c.answers) node->Add(std::make_unique<Leaf>(a, &runs));
        EXPECT_EQ(node->Run(Ai()), c.result) << kind;
        EXPECT_EQ(runs, c.runs) << kind;
    }
}

TEST_F(AIBehaviourTreeTest, SpurtTreeWaitsItsCooldownRollsAndLooksAhead) {
    AIRacer& ai = Ai();
    // The racer uses the registry's own tree, not a copy. The cool-down time is kept in the
    // racer's pacing.
    ASSERT_EQ(ai.behaviour, AIBehaviourRegistry::Instance().Get(AIBehaviourId::AIBehavior1));
    ASSERT_NE(ai.behaviour, nullptr);
    EXPECT_EQ(AIBehaviourRegistry::Instance().Get(AIBehaviourId::None), nullptr);
    const int64_t now = ClockUtils::NowSeconds();
    struct Case {
        // The cool-down is three seconds: 2 is too early and 3 is enough.
        int64_t sinceLast;
        bool obstacle;
        bool cooldownRestarted;
    } cases[] = {
        {2, false, false},  // cool-down not over: nothing, not restarted
        {3, true, true},    // over, but something ahead: restarted, no spurt
        {100, true, true},
    };
    for (const auto& c : cases) {
        SetObstacle(ai, c.obstacle);
        ai.pacing.lastSpurtSeconds = now - c.sinceLast;
        EXPECT_FALSE(ai.behaviour->Tick(ai)) << c.sinceLast;
        EXPECT_FALSE(ai.HasBuff("SpurtBuff"));
        // A restart writes the current time, which may already be a second later than `now`, hence
        // >= and not ==. An untouched value lies at least two seconds earlier.
        EXPECT_EQ(ai.pacing.lastSpurtSeconds >= now, c.cooldownRestarted) << c.sinceLast;
    }
    // A clear road: about half the tries past the cool-down spurt.
    SetObstacle(ai, false);
    // A fixed seed gives the same rolls on every run.
    engine::Random::InitState(11);
    int spurts = 0;
    for (int i = 0; i < 400; ++i) {
        // Puts the last spurt far in the past before each try, since the try before may have
        // restarted the cool-down.
        ai.pacing.lastSpurtSeconds = 0;
        if (ai.behaviour->Tick(ai)) {
            ++spurts;
            EXPECT_TRUE(ai.HasBuff("SpurtBuff"));
            EXPECT_FLOAT_EQ(ai.Data().speed, ai.Data().dashSpeed);
            // Taken off again so that the next check sees a buff from its own tick.
            ai.RemoveBuff("SpurtBuff");
        }
    }
    // At even odds 400 tries give about 200 spurts with a deviation of 10, so these bounds are
    // five deviations wide on either side.
    EXPECT_GT(spurts, 150);
    EXPECT_LT(spurts, 250);
}

}  // namespace
