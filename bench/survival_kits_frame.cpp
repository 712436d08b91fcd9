// A survival frame of the shared kits: 50 workers whose trees walk them between two points, 10
// head bubbles following workers' heads (placed through the cameras and scaled by distance) and
// 50 item icons flying to their counter, against a plain loop over the same objects making the
// same task calls, placements and moves without the engine's frame, the tree runner or the tweens.
// Reported: allocations per frame (limit 0) and the frame as a ratio to the plain loop (limit 2);
// the counters show the scene is what it claims (workers walking, bubbles up, each round's icons
// landing between rounds and none during its frames).
#include "BenchSupport.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ai/BehaviourTask.h"
#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/items/BaseCollectItem.h"
#include "game/items/CollectManager.h"
#include "game/items/ResourceCounterBase.h"
#include "game/survival/SceneCameraManager.h"
#include "game/survival/ui/HeadTipBubble.h"

namespace {

using engine::Vector3;

// Ten grants of 5 icons make the 50 icons in flight, and 200 frames of 1 ms make a round 0.2 s of
// simulated time. The bubbles are spread with the stride kWorkers / kBubbles, so kBubbles must not
// exceed kWorkers.
constexpr int kWorkers = 50, kBubbles = 10, kGrants = 10, kIconsPerGrant = 5, kFramesPerRound = 200;
constexpr float kFrame = 1.0f / 1000.0f;  // short frames: the icons stay in the air through a round
constexpr float kSpeed = 3.5f;

// While BenchHasGoal succeeds, the Sequence goes on to BenchWalk, which keeps returning Running,
// so BenchIdle is only the fallback. The task names must match those registered in World, and
// BM_PlainLoop relies on the condition and the walk being the first two leaves.
const char* kWorkerTree = R"({"root": {"composite": "Selector", "children": [
    {"composite": "Sequence", "abort": "LowerPriority", "children": [{"task": "BenchHasGoal"}, {"task": "BenchWalk"}]},
    {"task": "BenchIdle"}]}})";

// Goals of a worker: it walks from its start to a point 6 units on and back, for ever.
struct Goals : engine::Behaviour {
    // The two ends of the walk. toB picks the end being walked to, and Walk flips it on arrival.
    Vector3 a, b;
    bool toB = true;
};

// The lookup is made once in OnAwake and kept, so a frame costs only a pointer test. Goals must
// therefore be on the object before the tree wakes its tasks.
class HasGoal final : public engine::ConditionalTask {
public:
    void OnAwake() override { goals_ = Tree()->GetGameObject()->GetComponent<Goals>(); }
    engine::BehaviourStatus OnUpdate() override {
        return goals_ ? engine::BehaviourStatus::Success : engine::BehaviourStatus::Failure;
    }

private:
    Goals* goals_ = nullptr;
};

class Walk final : public engine::BehaviourTask {
public:
    // Both pointers are kept for OnUpdate, which uses them without a null test. It is the HasGoal
    // condition ahead of this task, in the tree and in the plain loop, that keeps it from running
    // without Goals.
    void OnAwake() override {
        self_ = Tree()->GetTransform();
        goals_ = Tree()->GetGameObject()->GetComponent<Goals>();
    }
    // Moves at most kSpeed * DeltaTime towards the current goal: a 1 ms frame gives a step of
    // 0.0035 units. It never returns Success, so the Sequence stays on this task when the worker
    // turns round.
    engine::BehaviourStatus OnUpdate() override {
        const Vector3 goal = goals_->toB ? goals_->b : goals_->a;
        const Vector3 p = self_->Position();
        const Vector3 d = goal - p;
        const float step = kSpeed * engine::Time::DeltaTime(), left = d.magnitude();
        // Landing exactly on the goal stops the worker overshooting it. The test also catches left
        // == 0, so the division below never has a zero divisor.
        if (left <= step) {
            self_->SetPosition(goal);
            goals_->toB = !goals_->toB;
        } else {
            self_->SetPosition(p + d * (step / left));
        }
        return engine::BehaviourStatus::Running;
    }

private:
    engine::Transform* self_ = nullptr;
    Goals* goals_ = nullptr;
};

class Idle final : public engine::BehaviourTask {
public:
    engine::BehaviourStatus OnUpdate() override { return engine::BehaviourStatus::Running; }
};

// The icons' counter: its display catches up at once.
class Counter final : public ResourceCounterBase {
public:
    int32_t ResourceKey() const override { return 101; }
    // BM_PlainLoop sends its own icons to the same point; keep the two equal.
    Vector3 LandingPosition() override { return {500, 900, 0}; }
    void CaptureTarget() override {}
    // Reports the count animation as done within the same call, so the counter adds no tween of
    // its own to the measured frame.
    void AnimateToTarget() override { OnCountAnimationDone(); }
    void ShowOwnedNow() override {}
    void ShowCount(int64_t) override {}
    void FinishAnimation() override {}
    void KillAnimation() override {}
    // The count is static and is never reset, so readers must take differences between two
    // readings.
    void OnPieceArrived() override { ++landed; }
    static inline long landed = 0;
};

// Only the player is owned here. The other pointers refer to engine objects that both benchmarks
// use for as long as the world lives.
struct World {
    std::unique_ptr<engine::Player> player;
    SceneCameraManager* cameras = nullptr;
    std::vector<engine::BehaviourTreeRunner*> runners;
    std::vector<HeadTipBubble*> bubbles;
    std::vector<engine::Transform*> heads;

    World() {
        engine::Log::SetConsole(false);
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // The tasks are registered before any worker loads its tree, because the tree text refers
        // to them by these names.
        engine::BehaviourTaskRegistry::Register<HasGoal>("BenchHasGoal");
        engine::BehaviourTaskRegistry::Register<Walk>("BenchWalk");
        engine::BehaviourTaskRegistry::Register<Idle>("BenchIdle");
        engine::Template::Register("CollectItem/CollectItem_101",
                                   [](engine::GameObject& root) { root.AddComponent<BaseCollectItem>(); });

        auto* worldCam = engine::GameObject::Create("WorldCamera");
        worldCam->GetTransform()->SetPosition({20, 15, -10});
        auto* uiCam = engine::GameObject::Create("UiCamera");
        cameras = engine::GameObject::Create("Cameras")->AddComponent<SceneCameraManager>();
        cameras->worldCamera = engine::Ref<engine::Camera>(worldCam->AddComponent<engine::Camera>());
        cameras->uiCamera = engine::Ref<engine::Camera>(uiCam->AddComponent<engine::Camera>());
        // The plain loop passes this same value to DistanceScale, so both sides scale the bubbles
        // from one setting.
        cameras->PlayerDistance = 20;

        for (int i = 0; i < kWorkers; ++i) {
            auto* go = engine::GameObject::Create("Worker");
            // The worker stays inactive until its goals, tree and runner have been added and the
            // goals filled in. The tree text is loaded only after it is active again.
            go->SetActive(false);
            // A grid of 10 columns and 5 rows, 4 units apart: worker 23 starts at (12, 0, 8).
            const Vector3 start{static_cast<float>(i % 10) * 4, 0, static_cast<float>(i / 10) * 4};
            go->GetTransform()->SetPosition(start);
            auto* goals = go->AddComponent<Goals>();
            goals->a = start;
            // The offset is about 6.7 units long, so at 3.5 units per second one leg takes about
            // 1.9 s.
            goals->b = start + Vector3{6, 0, 3};
            go->AddComponent<engine::BehaviourTree>()->EnableBehavior();
            auto* runner = go->AddComponent<engine::BehaviourTreeRunner>();
            go->SetActive(true);
            std::string error;
            // Console logging was turned off above, so a refused tree is written straight to
            // stderr.
            if (!runner->LoadText(kWorkerTree, &error)) std::fprintf(stderr, "worker tree refused: %s\n", error.c_str());
            runners.push_back(runner);
            // The head is a child of the worker, 1.8 units up, so it moves along without code of
            // its own.
            heads.push_back(engine::GameObject::Create("Head", go->GetTransform())->GetTransform());
            heads.back()->SetLocalPosition({0, 1.8f, 0});
        }
        auto* headRoot = engine::GameObject::Create("HeadPointRoot");
        for (int i = 0; i < kBubbles; ++i) {
            auto* go = engine::GameObject::Create("HeadTipBubble", headRoot->GetTransform());
            auto* bubble = HeadTipBubble::Build(*go);
            // With a stride of 50 / 10 = 5, the bubbles follow workers 0, 5, 10 and so on up to
            // 45.
            bubble->Init(heads[static_cast<size_t>(i * (kWorkers / kBubbles))]);
            bubble->Show(101, HeadTipState::StorageFull, 0);  // up until hidden
            bubbles.push_back(bubble);
        }
        auto* counter = engine::GameObject::Create("Counter");
        counter->SetActive(false);
        counter->AddComponent<Counter>();
        counter->SetActive(true);
        for (int f = 0; f < 60; ++f) player->Tick(1.0f / 60.0f);  // bubbles faded in, trees running
    }

    // Launches one round: 10 grants from points 10 units apart along x, then 30 ticks of 1/60 s,
    // which is half a second. BM_KitsFrame calls it with timing paused.
    void StartFlights() {
        public_::Item coins;
        coins.set_type(1);
        coins.set_id(1);
        coins.set_count(kIconsPerGrant * kIconsPerGrant);  // the square root: 5 icons
        for (int i = 0; i < kGrants; ++i) CollectManager::Instance().Collect(coins, Vector3{static_cast<float>(i) * 10, 0, 0}, {});
        // Past the fade-in and the launch stagger: every icon is on its way.
        for (int f = 0; f < 30; ++f) player->Tick(1.0f / 60.0f);
    }
};

// Built on the first call and then shared, so both benchmarks work on the same workers and
// bubbles. State carries over between them and between repeated calls of one benchmark, which is
// why each first lets old icons land.
World& TheWorld() {
    static World world;
    return world;
}

int Walking(const World& w) {
    int n = 0;
    // The cast gives null for another task or for no task at all, so only workers that are in Walk
    // add 1.
    for (auto* runner : w.runners) n += dynamic_cast<Walk*>(runner->RunningTask()) != nullptr;
    return n;
}

void BM_KitsFrame(benchmark::State& state) {
    World& w = TheWorld();
    // Starting at the limit makes the first iteration launch a round before anything is measured.
    int frame = kFramesPerRound;
    long allocations = 0, frames = 0, rounds = 0, landedInFrames = 0;
    const long landedAtStart = Counter::landed;
    for (auto _ : state) {
        if (frame == kFramesPerRound) {
            state.PauseTiming();
            // These 2 s of ticks also land icons left by an earlier call of this benchmark. The
            // last round of a call is landed by the next call, or by the ticks at the start of
            // BM_PlainLoop.
            for (int f = 0; f < 120; ++f) w.player->Tick(1.0f / 60.0f);  // land the last round
            w.StartFlights();
            ++rounds;
            frame = 0;
            state.ResumeTiming();
        }
        const long landedBefore = Counter::landed;
        // Allocations are read right around the Tick, so those made while launching a round are
        // left out of the count.
        const long before = bench::Allocations();
        w.player->Tick(kFrame);
        allocations += bench::Allocations() - before;
        landedInFrames += Counter::landed - landedBefore;
        ++frames;
        ++frame;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Every round's icons in the air through its frames: all land between rounds, none during.
    state.counters["landed/round"] = static_cast<double>(Counter::landed - landedAtStart - landedInFrames) / static_cast<double>(rounds);
    // Expected to be 0. A higher number means icons landed inside timed frames, so those frames
    // carried fewer than 50 flights.
    state.counters["landed/frames"] = static_cast<double>(landedInFrames);
    state.counters["walking"] = static_cast<double>(Walking(w));
    int shown = 0;
    for (auto* bubble : w.bubbles) shown += bubble->Visible();
    state.counters["bubbles"] = shown;
}

void BM_PlainLoop(benchmark::State& state) {
    World& w = TheWorld();
    // 200 ticks of 1/60 s are about 3.3 s, so nothing from BM_KitsFrame is still flying when the
    // loop starts.
    for (int f = 0; f < 200; ++f) w.player->Tick(1.0f / 60.0f);  // no icon left in the air
    std::vector<std::pair<engine::BehaviourTask*, engine::BehaviourTask*>> tasks;
    for (auto* runner : w.runners) {
        // With the null entries dropped, the leaves keep their order: condition, walk, idle. Only
        // the first two are used, so reordering the leaves in kWorkerTree would change what this
        // loop times.
        std::vector<engine::BehaviourTask*> leaves;  // composites are null
        for (auto* task : runner->Tasks())
            if (task) leaves.push_back(task);
        tasks.emplace_back(leaves[0], leaves[1]);
    }
    auto* parent = engine::GameObject::Create("PlainIcons")->GetTransform();
    std::vector<engine::Transform*> icons;
    for (int i = 0; i < kGrants * kIconsPerGrant; ++i)
        icons.push_back(engine::GameObject::Create("Icon", parent)->GetTransform());
    const Vector3 landing{500, 900, 0};
    float k = 0;
    for (auto _ : state) {
        for (auto& [condition, walk] : tasks)
            if (condition->OnUpdate() == engine::BehaviourStatus::Success) walk->OnUpdate();
        // The order matters: the position is set first, because the local position read next
        // follows from it. Zeroing local z then puts the bubble in its parent's plane.
        for (auto* bubble : w.bubbles) {
            const Vector3 head = bubble->Following()->Position();
            engine::Transform* t = bubble->GetTransform();
            t->SetPosition(w.cameras->WorldToUi(head));
            Vector3 local = t->LocalPosition();
            local.z = 0;
            t->SetLocalPosition(local);
            const float d = Vector3::Distance(w.cameras->worldCamera->GetTransform()->Position(), head);
            const float s = HeadTipBubble::DistanceScale(d, w.cameras->PlayerDistance);
            bubble->scaleRoot->SetLocalScale({s, s, s});
        }
        // k climbs by 0.001 per iteration and restarts at 0 after reaching 1. Each icon moves by
        // that share of its remaining distance, and the read and write go on even once it has
        // arrived.
        k = k >= 1 ? 0 : k + 0.001f;
        for (auto* t : icons) {
            const Vector3 p = t->Position();
            t->SetPosition(p + (landing - p) * k);
        }
        benchmark::ClobberMemory();
    }
    // The world outlives this function, so icons left behind would pile up with each repeated
    // call.
    engine::DestroyImmediate(parent->GetGameObject());
}

}  // namespace

BENCHMARK(BM_KitsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bench::RatioReporter reporter(36, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        // Both benchmarks are registered in microseconds, and 2.0 is the limit for the frame
        // against the plain loop.
        r.PrintRatio("kits frame vs plain loop", "BM_KitsFrame", "BM_PlainLoop", 2.0);
        double v = 0;
        if (r.Counter("BM_KitsFrame", "allocs/frame", v))
            std::printf("%-36s allocs/frame %.3f%s\n", "BM_KitsFrame", v, v <= 0 ? "  ok" : "  OVER");
    });
}
