// The role manager, measured in the same run: one animal among 1,000 placed ones moves to
// another element (its character destroyed and made anew), against diffing two plain maps of
// 1,000 animal -> element entries (limit 2x); characters made per change reported (limit 1).
#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameData.h"
#include "game/homeland/ui/RoleManager.h"
#include "game/survival/CharacterNPC.h"
#include "model/Animal.h"
#include "model/Land.h"
#include "model/UserData.h"

#include "BenchSupport.h"

namespace {

constexpr int32_t kAnimals = 1000, kModel = 11, kFirstElement = 5000;

void BM_SyncAfterOneMove(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Template::Register("model_quest_npc", [](engine::GameObject& root) { root.AddComponent<CharacterNPC>(); });
    HomelandContext::Reset();
    auto& land = *HomelandContext::LandDetail;
    land.LandType = 2;
    GameData::Reset();
    auto animals = std::make_shared<::Core::Model::Animal::AnimalDataBundle>();
    GameData::User().animal = animals;
    for (int32_t id = 1; id <= kAnimals; ++id) {
        auto a = std::make_shared<::Core::Model::Animal::AnimalData>();
        a->id = id;
        a->modelId = kModel;
        a->attrMap.SetItem(1, 5.0f);
        animals->animalMap.SetItem(id, a);
        land.Data->animalInElementMap.SetItem(id, kFirstElement + id);
    }
    auto* roles = engine::GameObject::Create("Roles")->AddComponent<RoleManager>();
    roles->Init();
    const int32_t made = roles->NpcCount();
    auto& placed = land.Data->animalInElementMap;
    int32_t at = kFirstElement;
    for (auto _ : state) {
        placed.SetItem(kAnimals / 2, at ^= 1);  // the change; the manager syncs on it
        engine::Runtime::Get().ProcessPendingDestroy();
    }
    state.counters["made/change"] = static_cast<double>(roles->NpcCount() - made) / static_cast<double>(state.iterations());
    if (roles->SlotCount() != static_cast<size_t>(kAnimals)) state.SkipWithError("characters lost");
    engine::DestroyImmediate(roles->GetGameObject());
    engine::Runtime::Get().ProcessPendingDestroy();
    GameData::Reset();
    HomelandContext::Reset();
}
BENCHMARK(BM_SyncAfterOneMove);

// Both maps walked: each old entry looked up in the new map, each new one in the old.
void BM_PlainMapDiff(benchmark::State& state) {
    std::unordered_map<int32_t, int32_t> before, after;
    for (int32_t id = 1; id <= kAnimals; ++id) before[id] = after[id] = kFirstElement + id;
    int32_t at = kFirstElement;
    for (auto _ : state) {
        after[kAnimals / 2] = at ^= 1;
        int changed = 0;
        for (const auto& [id, element] : before) {
            const auto it = after.find(id);
            if (it == after.end() || it->second != element) ++changed;
        }
        for (const auto& [id, element] : after) changed += before.count(id) ? 0 : 1;
        before[kAnimals / 2] = at;
        benchmark::DoNotOptimize(changed);
    }
}
BENCHMARK(BM_PlainMapDiff);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        r.PrintRatio("sync after one move / plain map diff", "BM_SyncAfterOneMove", "BM_PlainMapDiff", 2.0);
        double v = 0;
        if (r.Counter("BM_SyncAfterOneMove", "made/change", v))
            std::printf("%-40s made/change %.3f%s\n", "BM_SyncAfterOneMove", v, v <= 1.0 ? "  ok" : "  OVER");
    });
}
