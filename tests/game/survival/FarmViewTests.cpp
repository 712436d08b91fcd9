// Crop fields, plots, plant views and resource nodes on the fixture land (no server: the batch
// stays in the request sender's queue).
#include <gtest/gtest.h>
#include <cmath>

#include "tests/game/survival/SurvivalTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/app/GameOptions.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPathfind.h"
#include "game/survival/CharacterAttributes.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ModelAliases.h"
#include "game/kit/EffectPool.h"
#include "game/kit/Haptics.h"
#include "game/homeland/ui/FarmEnterDialog.h"
#include "game/homeland/ui/LandIcons.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/ui/CharacterActions.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/FarmActions.h"
#include "game/survival/Interactable.h"
#include "game/survival/PlantActionBase.h"
#include "game/survival/SurvivalAssets.h"
#include "game/survival/ui/CropEntity.h"
#include "game/survival/CropResProgressEntity.h"
#include "engine/physics/CharacterController.h"
#include "sandbox/game/SurvivalScenario.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "proto/game/response.pb.h"
#include "game/homeland/AutoHarvester.h"
#include "game/kit/ui/TipManager.h"
#include "game/homeland/InteractBubbleManager.h"
#include <algorithm>
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/homeland/BackItemManager.h"
#include "game/storage/WareHouseButtonInfo.h"
#include "game/survival/ui/PointBubbleBase.h"
#include "game/homeland/ui/ElementSlotDialogs.h"
#include "game/survival/ui/BuildingStorage.h"
#include "game/storage/ui/WareHouseTopInfo.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"

using namespace survivaltest;
using sandbox::SurvivalScenario;
using engine::Vector3;

namespace {

class FarmViewTest : public SceneTest {
protected:
    void SetUp() override {
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        SurvivalAssets::RegisterTemplates();
        fixture = SurvivalScenario::Build();
        game->mapEntity = fixture;
        game->mapCreator->map = fixture;
        game->fill = [](LandDetail& l) { SurvivalScenario::FillLand(l); };
        // A fresh land each test (a left scene keeps its local data in the pool).
        if (auto* pool = LandRegistry::LocalLandPool()) pool->detailMap.Clear();
        game->Enter();
    }
    void TearDown() override { engine::NavMesh::Clear(); }
    template <class T>
    T* Entity(int32_t id) {
        const engine::Ref<EleEntity>* found = HomelandContext::MapData->Elements().Find(id);
        return found ? dynamic_cast<T*>(found->Get()) : nullptr;
    }
    CropStageGroupEntity* Field() {
        return dynamic_cast<CropStageGroupEntity*>(HomelandContext::MapData->ElementGroups().At(SurvivalScenario::kFieldGroup).Get());
    }
    static void SetStage(int32_t id, int32_t stage) {
        std::shared_ptr<homeland_model::ProductStageData> d;
        ASSERT_TRUE(ElementDataExtensions::TryGetProductStage(id, d) && d);
        d->stage.SetValue(stage);
    }
    // A player standing at `at`, facing +x, with a 1.5-unit 90-degree detector.
    CharacterPlayer* MakePlayer(Vector3 at) {
        auto* go = engine::GameObject::Create("Player");
        go->SetActive(false);
        go->GetTransform()->SetPosition(at);
        go->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
        auto* model = engine::GameObject::Create("Model", go->GetTransform());
        model->AddComponent<engine::Animator>()->SetController(SurvivalAssets::CharacterController());
        model->AddComponent<CharacterAnim>();
        auto* det = engine::GameObject::Create("Detector", go->GetTransform())->AddComponent<Detector>();
        det->sectorRadius = 1.5f;
        auto* p = go->AddComponent<CharacterPlayer>();
        p->id = 106;
        go->SetActive(true);
        p->Data().BaseAttributes[static_cast<int32_t>(BasicAttr::AttackSpeed)] = 1;
        p->Init();
        return p;
    }
    MapEntity* fixture = nullptr;
};

TEST_F(FarmViewTest, NineOfTenDoneCompletesTheFieldEightDoesNot) {
    auto* seeding = ActionBasic::Find<ActionFarmSeeding>();
    ASSERT_NE(seeding, nullptr);
    CharacterPlayer* p = MakePlayer({6.3f, 0, 3});
    // Only plots 300 and 305 lie in the detector.
    const struct {
        int doneBefore;  // plots 301.. already at the next stage
        std::vector<int32_t> sent;
    } cases[] = {
        {7, {300, 305, 309}},  // 7 + 2 = 9 of 10: the tenth joins the same operation
        {6, {300, 305}},       // 8 of 10: nothing extra
    };
    auto group = HomelandContext::LandDetail->LocalData->eleProduct->productGroupMap.At(SurvivalScenario::kFieldGroup);
    for (const auto& c : cases) {
        group->stage.SetValue(1);
        group->nexStage.SetValue(2);
        for (int32_t id : SurvivalScenario::Plots()) SetStage(id, 1);
        const std::vector<int32_t> others{301, 302, 303, 304, 306, 307, 308};
        for (int i = 0; i < c.doneBefore; ++i) SetStage(others[static_cast<size_t>(i)], 2);
        EXPECT_EQ(Field()->CollectAndSend(p, seeding), c.sent) << c.doneBefore;
    }
    // The operation carries each plot's remaining count and its stage.
    const auto op = Entity<CropStageEntity>(309)->BuildPlotOperation();
    EXPECT_EQ(op.influencemap().at(0), 1);
}

TEST_F(FarmViewTest, AHarvestStageNeverCompletesTheRest) {
    auto* reaping = ActionBasic::Find<ActionFarmHarvesting>();
    CharacterPlayer* p = MakePlayer({6.3f, 0, 3});
    for (int32_t id : SurvivalScenario::Plots()) SetStage(id, id == 300 || id == 305 || id == 309 ? 3 : 1);
    // The field itself is in its harvest stage (3, next 1).
    auto* products = HomelandContext::LandDetail->LocalData->eleProduct.get();
    auto group = products->productGroupMap.At(SurvivalScenario::kFieldGroup);
    group->stage.SetValue(3);
    group->nexStage.SetValue(1);
    EXPECT_EQ(Field()->CollectAndSend(p, reaping), (std::vector<int32_t>{300, 305}));
}

TEST_F(FarmViewTest, PromptsOnceForTheFieldAndNotWhileFarming) {
    CharacterPlayer* p = MakePlayer({0, 0, 0});
    auto* a = Entity<CropStageEntity>(300);
    auto* b = Entity<CropStageEntity>(301);
    auto prompts = [] {
        int n = 0;
        for (DialogBase* d : DialogUtil::Stack()) n += dynamic_cast<FarmEnterDialog*>(d) != nullptr;
        return n;
    };
    LandIconCustom* icon = Field()->landIcon;
    EXPECT_TRUE(icon->visible);
    EXPECT_EQ(icon->icon, 1101);
    BubbleTipDisplay* bubble = icon->bubbleTipDisplay;
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->Shown());
    EXPECT_EQ(bubble->IconId(), 1101);
    a->OnActorEnter(p);
    EXPECT_EQ(prompts(), 1);
    EXPECT_FALSE(icon->visible);
    EXPECT_FALSE(bubble->Shown());
    b->OnActorEnter(p);  // a second plot of the same field
    EXPECT_EQ(prompts(), 1);
    a->OnActorExit(p);  // still inside b: nothing
    EXPECT_EQ(Field()->ActorsInside().at(p), 1);
    b->OnActorExit(p);
    EXPECT_TRUE(Field()->ActorsInside().empty());
    EXPECT_TRUE(bubble->Shown());
    DialogUtil::CloseDialog<FarmEnterDialog>();
    // Entering while a farm action runs: the icon hides, no prompt.
    auto* seeding = ActionBasic::Find<ActionFarmSeeding>();
    p->StartAction(seeding, a->GetGameObject()->GetComponent<Interactable>(), false);
    ASSERT_NE(p->CurrentAction(), nullptr);
    a->OnActorEnter(p);
    EXPECT_EQ(prompts(), 0);
    EXPECT_FALSE(icon->visible);
}

// A farm group's stage as the grid actions read it (the homeland's field entity in the client).
class StagedGroup : public engine::Behaviour, public IFarmGroupStage {
public:
    int32_t stage = 0;
    int32_t CurrentStage() const override { return stage; }
};

// Each grid action fits exactly the stage of the group above its target, for the player only;
// a target under no group fits none.
TEST_F(FarmViewTest, TheGridActionsFollowTheStageOfTheGroupAboveTheirTarget) {
    auto* group = engine::GameObject::Create("Group")->AddComponent<StagedGroup>();
    auto* cell = engine::GameObject::Create("Cell", group->GetTransform());
    auto* held = engine::GameObject::Create("Plant", cell->GetTransform())->AddComponent<Interactable>();
    auto* loose = engine::GameObject::Create("Loose")->AddComponent<Interactable>();
    CharacterPlayer* p = MakePlayer({0, 0, 0});
    auto* npc = engine::GameObject::Create("Npc")->AddComponent<CharacterNPC>();
    ActionBasic* const grid[] = {ActionBasic::Find<ActionFarmGridSeeding>(), ActionBasic::Find<ActionFarmGridWatering>(),
                                 ActionBasic::Find<ActionFarmGridHarvesting>()};
    for (int32_t stage = 0; stage <= 4; ++stage) {
        group->stage = stage;
        for (int32_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("stage " + std::to_string(stage) + ", action " + std::to_string(i));
            ASSERT_NE(grid[i], nullptr);
            EXPECT_EQ(grid[i]->CanPerform(p, held), stage == i + 1);
            EXPECT_FALSE(grid[i]->CanPerform(npc, held));
            EXPECT_FALSE(grid[i]->CanPerform(p, loose));
        }
    }
    EXPECT_EQ(IFarmGroupStage::Holding(held), group);
    EXPECT_EQ(IFarmGroupStage::Holding(nullptr), nullptr);
    engine::DestroyImmediate(npc->GetGameObject());
    engine::DestroyImmediate(loose->GetGameObject());
    engine::DestroyImmediate(group->GetGameObject());
}

TEST_F(FarmViewTest, StagesBeyondTheOperateTypesAndFieldsWithoutARecordAreNotFarmed) {
    auto* plot = Entity<CropStageEntity>(300);
    EXPECT_EQ(plot->OperateTypeOf(1), FarmOperateType::Sowing);
    EXPECT_EQ(plot->OperateTypeOf(3), FarmOperateType::Harvest);
    EXPECT_EQ(plot->OperateTypeOf(4), FarmOperateType::None);
    EXPECT_EQ(plot->OperateTypeOf(0), FarmOperateType::None);
    EXPECT_EQ(ActionFarmBasic::ToolItemKey(FarmOperateType::Sowing), 803);
    EXPECT_EQ(ActionFarmBasic::ToolItemKey(FarmOperateType::Watering), 903);
    EXPECT_EQ(ActionFarmBasic::ToolItemKey(FarmOperateType::Harvest), 503);
    // The field's stage record gone: not initialised for farming, no prompt, no action fits.
    Field()->Release();
    HomelandContext::LandDetail->LocalData->eleProduct->productGroupMap.Remove(SurvivalScenario::kFieldGroup);
    Field()->Init();
    EXPECT_FALSE(Field()->Farming());
    EXPECT_EQ(Field()->CurrentStage(), 0);
    CharacterPlayer* p = MakePlayer({0, 0, 0});
    plot->OnActorEnter(p);
    EXPECT_TRUE(DialogUtil::Stack().empty());
    EXPECT_FALSE(ActionBasic::Find<ActionFarmSeeding>()->CanPerform(p, plot->GetGameObject()->GetComponent<Interactable>()));
}

TEST_F(FarmViewTest, PlantViewStagesWaterDelayAndGiganticHarvest) {
    auto* plot = Entity<CropStageEntity>(300);
    PlantActionBase* plant = plot->plantAction;
    ASSERT_NE(plant->SeedingModel(), nullptr);
    plant->ShowStage(1, true);
    EXPECT_FALSE(plant->SeedingModel()->ActiveSelf());
    EXPECT_FALSE(plant->MatureModel()->GetGameObject()->ActiveSelf());
    plant->soilColor = {1, 1, 1, 1};
    plant->ShowStage(3, false);
    EXPECT_EQ(plant->soilColor.r, 1.0f);
    plant->ShowStage(3, true);
    EXPECT_EQ(plant->soilColor.r, PlantActionBase::kWateredColor.r);
    const Vector3 centre = plot->GetTransform()->Position();
    const struct {
        float distance, delay;
    } waters[] = {{1.0f, 0}, {1.4f, 0}, {3.4f, 0.6f}, {9, 0.6f}};
    for (const auto& w : waters) {
        CharacterPlayer* p = MakePlayer(centre + Vector3{w.distance, 0, 0});
        plant->PlayOperateEffect(2, p);
        EXPECT_NEAR(plant->lastWaterDelay, w.delay, 1e-6) << w.distance;
        p->Release();
    }
    // A gigantic seed: its effect at scale 2 and ten pulses over one second for the player.
    ModelAssets::Set({1201, "Crop_Pumpkin", {"gigantic"}});
    plant->Init(1201);
    EffectPool::played.clear();
    Haptics::pulses.clear();
    GameOptions::Instance().vibrateOn = true;  // the pulses reach the device
    CharacterPlayer* p = MakePlayer(centre);
    plant->PlayOperateEffect(3, p);
    ASSERT_EQ(EffectPool::played.size(), 1u);
    EXPECT_EQ(EffectPool::played[0].name, "Land_VFX_1201");
    EXPECT_EQ(EffectPool::played[0].scale, 2.0f);
    Frames(70);
    EXPECT_EQ(Haptics::pulses.size(), 10u);
    GameOptions::Instance().vibrateOn = false;
    // A resource without a model record: no models (logged), no crash.
    PlantActionBase* other = Entity<CropStageEntity>(301)->plantAction;
    other->Init(999);
    EXPECT_EQ(other->LoadedSeed(), 1101);
}

TEST_F(FarmViewTest, GatheringEveryFourthHitAndTheBrokenLook) {
    CharacterPlayer* p = MakePlayer({13.2f, 0, 3});
    p->Data().BaseAttributes[static_cast<int32_t>(BasicAttr::HarvestCoefficient)] = 0.25f;
    p->Attributes().Recompute();
    auto* tree = Entity<CropResProgressEntity>(SurvivalScenario::kTree);
    auto* look = dynamic_cast<CropResProgressAnimBroken*>(tree->anim);
    ASSERT_NE(look, nullptr);
    const struct {
        int32_t left;
        int shown;  // the produce state shown, -1 none
        bool empty;
    } looks[] = {{5, 2, false}, {3, 2, false}, {2, 1, false}, {1, 0, false}, {0, -1, true}};
    for (const auto& l : looks) {
        look->ShowState(l.left, 5);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(look->produceStates[static_cast<size_t>(i)]->GetGameObject()->ActiveSelf(), i == l.shown) << l.left;
        EXPECT_EQ(look->emptyRoot->GetGameObject()->ActiveSelf(), l.empty);
        EXPECT_EQ(look->obsCollider->isTrigger, l.empty);
    }
    tree->RefreshProgress();
    RequestSender::Instance().Reset();
    auto* target = tree->GetInteractable();
    p->InteractWith(target);
    ASSERT_NE(dynamic_cast<ActionGather*>(p->CurrentAction()), nullptr);
    // "hit" at 0.5 s of a 1 s clip: hits at 0.5, 1.5, 2.5, 3.5 s; the fourth harvests.
    Frames(3 * 60 + 20);  // 3.33 s
    EXPECT_EQ(tree->Remaining(), 5);
    Frames(20);  // 3.67 s
    EXPECT_EQ(tree->Remaining(), 4);
    EXPECT_EQ(look->remaining, 4);  // the local result reached the look
    Frames(4 * 60);                 // 7.67 s: the next at 7.5 s
    EXPECT_EQ(tree->Remaining(), 3);
    p->StopCurrentAction();
    EXPECT_EQ(p->Data().GatherProgress, 0.0f);
}

}  // namespace

namespace {

TEST_F(FarmViewTest, ASowingWorkerWalksFromPlotToPlotAndItsUpdatesStayLocal) {
    engine::Random::InitState(7);
    RequestSender::Instance().Reset();
    auto* go = engine::GameObject::Create("Worker");
    go->SetActive(false);
    go->GetTransform()->SetPosition({6.5f, 0, 1.5f});
    auto* body = go->AddComponent<engine::CapsuleCollider>();
    body->radius = 0.3f;
    body->height = 1.2f;
    body->center = {0, 0.6f, 0};
    auto* agent = go->AddComponent<engine::NavAgent>();
    agent->speed = 3.5f;
    agent->acceleration = 1000;
    agent->radius = 0.3f;
    go->AddComponent<CharacterPathfind>();
    auto* det = engine::GameObject::Create("Detector", go->GetTransform())->AddComponent<Detector>();
    det->sectorRadius = 1.5f;
    auto* w = go->AddComponent<CharacterNPC>();
    go->SetActive(true);
    NpcSpawnArgs args;
    args.Id = 900;
    w->Init(args, {{static_cast<int32_t>(BasicAttr::MoveSpeed), 3.5f}});
    auto* seeding = ActionBasic::Find<ActionFarmSeeding>();
    w->StartAction(seeding, Entity<CropStageEntity>(300)->GetGameObject()->GetComponent<Interactable>(), false);
    ASSERT_EQ(w->CurrentAction(), seeding);
    auto allAt = [&](int32_t stage) {
        for (int32_t id : SurvivalScenario::Plots())
            if (Entity<CropStageEntity>(id)->Stage() != stage) return false;
        return true;
    };
    int frames = 0;
    while (!allAt(2) && frames < 60 * 60) Frames(1), ++frames;
    ASSERT_TRUE(allAt(2)) << "sown after " << frames << " frames";
    // The field moved on: the worker takes the plots' watering action and walks on.
    for (int i = 0; i < 120 && w->CurrentAction() == seeding; ++i) Frames(1);
    ASSERT_NE(w->CurrentAction(), nullptr);
    EXPECT_EQ(w->CurrentAction()->id, "FarmWatering");
    // No plot left that needs the next stage: the worker gives up.
    for (int32_t id : SurvivalScenario::Plots()) SetStage(id, 3);
    for (int i = 0; i < 60 * 10 && w->CurrentAction(); ++i) Frames(1);
    EXPECT_EQ(w->CurrentAction(), nullptr);
    EXPECT_TRUE(SentEvents("element.").empty());
    EXPECT_TRUE(HomelandContext::Dispatcher->Batcher().Batch().batchlist().empty());
}

}  // namespace

namespace {

// One plot of a live field destroyed while the player farms on it: the field forgets it, the
// farming tick and the field's other work go on with the rest.
TEST_F(FarmViewTest, AFieldOutlivesADestroyedPlot) {
    CharacterPlayer* p = MakePlayer({6.3f, 0, 3});
    auto* a = Entity<CropStageEntity>(300);
    auto* b = Entity<CropStageEntity>(305);
    a->OnActorEnter(p);
    b->OnActorEnter(p);
    DialogUtil::CloseDialog<FarmEnterDialog>();
    p->StartAction(ActionBasic::Find<ActionFarmSeeding>(), b->GetGameObject()->GetComponent<Interactable>(), false);
    ASSERT_NE(p->CurrentAction(), nullptr);
    engine::Destroy(a->GetGameObject());
    Frames(3);
    CropStageGroupEntity* field = Field();
    EXPECT_EQ(std::count(field->entities.begin(), field->entities.end(), nullptr), 0);
    EXPECT_EQ(field->entities.size(), SurvivalScenario::Plots().size() - 1);
    EXPECT_EQ(field->ActorsInside().at(p), 1);  // still on the other plot
    auto* seeding = ActionBasic::Find<ActionFarmSeeding>();
    for (int32_t id : SurvivalScenario::Plots())
        if (id != 300) SetStage(id, 1);
    const std::vector<int32_t> sent = field->CollectAndSend(p, seeding);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 300), 0);
    field->Release();
    field->Init();
    EXPECT_TRUE(field->Farming());
}

}  // namespace

namespace {

// Unlocked members pop in one after another over a second; members of other fields do not.
TEST_F(FarmViewTest, UnlockedMembersPopInOverASecondAndOtherFieldsDoNot) {
    std::vector<response::UnlockElementData> unlocked(3);
    unlocked[0].set_id(303);
    unlocked[1].set_id(100);  // another group's element
    unlocked[2].set_id(307);
    std::vector<const response::UnlockElementData*> bucket;
    for (const auto& u : unlocked) bucket.push_back(&u);
    Field()->OnElementsUnlocked(bucket);
    EXPECT_EQ(Field()->poppedIn, (std::vector<int32_t>{303, 307}));
    auto shown = [this](int32_t id) { return Entity<EleEntity>(id)->GetGameObject()->ActiveSelf(); };
    EXPECT_FALSE(shown(303));
    EXPECT_FALSE(shown(307));
    EXPECT_TRUE(shown(100));
    Frames(3);
    EXPECT_TRUE(shown(303));
    EXPECT_FALSE(shown(307));
    Frames(30);  // the second half of the second
    EXPECT_TRUE(shown(307));
    Frames(30);
    EXPECT_NEAR(Entity<EleEntity>(307)->GetTransform()->LocalScale().x, 1, 1e-3);
}

// With no member holding data the field's icon is hidden and stays where it was.
TEST_F(FarmViewTest, AFieldWithoutMemberDataHidesItsIconInPlace) {
    LandIconCustom* icon = Field()->landIcon;
    const Vector3 before = icon->GetTransform()->Position();
    for (int32_t id : SurvivalScenario::Plots()) HomelandContext::LandDetail->Data->elementMap.Remove(id);
    Field()->OnElementsUnlocked({});
    EXPECT_FALSE(icon->visible);
    const Vector3 after = icon->GetTransform()->Position();
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.z, before.z);
    EXPECT_TRUE(std::isfinite(after.x));
}

// A sown plot whose seed differs from the loaded one reloads its models before the stage shows.
TEST_F(FarmViewTest, ASownPlotWithAnotherSeedReloadsItsModels) {
    ModelAssets::Set({1201, "Crop_Pumpkin", {}});
    auto* plot = Entity<CropStageEntity>(300);
    ASSERT_EQ(plot->plantAction->LoadedSeed(), 1101);
    std::shared_ptr<homeland_model::ProductStageData> d;
    ASSERT_TRUE(ElementDataExtensions::TryGetProductStage(300, d) && d);
    d->stage.SetValue(plot->InitStage());
    plot->shownStage = plot->InitStage();
    d->productInfoMap.begin()->second->resId = 1201;
    d->stage.SetValue(2);
    response::ElementOperateResp resp;
    resp.set_behavior(public_::ElementOperateCropUpdate);
    resp.set_operatefromid(12345);  // no such character: shown without effect
    plot->OnOperateResp(resp, response::OperateDetailResp{});
    EXPECT_EQ(plot->plantAction->LoadedSeed(), 1201);
    EXPECT_EQ(plot->shownStage, 2);
}

// The player's automatic interaction starts on the ready node in front before one behind, and
// leaving a node's trigger while working on it ends the action.
TEST_F(FarmViewTest, TheAutoInteractionPrefersTheNodeInFrontAndLeavingEndsTheWork) {
    CharacterPlayer* p = MakePlayer({15, 0, 6});
    p->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 0, 0));  // facing +z, towards 401
    auto* behind = Entity<CropResProgressEntity>(SurvivalScenario::kTree);
    auto* front = Entity<CropResProgressEntity>(SurvivalScenario::kBush);
    ASSERT_TRUE(behind->CanHarvest() && front->CanHarvest());
    behind->OnActorEnter(p);
    front->OnActorEnter(p);
    EXPECT_EQ(p->AutoInteract().Pick(), front->GetInteractable());
    p->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(p->AutoInteract().Pick(), behind->GetInteractable());
    p->InteractWith(behind->GetInteractable());
    ASSERT_NE(dynamic_cast<ActionGather*>(p->CurrentAction()), nullptr);
    front->OnActorExit(p);  // another node: the work goes on
    EXPECT_NE(p->CurrentAction(), nullptr);
    behind->OnActorExit(p);
    EXPECT_EQ(p->CurrentAction(), nullptr);
    EXPECT_EQ(p->AutoInteract().Count(), 0u);
}

}  // namespace

namespace {

// The soil's colour reaches its renderer's property block, the material itself stays shared.
TEST_F(FarmViewTest, TheWateredSoilColourIsWrittenToTheSoilsPropertyBlock) {
    PlantActionBase* plant = Entity<CropStageEntity>(300)->plantAction;
    if (!plant->ground) plant->ground = engine::GameObject::Create("Soil", plant->GetTransform())->GetTransform();
    auto* soil = plant->ground->GetGameObject()->GetComponent<engine::Renderer>();
    if (!soil) soil = plant->ground->GetGameObject()->AddComponent<engine::Renderer>();
    const auto shared = soil->material;
    plant->ShowStage(3, true);
    engine::MaterialPropertyBlock block;
    soil->GetPropertyBlock(block);
    const int32_t id = engine::Shader::PropertyToID("_BaseColor");
    ASSERT_TRUE(block.HasColor(id));
    EXPECT_EQ(block.GetColor(id).r, PlantActionBase::kWateredColor.r);
    EXPECT_EQ(soil->material, shared);
    EXPECT_FALSE(shared->HasColor(id));
}

}  // namespace

namespace {

// A worker's harvest goes into its back container, one item per harvest.
TEST_F(FarmViewTest, AWorkersHarvestAddsOneBackItem) {
    auto* go = engine::GameObject::Create("Worker");
    go->SetActive(false);
    go->GetTransform()->SetPosition({7, 0, 2});
    auto* w = go->AddComponent<CharacterNPC>();
    go->SetActive(true);
    NpcSpawnArgs args;
    args.Id = 920;
    args.HasBackItems = true;
    w->Init(args, {{static_cast<int32_t>(BasicAttr::Storage), 5}});
    ASSERT_NE(w->BackItems(), nullptr);
    PlantActionBase* plant = Entity<CropStageEntity>(300)->plantAction;
    plant->PlayOperateEffect(3, w);
    EXPECT_EQ(w->BackItems()->Carried(), 1);
    plant->PlayOperateEffect(3, w);
    EXPECT_EQ(w->BackItems()->Carried(), 2);
    w->Release();
}

}  // namespace

namespace {

// A field filled through its group base (as the map creator fills groups) knows its plots.
TEST_F(FarmViewTest, AFieldFilledThroughItsGroupBaseKnowsItsPlots) {
    auto* go = engine::GameObject::Create("Field");
    auto* field = go->AddComponent<CropStageGroupEntity>();
    ElementGroupEntity* group = field;
    group->groupId = SurvivalScenario::kFieldGroup;
    auto* plot = Entity<CropStageEntity>(300);
    group->entities.push_back(plot);
    field->Init();
    ASSERT_TRUE(field->Farming());
    EXPECT_EQ(plot->Group, field);
    CharacterPlayer* p = MakePlayer({0, 0, 0});
    plot->OnActorEnter(p);
    EXPECT_EQ(field->ActorsInside().count(p), 1u);
    plot->OnActorExit(p);
    field->Release();
    Field()->Release();
    Field()->Init();  // the fixture's own field takes the plot back
    EXPECT_EQ(plot->Group, Field());
}

}  // namespace

namespace {

// Both nodes lie beside a player facing +x: the last one entered is taken, and the player turns
// to it; holding the stick ends the work, releasing it resumes it, and an interaction with
// something that is no node is never ended by the stick.
TEST_F(FarmViewTest, TheAutoHarvestTakesTheLastNodeOutsideTheConeAndYieldsToTheStick) {
    CharacterPlayer* p = MakePlayer({15, 0, 6});
    auto* tree = Entity<CropResProgressEntity>(SurvivalScenario::kTree);
    auto* bush = Entity<CropResProgressEntity>(SurvivalScenario::kBush);
    tree->OnActorEnter(p);
    bush->OnActorEnter(p);
    AutoHarvester& auto_ = p->AutoInteract();
    auto_.Tick();
    EXPECT_EQ(p->CurrentTarget(), bush->GetInteractable());
    EXPECT_TRUE(p->FacingTurning());

    stick->DriverPress({1, 0});
    auto_.Tick();
    EXPECT_TRUE(p->IsIdle());
    auto_.Tick();
    EXPECT_TRUE(p->IsIdle());
    stick->DriverRelease();
    auto_.Tick();
    EXPECT_EQ(p->CurrentTarget(), bush->GetInteractable());

    // Busy with a node outside the cone: the player keeps turning to it, nothing new starts.
    p->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    p->StopMovement();
    auto_.Tick();
    EXPECT_EQ(p->CurrentTarget(), bush->GetInteractable());
    EXPECT_TRUE(p->FacingTurning());

    p->StopCurrentAction();
    Interactable* plot = Entity<CropStageEntity>(300)->GetGameObject()->GetComponent<Interactable>();
    ASSERT_NE(plot, nullptr);
    p->InteractWith(plot);
    ASSERT_EQ(p->CurrentTarget(), plot);
    stick->DriverPress({1, 0});
    auto_.Tick();
    EXPECT_EQ(p->CurrentTarget(), plot);
    stick->DriverRelease();
}

// The harvest check: a full bag shows the warehouse tip (once within its quiet window) and an
// unmet interaction condition the limit bubble with the condition's value; the node stays
// blocked until the player leaves it.
TEST_F(FarmViewTest, TheAutoHarvestBlocksANodeThatFailsItsCheckUntilThePlayerLeaves) {
    using Cond = ::Core::Model::Component::Condition::ConditionCfg;
    struct Case {
        const char* name;
        bool fullBag;
        int64_t conditionValue;  // 0: no condition
        int tips;
        std::vector<std::pair<int32_t, int32_t>> bubbles;
    };
    const Case cases[] = {
        {"full bag", true, 0, 1, {}},
        {"unmet condition", false, 7, 0, {{SurvivalScenario::kBush, 7}}},
        {"value beyond 32 bits", false, int64_t{1} << 40, 0, {{SurvivalScenario::kBush, INT32_MAX}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TipManager::Reset();
        CharacterPlayer* p = MakePlayer({15, 0, 6});
            auto* tree = Entity<CropResProgressEntity>(SurvivalScenario::kTree);
        auto* bush = Entity<CropResProgressEntity>(SurvivalScenario::kBush);
        auto& land = *HomelandContext::LandDetail;
        auto rule = land.OperationRule;
        if (c.fullBag) {
            land.OperationRule = std::make_shared<homeland_model::MapOperationRule>();
            land.OperationRule->resLimitType = 1;
            land.OperationRule->filterItem.Add(11);
            land.Data->maxCapacity.SetValue(0);
        }
        auto* profile = ElementDataExtensions::FindProfile(SurvivalScenario::kBush);
        ASSERT_TRUE(profile && profile->attr);
        const auto attr = profile->attr;
        if (c.conditionValue) {
            // A private attribute record, so the tree keeps its own conditions.
            profile->attr = std::make_shared<std::remove_reference_t<decltype(*profile->attr)>>(*profile->attr);
            auto cond = std::make_shared<Cond>();
            cond->Key = "no_such_condition";
            cond->Value = c.conditionValue;
            profile->attr->interactCondList = {cond};
        }
        auto* bubbles = static_cast<RecInteractBubbleManager*>(game->interactBubbleManager);
        bubbles->limitBubbles.clear();
        tree->OnActorEnter(p);
        bush->OnActorEnter(p);
        AutoHarvester& auto_ = p->AutoInteract();
        auto_.Tick();  // the bush, last entered, fails
        EXPECT_TRUE(auto_.IsBlocked(bush->GetInteractable()));
        EXPECT_TRUE(p->IsIdle());
        auto_.Tick();  // then the tree: taken unless the bag is full
        EXPECT_EQ(auto_.IsBlocked(tree->GetInteractable()), c.fullBag);
        EXPECT_EQ(p->CurrentTarget(), c.fullBag ? nullptr : tree->GetInteractable());
        EXPECT_EQ(std::count(TipManager::Shown.begin(), TipManager::Shown.end(), AutoHarvester::kWarehouseFull), c.tips);
        EXPECT_EQ(bubbles->limitBubbles, c.bubbles);
        // Leaving and coming back checks the node again.
        p->StopCurrentAction();
        bush->OnActorExit(p);
        EXPECT_FALSE(auto_.IsBlocked(bush->GetInteractable()));
        bush->OnActorEnter(p);
        EXPECT_FALSE(auto_.IsBlocked(bush->GetInteractable()));
        land.OperationRule = rule;
        profile->attr = attr;
        engine::DestroyImmediate(p->GetGameObject());
    }
}

}  // namespace

namespace {

// Which of the warehouse's buttons a level shows, their actions and their pop-in.
TEST(WareHouseButtonInfoTest, TheLevelDecidesTheUpgradeAndSpeedUpButtons) {
    engine::Player loop(std::make_shared<engine::ManualClock>());
    auto* info = engine::GameObject::Create("Buttons")->AddComponent<WareHouseButtonInfo>();
    for (auto& b : info->buttons) {
        auto* holder = engine::GameObject::Create("Holder", info->GetTransform());
        b = engine::Ref<PointBubbleBase>(engine::GameObject::Create("Button", holder->GetTransform())->AddComponent<PointBubbleBase>());
    }
    struct Case {
        bool underConstruction;
        int32_t level;
        bool upgrade, speedUp;
    };
    const Case cases[] = {
        {false, 3, true, false},
        {true, 0, false, false},  // a first construction
        {true, 2, false, true},   // an upgrade under way
    };
    int taps[3] = {0, 0, 0};
    info->SetActions([&] { ++taps[0]; }, [&] { ++taps[1]; }, [&] { ++taps[2]; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        info->SetState(c.underConstruction, c.level);
        EXPECT_EQ(info->ButtonShown(WareHouseButtonInfo::Upgrade), c.upgrade);
        EXPECT_EQ(info->ButtonShown(WareHouseButtonInfo::SpeedUp), c.speedUp);
        EXPECT_TRUE(info->ButtonShown(WareHouseButtonInfo::SlotOpt));
        EXPECT_TRUE(info->buttons[WareHouseButtonInfo::SpeedUp]->GetGameObject()->ActiveSelf());  // its holder switches
    }
    for (int i = 0; i < 3; ++i) info->buttons[size_t(i)]->ClickAction();
    EXPECT_EQ(taps[0] + taps[1] + taps[2], 3);
    EXPECT_EQ(taps[1], 1);

    info->Hide();
    EXPECT_FALSE(info->Shown());
    info->Show();
    engine::Transform* slot = info->buttons[WareHouseButtonInfo::SlotOpt]->GetTransform();
    EXPECT_FLOAT_EQ(slot->LocalScale().x, 0);
    for (int i = 0; i < 3; ++i) loop.Tick(0.05f);
    EXPECT_GT(slot->LocalScale().x, 0.5f);  // growing
    info->Show();  // shown again mid-pop: starts over from 0
    EXPECT_FLOAT_EQ(slot->LocalScale().x, 0);
    for (int i = 0; i < 6; ++i) loop.Tick(0.05f);
    EXPECT_FLOAT_EQ(slot->LocalScale().x, 1);
}

// The warehouse's buttons: hidden until the player walks in, gone when the player leaves or a
// dialog's focus view opens, back when it closes; the slots button opens the slot preview.
TEST_F(FarmViewTest, TheWarehouseButtonsShowWhileThePlayerIsThereAndNotInFocus) {
    auto* storage = Entity<BuildingStorage>(SurvivalScenario::kWarehouse);
    ASSERT_NE(storage, nullptr);
    ASSERT_NE(storage->buttonInfo, nullptr);
    WareHouseButtonInfo* buttons = storage->buttonInfo;
    EXPECT_FALSE(buttons->Shown());
    // Built and at its last level: the upgrade button, no speed-up.
    EXPECT_TRUE(buttons->ButtonShown(WareHouseButtonInfo::Upgrade));
    EXPECT_FALSE(buttons->ButtonShown(WareHouseButtonInfo::SpeedUp));
    CharacterPlayer* p = MakePlayer({0, 0, 0});
    storage->OnActorEnter(p);
    EXPECT_TRUE(buttons->Shown());
    storage->OnActorExit(p);
    EXPECT_FALSE(buttons->Shown());

    storage->OnActorEnter(p);
    buttons->buttons[WareHouseButtonInfo::SlotOpt]->ClickAction();
    EXPECT_TRUE(DialogUtil::IsDialogShowing<ElementSlotPreviewDialog>());
    EXPECT_FALSE(buttons->Shown());
    EXPECT_FALSE(storage->HeadInfo()->GetGameObject()->ActiveSelf());
    DialogUtil::CloseAll();
    EXPECT_TRUE(buttons->Shown());
    EXPECT_TRUE(storage->HeadInfo()->GetGameObject()->ActiveSelf());
}

}  // namespace

namespace {

// The warehouse panel's boost follows the land's capacity buffs for the warehouse's tags, and its
// capacity the bag's capacity changes; after the warehouse is released neither moves it.
TEST_F(FarmViewTest, TheWarehousePanelFollowsTheCapacityBuffs) {
    auto* storage = Entity<BuildingStorage>(SurvivalScenario::kWarehouse);
    ASSERT_NE(storage, nullptr);
    auto& land = *HomelandContext::LandDetail;
    ASSERT_TRUE(land.Buffs && land.Buffs->storageCapacity);
    auto* profile = ElementDataExtensions::FindProfile(SurvivalScenario::kWarehouse);
    ASSERT_TRUE(profile && profile->attr);
    if (profile->attr->tags.Empty()) profile->attr->tags.Add(std::string("warehouse"));
    const std::string tag = *profile->attr->tags.begin();
    WareHouseTopInfo* panel = storage->HeadInfo();
    EXPECT_FALSE(panel->boosted);
    land.Buffs->storageCapacity->addCapacity.SetItem(tag, 0.5f);
    EXPECT_TRUE(panel->boosted);
    land.Buffs->storageCapacity->addCapacity.SetItem(tag, 0.0f);
    EXPECT_FALSE(panel->boosted);

    panel->model.capacity = -1;
    ASSERT_TRUE(storage->Data.elementBag);
    storage->Data.elementBag->capacity.SetValue(storage->Data.elementBag->capacity.Value() + 10);
    EXPECT_EQ(panel->model.capacity, storage->Capacity());

    storage->Release();
    land.Buffs->storageCapacity->addCapacity.SetItem(tag, 0.5f);
    EXPECT_FALSE(panel->boosted);
}

}  // namespace
