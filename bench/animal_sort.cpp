// The animal hub's orders over 500 animals against std::stable_sort on keys computed beforehand,
// with the allocations of one sort.
#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "BenchSupport.h"
#include "game/app/ConfigTables.h"
#include "game/animals/AnimalQuery.h"
#include "game/app/GameData.h"
#include "game/animals/ui/AnimalUpgradePanel.h"
#include "engine/core/GameObject.h"
#include "model/UserData.h"
#include "model/Animal.h"
#include "model/Resource.h"
#include "model/RoleBird.h"

namespace {

constexpr int kAnimals = 500;

// Builds the animals once and also fills the global tables, RoleConfig and Res, that the game code
// under test works with. Each benchmark calls it before reading the allocation count, so the setup
// is not charged to a sort.
std::vector<AnimalQuery::Item>& Items() {
    static std::vector<AnimalQuery::Item> items = [] {
        AnimalQuery::RoleConfig = std::make_shared<Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        AnimalQuery::RoleConfig->animalStarCfg->AnimalMaxStar = 5;
        for (int s = 1; s <= 5; ++s) {
            auto rule = std::make_shared<Core::Model::WorldV2::RoleConfig::AnimalStarReqRule>();
            rule->Star = s;
            rule->ReqAnimalCnt = 1;
            rule->ReqAnimalStar = s;
            AnimalQuery::RoleConfig->animalStarCfg->AnimalStarReqRuleMap.Set(s, rule);
        }
        ConfigTables::Res = std::make_shared<Core::Model::WorldV2::Resource::ResCfgBundle>();
        // Model ids 800 to 839 with rarities 0 to 4, eight models of each; model 807 has rarity 2.
        for (int m = 0; m < 40; ++m) {
            auto asset = std::make_shared<Core::Model::WorldV2::Resource::AssetsModel>();
            asset->id = 800 + m;
            asset->rarity = m % 5;
            ConfigTables::Res->assetsModel.Set(asset->id, asset);
        }
        std::vector<AnimalQuery::Item> out;
        // A fixed seed gives the same animals in every run, so results can be compared. The
        // unsigned arithmetic wraps by definition. The first step gives 3554416254, so animal 1
        // gets model 800 + 54236 % 40 = 836 and star 1 + 13884438 % 5 = 4.
        uint32_t seed = 12345;
        for (int i = 0; i < kAnimals; ++i) {
            seed = seed * 1103515245u + 12345u;
            auto animal = std::make_shared<Core::Model::Animal::AnimalData>();
            // Ids are unique, so the baseline key, which ends in the id, never ties.
            animal->id = i + 1;
            animal->modelId = 800 + int(seed >> 16) % 40;
            animal->star = 1 + int(seed >> 8) % 5;
            auto item = std::make_shared<AnimalListItemData>();
            item->Animal = animal;
            out.push_back(item);
        }
        return out;
    }();
    return items;
}

using BaseKey = std::tuple<int, int, int, int, int, int>;

void BM_StableSortPrecomputed(benchmark::State& state) {
    const auto& items = Items();
    std::vector<std::pair<BaseKey, AnimalQuery::Item>> keyed;
    for (const auto& item : items) {
        const auto& a = *item->Animal;
        // Rarity is looked up here, outside the timed loop, so the baseline pays for comparing and
        // moving only. The two leading slots are equal for every animal and never decide the
        // order.
        keyed.emplace_back(BaseKey{0, 0, AnimalQuery::GetRarity(a.modelId), a.star, a.modelId, a.id}, item);
    }
    for (auto _ : state) {
        // Sorting keyed itself would hand the next iteration sorted input. The cost of this copy
        // is part of the baseline time.
        auto copy = keyed;
        // Compares the keys alone, in descending order: rarity 4 comes before rarity 3, and within
        // one rarity the higher star comes first.
        std::stable_sort(copy.begin(), copy.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_SortForUpgrade(benchmark::State& state) {
    const auto& items = Items();
    const long since = bench::Allocations();
    // The input is const, so every iteration starts from the same unsorted order.
    for (auto _ : state) benchmark::DoNotOptimize(AnimalQuery::SortForUpgrade(items).data());
    bench::SetAllocationCounter(state, "allocs/sort", since);
}

void BM_SortForMaterialPick(benchmark::State& state) {
    const auto& items = Items();
    const long since = bench::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(AnimalQuery::SortForMaterialPick(items, 250).data());
    bench::SetAllocationCounter(state, "allocs/sort", since);
}

// A tap on a card of the merge panel: the base chosen (materials sorted first), then taken back.
void BM_MergePanelTap(benchmark::State& state) {
    auto& map = GameData::User().animal->animalMap;
    // The map is global user data and the library may call this function several times while it
    // settles on an iteration count, so it is emptied and refilled before each panel is set up.
    map.Clear();
    for (const auto& item : Items()) map.Set(item->Animal->id, item->Animal);
    auto* panel = engine::GameObject::Create("AnimalUpgradePanel")->AddComponent<AnimalUpgradePanel>();
    panel->Init();
    const long since = bench::Allocations();
    for (auto _ : state) {
        // Holds its own copy of the list entry, because a click may rearrange candidates and the
        // second click has to hit the same card. The pair returns the panel to its starting state
        // for the next iteration. The list must not be empty here.
        auto card = panel->candidates[panel->candidates.size() / 2];
        panel->OnCandidateClick(*card);
        panel->OnCandidateClick(*card);
        benchmark::DoNotOptimize(panel->candidates.data());
    }
    // Divides by two taps per iteration, so the counter is per tap, while the reported time covers
    // both.
    bench::SetAllocationCounter(state, "allocs/tap", since, 2);
    state.SetItemsProcessed(state.iterations() * 2);
}

}  // namespace

// All four use microseconds because the ratios divide the times as reported.
BENCHMARK(BM_MergePanelTap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StableSortPrecomputed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortForUpgrade)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortForMaterialPick)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    bench::RatioReporter reporter(34, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        // These lines are printed after all chosen benchmarks have run. If a command-line filter
        // leaves out the baseline, none of the three appears.
        r.PrintRatio("upgrade order vs stable sort", "BM_SortForUpgrade", "BM_StableSortPrecomputed", 2.0);
        r.PrintRatio("material order vs stable sort", "BM_SortForMaterialPick", "BM_StableSortPrecomputed", 2.0);
        // Two taps per iteration: within 3x of the sort each.
        r.PrintRatio("two merge-panel taps vs stable sort", "BM_MergePanelTap", "BM_StableSortPrecomputed", 6.0);
    });
}
