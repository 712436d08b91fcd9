// Online configuration tables: OnlineModelGetter<T>::Parse of 10,000 rows against a hand-written
// split parser filling the same records (within 3x), and CombineModelExt::GetModelDict over
// 10,000 growth records against hand-written copies (within 5x); allocations per row.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

#include "platform/online/OnlineModel.h"

#include "BenchSupport.h"

namespace benchonline {

using namespace OnlineModels;
using namespace OnlineModels::Combine;

// The record both parsers fill. GetModelKey returns the id, which is also the key the hand-written
// parser stores its rows under.
struct Prop : OnlineModel {
    int32_t id = 0;
    std::string name;
    int32_t price = 0;
    float weight = 0;
    std::string icon;
    int32_t GetModelKey() const override { return id; }
};
// The reflected names are the same five, in the same order, as the header columns PropTable
// writes, so a column renamed in one place has to be renamed in the other.
ENGINE_REFLECT(Prop, ENGINE_FIELD(id), ENGINE_FIELD(name), ENGINE_FIELD(price), ENGINE_FIELD(weight), ENGINE_FIELD(icon))

struct Basic : CombineModel {
    int32_t level = 0;
    int32_t cost = 0;
    std::string icon;
    float speed = 0;
    int32_t hp = 0;
};
// Basic and Growth have the same fields, but Fresh gives a Growth only its Id, level and cost;
// icon, speed and hp are left for the merge to bring over from Basic.
ENGINE_REFLECT(Basic, ONLINE_MODEL_ID, ENGINE_FIELD(level), ENGINE_FIELD(cost), ENGINE_FIELD(icon), ENGINE_FIELD(speed),
               ENGINE_FIELD(hp))
struct Growth : CombineModel {
    int32_t level = 0;
    int32_t cost = 0;
    std::string icon;
    float speed = 0;
    int32_t hp = 0;
};
ENGINE_REFLECT(Growth, ONLINE_MODEL_ID, ENGINE_FIELD(level), ENGINE_FIELD(cost), ENGINE_FIELD(icon), ENGINE_FIELD(speed),
               ENGINE_FIELD(hp))

constexpr int kRows = 10000;

// Built once and shared by both parsers, so they read identical text. Row 51 is
// "51,prop_51,153,1.5,icon_1.png". Every row ends with a newline, and BM_HandSplit relies on that
// to find the end of the last row.
const std::string& PropTable() {
    static const std::string t = [] {
        std::string s = "#props\nid,name,price,weight,icon\n";
        for (int i = 0; i < kRows; ++i)
            s += std::to_string(i) + ",prop_" + std::to_string(i) + "," + std::to_string(i * 3) + ",1.5,icon_" +
                 std::to_string(i % 50) + ".png\n";
        return s;
    }();
    return t;
}

void BM_HandSplit(benchmark::State& state) {
    const std::string& t = PropTable();
    for (auto _ : state) {
        engine::Dictionary<int32_t, std::shared_ptr<Prop>> dict(kRows);
        // The inner find stops at the note's newline (position 6), the outer one at the header's
        // (position 32), so the first row starts at 33.
        size_t pos = t.find('\n', t.find('\n') + 1) + 1;  // after the note and the header
        while (pos < t.size()) {
            size_t end = t.find('\n', pos);
            std::string_view line(t.data() + pos, end - pos);
            std::string_view cell[5];
            size_t s = 0;
            for (int c = 0; c < 5; ++c) {
                // The first four cells end at a comma and the fifth takes the rest of the line.
                // After the fifth, s lies past the line's end and is not used again.
                size_t comma = c < 4 ? line.find(',', s) : line.size();
                cell[c] = line.substr(s, comma - s);
                s = comma + 1;
            }
            auto p = std::make_shared<Prop>();
            std::from_chars(cell[0].data(), cell[0].data() + cell[0].size(), p->id);
            p->name = cell[1];
            std::from_chars(cell[2].data(), cell[2].data() + cell[2].size(), p->price);
            // std::stof takes a std::string, so the cell is copied out of the table first;
            // from_chars above reads the id and price in place.
            p->weight = std::stof(std::string(cell[3]));
            p->icon = cell[4];
            // The key is read while p still owns the record; the next line moves p into the
            // dictionary and leaves it empty.
            const int32_t key = p->id;
            dict[key] = std::move(p);
            pos = end + 1;
        }
        benchmark::DoNotOptimize(dict.Count());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Parse(benchmark::State& state) {
    const std::string& t = PropTable();
    // Read after PropTable has returned, so building the text does not count towards the
    // allocations per row.
    const long before = bench::Allocations();
    for (auto _ : state) {
        // Parse leaves its result in the getter's static modelDict, which is why the count is read
        // from there and not from a return value.
        OnlineModelGetter<Prop>::Parse(t);
        benchmark::DoNotOptimize(OnlineModelGetter<Prop>::modelDict->Count());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    bench::SetAllocationCounter(state, "allocs/row", before, kRows);
}

// Stores basic records with ids 0 to 9999, the same ids Fresh uses, so every growth record finds
// its partner. The icon names have at least 34 characters, beyond the small-string buffer of the
// common standard libraries, so copying one allocates.
void Fill() {
    for (int i = 0; i < kRows; ++i) {
        auto b = std::make_shared<Basic>();
        b->Id = i;
        b->icon = "icon_" + std::to_string(i % 50) + "_long_enough_to_allocate.png";
        b->speed = 2.5f;
        b->hp = i;
        OnlineModelGetter<Basic>::SetModel(b);
    }
    // These are the fields Fresh sets itself; the hand copies fill the other three.
    CombineModelExt<Growth, Basic>::includedField = {"Id", "level", "cost"};
}

// Replaces all growth records with unmerged ones. Both merge benchmarks call it with the clock
// stopped before each iteration, since a merge writes into the records it is given.
void Fresh() {
    OnlineModelGetter<Growth>::modelDict.reset();
    for (int i = 0; i < kRows; ++i) {
        auto g = std::make_shared<Growth>();
        g->Id = i;
        g->level = 1;
        g->cost = i;
        OnlineModelGetter<Growth>::SetModel(g);
    }
}

void BM_HandCopies(benchmark::State& state) {
    Fill();
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        state.ResumeTiming();
        for (auto& [key, g] : *OnlineModelGetter<Growth>::modelDict) {
            // No null check is needed here because Fill stored a basic record for each key the
            // loop visits.
            auto b = OnlineModelGetter<Basic>::GetModel(key);
            g->icon = b->icon;
            g->speed = b->speed;
            g->hp = b->hp;
            g->intact = true;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_GetModelDict(benchmark::State& state) {
    Fill();
    long allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fresh();
        // Each basic record reads its values once, at its first merge: measure the first.
        for (auto& [key, b] : *OnlineModelGetter<Basic>::modelDict) b->dict.reset();
        // Counted per iteration, inside the paused stretch: one difference over the whole loop, as
        // in BM_Parse, would also include the records Fresh makes.
        const long before = bench::Allocations();
        state.ResumeTiming();
        benchmark::DoNotOptimize(CombineModelExt<Growth, Basic>::GetModelDict());
        state.PauseTiming();
        allocs += bench::Allocations() - before;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    // Two iterations with 60,000 allocations between them give 60,000 / (2 x 10,000) = 3 per row.
    state.counters["allocs/row"] = double(allocs) / (double(state.iterations()) * kRows);
}

BENCHMARK(BM_HandSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
// Each run builds its records anew on the heap the runs before it left, and the merge's three
// allocations per row feel that heap far more than the copies' one: with all copies' runs first,
// the merge's median went from 1.8 to 3.8 ms between runs of this program (the copies' from 0.48
// to 0.62). The two alternate, five runs each; the ratio compares their medians.
BENCHMARK(BM_HandCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetModelDict)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetModelDict)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetModelDict)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetModelDict)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetModelDict)->Unit(benchmark::kMillisecond);

}  // namespace benchonline

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& r) {
        // The ratios look results up by benchmark name, so these strings must follow any renaming
        // of the functions.
        r.PrintRatio("Parse / hand split", "BM_Parse", "BM_HandSplit", 3.0);
        r.PrintRatio("GetModelDict / hand copies", "BM_GetModelDict", "BM_HandCopies", 5.0);
    });
}
