// Workers driven by their behaviour trees on the fixture land: the crop and bag conditions, the
// crop actions that hand the worker one request and watch it, and a chosen crop that is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game/survival/SurvivalTestSupport.h"
#include "engine/ai/BehaviourTree.h"
#include "engine/audio/Audio.h"
#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/core/Random.h"
#include "engine/anim/Animator.h"
#include "game/survival/Interactable.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "game/survival/CharacterAttributes.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ModelAliases.h"
#include "game/app/GameOptions.h"
#include "game/kit/AudioController.h"
#include "game/kit/EffectPool.h"
#include "game/homeland/BackItemManager.h"
#include "game/survival/ui/CharacterActions.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPathfind.h"
#include "game/survival/FarmActions.h"
#include "game/survival/SurvivalAssets.h"
#include "game/survival/ui/CropEntity.h"
#include "game/survival/WorkerTasks.h"
#include "sandbox/game/SurvivalScenario.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "engine/l10n/Localization.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/app/ConfigTables.h"
#include "game/kit/Haptics.h"
#include "game/survival/ui/HeadTipBubble.h"
#include "game/survival/VehicleInteract.h"
#include "game/survival/TriggerRelay.h"
#include "game/guide/PlayerProximityDetected.h"
#include "foundation/kit/TimeKit.h"
#include "model/ElementConfig.h"
#include "model/RoleBird.h"
#include "protocol/model/ItemKey.h"
#include "game/survival/RoleQuery.h"
#include "game/survival/CharacterPlayer.h"
#include "proto/game/request.pb.h"

using namespace survivaltest;
using engine::BehaviourStatus;
using sandbox::SurvivalScenario;

namespace {

// The base for tests that drive one worker by its tree. MakeWorker points `tree` and `runner` at
// the worker it made last, so Choose, Chosen and runner->Tick address that one; a test that makes
// a second worker has to reach the first through its own pointer.
class WorkerTreeTest : public SceneTest {
protected:
    // The map and the fill callback are in place before Enter, which builds the land from them.
    // Templates are registered first because the workers and elements made later draw on them.
    void SetUp() override {
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        SurvivalAssets::RegisterTemplates();
        MapEntity* fixture = SurvivalScenario::Build();
        game->mapEntity = fixture;
        game->mapCreator->map = fixture;
        game->fill = [](LandDetail& l) { SurvivalScenario::FillLand(l); };
        // The pool outlives a single test, so its land details are dropped and Enter starts from
        // freshly filled ones.
        if (auto* pool = LandRegistry::LocalLandPool()) pool->detailMap.Clear();
        game->Enter();
        // Requests sent while entering are forgotten here, so SentEvents shows just what the test
        // itself caused.
        RequestSender::Instance().Reset();
    }
    // The mesh is reached through static calls and would otherwise carry over into the next test.
    void TearDown() override { engine::NavMesh::Clear(); }
    // Gives null for an id the land does not hold, so callers that dereference the result rely on
    // the fixture's ids.
    EleEntity* Entity(int32_t id) {
        const engine::Ref<EleEntity>* found = HomelandContext::MapData->Elements().Find(id);
        return found ? found->Get() : nullptr;
    }
    // A worker on the mesh with a tree of `json` (not running until Init).
    CharacterNPC* MakeWorker(const std::string& json, engine::Vector3 at = {6.5f, 0, 1.5f}, int32_t id = 900,
                             bool avoidBusy = false, bool sharedAudio = false) {
        // The object stays inactive while it is put together and is switched on once the body,
        // agent, model, detector, tree and character are attached, so parts that look for each
        // other on waking find them.
        auto* go = engine::GameObject::Create("Worker");
        go->SetActive(false);
        go->GetTransform()->SetPosition(at);
        auto* body = go->AddComponent<engine::CapsuleCollider>();
        body->radius = 0.3f;
        body->height = 1.2f;
        body->center = {0, 0.6f, 0};
        auto* agent = go->AddComponent<engine::NavAgent>();
        agent->speed = 3.5f;
        // At this rate the agent reaches 3.5 in 3.5 / 1000 = 0.0035 s, less than one frame, so
        // walking time is close to distance over speed. The path length test at the end of this
        // fixture counts on that.
        agent->acceleration = 1000;
        agent->radius = 0.3f;
        go->AddComponent<CharacterPathfind>();
        auto* model = engine::GameObject::Create("Model", go->GetTransform());
        model->AddComponent<engine::Animator>()->SetController(SurvivalAssets::CharacterController());
        model->AddComponent<CharacterAnim>();
        // The detector sits on a child of its own, as the model does.
        engine::GameObject::Create("Detector", go->GetTransform())->AddComponent<Detector>()->sectorRadius = 1.5f;
        tree = go->AddComponent<engine::BehaviourTree>();
        auto* w = go->AddComponent<CharacterNPC>();
        go->SetActive(true);
        NpcSpawnArgs args;
        args.Id = id;
        args.HasBackItems = true;
        args.AvoidBusyTargets = avoidBusy;
        args.UseSharedAudio = sharedAudio;
        // The storage attribute of 2 becomes the bag's capacity: two items fill the worker's back
        // in the bag and building worker tests.
        w->Init(args, {{static_cast<int32_t>(BasicAttr::MoveSpeed), 3.5f}, {static_cast<int32_t>(BasicAttr::Storage), 2}});
        // No runner is added above, so it is looked up after activation and Init. The check below
        // tests the pointer first, so a missing runner fails the expectation instead of being
        // dereferenced.
        runner = go->GetComponent<engine::BehaviourTreeRunner>();
        std::string error;
        EXPECT_TRUE(runner && runner->LoadText(json, &error)) << error;
        return w;
    }
    // Writes the tree variable that the crop conditions and actions bind to by name. Passing null
    // clears the choice, which a test with several cases needs between them.
    void Choose(EleEntity* crop) { tree->SetVariable("CropEle", engine::Ref<EleEntity>(crop)); }
    // Reads null both for an empty choice and for one whose object has been destroyed; a test that
    // must tell these apart looks at the reference itself.
    EleEntity* Chosen() const { return tree->GetVariable<engine::Ref<EleEntity>>("CropEle").Get(); }

    engine::BehaviourTree* tree = nullptr;
    engine::BehaviourTreeRunner* runner = nullptr;
};

// The selector tries farming first and falls through to idling when the condition fails. Counted
// with its composites the tree has five tasks in order: selector 0, sequence 1, condition 2,
// farming 3, idling 4. The farming test relies on those positions through Tasks()[3] and
// Tasks().back().
const char* kFarmOrIdle = R"({"root": {"composite": "Selector", "abort": "None", "children": [
    {"composite": "Sequence", "children": [{"task": "CndCharCropFarm"}, {"task": "ActCharCropFarm"}]},
    {"task": "ActCharIdle"}]}})";
// There is no idle branch here, so the result of a tick is the result of the gathering itself.
const char* kGather = R"({"root": {"composite": "Sequence", "children": [
    {"task": "CndCharCropGather"}, {"task": "ActCharCropGather"}]}})";

// Follows one choice through the whole branch: the request is made, the walk begins, the field is
// worked beyond the chosen plot, the request runs out and the tree falls back to idling.
TEST_F(WorkerTreeTest, TheFarmBranchSowsTheChosenPlotAndClearsTheChoiceAtItsEnd) {
    // A fixed seed keeps the worker's random picks the same from run to run.
    engine::Random::InitState(7);
    CharacterNPC* w = MakeWorker(kFarmOrIdle);
    Choose(Entity(300));
    Frames(1);
    // Walking to the plot with the sowing pending.
    ASSERT_NE(w->CurrentRequest(), nullptr);
    EXPECT_EQ(w->CurrentRequest()->Target, Entity(300)->GetGameObject()->GetComponent<Interactable>());
    // An action is pending while the worker is still walking to its target and becomes the current
    // one when the work starts.
    EXPECT_EQ(w->PendingAction(), ActionBasic::Find<ActionFarmSeeding>());
    EXPECT_TRUE(tree->GetVariable<bool>("running"));
    EXPECT_EQ(Chosen(), Entity(300));
    auto* plot = static_cast<CropStageEntity*>(Entity(300));
    // Stage 2 is the sown stage. The check covers the whole field and not just plot 300, because
    // one farming request goes on from plot to plot.
    auto allSown = [this] {
        for (int32_t id : SurvivalScenario::Plots())
            if (static_cast<CropStageEntity*>(Entity(id))->Stage() != 2) return false;
        return true;
    };
    // At most 3600 frames, a minute at 60 per second; the loop ends as soon as the field is sown,
    // and the assertion after it tells a timeout from success.
    for (int i = 0; i < 60 * 60 && !allSown(); ++i) Frames(1);
    ASSERT_TRUE(allSown());
    EXPECT_EQ(plot->Stage(), 2);
    EXPECT_EQ(runner->RunningTask(), runner->Tasks()[3]);  // still farming: the field moved on to watering
    // No plot left that needs the field's next operation: the request ends, and with it the branch.
    for (int32_t id : SurvivalScenario::Plots()) {
        std::shared_ptr<homeland_model::ProductStageData> d;
        ASSERT_TRUE(ElementDataExtensions::TryGetProductStage(id, d) && d);
        // Writing the stage straight into the land data skips the watering and leaves the worker
        // without a plot to go to.
        d->stage.SetValue(3);
    }
    for (int i = 0; i < 60 * 10 && w->CurrentRequest(); ++i) Frames(1);
    ASSERT_EQ(w->CurrentRequest(), nullptr);
    // The request has ended, but the tree needs another tick to see that, finish the farming task
    // and move on to the idle branch.
    Frames(1);
    EXPECT_EQ(Chosen(), nullptr);  // chosen anew by the finding conditions
    // The flag may be set again by the idling task, so it counts as wrong only while some task
    // other than the last one runs.
    EXPECT_FALSE(tree->GetVariable<bool>("running") && runner->RunningTask() != runner->Tasks().back());
    EXPECT_EQ(runner->RunningTask(), runner->Tasks().back());  // idling now
    EXPECT_EQ(w->Anim()->requestedState(), MoveState::Idle);
    EXPECT_TRUE(SentEvents("element.").empty());  // the worker's updates stay local
}

// The two conditions are asked directly, outside a tree, for each kind of choice; afterwards the
// farming action is ticked on the two choices that offer no work.
TEST_F(WorkerTreeTest, CropConditionsAndAChosenCropThatIsGone) {
    struct Case {
        const char* what;
        int32_t id;        // 0: none
        bool destroy;      // the crop's object destroyed after the choice
        bool farm, gather;  // what the conditions answer
    };
    // The destroyed plot has to stay last: its dead reference is left in the tree variable and is
    // the first choice the loop after the cases works on.
    const Case cases[] = {
        {"a plot", 300, false, true, false},
        {"a gatherable node", 400, false, false, true},
        {"a plain element", 100, false, false, false},
        {"nothing chosen", 0, false, false, false},
        {"a destroyed plot", -1, true, false, false},
    };
    CharacterNPC* w = MakeWorker(R"({"root": {"task": "ActCharCropFarm"}})");
    // Without this the frame run for the destroyed plot would also tick the farming action, which
    // clears the choice before the conditions are asked.
    tree->DisableBehavior();  // ticked by hand
    CndCharCropFarm farm;
    CndCharCropGather gather;
    // Both conditions share a base that holds the two variables, so one loop binds them to the
    // same worker and the same choice.
    for (auto* t : std::initializer_list<CndCharCropBasic*>{&farm, &gather}) {
        t->characterNpc.Bind(tree, "CharacterNpc");
        t->cropEle.Bind(tree, "CropEle");
    }
    for (const Case& c : cases) {
        EleEntity* crop = c.id > 0 ? Entity(c.id) : nullptr;
        // The object has the component of a real plot, so the expected failure comes from its
        // being gone and not from its type.
        if (c.id < 0) {  // a plot of no field
            auto* go = engine::GameObject::Create("Loose");
            go->AddComponent<Interactable>();
            crop = go->AddComponent<CropStageEntity>();
        }
        Choose(crop);
        if (c.destroy) {
            // Destruction takes effect with the frame that follows, hence the frame before the
            // conditions are asked.
            engine::Destroy(crop->GetGameObject());
            Frames(1);
        }
        EXPECT_EQ(farm.OnUpdate(), c.farm ? BehaviourStatus::Success : BehaviourStatus::Failure) << c.what;
        EXPECT_EQ(gather.OnUpdate(), c.gather ? BehaviourStatus::Success : BehaviourStatus::Failure) << c.what;
    }
    // The farm action on the destroyed plot (still the choice) and on an element without anything
    // to work on requests nothing, succeeds at once and leaves nothing chosen.
    for (int32_t id : {-1, 100}) {
        // For -1 nothing is chosen anew, since the destroyed plot is still in the variable;
        // element 100 exists but has nothing to farm.
        if (id == 100) Choose(Entity(100));
        EXPECT_EQ(runner->Tick(), BehaviourStatus::Success) << id;
        EXPECT_EQ(w->CurrentRequest(), nullptr) << id;
        EXPECT_EQ(Chosen(), nullptr) << id;
        // Chosen reads null for a destroyed object as well, so this looks at the reference to see
        // that the action really emptied the variable.
        EXPECT_FALSE(tree->GetVariable<engine::Ref<EleEntity>>("CropEle")) << id;
    }
}

// Checks that the gathering action watches the node and not merely its own request: the node is
// emptied while the worker is still walking there.
TEST_F(WorkerTreeTest, GatheringEndsAsSoonAsTheNodeCannotBeHarvested) {
    CharacterNPC* w = MakeWorker(kGather, {13, 0, 3});
    auto* node = dynamic_cast<IHarvestable*>(Entity(400));
    ASSERT_NE(node, nullptr);
    Choose(Entity(400));
    // The first tick passes the condition and starts the action, which hands the worker its
    // request; no frame runs, so the worker has not moved yet.
    EXPECT_EQ(runner->Tick(), BehaviourStatus::Running);
    ASSERT_NE(w->CurrentRequest(), nullptr);
    EXPECT_EQ(w->PendingAction(), ActionBasic::Find<ActionGather>());  // on its way
    // Everything taken: the action succeeds while the request is still current.
    std::shared_ptr<homeland_model::ProductStageData> stage;
    ASSERT_TRUE(ElementDataExtensions::TryGetProductStage(400, stage) && stage);
    // The product count is what has been taken so far. Raising it to the full count for each
    // product leaves nothing to harvest.
    for (auto& [key, p] : stage->productInfoMap) p->productCnt.SetValue(p->allProductCnt.GetValue());
    ASSERT_FALSE(node->CanHarvest());
    // The request must still be there at this point, otherwise the success below could come from
    // the request ending.
    ASSERT_NE(w->CurrentRequest(), nullptr);
    EXPECT_EQ(runner->Tick(), BehaviourStatus::Success);
    EXPECT_EQ(Chosen(), nullptr);
    EXPECT_FALSE(tree->GetVariable<bool>("running"));
}

// With a capacity of 2, carrying 0 or 1 answers failure and carrying 2 answers success, so the
// condition asks for a full bag and not just for a load.
TEST_F(WorkerTreeTest, TheBagConditionFollowsTheCarriedCount) {
    CharacterNPC* w = MakeWorker(R"({"root": {"task": "CndCharBagFull"}})");
    ASSERT_EQ(w->BackItems()->Capacity(), 2);
    const std::pair<int, BehaviourStatus> cases[] = {{0, BehaviourStatus::Failure}, {1, BehaviourStatus::Failure}, {2, BehaviourStatus::Success}};
    for (const auto& [carried, answer] : cases) {
        // The bag is emptied first so that each case carries exactly its own count; without it the
        // second and third cases would add to what is already there.
        w->BackItems()->Clear();
        for (int i = 0; i < carried; ++i) w->BackItems()->AddItem(2101);
        EXPECT_EQ(runner->Tick(), answer) << carried;
    }
}

// A tree that makes no requests of its own, for tests that command the worker directly or bump it.
const char* kIdle = R"({"root": {"task": "ActCharIdle"}})";

TEST_F(WorkerTreeTest, ABumpedWorkerFliesIsStunnedAndResumesItsRequest) {
    CharacterNPC* w = MakeWorker(kIdle, {6.5f, 0, 1.5f});
    Interactable* plot = Entity(300)->GetGameObject()->GetComponent<Interactable>();
    // StartAction begins the work where the worker stands, while RequestAction first walks to the
    // target; the bump should hit a worker that is already working.
    w->StartAction(ActionBasic::Find<ActionFarmSeeding>(), plot, false);  // working
    Frames(5);
    ASSERT_EQ(w->CurrentAction(), ActionBasic::Find<ActionFarmSeeding>());
    // The list of played effects is static, so effects from before the bump are removed to make
    // the stun the first entry.
    EffectPool::played.clear();
    ASSERT_TRUE(w->OnVehicleBump(w->GetTransform()->Position() - engine::Vector3{1, 0, 0}));
    EXPECT_EQ(w->MotionMode(), NpcMotionMode::Fly);
    ASSERT_NE(w->CurrentRequest(), nullptr);
    // The bump keeps the interrupted request and marks it as resumed, which is how the worker gets
    // back to the plot after the stun.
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
    // The worker may have to walk back to the plot, so the sowing counts whether it is pending or
    // already under way.
    EXPECT_EQ(w->PendingAction() ? w->PendingAction() : w->CurrentAction(), ActionBasic::Find<ActionFarmSeeding>());
}

// The knock's arc: up to its apex in the first half, down to the landing in the second (landing
// then and not before), the stun effect a third of the flight after the apex, one full turn about
// the vertical axis over the flight.
TEST_F(WorkerTreeTest, TheKnockRisesFallsAndSpinsOnceOverItsFlight) {
    CharacterNPC* w = MakeWorker(kIdle, {6.5f, 0, 1.5f});
    Frames(2);
    const float yaw = w->GetTransform()->LocalEulerAngles().y;
    // The worker stands slightly above 0 on the mesh, so landing at 0 gives a small negative
    // height against this start. That is why the last step allows -0.2 to 0.
    const float y0 = w->GetTransform()->Position().y;  // the landing point lies at height 0
    // Because of the folding, a turn of 270 degrees reads as 90 and a full turn of 360 reads as 0.
    // The steps at a quarter and at three quarters therefore expect the same range of 80 to 100.
    auto turned = [&] {  // degrees from the start, folded into [0, 180]
        const float d = std::fmod(std::fabs(w->GetTransform()->LocalEulerAngles().y - yaw), 360.0f);
        return std::min(d, 360.0f - d);
    };
    EffectPool::played.clear();
    ASSERT_TRUE(w->OnVehicleBump(w->GetTransform()->Position() - engine::Vector3{1, 0, 0}));
    struct Step {
        int frames;  // at 60 per second, since the bump
        float heightMin, heightMax;  // above the start
        float turnMin, turnMax;
        bool stunShown;
        NpcMotionMode mode;
    };
    // With an apex of 2 over 0.3 s, the height at 0.15 s is 2 × (1 - 0.5²) = 1.5, and 1.5 again at
    // 0.45 s. At 0.55 s the fall is 0.25 / 0.3 = 0.83 done, so 2 × (1 - 0.69) = 0.6 is left. The
    // stun is due at 0.3 + 0.2 = 0.5 s, frame 30, between the third and fourth steps.
    const Step steps[] = {
        {9, 1.3f, 1.8f, 80, 100, false, NpcMotionMode::Fly},    // 0.15 s: rising fast (out-quad), a quarter turn
        {18, 1.95f, 2.05f, 170, 180, false, NpcMotionMode::Fly},  // 0.3 s: the apex, half a turn
        {27, 1.3f, 1.7f, 80, 100, false, NpcMotionMode::Fly},    // 0.45 s: falling (in-quad), three quarters
        {33, 0.5f, 1.3f, 0, 60, true, NpcMotionMode::Fly},       // 0.55 s: the stun shows
        {37, -0.2f, 0.0f, 0, 5, true, NpcMotionMode::Wait},      // 0.62 s: landed at 0, the turn done
    };
    int at = 0;
    for (const Step& step : steps) {
        // Steps count from the bump, so only the difference is run: 9, 9, 9, 6 and 4 frames.
        Frames(step.frames - at);
        at = step.frames;
        const float y = w->GetTransform()->Position().y - y0;
        EXPECT_GE(y, step.heightMin) << step.frames;
        EXPECT_LE(y, step.heightMax) << step.frames;
        EXPECT_GE(turned(), step.turnMin) << step.frames;
        EXPECT_LE(turned(), step.turnMax) << step.frames;
        EXPECT_EQ(!EffectPool::played.empty(), step.stunShown) << step.frames;
        EXPECT_EQ(w->MotionMode(), step.mode) << step.frames;
    }
}

// A worker with the shared audio plays on the shared controller, once; one without keeps its own.
TEST_F(WorkerTreeTest, TheSharedAudioSwitchChoosesWhereAWorkerSounds) {
    // The clips, the sound option and the shared controller are global; the end of the test puts
    // them back so that later tests do not play through this source.
    engine::audio::AudioClips::Clear();
    engine::audio::AudioClips::Register("moo", 0.3f);
    GameOptions::Instance().sfxOn = true;
    auto* sfxGo = engine::GameObject::Create("Sfx");
    sfxGo->AddComponent<engine::audio::AudioSource>();
    auto* sfx = sfxGo->AddComponent<AudioSourceEntity>();
    sfx->sourceType = AudioChannel::Sfx;
    // The controller gets the source built here as its effect channel, which makes the shared
    // playback visible in the source's list.
    AudioController::Instance().soundEffect = engine::Ref<AudioSourceEntity>(sfx);
    Frames(1);  // the source starts
    for (bool shared : {false, true}) {
        CharacterNPC* w = MakeWorker(kIdle, {6.5f, 0, 1.5f}, shared ? 901 : 900, false, shared);
        // The source serves both rounds, so a round is measured by how much the list grew and not
        // by its length.
        const size_t before = sfx->Source->played.size();
        w->PlaySound("moo", false, 0.5f);
        // A worker notes in its own list just the sounds it plays itself; with the shared audio
        // that list stays empty.
        EXPECT_EQ(w->soundsPlayed, shared ? std::vector<std::string>{} : std::vector<std::string>{"moo"}) << shared;
        // An assertion rather than an expectation, because reading the last entry below needs the
        // list to have one.
        ASSERT_EQ(sfx->Source->played.size() - before, shared ? 1u : 0u) << shared;
        if (shared) {
            EXPECT_EQ(sfx->Source->played.back().clip, "moo");
            EXPECT_EQ(sfx->Source->played.back().volumeScale, 0.5f);
        }
    }
    AudioController::Instance().soundEffect = {};
    GameOptions::Instance().sfxOn = false;
    engine::audio::AudioClips::Clear();
}

// The ridden board's trigger reports the worker it knocks over once, as a non-player character,
// with the board's item id; an area the board passes through does not take it for its rider.
TEST_F(WorkerTreeTest, TheBoardReportsTheWorkerItBumpsOnceAndAreasIgnoreIt) {
    // Notes enters and exits without looking at who caused them, so anything the area takes for an
    // actor shows up in the log.
    struct Recorder : ITriggerListener {
        std::vector<std::string> log;
        void OnActorEnter(Character*) override { log.push_back("enter"); }
        void OnActorExit(Character*) override { log.push_back("exit"); }
    };
    CharacterNPC* w = MakeWorker(kIdle, {6.5f, 0, 1.5f});
    CharacterNPC* rider = MakeWorker(kIdle, {1.5f, 0, 1.5f}, 901);
    auto* area = engine::GameObject::Create("Area");
    // The box covers z from 3.5 to 5.5. The rider stands at z 1.5 with a radius of 0.3 and so
    // stays well outside, while the board, 3 ahead of the rider, lands at 4.5 in the middle.
    area->GetTransform()->SetPosition({1.5f, 0.25f, 4.5f});
    auto* areaBox = area->AddComponent<engine::BoxCollider>();
    areaBox->isTrigger = true;
    areaBox->size = {2, 1, 2};
    auto* relay = area->AddComponent<TriggerRelay>();
    Recorder recorder;
    relay->AddListener(&recorder);
    // The board is made as a child of its rider, so an area that searched upwards from the board's
    // collider would find a character there.
    engine::GameObject* go = engine::Instantiate("player_vehicle_skate", rider->GetTransform());
    auto* board = go->GetComponent<VehicleInteract>();
    ASSERT_NE(board, nullptr);
    auto* trigger = go->GetComponent<engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    board->Bind(VehicleSettings{}, rider);
    go->GetTransform()->SetLocalPosition({0, 0, 3});  // into the area, the rider's body outside
    Frames(3);
    EXPECT_TRUE(recorder.log.empty());
    // Clears what was sent while the board was in the area, so the count below belongs to the
    // bump.
    RequestSender::Instance().Reset();
    // The first move puts the board onto the worker and knocks it off. The second follows it to
    // where it is by then, and this renewed contact must not add another request.
    go->GetTransform()->SetPosition(w->GetTransform()->Position());
    Frames(3);
    go->GetTransform()->SetPosition(w->GetTransform()->Position() + engine::Vector3{0.1f, 0, 0});
    Frames(3);
    const auto sent = SentEvents("element.use.equip.crash");
    ASSERT_EQ(sent.size(), 1u);
    // The search above matches by the start of the route, so the exact route is checked here: the
    // ending marks a non-player character.
    EXPECT_EQ(sent[0].route, "element.use.equip.crash.npc");
    request::ElementUseEquipCrashReq req;
    ASSERT_TRUE(req.ParseFromString(sent[0].body));
    EXPECT_EQ(req.equipid(), 1103);
    ASSERT_EQ(req.elementids_size(), 1);
    EXPECT_EQ(req.elementids(0), w->ModelId());
    // The recorder lives on this function's stack and the relay holds a pointer to it, so it is
    // taken off before it goes out of scope.
    relay->RemoveListener(&recorder);
    engine::DestroyImmediate(area);
}

// Runs the same scene twice, differing only in the avoidance flag: a walker heads for a plot with
// one place, and another worker takes that place before it arrives.
TEST_F(WorkerTreeTest, ATargetThatFillsUpOnTheWayEndsTheApproachOnlyWhenBusyTargetsAreAvoided) {
    for (bool avoid : {true, false}) {
        Interactable* plot = Entity(309)->GetGameObject()->GetComponent<Interactable>();
        // A single place is enough for one worker to fill the plot; the value is set back to 8 at
        // the end of each round because both rounds use plot 309.
        plot->use_max = 1;
        CharacterNPC* far = MakeWorker(kIdle, {6.5f, 0, 1.5f}, 901, avoid);
        // Without an action the request is nothing but the walk, so its disappearance can only
        // mean that the approach was given up or completed.
        far->RequestAction(nullptr, plot, false);  // walk there
        ASSERT_TRUE(far->HasMoveOnlyRequest()) << avoid;
        Frames(3);
        // Another worker settles on the plot first.
        CharacterNPC* near = MakeWorker(kIdle, plot->GetSlotPosition(far->ground_layer, 0), 902);
        // The other worker was placed at the plot's first slot and starts working without a walk,
        // so the plot is full and settled at once.
        near->StartAction(ActionBasic::Find<ActionFarmSeeding>(), plot, false);
        ASSERT_TRUE(plot->IsFullSettled()) << avoid;
        Frames(3);
        // Compares two truths: the walker must have lost its request when it avoids busy targets
        // and must still have it when it does not.
        EXPECT_EQ(far->CurrentRequest() == nullptr, avoid) << avoid;
        // Both workers go immediately so that the place is free again when the next round starts.
        engine::DestroyImmediate(far->GetGameObject());
        engine::DestroyImmediate(near->GetGameObject());
        plot->use_max = 8;
    }
}

// Measures the walk in frames and compares it with the time worked out from the path, which shows
// that the agent neither cuts corners nor stalls at them.
TEST_F(WorkerTreeTest, AWalkOnTheBakedMeshTakesItsPathLengthOverTheSpeed) {
    CharacterNPC* w = MakeWorker(kIdle, {3, 0, 3});
    Interactable* plot = Entity(309)->GetGameObject()->GetComponent<Interactable>();
    w->RequestAction(nullptr, plot, false);
    ASSERT_TRUE(w->IsNavigating());
    engine::NavMeshPath path;
    // The test works out the path itself from the same start and destination while the worker has
    // not moved yet.
    ASSERT_TRUE(engine::NavMesh::CalculatePath(w->GetTransform()->Position(), w->Destination(), engine::NavMesh::kAllAreas, &path));
    float length = 0;
    // Sums the stretches between neighbouring corners; starting at 1 gives each corner a
    // predecessor, and a path of fewer than two corners comes out as 0.
    for (int i = 1; i < path.cornerCount; ++i) length += (path.corners[i] - path.corners[i - 1]).magnitude();
    // A longer walk makes the one-frame tolerance mean something: 5 m at 3.5 takes about 1.4 s, or
    // some 86 frames.
    ASSERT_GT(length, 5.0f);
    const float threshold = w->Pathfind()->path_threshold, speed = 3.5f, frame = 1.0f / 60.0f;
    // The agent takes up its path on the first frame and walks from the second.
    Frames(1);
    // Counting starts after the frame in which the path is taken up. The loop gives up after 600
    // frames, 10 s, and the comparison then fails.
    int frames = 0;
    while (!w->HasArrived() && frames < 60 * 10) Frames(1), ++frames;
    // The worker counts as arrived once it is within the threshold of its destination, so that
    // last stretch is not part of the walking time.
    const float expected = (length - threshold) / speed;
    // Arrival is noticed on whole frames, so the count may be off by up to one frame; the small
    // extra covers rounding.
    EXPECT_NEAR(frames * frame, expected, frame + 1e-4f) << "path " << length << " m";
}

}  // namespace

// --- the other worker conditions and actions, the trees as data, the board's bumps --------------

namespace {

// Adds helpers that ask single tasks and set up the land data those tasks read. Answer works on
// the worker made last, like the rest of the base.
class WorkerDayTest : public WorkerTreeTest {
protected:
    // The answer of a tree made of the one task `name`.
    BehaviourStatus Answer(const std::string& name) {
        // Loading replaces the runner's tasks, so the named task starts afresh on each call, while
        // the variables stay with the tree: a Choose before the call is seen by the task. A task
        // that answers Running stays active until the runner is stopped or loaded again.
        std::string error;
        EXPECT_TRUE(runner->LoadText(R"({"root": {"task": ")" + name + R"("}})", &error)) << error;
        return runner->Tick();
    }
    // Hands out the land's own record and creates it when absent, so changes made through the
    // reference are what the tasks read. The id must have a profile.
    static homeland_model::ElementAttrInfo& Attr(int32_t id) {
        auto& profile = HomelandContext::LandDetail->ElementProfiles.At(id);
        if (!profile->attr) profile->attr = std::make_shared<homeland_model::ElementAttrInfo>();
        return *profile->attr;
    }
    // Returns the shared data and not a copy, so setting its stage changes the land. After a
    // failed lookup the pointer may be null, and callers do not check it.
    static std::shared_ptr<homeland_model::ProductStageData> Stage(int32_t id) {
        std::shared_ptr<homeland_model::ProductStageData> d;
        EXPECT_TRUE(ElementDataExtensions::TryGetProductStage(id, d) && d) << id;
        return d;
    }
    // Every producing element still growing, but `ripe`.
    static void Ripen(const std::vector<int32_t>& ripe) {
        // An end time of 0 makes a product ripe now; 600 s ahead keeps the others growing for the
        // length of a test. Entries without data are skipped.
        for (auto& [id, d] : HomelandContext::LandDetail->LocalData->eleProduct->productMap)
            if (d) d->endTime.SetValue(std::find(ripe.begin(), ripe.end(), id) != ripe.end() ? 0 : TimeKit::GetServerTime() + 600);
    }
    HeadTipBubble* Bubble(CharacterNPC* w) { return w->GetHeadTipBubble(); }
    // Element 100 on tile 1, whose region holds the plots and the decorations 200 and 201.
    static void PlaceInRegion() {
        auto& land = *HomelandContext::LandDetail;
        land.ElementProfiles.At(100)->basic->tileId = 1;
        // The region is read from the tile, so the lists below land under the same region that
        // element 100 resolves to through its tile.
        const int32_t region = land.TileProfiles.At(1)->basic->regionId;
        auto& byType = land.ElementsByRegionAndType[region];
        byType[static_cast<int32_t>(public_::ElementTypeCrop)] = SurvivalScenario::Plots();
        byType[static_cast<int32_t>(public_::ElementTypeDecorate)] = {200, 201};
    }
};

// Success for being active needs a level configuration and either a level above 0 or an end time.
// Construction needs the configuration and an end time: level 0 with 99 satisfies both, level 1
// with 0 just the first.
TEST_F(WorkerDayTest, ActiveAndConstructionFollowTheBoundElementsLevel) {
    struct Case {
        const char* what;
        int32_t lv, last;  // last 0: no level configuration
        int64_t endTime;
        bool active, construction;
    };
    const Case cases[] = {
        {"no level configuration", 1, 0, 0, false, false},
        {"at the top level", 3, 3, 0, true, false},
        {"built, below the top", 1, 3, 0, true, false},
        {"built, upgrading", 1, 3, 99, true, true},
        {"not built, being built", 0, 3, 99, true, true},
        {"not built, nothing under way", 0, 3, 0, false, false},
    };
    CharacterNPC* w = MakeWorker(R"({"root": {"task": "ActCharIdle"}})");
    // The binding is changed after Init, which works because the tasks read the worker's
    // configuration when they are asked.
    const_cast<NpcSpawnArgs&>(w->Config()).BindElementId = 100;
    std::shared_ptr<homeland_model::ElementData> data;
    ASSERT_TRUE(ElementDataExtensions::TryGetElementData(100, data));
    // The last case leaves the element at level 0 with no end time, and the construction check
    // after the loop depends on that state.
    for (const Case& c : cases) {
        auto& attr = Attr(100);
        // Drops the levels of the case before; for the case without a configuration this is the
        // whole setup.
        attr.level.reset();
        if (c.last) {
            attr.level = std::make_shared<::Core::Model::WorldV2::ElementConfig::LevelInfo>();
            // Builds levels 1 to `last`, so the highest entry decides what counts as the top
            // level.
            for (int32_t lv = 1; lv <= c.last; ++lv) {
                auto cfg = std::make_shared<homeland_model::ElementLevelCfg>();
                cfg->lv = lv;
                attr.level->levelV2.push_back(cfg);
            }
        }
        data->levelStage->lv.SetValue(c.lv);
        data->levelStage->endTime.SetValue(c.endTime);
        EXPECT_EQ(Answer("CndCharActive"), c.active ? BehaviourStatus::Success : BehaviourStatus::Failure) << c.what;
        EXPECT_EQ(Answer("CndCharBindConstruction"), c.construction ? BehaviourStatus::Success : BehaviourStatus::Failure) << c.what;
    }
    // Not a construction site: the construction action requests nothing and ends at once.
    EXPECT_EQ(Answer("ActCharConstruction"), BehaviourStatus::Success);
    EXPECT_EQ(w->CurrentRequest(), nullptr);
}

// The condition needs both parts: a proximity area under the worker and the player inside it. A
// missing area, an empty one and one holding another worker all answer failure.
TEST_F(WorkerDayTest, PlayerNearbyNeedsTheWorkersAreaAndThePlayerInIt) {
    CharacterNPC* alone = MakeWorker(R"({"root": {"task": "ActCharIdle"}})", {6.5f, 0, 1.5f}, 901);
    EXPECT_EQ(Answer("CndCharPlayerNearby"), BehaviourStatus::Failure);  // no area under it
    // A worker with the area and an emoji: near only while the player (not another worker) is in.
    auto* go = engine::GameObject::Create("Near");
    // Built by hand because MakeWorker adds neither the area nor the emoji, and both must hang
    // below the worker before it wakes and is initialised.
    go->SetActive(false);
    go->GetTransform()->SetPosition({6.5f, 0, 2.5f});
    auto* area = engine::GameObject::Create("Proximity", go->GetTransform())->AddComponent<PlayerProximityDetected>();
    auto* emoji = engine::GameObject::Create("Emoji", go->GetTransform())->AddComponent<HeadTipEmoji>();
    // The fixture's tree, and the runner further down, are switched to this worker so that Answer
    // asks it and not the one made first.
    tree = go->AddComponent<engine::BehaviourTree>();
    auto* w = go->AddComponent<CharacterNPC>();
    go->SetActive(true);
    NpcSpawnArgs args;
    args.Id = 902;
    args.BindElementId = 100;
    args.HasBackItems = true;
    w->Init(args, {});
    runner = go->GetComponent<engine::BehaviourTreeRunner>();
    ASSERT_EQ(w->ProximityDetector(), area);
    ASSERT_EQ(w->GetHeadTipEmoji(), emoji);
    EXPECT_EQ(Answer("CndCharPlayerNearby"), BehaviourStatus::Failure);
    area->OnActorEnter(alone);
    EXPECT_EQ(Answer("CndCharPlayerNearby"), BehaviourStatus::Failure);
    auto* player = engine::GameObject::Create("Player")->AddComponent<CharacterPlayer>();
    area->OnActorEnter(player);
    EXPECT_EQ(Answer("CndCharPlayerNearby"), BehaviourStatus::Success);
    // Storing shows a random emoji only when the player is near as it starts.
    Entity(100)->GetGameObject()->AddComponent<Interactable>();
    // The order matters: the player is still inside from the check above, and leaves at the start
    // of the second round.
    for (bool near : {true, false}) {
        if (!near) area->OnActorExit(player);
        // Set to 0 first, so a round that shows no emoji can be told from one that left the
        // earlier 3 s standing.
        emoji->holdTime = 0;
        Answer("ActCharStore");
        EXPECT_EQ(emoji->holdTime, near ? 3.0f : 0.0f) << near;  // a working emoji holds 3 s
        // Ending both the task and the request lets the second round start storing from the
        // beginning, which is the moment the player's presence is looked at.
        runner->Stop();
        w->StopCurrentAction();
    }
    EXPECT_EQ(Answer("CndCharPlayerNearby"), BehaviourStatus::Failure);
}

// A crop is found when it is ripe and the bound element's storage lists its product; an earlier
// choice is kept without looking for another.
TEST_F(WorkerDayTest, TheStorageWorkerChoosesARipeCropItsStorageTakes) {
    CharacterNPC* w = MakeWorker(R"({"root": {"task": "ActCharIdle"}})");
    const_cast<NpcSpawnArgs&>(w->Config()).BindElementId = 100;
    // The product id comes from plot 300 and is also expected of plot 305, which the cases ripen;
    // res + 1 then stands for a product the storage does not list.
    const int32_t res = Stage(300)->productInfoMap.begin()->second->resId;
    auto storage = std::make_shared<::Core::Model::WorldV2::ElementConfig::StorageInfo>();
    storage->storageItems.Add(res);
    Attr(100).storage = storage;
    PlaceInRegion();
    // Guards the setup: if the region offered no crops at all, the cases that expect nothing to be
    // found would pass for the wrong reason.
    ASSERT_FALSE(RoleQuery::GetCropsForStorage(100).empty());
    struct Case {
        const char* what;
        std::vector<int32_t> ripe;
        int32_t storedItem;   // what the storage takes
        EleEntity* chosenBefore;
        bool found;
    };
    const Case cases[] = {
        {"nothing ripe", {}, res, nullptr, false},
        {"a ripe plot of a foreign product", {305}, res + 1, nullptr, false},
        {"a ripe plot the storage takes", {305}, res, nullptr, true},
        {"a choice already made stands, ripe or not", {}, res, Entity(302), true},
    };
    for (const Case& c : cases) {
        Ripen(c.ripe);
        // The land's record shares this storage object, so editing it in place changes what the
        // condition sees.
        storage->storageItems.Clear();
        storage->storageItems.Add(c.storedItem);
        // Also removes the choice left by the previous case, which would otherwise stand and make
        // the condition succeed.
        Choose(c.chosenBefore);
        EXPECT_EQ(Answer("CndCharCrop"), c.found ? BehaviourStatus::Success : BehaviourStatus::Failure) << c.what;
        // An earlier choice wins, then the ripe plot, and otherwise nothing may be chosen.
        EleEntity* expected = c.chosenBefore ? c.chosenBefore : (c.found ? Entity(c.ripe.front()) : nullptr);
        EXPECT_EQ(Chosen(), expected) << c.what;
    }
}

// Career strength decides before distance, and a plot without a next stage is left out before
// either is compared.
TEST_F(WorkerDayTest, TheArenaWorkerTakesItsBestCareerThenTheNearestAndNeverALastStage) {
    ConfigTables::Roles = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
    ConfigTables::Roles->careerTagMap.Set(static_cast<public_::CareerType>(2), "orchard");
    ConfigTables::Roles->careerTagMap.Set(static_cast<public_::CareerType>(1), "field");
    CharacterNPC* w = MakeWorker(R"({"root": {"task": "ActCharIdle"}})", {13, 0, 3});
    // A reference into the worker's configuration, so assigning a case's numbers changes what the
    // condition weighs.
    auto& stats = const_cast<NpcSpawnArgs&>(w->Config()).CareerStats;
    const float toPlot = (Entity(300)->GetTransform()->Position() - w->GetTransform()->Position()).magnitude();
    const float toOther = (Entity(309)->GetTransform()->Position() - w->GetTransform()->Position()).magnitude();
    // The cases need plot 309 to be the nearer one; a change to the fixture's layout is caught
    // here and not as a puzzling wrong choice.
    ASSERT_LT(toOther, toPlot);
    const int32_t nearer = 309, farther = 300;
    // Career 1 maps to this tag. With a value of 5 in that career, plot 300 outweighs the nearer
    // but untagged 309; with no values the two tie and distance decides.
    Attr(300).tags.Add("field");
    struct Case {
        const char* what;
        std::map<int32_t, int64_t> stats;
        int32_t lastStageOf;  // a plot put at a stage without a next one, 0 none
        int32_t chosen;
    };
    const Case cases[] = {
        {"equal careers: the nearer plot", {}, 0, nearer},
        {"the career the plot's tags name beats the distance", {{1, 5}}, 0, 300},
        {"a plot at its last stage is passed over", {}, nearer, farther},
    };
    const std::vector<int32_t> ripe{300, 309};
    for (const Case& c : cases) {
        Ripen(ripe);
        stats = c.stats;
        for (int32_t id : ripe) {
            // Both plots are put back to stage 1, and stage 3 gets a next stage again, so that
            // what one case changes does not reach the next.
            Stage(id)->stage.SetValue(1);
            Attr(id).productStage->productStages.At(3)->nextStage = 1;
        }
        if (c.lastStageOf) {
            // The plot sits at stage 3 and that stage leads nowhere, so although it is ripe and
            // nearer, the other plot must be taken.
            Stage(c.lastStageOf)->stage.SetValue(3);
            Attr(c.lastStageOf).productStage->productStages.At(3)->nextStage = 0;
        }
        Choose(nullptr);
        ASSERT_EQ(Answer("CndCharCropArena"), BehaviourStatus::Success) << c.what;
        EXPECT_EQ(Chosen(), Entity(c.chosen)) << c.what;
    }
    // With nothing ripe and no earlier choice the condition has nothing to offer and fails.
    Ripen({});
    Choose(nullptr);
    EXPECT_EQ(Answer("CndCharCropArena"), BehaviourStatus::Failure);
    // The role table is global, so it is removed again for the tests that follow.
    ConfigTables::Roles.reset();
}

// Each action shows its bubble on starting and must take it down when it is stopped, which is why
// every part ends with a stop and a look at the bubble.
TEST_F(WorkerDayTest, BubblesWavesAndRestingFollowTheBoundElement) {
    // The texts are registered for whichever language is current, so the expected messages do not
    // depend on the language setting.
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_scene_dia_hello", "Hello!");
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_warehouse_before_scene_dia", "Welcome home");
    CharacterNPC* w = MakeWorker(R"({"root": {"task": "ActCharIdle"}})");
    // A reference into the configuration: assigning it binds the worker to another element for the
    // next action.
    auto& bound = const_cast<NpcSpawnArgs&>(w->Config()).BindElementId;
    HeadTipBubble* bubble = Bubble(w);
    ASSERT_NE(bubble, nullptr);
    // Waving: a greeting by whether the bound element has a land record, hidden at the end.
    for (const auto& [id, text] : std::vector<std::pair<int32_t, std::string>>{{100, "Welcome home"}, {101, "Hello!"}}) {
        bound = id;
        ASSERT_EQ(Answer("ActCharWave"), BehaviourStatus::Running);
        EXPECT_EQ(bubble->Message(), text) << id;
        EXPECT_TRUE(bubble->Showing());
        EXPECT_EQ(w->Anim()->requestedState(), MoveState::HighFive);
        // Stopping from outside runs the task's ending, which hides the bubble and returns the
        // animation to idle.
        runner->Stop();
        EXPECT_FALSE(bubble->Showing());
        EXPECT_EQ(w->Anim()->requestedState(), MoveState::Idle);
    }
    // The resting bubble: nothing to collect for 3 s with a storage item, nothing without one.
    bound = 100;
    // A storage that exists but lists no items still has nothing to show, so the action runs
    // without a bubble.
    Attr(100).storage = std::make_shared<::Core::Model::WorldV2::ElementConfig::StorageInfo>();
    ASSERT_EQ(Answer("ActCharRestingBubble"), BehaviourStatus::Running);
    EXPECT_FALSE(bubble->Showing());
    runner->Stop();
    Attr(100).storage->storageItems.Add(protocol::ItemKeyOf(11, 1));
    ASSERT_EQ(Answer("ActCharRestingBubble"), BehaviourStatus::Running);
    EXPECT_EQ(bubble->State(), HeadTipState::NoCollect);
    EXPECT_EQ(bubble->bubbleNoCollectInfo->itemKey, protocol::ItemKeyOf(11, 1));
    EXPECT_EQ(bubble->DisplayTime(), 3.0f);
    runner->Stop();
    EXPECT_FALSE(bubble->Showing());
    // A shared text, shown until the action ends.
    tree->SetVariable("dialogue", std::string("label_scene_dia_hello"));
    ASSERT_EQ(Answer("ActCharBubble"), BehaviourStatus::Running);
    EXPECT_EQ(bubble->Message(), "Hello!");
    runner->Stop();
    EXPECT_FALSE(bubble->Showing());
    // Released with its worker.
    engine::Ref<HeadTipBubble> gone(bubble);
    w->Release();
    Frames(1);
    EXPECT_FALSE(gone.Get());
}

// Decorations are considered first, but one that is full, not built or without a record is passed
// over, and the bound element takes its place.
TEST_F(WorkerDayTest, RestingPrefersAFreeBuiltDecorationElseTheBoundElement) {
    CharacterNPC* w = MakeWorker(R"({"root": {"task": "ActCharIdle"}})");
    const_cast<NpcSpawnArgs&>(w->Config()).BindElementId = 100;
    auto* home = Entity(100)->GetGameObject()->AddComponent<Interactable>();
    auto* deco = Entity(200)->GetGameObject()->AddComponent<Interactable>();
    // With a single place, one other worker is enough to make the decoration full.
    deco->use_max = 1;
    PlaceInRegion();
    // The action is used outside a tree and just its choice of target is asked, so no request is
    // made for `w`.
    ActCharResting resting;
    struct Case {
        const char* what;
        std::vector<int32_t> decoIds;
        bool decoFull;
        Interactable* target;
    };
    const Case cases[] = {
        {"a free built decoration", {200}, false, deco},
        {"the decoration full: the bound element", {200}, true, home},
        {"an unbuilt or unrecorded one: the bound element", {201}, false, home},
        {"none in the region: the bound element", {}, false, home},
    };
    std::shared_ptr<homeland_model::ElementData> data;
    ASSERT_TRUE(ElementDataExtensions::TryGetElementData(200, data));
    // Level 1 makes decoration 200 count as built; 201 is left as the fixture has it and serves as
    // the unusable one.
    data->levelStage->lv.SetValue(1);
    CharacterNPC* other = MakeWorker(R"({"root": {"task": "ActCharIdle"}})", {6.5f, 0, 1.5f}, 903);
    for (const Case& c : cases) {
        resting.decoIds = c.decoIds;
        resting.cropIds.clear();
        // Bound through w's own tree, since the fixture's `tree` belongs to the second worker by
        // now.
        resting.characterNpc.Bind(w->Tree(), "CharacterNpc");
        // A request alone takes the place, before the other worker has arrived; stopping it after
        // the check frees the place for the next case.
        if (c.decoFull) other->RequestAction(nullptr, deco, false);
        EXPECT_EQ(resting.FindTarget(), c.target) << c.what;
        if (c.decoFull) other->StopCurrentAction();
    }
    (void)w;
}

// A bumpable element for the board (the fixture's elements take no bumps).
class BumpableElement : public EleEntity, public IVehicleBumpable {
public:
    // Lets a test switch between an element that takes the bump and one that refuses it.
    bool accept = true;
    bool OnVehicleBump(Character*) override { return accept; }
};
// Takes bumps but is neither an element nor a character, so a hit is felt in the vibration while
// there is nothing to report.
class BumpableThing : public engine::Behaviour, public IVehicleBumpable {
public:
    bool OnVehicleBump(Character*) override { return true; }
};

// A bump that is taken gives one pulse; it is also reported when the target is an element or a
// worker, each by its own route. A refused bump does neither.
TEST_F(WorkerDayTest, TheBoardReportsWhatTookItsBumpAndVibrates) {
    CharacterNPC* rider = MakeWorker(kIdle, {2, 0, 2}, 910);
    CharacterNPC* worker = MakeWorker(kIdle, {6.5f, 0, 1.5f}, 911);
    // A model id unlike the worker's id of 911 shows which of the two the request carries.
    const_cast<NpcSpawnArgs&>(worker->Config()).ModelId = 3001;
    auto* board = engine::GameObject::Create("Board", rider->GetTransform())->AddComponent<VehicleInteract>();
    board->Bind(VehicleSettings{}, rider);
    // The worker already has its capsule; the other objects get a sphere, because the trigger
    // callback is called by hand and needs a collider to pass.
    auto collider = [](engine::GameObject* go) {
        auto* c = go->GetComponent<engine::Collider>();
        return c ? c : go->AddComponent<engine::SphereCollider>();
    };
    auto* elementGo = engine::GameObject::Create("Bumpable");
    auto* element = elementGo->AddComponent<BumpableElement>();
    element->id = 555;
    auto* thingGo = engine::GameObject::Create("Thing");
    thingGo->AddComponent<BumpableThing>();
    auto* plainGo = engine::GameObject::Create("Plain");
    struct Case {
        const char* what;
        engine::GameObject* go;
        std::string route;  // empty: nothing reported
        bool vibrates;
    };
    // The first two cases belong together in this order: the first sends the worker flying, and
    // since no frame runs in between, it is still in the air for the second.
    const Case cases[] = {
        {"a worker flies off", worker->GetGameObject(), "element.use.equip.crash.npc", true},
        {"the same worker while flying refuses", worker->GetGameObject(), "", false},
        {"an element that takes it", elementGo, "element.use.equip.crash", true},
        {"neither element nor worker", thingGo, "", true},
        {"nothing bumpable", plainGo, "", false},
    };
    GameOptions::Instance().vibrateOn = true;  // the pulses reach the device
    for (const Case& c : cases) {
        RequestSender::Instance().Reset();
        Haptics::pulses.clear();
        board->OnTriggerEnter(collider(c.go));
        // The shorter prefix catches both crash routes, so a report sent along the wrong one is
        // counted too.
        const auto sent = SentEvents("element.use");
        ASSERT_EQ(sent.size(), c.route.empty() ? 0u : 1u) << c.what;
        EXPECT_EQ(Haptics::pulses.size(), c.vibrates ? 1u : 0u) << c.what;
        if (c.vibrates) { EXPECT_EQ(Haptics::pulses[0].strength, 20) << c.what; }
        if (c.route.empty()) continue;
        EXPECT_EQ(sent[0].route, c.route);
        request::ElementUseEquipCrashReq req;
        ASSERT_TRUE(req.ParseFromString(sent[0].body));
        EXPECT_EQ(req.equipid(), 1103);
        ASSERT_EQ(req.elementids_size(), 1);
        EXPECT_EQ(req.elementids(0), c.go == elementGo ? 555 : 3001) << c.what;
        // The land id is filled in for an element and stays 0 for a worker.
        EXPECT_EQ(req.landid() != 0, c.go == elementGo) << c.what;
    }
    element->accept = false;  // a refused bump reports nothing and does not vibrate
    RequestSender::Instance().Reset();
    Haptics::pulses.clear();
    board->OnTriggerEnter(collider(elementGo));
    EXPECT_TRUE(SentEvents("element.use").empty());
    EXPECT_TRUE(Haptics::pulses.empty());
    GameOptions::Instance().vibrateOn = false;
}

TEST_F(WorkerDayTest, TheBuildingWorkersTreeLoadsAndAnInactiveWorkerDoesNothing) {
    // A building worker whose element has no level: not active, nothing runs.
    CharacterNPC* w = MakeWorker(kIdle);
    const_cast<NpcSpawnArgs&>(w->Config()).BindElementId = 100;
    // Load takes the tree from this name and replaces the idle tree that MakeWorker loaded from
    // text.
    tree->externalBehaviour = "NpcBehavior";
    ASSERT_TRUE(runner->Load());
    // Makes sure a real tree was loaded; the failure expected next would say little about an
    // almost empty one.
    EXPECT_GT(runner->Tasks().size(), 10u);
    EXPECT_EQ(runner->Tick(), BehaviourStatus::Failure);
    EXPECT_EQ(w->CurrentRequest(), nullptr);
    // Active (its element at the top level) with a full back: it carries the load home.
    auto& attr = Attr(100);
    attr.level = std::make_shared<::Core::Model::WorldV2::ElementConfig::LevelInfo>();
    // One configured level, equal to the element's own level of 1, puts the element at its top,
    // which is what makes the worker active.
    attr.level->levelV2.push_back(std::make_shared<homeland_model::ElementLevelCfg>());
    attr.level->levelV2.back()->lv = 1;
    std::shared_ptr<homeland_model::ElementData> data;
    ASSERT_TRUE(ElementDataExtensions::TryGetElementData(100, data));
    data->levelStage->lv.SetValue(1);
    // The bound element needs something to interact with before the worker can be sent to it.
    auto* home = Entity(100)->GetGameObject()->AddComponent<Interactable>();
    for (int i = 0; i < 2; ++i) w->BackItems()->AddItem(2101);
    EXPECT_EQ(runner->Tick(), BehaviourStatus::Running);
    // The full bag has to lead to the storing branch; the running status by itself would fit other
    // branches of the tree as well.
    EXPECT_NE(dynamic_cast<ActCharStore*>(runner->RunningTask()), nullptr);
    ASSERT_NE(w->CurrentRequest(), nullptr);
    EXPECT_EQ(w->CurrentRequest()->Target, home);
}

}  // namespace
