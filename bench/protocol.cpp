// Encode and decode of large game messages through the generated classes, against the same work
// through protobuf's DynamicMessage (reflection over the same descriptors).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include <google/protobuf/arena.h>
#include <google/protobuf/dynamic_message.h>

#include "proto/game/request.pb.h"
#include "proto/public/public.pb.h"

namespace {

using google::protobuf::Message;

// Builds 1000 operations with two map entries each, 2000 element records in all. Everything
// follows from the loop counters, so the content is the same in every run of the program.
request::ElementOperateBatchReq MakeBatch() {
    request::ElementOperateBatchReq batch;
    for (int i = 0; i < 1000; ++i) {
        auto* op = batch.add_batchlist();
        // Cycles through the values 1 to 21 and never gives 0.
        op->set_behavior(static_cast<public_::ElementOperate>(1 + i % 21));
        op->set_operatefromid(100 + i % 7);
        op->set_landid(3);
        op->set_isfill(i % 5 == 0);
        (*op->mutable_outputmap())[604] = i;
        for (int e = 0; e < 2; ++e) {
            // Unique over the whole batch: operation 5, entry 1 gives 10011. The id serves both as
            // the map key and as the record's own eleid.
            const int eleId = 10000 + i * 2 + e;
            auto& info = (*op->mutable_operatemap())[eleId];
            info.set_eleid(eleId);
            info.set_state(i % 4);
            info.set_slotindex(e);
            info.set_recipeid(700 + i % 30);
            info.set_recipecnt(i);
            (*info.mutable_investmap())[604] = 10 + i;
            (*info.mutable_investmap())[1203] = 5;
            (*info.mutable_influencemap())[e] = i % 9;
            // Gives 5000, 0, 5002, so the list carries a zero between larger numbers.
            for (int k = 0; k < 3; ++k) info.add_occupant(k == 1 ? 0 : 5000 + k);
        }
    }
    return batch;
}

// Builds a map of 1500 tiles, 2500 elements, 50 element attributes and 30 groups. The ids agree
// across the parts: an element's attrid, groupid and tileid each name an entry that exists, so
// changing one loop's range means checking the others.
public_::MapData MakeMap() {
    public_::MapData map;
    map.set_scalefactor(1.5f);
    auto* data = map.mutable_landdatav2();
    auto* info = map.mutable_landinfov2();
    info->set_themeid(2);
    info->set_envid(4);
    for (int t = 0; t < 1500; ++t) {
        auto& tile = (*data->mutable_tilemap())[t];
        tile.set_id(t);
        tile.set_state(t % 3);
        auto& layout = (*info->mutable_tilemap())[t];
        layout.set_id(t);
        layout.set_attrid(1 + t % 20);
        layout.set_worldrotate(t % 4 * 90);
        // Tiles lie in rows of 40: tile 85 is at column 5, row 2.
        for (int k : {t % 40, 0, t / 40}) layout.add_pos(k);
        // The neighbours are not cut off at the edges. Tile 0 gets -1, 1, -40 and 40, so the
        // message also holds some negative numbers.
        for (int n : {t - 1, t + 1, t - 40, t + 40}) layout.add_nearids(n);
        for (float f : {t * 0.5f, 0.0f, t * 0.25f}) layout.add_worldpos(f);
    }
    for (int e = 0; e < 2500; ++e) {
        auto& element = (*data->mutable_elementmap())[e];
        element.set_id(e);
        element.set_skinid(e % 5);
        element.set_attrid(100 + e % 50);
        element.mutable_levelstage()->set_lv(1 + e % 10);
        for (int k : {e % 50, 1, e / 50}) element.add_pos(k);
        auto& layout = (*info->mutable_elementinfomap())[e];
        layout.set_id(e);
        layout.set_attrid(100 + e % 50);
        // Read as (e % 30) * 100 + 1: element 31 belongs to group 101. The group loop at the end
        // uses the same formula for its keys.
        layout.set_groupid(e % 30 * 100 + 1);
        layout.set_tileid(e % 1500);
        for (float f : {e * 0.5f, 1.0f, e * 0.25f}) layout.add_worldpos(f);
    }
    for (int a = 0; a < 50; ++a) {
        auto& attr = (*map.mutable_eleattrmap())[100 + a];
        attr.set_attrid(100 + a);
        attr.set_modelid("element_model_" + std::to_string(a));
        attr.set_eletype(2 + a % 5);
        attr.add_tags("farm");
        attr.add_tags("tag_" + std::to_string(a));
        auto* product = attr.mutable_productinfo();
        product->set_productmaxcnt(3);
        for (int w = 0; w < 4; ++w) {
            auto* weight = product->add_randompool();
            weight->set_weight(10 * w + 1);
            weight->mutable_item()->set_id(6 + w);
            weight->mutable_item()->set_type(4);
            weight->mutable_item()->set_count(1);
        }
        for (int s = 1; s <= 3; ++s) {
            auto& stage = (*attr.mutable_stageinfo()->mutable_productstages())[s];
            stage.set_stageid(s);
            stage.set_duration(60 * s);
            // The stages form a ring: 1 leads to 2, 2 to 3 and 3 back to 1.
            stage.set_nextstage(s % 3 + 1);
            stage.set_isproductflag(s == 3);
        }
    }
    for (int g = 0; g < 30; ++g) {
        auto& group = (*info->mutable_groupmap())[g * 100 + 1];
        group.set_id(g * 100 + 1);
        group.set_randommin(1);
        group.set_randommax(3);
    }
    return map;
}

// One message in both forms together with its encoded bytes. The order of the members matters: a
// dynamic message must not outlive its factory, and members are destroyed in reverse, so dynamic
// has to stay below factory.
struct Fixture {
    std::unique_ptr<Message> generated;
    std::string bytes;
    google::protobuf::DynamicMessageFactory factory;
    std::unique_ptr<Message> dynamic;
};

// Builds a fixture on first use and keeps it, so later runs of the same message reuse it. 0
// selects the batch, any other number the map. The returned reference stays valid because the
// fixture sits behind a unique_ptr that is never replaced.
Fixture& Get(int which) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& slot = fixtures[which];
    if (!slot) {
        slot = std::make_unique<Fixture>();
        if (which == 0) slot->generated = std::make_unique<request::ElementOperateBatchReq>(MakeBatch());
        else slot->generated = std::make_unique<public_::MapData>(MakeMap());
        slot->bytes = slot->generated->SerializeAsString();
        // The factory makes its type from the generated message's own descriptor, and the dynamic
        // message is then filled from the same bytes, so both paths work on equal content.
        slot->dynamic.reset(slot->factory.GetPrototype(slot->generated->GetDescriptor())->New());
        slot->dynamic->ParseFromString(slot->bytes);
    }
    return *slot;
}

// The values travel as the benchmark's second argument and are cast back in BM_Protocol.
enum Op { Encode = 0, Decode = 1, DecodeOnArena = 2 };

// What a run leaves behind; dropped after the run's time is taken, so that a decode is timed as
// ParseFrom is used: a new message is made and filled, and its owner drops it later.
struct Leftover {
    std::unique_ptr<google::protobuf::Arena> arena;
    std::unique_ptr<Message> message;
};

// Runs one operation through the Message interface, so the same code serves both paths. Encoding
// reads message, decoding uses only prototype and bytes. The result is handed back instead of
// being freed here, which leaves it to the caller when to drop it.
Leftover RunOnce(const Message& message, const Message& prototype, const std::string& bytes, Op op,
                 std::string& out) {
    Leftover left;
    if (op == Encode) {
        // Clearing normally keeps the string's capacity, so encodes after the first seldom need to
        // grow the buffer.
        out.clear();
        message.SerializeToString(&out);
        benchmark::DoNotOptimize(out.data());
    } else if (op == Decode) {
        left.message.reset(prototype.New());
        left.message->ParseFromString(bytes);
        benchmark::DoNotOptimize(left.message.get());
    } else {
        // The same on an arena sized from the input: allocation no longer dominates.
        google::protobuf::ArenaOptions options;
        // For 100,000 bytes of input the arena works in blocks of 800,000 bytes.
        options.start_block_size = options.max_block_size = bytes.size() * 8;
        left.arena = std::make_unique<google::protobuf::Arena>(options);
        // The arena owns this message, so it stays a plain pointer: a unique_ptr would delete it a
        // second time. Dropping the arena frees it.
        Message* decoded = prototype.New(left.arena.get());
        decoded->ParseFromString(bytes);
        benchmark::DoNotOptimize(decoded);
    }
    return left;
}

// One generated run and one dynamic run per iteration, timed apart and interleaved so that load
// changes of the machine hit both alike. Reported time and bytes_per_second are the generated
// path's; "dynamic_MBps" is the dynamic path's and "x_dynamic" the ratio of the two.
void BM_Protocol(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const Op op = static_cast<Op>(state.range(1));
    Fixture& f = Get(which);
    std::string out;
    // One untimed run of each path, so that first-use costs and the growth of out stay out of the
    // sums.
    RunOnce(*f.generated, *f.generated, f.bytes, op, out);
    RunOnce(*f.dynamic, *f.dynamic, f.bytes, op, out);
    double generatedNs = 0, dynamicNs = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Leftover left = RunOnce(*f.generated, *f.generated, f.bytes, op, out);
        const double g = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        // Emptied after g is taken, so freeing is not timed. It also means the assignment from the
        // dynamic run has nothing old to free while its clock is running.
        left = {};
        t0 = Clock::now();
        left = RunOnce(*f.dynamic, *f.dynamic, f.bytes, op, out);
        dynamicNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        left = {};
        generatedNs += g;
        state.SetIterationTime(g * 1e-9);
    }
    const double bytes = static_cast<double>(f.bytes.size()) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["msg_bytes"] = static_cast<double>(f.bytes.size());
    // One byte per nanosecond is 1000 MB per second, hence the factor 1e3.
    state.counters["generated_MBps"] = bytes / generatedNs * 1e3;
    state.counters["dynamic_MBps"] = bytes / dynamicNs * 1e3;
    // Above 1 the generated classes are faster: 300 ns against 100 ns gives 3.
    state.counters["x_dynamic"] = dynamicNs / generatedNs;
    state.SetLabel(std::string(which == 0 ? "ElementOperateBatchReq x1000" : "MapData") +
                   (op == Encode ? " encode" : op == Decode ? " decode" : " decode on arena"));
}

}  // namespace

// Two messages times three operations make six runs. Manual time is required: the loop body also
// holds the dynamic path and the freeing, and only the time passed to SetIterationTime should
// count.
BENCHMARK(BM_Protocol)
    ->ArgNames({"msg", "op"})
    ->ArgsProduct({{0, 1}, {Encode, Decode, DecodeOnArena}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
