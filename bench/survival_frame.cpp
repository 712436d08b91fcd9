// A survival frame (60 frames/s, 50 Hz physics) with 500 initialised elements (45 crop fields of
// 10 plots and 50 broken-look resource nodes, each with its trigger), idle workers on the baked
// mesh (their trees idle and ask every frame whether a crop was chosen) and the player, against
// an empty scene's frame in the same run. Reported: allocations per frame (limit 0), the frame as
// a ratio to the empty one, the cost per actor over the empty frame, and how that extra cost
// grows from 50 to 100 workers (limit 2: fullness and trigger checks stay linear in the actors).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/survival/TriggerRelay.h"
#include "game/survival/CharacterAttributes.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/ModelAliases.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/ui/CharacterActions.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPathfind.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/FarmActions.h"
#include "game/survival/Interactable.h"
#include "game/survival/SurvivalAssets.h"
#include "game/survival/ui/CropEntity.h"
#include "game/survival/ui/SurvivalScene.h"
#include "game/survival/CropResProgressEntity.h"
#include "sandbox/game/SurvivalScenario.h"

#include "BenchSupport.h"

namespace {

using sandbox::SurvivalScenario;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
// 45 x 10 plots plus 50 nodes give the 500 elements. The 501 and 551 actors in main's report
// follow from these counts and must be changed with them.
constexpr int kFields = 45, kPlotsPerField = 10, kNodes = 50, kMaxWorkers = 100;
constexpr float kSide = 80;  // the land is kSide x kSide, from the origin

// The selector tries the crop sequence first and falls back to idling when its condition fails.
// The LowerPriority abort lets that condition interrupt the idle task, which is why it is asked
// again while a worker idles.
const char* kWorkerTree = R"({"root": {"composite": "Selector", "children": [
    {"composite": "Sequence", "abort": "LowerPriority", "children": [{"task": "CndCharCropFarm"}, {"task": "ActCharCropFarm"}]},
    {"task": "ActCharIdle"}]}})";

engine::Transform* Child(engine::GameObject* parent, const char* name, Vector3 local = {}) {
    auto* go = engine::GameObject::Create(name, parent->GetTransform());
    go->GetTransform()->SetLocalPosition(local);
    return go->GetTransform();
}

// The box is raised by half its height so that it stands on the object's origin: a height of 2
// puts the centre at 1 and the box spans 0 to 2.
void Trigger(engine::GameObject* go, Vector3 size) {
    auto* b = go->AddComponent<engine::BoxCollider>();
    b->size = size;
    b->center = {0, size.y / 2, 0};
    b->isTrigger = true;
    go->AddComponent<TriggerRelay>();
}

// Makes a record with one product, stored under key 0. Each call returns a new record, so elements
// do not share counts.
std::shared_ptr<homeland_model::ProductStageData> StageRecord(int32_t stage, int32_t res, int32_t count) {
    auto s = std::make_shared<homeland_model::ProductStageData>();
    s->stage.SetValue(stage);
    auto p = std::make_shared<::Core::Model::WorldV2::Element::ProductInfoData>();
    p->resId = res;
    p->allProductCnt.SetValue(count);
    s->productInfoMap.SetItem(0, p);
    return s;
}

// The scene, built once: the empty frame runs before it exists.
struct Scene {
    std::unique_ptr<engine::Player> player;
    std::vector<CharacterNPC*> workers;
    CharacterPlayer* hero = nullptr;
};

// The one player that both the empty and the full frames tick. It is separate from TheScene so
// that the empty benchmark can run without building anything. The fixed step is set before the
// player exists; at 60 frames per second, 6 frames cover 0.1 s and so 5 physics steps.
std::unique_ptr<engine::Player>& Engine() {
    static std::unique_ptr<engine::Player> p = [] {
        engine::Log::SetConsole(false);
        engine::Time::SetFixedDeltaTime(0.02f);
        return std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
    }();
    return p;
}

void BakeGround() {
    auto* ground = engine::GameObject::Create("Ground");
    // The ground box is 1 high and centred at -0.5, so its top is at y = 0, level with the quad
    // that is baked below.
    ground->GetTransform()->SetPosition({kSide / 2, -0.5f, kSide / 2});
    ground->AddComponent<engine::BoxCollider>()->size = {kSide, 1, kSide};
    const float verts[] = {0, 0, 0, kSide, 0, 0, kSide, 0, kSide, 0, 0, kSide};
    // Both triangles are wound so that the cross product of their edges points up the y axis; keep
    // that order when changing the quad.
    const int tris[] = {0, 2, 1, 0, 3, 2};
    engine::NavSettings s;
    s.agentRadius = 0.3f;
    s.cellSize = 0.3f;
    s.cellHeight = 0.2f;
    engine::NavMesh::Build(verts, 4, tris, 2, s);
}

CharacterNPC* MakeWorker(int i) {
    auto* go = engine::GameObject::Create("Worker");
    go->SetActive(false);
    // Workers stand in rows of 25: worker 30 is at x = 1.5 + 5 x 3.1 = 17 and z = 75.2. The four
    // rows end at x = 75.9 and z = 77.6, still inside the 80 x 80 land and clear of the nodes.
    go->GetTransform()->SetPosition({1.5f + static_cast<float>(i % 25) * 3.1f, 0, 74.f + static_cast<float>(i / 25) * 1.2f});
    auto* body = go->AddComponent<engine::CapsuleCollider>();
    body->radius = 0.3f;
    body->height = 1.2f;
    // Half the height, so that the capsule's lower end is at the worker's origin on the ground.
    body->center = {0, 0.6f, 0};
    auto* agent = go->AddComponent<engine::NavAgent>();
    agent->speed = 3.5f;
    agent->radius = 0.3f;
    go->AddComponent<CharacterPathfind>();
    auto* model = engine::GameObject::Create("Model", go->GetTransform());
    model->AddComponent<engine::Animator>()->SetController(SurvivalAssets::CharacterController());
    model->AddComponent<CharacterAnim>();
    engine::GameObject::Create("Detector", go->GetTransform())->AddComponent<Detector>()->sectorRadius = 1.5f;
    go->AddComponent<engine::BehaviourTree>();
    auto* w = go->AddComponent<CharacterNPC>();
    // Activated only after the components and children are attached, and before Init, which gets
    // the id and attributes.
    go->SetActive(true);
    NpcSpawnArgs args;
    args.Id = 1000 + i;
    args.HasBackItems = true;
    // The move speed attribute repeats the agent's 3.5 set above; keep the two equal so that the
    // worker has one speed whichever is read.
    w->Init(args, {{static_cast<int32_t>(BasicAttr::MoveSpeed), 3.5f}, {static_cast<int32_t>(BasicAttr::Storage), 10}});
    // Idle until a crop is chosen: the farm condition is asked again every frame.
    go->GetComponent<engine::BehaviourTreeRunner>()->LoadText(kWorkerTree);
    return w;
}

CharacterPlayer* MakePlayer() {
    auto* go = engine::GameObject::Create("Player");
    go->SetActive(false);
    go->GetTransform()->SetPosition({40, 0, 70});
    auto* cc = go->AddComponent<engine::CharacterController>();
    cc->radius = 0.4f;
    cc->height = 1.8f;
    // The centre is at half of the 1.8 height, so the player's feet are at its origin.
    cc->center = {0, 0.9f, 0};
    go->AddComponent<engine::CharacterMotor>()->movementThreshold = 0.1f;
    auto* model = engine::GameObject::Create("Model", go->GetTransform());
    model->AddComponent<engine::Animator>()->SetController(SurvivalAssets::CharacterController());
    model->AddComponent<CharacterAnim>();
    auto* det = engine::GameObject::Create("Detector", go->GetTransform())->AddComponent<Detector>();
    det->sectorRadius = 1.5f;
    det->sectorAngle = 90;
    auto* p = go->AddComponent<CharacterPlayer>();
    p->id = 106;
    go->SetActive(true);
    // Written before Init, so that the base value is already there when the player is initialised.
    p->Data().BaseAttributes[static_cast<int32_t>(BasicAttr::MoveSpeed)] = 4;
    p->Init();
    return p;
}

Scene& TheScene() {
    // The order of construction matters: templates and actions come first, then the ground and its
    // mesh, then the land data, then the elements that look themselves up in it, and the workers
    // and the player last. The scene is never taken down, so later benchmarks in this process keep
    // it.
    static Scene scene = [] {
        Scene s;
        Engine();
        SurvivalAssets::RegisterTemplates();
        ActionBasic::LoadAll("Actions");
        auto* stick = engine::GameObject::Create("Movement")->AddComponent<engine::Joystick>();
        stick->joystickName = "Movement";
        BakeGround();
        auto land = std::make_shared<LandDetail>();
        land->LandId = SurvivalScenario::kLandId;
        land->LocalData->eleProduct = std::make_shared<::Core::Model::WorldV2::Element::ElementProductData>();
        // Set before any plot or node is initialised, and filled further in the loops below; both
        // hold the same object, so later entries are visible through the context.
        HomelandContext::LandDetail = land;
        const std::vector<FarmOperateType> operateTypes = {FarmOperateType::Sowing, FarmOperateType::Watering,
                                                           FarmOperateType::Harvest};
        // Fields in a 9 x 5 grid of 5 x 2 plots, 8 units apart.
        for (int f = 0; f < kFields; ++f) {
            const int32_t groupId = 1000 + f;
            auto group = std::make_shared<::Core::Model::WorldV2::Element::ProductGroupStageData>();
            group->id = groupId;
            group->stage.SetValue(1);
            group->nexStage.SetValue(2);
            land->LocalData->eleProduct->productGroupMap.SetItem(groupId, group);
            auto* fieldObject = engine::GameObject::Create("Field");
            auto* field = fieldObject->AddComponent<CropStageGroupEntity>();
            field->groupId = groupId;
            // Field 12 is in column 3 of row 1, so it starts at (27.5, 10), and its plot 7 has id
            // 10127 and stands at (29.5, 0, 11). The last field reaches x = 74 and z = 35, which
            // leaves the node rows from z = 50 free.
            const float fx = 2 + static_cast<float>(f % 9) * 8.5f, fz = 2 + static_cast<float>(f / 9) * 8;
            for (int k = 0; k < kPlotsPerField; ++k) {
                const int32_t id = 10000 + f * kPlotsPerField + k;
                SurvivalScenario::SetElementGroup(*land, id, groupId, 10);
                SurvivalScenario::SetElementData(*land, id);
                land->LocalData->eleProduct->productMap.SetItem(id, StageRecord(1, 1101, 1));
                auto* go = engine::GameObject::Create("Plot");
                go->GetTransform()->SetPosition({fx + static_cast<float>(k % 5), 0, fz + static_cast<float>(k / 5)});
                // The cast is unchecked, so the view added for "plot" has to be a CropStageEntity.
                auto* plot = static_cast<CropStageEntity*>(SurvivalScene::AddElementView(*go, "plot", operateTypes));
                plot->id = id;
                // Each plot gets its id and its data record before Init, and the field is
                // initialised only after its ten plots are listed.
                plot->Init();
                field->entities.push_back(plot);
            }
            field->Init();
        }
        // Nodes in a row of 25 below the fields, two rows.
        for (int n = 0; n < kNodes; ++n) {
            // Node ids start at 20000, above the last plot id of 10449, because plots and nodes
            // share productMap and an equal id would replace a plot's record.
            const int32_t id = 20000 + n;
            SurvivalScenario::SetElementGroup(*land, id, 0, 20);
            SurvivalScenario::SetElementData(*land, id);
            land->LocalData->eleProduct->productMap.SetItem(id, StageRecord(1, 2101, 5));
            auto* go = engine::GameObject::Create("Node");
            go->GetTransform()->SetPosition({2 + static_cast<float>(n % 25) * 3.1f, 0, 50 + static_cast<float>(n / 25) * 6});
            Trigger(go, {2.5f, 2, 2.5f});
            auto* node = go->AddComponent<CropResProgressEntity>();
            auto* look = go->AddComponent<CropResProgressAnimBroken>();
            look->shakeRoot = Child(go, "Shake", {0, 1, 0});
            for (int k = 1; k <= 3; ++k) look->produceStates.push_back(Child(go, "Produce"));
            look->emptyRoot = Child(go, "EmptyRoot");
            auto* obstacle = engine::GameObject::Create("Obstacle");
            // Parented without keeping the world position, then placed at local height 1. With a
            // box 2 high, the obstacle stands on the node's ground level wherever the node is.
            obstacle->GetTransform()->SetParent(go->GetTransform(), false);
            obstacle->GetTransform()->SetLocalPosition({0, 1, 0});
            auto* obstacleBox = obstacle->AddComponent<engine::BoxCollider>();
            obstacleBox->size = {1, 2, 1};
            look->obsCollider = obstacleBox;
            node->anim = look;
            auto* g = go->AddComponent<Gatherable>();
            g->harvest_tool = 703;
            g->harvest_anim = "Collection";
            auto* i = go->AddComponent<Interactable>();
            i->use_range = 1.5f;
            // Find depends on the LoadAll call at the start of the scene; the nodes are given the
            // gather action as their only one.
            i->actions = {ActionBasic::Find<ActionGather>()};
            node->id = id;
            // Last, because the node's id, its look and the parts of that look must be set before
            // it is initialised.
            node->Init();
        }
        for (int i = 0; i < kMaxWorkers; ++i) s.workers.push_back(MakeWorker(i));
        s.hero = MakePlayer();
        // 120 frames are 2 s of game time, or about 100 physics steps.
        for (int i = 0; i < 120; ++i) Engine()->Tick(kFrame);  // settled: triggers entered, agents on the mesh
        return s;
    }();
    return scene;
}

// Switches on the first count workers and switches off the rest, so the runs reuse one scene;
// count must lie between 0 and kMaxWorkers. The ten frames afterwards, about 8 physics steps, take
// the one-time work of enabling and leaving triggers before the caller starts counting.
void SetWorkers(Scene& s, int count) {
    for (int i = 0; i < kMaxWorkers; ++i) s.workers[static_cast<size_t>(i)]->GetGameObject()->SetActive(i < count);
    for (int i = 0; i < 10; ++i) Engine()->Tick(kFrame);
}

void BM_EmptySceneFrame(benchmark::State& state) {
    auto& player = Engine();
    const long before = bench::Allocations();
    for (auto _ : state) player->Tick(kFrame);
    bench::SetAllocationCounter(state, "allocs/frame", before);
}
// Must stay registered before BM_SurvivalFrame. Benchmarks run in order of registration and share
// one engine, so once the scene has been built no frame is empty any more.
BENCHMARK(BM_EmptySceneFrame);

void BM_SurvivalFrame(benchmark::State& state) {
    // The first call builds the scene and the next line settles the workers; both come before the
    // counter is read, so only steady frames are measured.
    Scene& s = TheScene();
    SetWorkers(s, static_cast<int>(state.range(0)));
    const long before = bench::Allocations();
    for (auto _ : state) Engine()->Tick(kFrame);
    bench::SetAllocationCounter(state, "allocs/frame", before);
}
// With 0 workers the elements and the player are still there, which gives main the base for the
// cost of the workers alone.
BENCHMARK(BM_SurvivalFrame)->Arg(0)->Arg(50)->Arg(100);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("frame, 50 workers / empty", "BM_SurvivalFrame/50", "BM_EmptySceneFrame", -1);
        double empty = 0, none = 0, fifty = 0, hundred = 0;
        // If one of the four times cannot be had, for example when a filter left a benchmark out,
        // the rest of the report is skipped, including the allocation lines. This keeps the zero
        // defaults out of the divisions below.
        if (!r.Time("BM_EmptySceneFrame", empty) || !r.Time("BM_SurvivalFrame/0", none) ||
            !r.Time("BM_SurvivalFrame/50", fifty) || !r.Time("BM_SurvivalFrame/100", hundred))
            return;
        // 500 elements and the player are 501 actors; workers count one each.
        std::printf("per actor over the empty frame, 50 workers: %.1f ns\n", (fifty - empty) / 551.0);
        // Subtracting the frame without workers leaves their cost alone: 30,000 ns against 20,000
        // ns gives 200 ns per worker.
        std::printf("per worker, 50 workers: %.1f ns\n", (fifty - none) / 50.0);
        // Elements and player cost the same in both frames, so linear growth stays at or below 2.
        // With 1,000 ns empty, 21,000 ns for 50 and 31,000 ns for 100 workers, the ratio is 30,000
        // / 20,000 = 1.5. A value above 2 means that cost per worker rises with their number.
        const double growth = (hundred - empty) / (fifty - empty);
        std::printf("ratio %-28s %5.2f  (limit 2.0) %s\n", "extra cost, 100 / 50 workers", growth,
                    growth <= 2.0 ? "ok" : "OVER");
        // The limit is zero, so even one allocation in a thousand frames is reported as OVER.
        for (const char* bm : {"BM_SurvivalFrame/0", "BM_SurvivalFrame/50", "BM_SurvivalFrame/100"}) {
            double v = 0;
            if (r.Counter(bm, "allocs/frame", v))
                std::printf("%-40s allocs/frame %.3f%s\n", bm, v, v <= 0 ? "  ok" : "  OVER");
        }
    });
}
