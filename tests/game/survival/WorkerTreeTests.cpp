// Workers driven by their behaviour trees on the fixture land: the crop and bag conditions, the
// crop actions that hand the worker one request and watch it, and a chosen crop that is gone.
#include <gtest/gtest.h>

#include "SurvivalTestSupport.h"
#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/core/Random.h"
#include "engine/anim/Animator.h"
#include "game/survival/Interactable.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "game/classes1/character/CharacterAttributes.h"
#include "game/classes2/homeland/ElementDataExtensions.h"
#include "game/classes2/homeland/ModelAliases.h"
#include "game/features/effects/EffectPool.h"
#include "game/features/farm/BackItemManager.h"
#include "game/survival/CharacterActions.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPathfind.h"
#include "game/survival/FarmActions.h"
#include "game/survival/SurvivalAssets.h"
#include "game/survivalworld/CropEntity.h"
#include "game/survivalworld/WorkerTasks.h"
#include "sandbox/game/SurvivalScenario.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

using namespace survivaltest;
using engine::BehaviourStatus;
using sandbox::SurvivalScenario;

namespace {

class WorkerTreeTest : public SceneTest {
protected:
    void SetUp() override {
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        SurvivalAssets::RegisterTemplates();
        MapEntity* fixture = SurvivalScenario::Build();
        game->mapEntity = fixture;
        game->mapCreator->map = fixture;
        game->fill = [](LandDetail& l) { SurvivalScenario::FillLand(l); };
        if (auto* pool = LandRegistry::LocalLandPool()) pool->detailMap.Clear();
        game->Enter();
        RequestSender::Instance().Reset();
    }
    void TearDown() override { engine::NavMesh::Clear(); }
    EleEntity* Entity(int32_t id) {
        const engine::Ref<EleEntity>* found = HomelandContext::MapData->Elements().Find(id);
        return found ? found->Get() : nullptr;
    }
    // A worker on the mesh with a tree of `json` (not running until Init).
    CharacterNPC* MakeWorker(const std::string& json, engine::Vector3 at = {6.5f, 0, 1.5f}, int32_t id = 900,
                             bool avoidBusy = false) {
        auto* go = engine::GameObject::Create("Worker");
        go->SetActive(false);
        go->GetTransform()->SetPosition(at);
        auto* body = go->AddComponent<engine::CapsuleCollider>();
        body->radius = 0.3f;
        body->height = 1.2f;
        body->center = {0, 0.6f, 0};
        auto* agent = go->AddComponent<engine::NavAgent>();
        agent->speed = 3.5f;
        agent->acceleration = 1000;
        agent->radius = 0.3f;
        go->AddComponent<CharacterPathfind>();
        auto* model = engine::GameObject::Create("Model", go->GetTransform());
        model->AddComponent<engine::Animator>()->SetController(SurvivalAssets::CharacterController());
        model->AddComponent<CharacterAnim>();
        engine::GameObject::Create("Detector", go->GetTransform())->AddComponent<Detector>()->sectorRadius = 1.5f;
        tree = go->AddComponent<engine::BehaviourTree>();
        auto* w = go->AddComponent<CharacterNPC>();
        go->SetActive(true);
        NpcSpawnArgs args;
        args.Id = id;
        args.HasBackItems = true;
        args.AvoidBusyTargets = avoidBusy;
        w->Init(args, {{static_cast<int32_t>(BasicAttr::MoveSpeed), 3.5f}, {static_cast<int32_t>(BasicAttr::Storage), 2}});
        runner = go->GetComponent<engine::BehaviourTreeRunner>();
        std::string error;
        EXPECT_TRUE(runner && runner->LoadText(json, &error)) << error;
        return w;
    }
    void Choose(EleEntity* crop) { tree->SetVariable("CropEle", engine::Ref<EleEntity>(crop)); }
    EleEntity* Chosen() const { return tree->GetVariable<engine::Ref<EleEntity>>("CropEle").Get(); }

    engine::BehaviourTree* tree = nullptr;
    engine::BehaviourTreeRunner* runner = nullptr;
};

const char* kFarmOrIdle = R"({"root": {"composite": "Selector", "abort": "None", "children": [
    {"composite": "Sequence", "children": [{"task": "CndCharCropFarm"}, {"task": "ActCharCropFarm"}]},
    {"task": "ActCharIdle"}]}})";
const char* kGather = R"({"root": {"composite": "Sequence", "children": [
    {"task": "CndCharCropGather"}, {"task": "ActCharCropGather"}]}})";

TEST_F(WorkerTreeTest, TheFarmBranchSowsTheChosenPlotAndClearsTheChoiceAtItsEnd) {
    engine::Random::InitState(7);
    CharacterNPC* w = MakeWorker(kFarmOrIdle);
    Choose(Entity(300));
    Frames(1);
    // Walking to the plot with the sowing pending.
    ASSERT_NE(w->CurrentRequest(), nullptr);
    EXPECT_EQ(w->CurrentRequest()->Target, Entity(300)->GetGameObject()->GetComponent<Interactable>());
    EXPECT_EQ(w->PendingAction(), ActionBasic::Find<ActionFarmSeeding>());
    EXPECT_TRUE(tree->GetVariable<bool>("running"));
    EXPECT_EQ(Chosen(), Entity(300));
    auto* plot = static_cast<CropStageEntity*>(Entity(300));
    auto allSown = [this] {
        for (int32_t id : SurvivalScenario::Plots())
            if (static_cast<CropStageEntity*>(Entity(id))->Stage() != 2) return false;
        return true;
    };
    for (int i = 0; i < 60 * 60 && !allSown(); ++i) Frames(1);
    ASSERT_TRUE(allSown());
    EXPECT_EQ(plot->Stage(), 2);
    EXPECT_EQ(runner->RunningTask(), runner->Tasks()[3]);  // still farming: the field moved on to watering
    // No plot left that needs the field's next operation: the request ends, and with it the branch.
    for (int32_t id : SurvivalScenario::Plots()) {
        std::shared_ptr<homeland_model::ProductStageData> d;
        ASSERT_TRUE(ElementDataExtensions::TryGetProductStage(id, d) && d);
        d->stage.SetValue(3);
    }
    for (int i = 0; i < 60 * 10 && w->CurrentRequest(); ++i) Frames(1);
    ASSERT_EQ(w->CurrentRequest(), nullptr);
    Frames(1);
    EXPECT_EQ(Chosen(), nullptr);  // chosen anew by the finding conditions
    EXPECT_FALSE(tree->GetVariable<bool>("running") && runner->RunningTask() != runner->Tasks().back());
    EXPECT_EQ(runner->RunningTask(), runner->Tasks().back());  // idling now
    EXPECT_EQ(w->Anim()->requestedState(), MoveState::Idle);
    EXPECT_TRUE(SentEvents("element.").empty());  // the worker's updates stay local
}

TEST_F(WorkerTreeTest, CropConditionsAndAChosenCropThatIsGone) {
    struct Case {
        const char* what;
        int32_t id;        // 0: none
        bool destroy;      // the crop's object destroyed after the choice
        bool farm, gather;  // what the conditions answer
    };
    const Case cases[] = {
        {"a plot", 300, false, true, false},
        {"a gatherable node", 400, false, false, true},
        {"a plain element", 100, false, false, false},
        {"nothing chosen", 0, false, false, false},
        {"a destroyed plot", -1, true, false, false},
    };
    CharacterNPC* w = MakeWorker(R"({"root": {"task": "ActCharCropFarm"}})");
    tree->DisableBehavior();  // ticked by hand
    CndCharCropFarm farm;
    CndCharCropGather gather;
    for (auto* t : std::initializer_list<CndCharCropBasic*>{&farm, &gather}) {
        t->characterNpc.Bind(tree, "CharacterNpc");
        t->cropEle.Bind(tree, "CropEle");
    }
    for (const Case& c : cases) {
        EleEntity* crop = c.id > 0 ? Entity(c.id) : nullptr;
        if (c.id < 0) {  // a plot of no field
            auto* go = engine::GameObject::Create("Loose");
            go->AddComponent<Interactable>();
            crop = go->AddComponent<CropStageEntity>();
        }
        Choose(crop);
        if (c.destroy) {
            engine::Destroy(crop->GetGameObject());
            Frames(1);
        }
        EXPECT_EQ(farm.OnUpdate(), c.farm ? BehaviourStatus::Success : BehaviourStatus::Failure) << c.what;
        EXPECT_EQ(gather.OnUpdate(), c.gather ? BehaviourStatus::Success : BehaviourStatus::Failure) << c.what;
    }
    // The farm action on the destroyed plot (still the choice) and on an element without anything
    // to work on requests nothing, succeeds at once and leaves nothing chosen.
    for (int32_t id : {-1, 100}) {
        if (id == 100) Choose(Entity(100));
        EXPECT_EQ(runner->Tick(), BehaviourStatus::Success) << id;
        EXPECT_EQ(w->CurrentRequest(), nullptr) << id;
        EXPECT_EQ(Chosen(), nullptr) << id;
        EXPECT_FALSE(tree->GetVariable<engine::Ref<EleEntity>>("CropEle")) << id;
    }
}

TEST_F(WorkerTreeTest, GatheringEndsAsSoonAsTheNodeCannotBeHarvested) {
    CharacterNPC* w = MakeWorker(kGather, {13, 0, 3});
    auto* node = dynamic_cast<IHarvestable*>(Entity(400));
    ASSERT_NE(node, nullptr);
    Choose(Entity(400));
    EXPECT_EQ(runner->Tick(), BehaviourStatus::Running);
    ASSERT_NE(w->CurrentRequest(), nullptr);
    EXPECT_EQ(w->PendingAction(), ActionBasic::Find<ActionGather>());  // on its way
    // Everything taken: the action succeeds while the request is still current.
    std::shared_ptr<homeland_model::ProductStageData> stage;
    ASSERT_TRUE(ElementDataExtensions::TryGetProductStage(400, stage) && stage);
    for (auto& [key, p] : stage->productInfoMap) p->productCnt.SetValue(p->allProductCnt.GetValue());
    ASSERT_FALSE(node->CanHarvest());
    ASSERT_NE(w->CurrentRequest(), nullptr);
    EXPECT_EQ(runner->Tick(), BehaviourStatus::Success);
    EXPECT_EQ(Chosen(), nullptr);
    EXPECT_FALSE(tree->GetVariable<bool>("running"));
}

TEST_F(WorkerTreeTest, TheBagConditionFollowsTheCarriedCount) {
    CharacterNPC* w = MakeWorker(R"({"root": {"task": "CndCharBagFull"}})");
    ASSERT_EQ(w->BackItems()->Capacity(), 2);
    const std::pair<int, BehaviourStatus> cases[] = {{0, BehaviourStatus::Failure}, {1, BehaviourStatus::Failure}, {2, BehaviourStatus::Success}};
    for (const auto& [carried, answer] : cases) {
        w->BackItems()->Clear();
        for (int i = 0; i < carried; ++i) w->BackItems()->AddItem(2101);
        EXPECT_EQ(runner->Tick(), answer) << carried;
    }
}

const char* kIdle = R"({"root": {"task": "ActCharIdle"}})";

TEST_F(WorkerTreeTest, ABumpedWorkerFliesIsStunnedAndResumesItsRequest) {
    CharacterNPC* w = MakeWorker(kIdle, {6.5f, 0, 1.5f});
    Interactable* plot = Entity(300)->GetGameObject()->GetComponent<Interactable>();
    w->StartAction(ActionBasic::Find<ActionFarmSeeding>(), plot, false);  // working
    Frames(5);
    ASSERT_EQ(w->CurrentAction(), ActionBasic::Find<ActionFarmSeeding>());
    EffectPool::played.clear();
    ASSERT_TRUE(w->OnVehicleBump(w->GetTransform()->Position() - engine::Vector3{1, 0, 0}));
    EXPECT_EQ(w->MotionMode(), NpcMotionMode::Fly);
    ASSERT_NE(w->CurrentRequest(), nullptr);
    EXPECT_TRUE(w->CurrentRequest()->Resumed);
    Frames(34);
    EXPECT_EQ(w->MotionMode(), NpcMotionMode::Fly);
    Frames(4);  // 0.6 s of flight
    EXPECT_EQ(w->MotionMode(), NpcMotionMode::Wait);
    ASSERT_FALSE(EffectPool::played.empty());
    EXPECT_EQ(EffectPool::played.front().name, "HCFX_Stun");
    Frames(6);
    EXPECT_GT(w->GetTransform()->LocalScale().x, 1.05f);  // the landing squash
    Frames(60);
    EXPECT_EQ(w->MotionMode(), NpcMotionMode::Wait);
    Frames(6);  // 1.2 s stunned
    EXPECT_EQ(w->MotionMode(), NpcMotionMode::Normal);
    ASSERT_NE(w->CurrentRequest(), nullptr);
    EXPECT_TRUE(w->CurrentRequest()->Resumed);
    EXPECT_NEAR(w->GetTransform()->LocalScale().x, 1, 1e-3);
    EXPECT_EQ(w->PendingAction() ? w->PendingAction() : w->CurrentAction(), ActionBasic::Find<ActionFarmSeeding>());
}

TEST_F(WorkerTreeTest, ATargetThatFillsUpOnTheWayEndsTheApproachOnlyWhenBusyTargetsAreAvoided) {
    for (bool avoid : {true, false}) {
        Interactable* plot = Entity(309)->GetGameObject()->GetComponent<Interactable>();
        plot->use_max = 1;
        CharacterNPC* far = MakeWorker(kIdle, {6.5f, 0, 1.5f}, 901, avoid);
        far->RequestAction(nullptr, plot, false);  // walk there
        ASSERT_TRUE(far->HasMoveOnlyRequest()) << avoid;
        Frames(3);
        // Another worker settles on the plot first.
        CharacterNPC* near = MakeWorker(kIdle, plot->GetSlotPosition(far->ground_layer, 0), 902);
        near->StartAction(ActionBasic::Find<ActionFarmSeeding>(), plot, false);
        ASSERT_TRUE(plot->IsFullSettled()) << avoid;
        Frames(3);
        EXPECT_EQ(far->CurrentRequest() == nullptr, avoid) << avoid;
        engine::DestroyImmediate(far->GetGameObject());
        engine::DestroyImmediate(near->GetGameObject());
        plot->use_max = 8;
    }
}

TEST_F(WorkerTreeTest, AWalkOnTheBakedMeshTakesItsPathLengthOverTheSpeed) {
    CharacterNPC* w = MakeWorker(kIdle, {3, 0, 3});
    Interactable* plot = Entity(309)->GetGameObject()->GetComponent<Interactable>();
    w->RequestAction(nullptr, plot, false);
    ASSERT_TRUE(w->IsNavigating());
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(w->GetTransform()->Position(), w->Destination(), engine::NavMesh::kAllAreas, &path));
    float length = 0;
    for (int i = 1; i < path.cornerCount; ++i) length += (path.corners[i] - path.corners[i - 1]).magnitude();
    ASSERT_GT(length, 5.0f);
    const float threshold = w->Pathfind()->path_threshold, speed = 3.5f, frame = 1.0f / 60.0f;
    // The agent takes up its path on the first frame and walks from the second.
    Frames(1);
    int frames = 0;
    while (!w->HasArrived() && frames < 60 * 10) Frames(1), ++frames;
    const float expected = (length - threshold) / speed;
    EXPECT_NEAR(frames * frame, expected, frame + 1e-4f) << "path " << length << " m";
}

}  // namespace
