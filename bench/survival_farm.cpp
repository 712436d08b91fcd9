// The farming tick of a 100-plot crop field with 5 farming characters, against a plain loop that
// makes the same detector tests (limit 3x); allocations per physics step reported.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/ModelAliases.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/FarmActions.h"
#include "game/survival/Interactable.h"
#include "game/survival/ui/CropEntity.h"
#include "sandbox/game/SurvivalScenario.h"

#include "BenchSupport.h"

namespace {

using sandbox::SurvivalScenario;
constexpr int kPlots = 100, kFarmers = 5;

// plots and positions have the same order and length, so both benchmarks test the same places. The
// pointers are to components of objects created in TheField.
struct Field {
    CropStageGroupEntity* field = nullptr;
    std::vector<CropStageEntity*> plots;
    std::vector<CharacterPlayer*> farmers;
    std::vector<engine::Vector3> positions;
};

// The field is built on the first call and then shared, so both benchmarks see the same farmers
// and plots.
Field& TheField() {
    static Field f = [] {
        engine::Log::SetConsole(false);
        Field x;
        auto land = std::make_shared<LandDetail>();
        land->LandId = SurvivalScenario::kLandId;
        land->LocalData->eleProduct = std::make_shared<::Core::Model::WorldV2::Element::ElementProductData>();
        // The land becomes the current one before the field or a farmer is initialised, so code
        // that reads it from the context finds it there.
        HomelandContext::LandDetail = land;
        auto group = std::make_shared<::Core::Model::WorldV2::Element::ProductGroupStageData>();
        group->id = SurvivalScenario::kFieldGroup;
        group->stage.SetValue(1);
        group->nexStage.SetValue(2);
        land->LocalData->eleProduct->productGroupMap.SetItem(group->id, group);
        auto* fieldObject = engine::GameObject::Create("Field");
        x.field = fieldObject->AddComponent<CropStageGroupEntity>();
        x.field->groupId = SurvivalScenario::kFieldGroup;
        // The actions must be loaded before Find<ActionFarmSeeding>() is called for the farmers
        // below.
        ActionBasic::LoadAll("Actions");
        for (int i = 0; i < kPlots; ++i) {
            const int32_t id = 1000 + i;
            SurvivalScenario::SetElementGroup(*land, id, SurvivalScenario::kFieldGroup, 10);
            SurvivalScenario::SetElementData(*land, id);
            auto stage = std::make_shared<homeland_model::ProductStageData>();
            stage->stage.SetValue(1);
            auto product = std::make_shared<::Core::Model::WorldV2::Element::ProductInfoData>();
            product->resId = 1101;
            product->allProductCnt.SetValue(1);
            stage->productInfoMap.SetItem(0, product);
            land->LocalData->eleProduct->productMap.SetItem(id, stage);
            auto* go = engine::GameObject::Create("Plot");
            // Plots form a 10 x 10 grid one unit apart: plot 37 has id 1037 and stands at (7, 0,
            // 3).
            go->GetTransform()->SetPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
            auto* plot = go->AddComponent<CropStageEntity>();
            plot->id = id;
            plot->OperateTypes = {FarmOperateType::Sowing, FarmOperateType::Watering, FarmOperateType::Harvest};
            go->AddComponent<Interactable>();
            x.plots.push_back(plot);
            x.field->entities.push_back(plot);
            // Stored by value, so the plain loop pays for the detector test but not for reaching
            // the transform. The copies stay right because plots do not move here.
            x.positions.push_back(go->GetTransform()->Position());
        }
        // Called once all 100 plots have their ids and are in the field's list.
        x.field->Init();
        // Farmers beside the field, facing away: every detector test fails, nothing is sent.
        for (int k = 0; k < kFarmers; ++k) {
            auto* go = engine::GameObject::Create("Farmer");
            // The farmer stays inactive until its detector child, its component and its id are in
            // place, so activation meets a complete object.
            go->SetActive(false);
            // Farmers stand at z 0, 2, 4, 6 and 8, three units beside the column of plots at x =
            // 0.
            go->GetTransform()->SetPosition({-3.0f, 0, static_cast<float>(k * 2)});
            go->GetTransform()->SetRotation(engine::Quaternion::Euler(0, -90, 0));
            engine::GameObject::Create("Detector", go->GetTransform())->AddComponent<Detector>();
            auto* p = go->AddComponent<CharacterPlayer>();
            p->id = 106 + k;
            go->SetActive(true);
            p->Init();
            // All five farmers start seeding with plot 0 as the target, then each enters a plot of
            // its own: farmer 3 enters plot 3 at (3, 0, 0).
            p->StartAction(ActionBasic::Find<ActionFarmSeeding>(), x.plots[0]->GetGameObject()->GetComponent<Interactable>(), false);
            x.plots[static_cast<size_t>(k)]->OnActorEnter(p);
            x.farmers.push_back(p);
        }
        return x;
    }();
    return f;
}

void BM_FarmingTick(benchmark::State& state) {
    Field& f = TheField();
    // Read after TheField, so that building the scene does not count as allocations of a step.
    const long before = bench::Allocations();
    // The field's step is called directly, without a player tick, so engine and physics time stay
    // out of the comparison.
    for (auto _ : state) f.field->FixedUpdate();
    bench::SetAllocationCounter(state, "allocs/step", before);
}
BENCHMARK(BM_FarmingTick);

void BM_PlainDetectorLoop(benchmark::State& state) {
    Field& f = TheField();
    int hits = 0;
    for (auto _ : state) {
        // 5 farmers x 100 positions make 500 tests per pass. The sum, kept alive by DoNotOptimize,
        // stops the compiler from dropping tests whose result is not otherwise used.
        for (CharacterPlayer* c : f.farmers)
            for (const engine::Vector3& p : f.positions) hits += c->GetDetector()->Contains(p);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PlainDetectorLoop);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        // The limit compares one field step with one pass of 500 tests: if the loop takes 4 us,
        // the step may take 12 us.
        r.PrintRatio("farming tick / plain loop", "BM_FarmingTick", "BM_PlainDetectorLoop", 3.0);
    });
}
