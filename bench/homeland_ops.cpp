// Homeland operations: a crop update through the dispatcher against writing the same harvest into
// the records, the land detail builder against copying its profiles, a frame over growing
// producers against inert objects, and batched operations against each sent alone.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "foundation/kit/TimeKit.h"
#include "game/homeland/ElementOperateBatcher.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/LandDetailBuilder.h"
#include "game/homeland/LandRegistry.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/items/ItemStorageSet.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/TimerService.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemStorageOps.h"
#include "game/app/ServerClock.h"
#include "model/ElementConfig.h"
#include "model/Item.h"
#include "model/LandConfig.h"
#include "model/RoleBird.h"
#include "proto/general_proto_msg.pb.h"

namespace {

using namespace homeland_model;
using namespace ::Core::Model::WorldV2::ElementConfig;
constexpr int32_t kPlayer = 106, kCorn = 701;
constexpr int kElements = 10000, kProducers = 2000;
// The producers a crop update bench and its baseline harvest, in the same order: the same records
// written, the same caches warm.
constexpr int kHarvested = 64;

// Sets up the global state the homeland code reads: server time, context, item storage, role
// configuration and the acting player's profile. Each bench declares it first, so it is destroyed
// last, after the logic and dispatcher that use that state.
struct World {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    // Reads the clock member, which therefore has to be declared above it.
    engine::Player player{clock};
    std::shared_ptr<::Core::Model::Base::BaseData> base = std::make_shared<::Core::Model::Base::BaseData>();
    World() {
        TimeKit::SetupServerTimeGetter(&ServerClock::Now);
        ServerClock::Sync(1'800'000'000);
        HomelandContext::Reset();
        ItemStorageSet::Player().Base = base;
        // Harvest and the upgrade request carry this same land id.
        HomelandContext::LandDetail->LandId = 1001;
        ConfigTables::Roles = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        ConfigTables::Roles->playerRoleCfg.Set(kPlayer, std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfg>());
        // The acting player is an element of the land too, stored under the id the requests name
        // as their origin.
        auto p = std::make_shared<ElementInfoProfile>();
        p->basic->id = kPlayer;
        p->attr->eleType = static_cast<int32_t>(public_::ElementTypePlayer);
        HomelandContext::LandDetail->ElementProfiles.Set(kPlayer, p);
    }
    // Undoes each global the constructor set, so the next bench starts from its own World and not
    // from this one's records.
    ~World() {
        HomelandContext::Reset();
        ItemStorageSet::Player().Base.reset();
        ConfigTables::Reset();
        ServerClock::ClearSync();
        TimeKit::ResetHooks();
    }
};

// Makes a producer with a two-stage cycle. With duration 60, stage 1 lasts exactly 60, yields
// nothing and leads to stage 2; stage 2 has duration 0, is the product stage and leads back to
// stage 1.
std::shared_ptr<ElementInfoProfile> Producer(int32_t id, int64_t duration) {
    auto p = std::make_shared<ElementInfoProfile>();
    p->basic->id = id;
    p->attr->eleType = 3;
    p->attr->init = std::make_shared<ElementInitInfo>();
    p->attr->init->initStage = 1;
    p->attr->product = std::make_shared<ProductInfo>();
    // Equal minimum and maximum, and below a pool with a single entry, take chance out of the
    // yield, so runs are comparable.
    p->attr->product->productMinCnt = p->attr->product->productMaxCnt = 5;
    auto w = std::make_shared<ItemWeight>();
    public_::Item corn;
    corn.set_id(7);
    corn.set_type(1);
    corn.set_count(1);
    w->item = corn;
    w->weight = 1;
    p->attr->product->randomPool = {w};
    p->attr->productStage = std::make_shared<ProductStageInfo>();
    for (int s = 1; s <= 2; ++s) {
        auto cfg = std::make_shared<ProductStageDetailCfg>();
        cfg->stageId = s;
        cfg->durationMin = cfg->durationMax = s == 1 ? duration : 0;
        cfg->isProductFlag = s == 2;
        cfg->nextStage = s == 1 ? 2 : 1;
        p->attr->productStage->productStages.Set(s, cfg);
    }
    return p;
}

// A land of 10,000 ripe producers with an endless product slot each.
void FillRipeLand(LandDetail& d) {
    for (int i = 0; i < kElements; ++i) {
        const int32_t id = 1000 + i;
        d.ElementProfiles.Set(id, Producer(id, 60));
        auto stage = std::make_shared<ProductStageData>();
        // Stage 2 is the one Producer flags as the product stage, so each element is ripe from the
        // start. The value is set without an event because this is setup, not a change to react
        // to.
        stage->stage.SetValueWithoutEvent(2);
        auto info = std::make_shared<::Core::Model::WorldV2::Element::ProductInfoData>();
        info->resId = kCorn;
        info->preResCnt = 1;
        // About 1.07 billion, so the slot does not run out however long a bench harvests it.
        info->allProductCnt.SetValueWithoutEvent(1 << 30);
        // Slot 0 is the key that Harvest's influence map and the baseline's lookup both use.
        stage->productInfoMap.SetItem(0, info);
        d.LocalData->eleProduct->productMap.SetItem(id, stage);
    }
}

// Builds a crop update for one element. The operate map is keyed by the element id and the entry
// repeats it; callers pass state 2, the ripe stage set by FillRipeLand.
request::ElementOperateReq Harvest(int32_t id, int32_t state) {
    request::ElementOperateReq r;
    r.set_behavior(public_::ElementOperateCropUpdate);
    r.set_operatefromid(kPlayer);
    r.set_landid(1001);
    auto& info = (*r.mutable_operatemap())[id];
    info.set_eleid(id);
    info.set_state(state);
    (*info.mutable_influencemap())[0] = 1;
    return r;
}

// The baseline does by hand what a harvest leaves behind: one more on the slot's product count and
// the slot's resource added to storage. No request is built and no rule is checked.
void BM_HarvestIntoRecords(benchmark::State& state) {
    World w;
    FillRipeLand(*HomelandContext::LandDetail);
    auto& map = HomelandContext::LandDetail->LocalData->eleProduct->productMap;
    int i = 0;
    for (auto _ : state) {
        // Cycles through ids 1000 to 1063. The submit bench walks the same ids in the same order.
        const int32_t id = 1000 + (i++ % kHarvested);
        auto& slot = map.Item(id)->productInfoMap.Item(0);
        slot->productCnt.SetValue(slot->productCnt.Value() + 1);
        ::ItemStorageOps::Add(*w.base, slot->resId, slot->preResCnt);
    }
}

void BM_SubmitCropUpdate(benchmark::State& state) {
    World w;
    FillRipeLand(*HomelandContext::LandDetail);
    HomelandLogic logic;
    logic.Init();
    // The sender just consumes the request, so no network cost enters the figure.
    ElementOperateDispatcher dispatcher([](ws_proto::Req r) { benchmark::DoNotOptimize(r); });
    // The logic is initialized before it is attached, and at the end the dispatcher is detached
    // before the logic is released, so the dispatcher is not left attached to released logic.
    dispatcher.Attach(&logic);
    std::vector<request::ElementOperateReq> reqs;
    std::vector<std::vector<int32_t>> orders;  // made once: the loop measures Submit alone
    for (int i = 0; i < kHarvested; ++i) {
        reqs.push_back(Harvest(1000 + i, 2));
        orders.push_back({1000 + i});
    }
    int i = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        // The counter goes on across iterations and the remainder picks the prepared request, so
        // nothing is built inside the loop.
        const auto n = static_cast<size_t>(i++ % kHarvested);
        dispatcher.Submit(reqs[n], orders[n]);
    }
    bench::SetAllocationCounter(state, "allocs/op", before);
    dispatcher.Detach();
    logic.Release();
}

// The land's configuration as the builder reads it.
struct ConfiguredLand {
    std::shared_ptr<::Core::Model::WorldV2::LandConfig::LandInfo> info = std::make_shared<::Core::Model::WorldV2::LandConfig::LandInfo>();
    ConfiguredLand() {
        // Stored in a global that the World destructor resets, so a World has to exist before this
        // object is made.
        ConfigTables::MapAttr = std::make_shared<::Core::Model::WorldV2::LandConfig::MapAttrCfgBundle>();
        for (int a = 0; a < 50; ++a) {
            auto attr = std::make_shared<ElementAttrInfo>();
            attr->attrId = a;
            ConfigTables::MapAttr->elementAttrMap.Set(a, attr);
        }
        for (int i = 0; i < kElements; ++i) {
            auto e = std::make_shared<ElementInfo>();
            e->id = 1000 + i;
            // Elements share 50 attribute records, 200 elements to each: id 1049 takes attribute
            // 49 and id 1050 starts again at 0.
            e->attrId = i % 50;
            info->elementMap.Set(e->id, e);
        }
    }
};

// The lower bound for the builder: one attribute lookup and one map insert per element. It copies
// shared pointers, not the records they point to, and starts from an empty map in each iteration.
void BM_CopyProfilesIntoMaps(benchmark::State& state) {
    World w;
    ConfiguredLand land;
    for (auto _ : state) {
        std::map<int32_t, std::pair<std::shared_ptr<ElementInfo>, std::shared_ptr<ElementAttrInfo>>> copy;
        for (const auto& [id, e] : land.info->elementMap) {
            // Find gives a pointer to the stored entry, or null when the attribute is absent; such
            // an element is kept with a null attribute.
            const auto* a = ConfigTables::MapAttr->elementAttrMap.Find(e->attrId);
            copy.emplace(id, std::make_pair(e, a ? *a : nullptr));
        }
        benchmark::DoNotOptimize(copy.size());
    }
}

// The builder's profile step over the same configuration.
class PreloadedBuilder : public LandDetailBuilder {
public:
    // Shares ownership of the land configuration, so the data lives as long as the builder does.
    PreloadedBuilder(std::shared_ptr<::Core::Model::WorldV2::LandConfig::LandInfo> info)
        : LandDetailBuilder(LandLoadArgs{2, 1001, nullptr}), info_(std::move(info)) {}
    // Replaces the fill step with the profile step alone, on configuration already in memory, so
    // the bench measures building and not loading.
    void FillLandDetail(LandDetail& d) override { FillProfiles(d, *info_, ConfigTables::MapAttr.get()); }

private:
    std::shared_ptr<::Core::Model::WorldV2::LandConfig::LandInfo> info_;
};

void BM_LandDetailBuilder(benchmark::State& state) {
    World w;
    ConfiguredLand land;
    PreloadedBuilder builder(land.info);
    for (auto _ : state) benchmark::DoNotOptimize(builder.BuildLandDetail());
}

// Both runs tick the same 2,000 plain objects; the growing run adds the homeland logic with one
// timer per producer. The difference between them is the cost of the waiting producers.
void Frames(benchmark::State& state, bool growing) {
    World w;
    HomelandLogic logic;
    std::vector<engine::GameObject*> objects;
    if (growing) {
        logic.Init();
        for (int i = 0; i < kProducers; ++i) {
            const int32_t id = 1000 + i;
            // A very long first stage keeps the producers growing, so the frames measure waiting
            // and not stage changes.
            HomelandContext::LandDetail->ElementProfiles.Set(id, Producer(id, 1'000'000));
            logic.Products().InitElement(id);
        }
        // Without this check a setup that started no timers would pass as a very fast frame. The
        // library then marks the run as failed and skips the measured loop.
        if (logic.Timers().Count() != kProducers) state.SkipWithError("producers without timers");
    }
    for (int i = 0; i < kProducers; ++i) objects.push_back(engine::GameObject::Create("o" + std::to_string(i)));
    for (int i = 0; i < 120; ++i) w.player.Tick(1.0f / 60.0f);  // warm: passes have run
    const long before = bench::Allocations();
    for (auto _ : state) w.player.Tick(1.0f / 60.0f);
    bench::SetAllocationCounter(state, "allocs/frame", before);
    // Removed at once, not left to a later frame, since no further Tick follows in this run.
    for (auto* o : objects) engine::DestroyImmediate(o);
    logic.Release();
}
void BM_FrameInert(benchmark::State& state) { Frames(state, false); }
void BM_FrameGrowing(benchmark::State& state) { Frames(state, true); }

// 1,000 operations: 20 harvest passes over 50 producers, a joystick release after each pass and
// an upgrade between passes; every request is acknowledged at once (the loopback's encoding).
void Operations(benchmark::State& state, bool batched) {
    World w;
    FillRipeLand(*HomelandContext::LandDetail);
    HomelandLogic logic;
    logic.Init();
    long requests = 0, bytes = 0;
    // Stands in for the connection: it counts each request the dispatcher sends and adds up its
    // encoded size, which feeds the two per-run counters.
    ElementOperateDispatcher dispatcher([&](ws_proto::Req r) {
        ++requests;
        bytes += static_cast<long>(r.ByteSizeLong());
    });
    dispatcher.Attach(&logic);
    std::vector<request::ElementOperateReq> harvests;
    std::vector<std::vector<int32_t>> orders;  // made once: the counts are the dispatcher's
    for (int i = 0; i < 50; ++i) {
        harvests.push_back(Harvest(1000 + i, 2));
        orders.push_back({1000 + i});
    }
    // Element 900 lies below the producers' ids, which start at 1000, so the upgrade shares no
    // element with the harvests.
    const std::vector<int32_t> upgradeOrder{900};
    request::ElementOperateReq upgrade;
    upgrade.set_behavior(public_::ElementOperateUpgrade);
    upgrade.set_operatefromid(kPlayer);
    upgrade.set_landid(1001);
    (*upgrade.mutable_operatemap())[900].set_eleid(900);
    long merged = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        for (int pass = 0; pass < 20; ++pass) {
            for (size_t h = 0; h < harvests.size(); ++h) {
                dispatcher.Submit(harvests[h], orders[h]);
                // This flush is the whole difference between the two runs: alone, each harvest
                // leaves at once; batched, harvests wait for the flush at the end of the pass.
                if (!batched) dispatcher.Flush();
                ++merged;
            }
            dispatcher.Flush();  // the joystick's release
            // No upgrade follows the last pass, so the final flush leaves nothing queued for the
            // next iteration. If each pass merges into one request, a run sends 20 harvest
            // requests and 19 upgrades, 39 in all, against 1,019 when sent alone.
            if (pass < 19) dispatcher.Submit(upgrade, upgradeOrder);
        }
    }
    state.counters["requests/run"] = static_cast<double>(requests) / static_cast<double>(state.iterations());
    state.counters["bytes/run"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
    // The two factors of 1000 cancel, leaving harvests per iteration: 20 passes of 50 make 1,000.
    // The upgrades' allocations are included in the count but the upgrades are not in the divisor.
    bench::SetAllocationCounter(state, "allocs/cropupdate", before, 1000.0 * static_cast<double>(merged) /
                                                                        (1000.0 * static_cast<double>(state.iterations())));
    dispatcher.Detach();
    logic.Release();
}
void BM_OperationsAlone(benchmark::State& state) { Operations(state, false); }
void BM_OperationsBatched(benchmark::State& state) { Operations(state, true); }

BENCHMARK(BM_HarvestIntoRecords);
BENCHMARK(BM_SubmitCropUpdate);
BENCHMARK(BM_CopyProfilesIntoMaps);
BENCHMARK(BM_LandDetailBuilder);
BENCHMARK(BM_FrameInert);
BENCHMARK(BM_FrameGrowing);
BENCHMARK(BM_OperationsAlone);
BENCHMARK(BM_OperationsBatched);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("crop update submit", "BM_SubmitCropUpdate", "BM_HarvestIntoRecords", 3.0);
        reporter.PrintRatio("land detail builder", "BM_LandDetailBuilder", "BM_CopyProfilesIntoMaps", 2.0);
        // A limit of 1.2 lets 2,000 growing producers add at most a fifth to the inert frame.
        reporter.PrintRatio("frame, 2000 growing", "BM_FrameGrowing", "BM_FrameInert", 1.2);
        // A limit of 1.0 means batching may not take longer than sending the same operations one
        // by one.
        reporter.PrintRatio("1000 ops batched/alone", "BM_OperationsBatched", "BM_OperationsAlone", 1.0);
        double a = 0, b = 0;
        // Both counters are needed for the division, so the line is left out when either bench was
        // not run. With 39 requests against 1,019 the ratio would be about 0.04.
        if (reporter.Counter("BM_OperationsBatched", "requests/run", a) && reporter.Counter("BM_OperationsAlone", "requests/run", b))
            std::printf("ratio %-28s %5.2f  (limit 0.1) %s\n", "requests batched/alone", a / b, a / b <= 0.1 ? "ok" : "OVER");
        if (reporter.Counter("BM_OperationsBatched", "bytes/run", a) && reporter.Counter("BM_OperationsAlone", "bytes/run", b))
            std::printf("ratio %-28s %5.2f  (limit 0.33) %s\n", "bytes batched/alone", a / b, a / b <= 1.0 / 3 ? "ok" : "OVER");
    });
}
