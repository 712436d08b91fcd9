// Stored player records and configuration documents against their baselines, in the same run:
//   decoding a large user data snapshot (20 lands x 500 elements with stages, bags, slots and
//   queues; 2,000 items; 300 animals) against msgpack-cxx converting the same bytes into plain
//   structs of the same layouts; encoding it against msgpack-cxx packing those structs;
//   merging the land section into a live root holding the same data against a plain decode;
//   a skip-only pass over the snapshot; allocations per record;
//   10,000 change items on seven-segment paths over the generated descriptors against direct
//   typed assignment (cost per segment, allocations per item);
//   binding a 2,000-template "element_attr_config" against nlohmann parsing the text alone.
#define MSGPACK_NO_BOOST
#include <msgpack.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "data/datasync/DataSyncObservableExecutor.h"
#include "data/datasync/DataSyncStartup.h"
#include "data/observables/PropertyObserver.h"
#include "data/observables/ObservableFormatters.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "model/LandConfig.h"
#include "model/UserDataFormatters.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "protocol/model/json/DocumentJson.h"

namespace plain {
using msgpack::type::nil_t;
// MSGPACK_DEFINE_ARRAY maps members to array positions in the order listed, not by name. In all
// the array structs here that order has to follow the serialized layout; swapping two integers
// would convert without an error and put values in the wrong members.
struct LevelStage {
    int32_t lv = 0, endTime = 0;
    std::map<int32_t, int64_t> invested;
    MSGPACK_DEFINE_ARRAY(lv, endTime, invested)
};
struct Element {
    int32_t id = 0, skinId = 0;
    LevelStage levelStage;
    std::vector<int32_t> pos;
    int32_t tileId = 0, attrId = 0;
    MSGPACK_DEFINE_ARRAY(id, skinId, levelStage, pos, tileId, attrId)
};
struct Item {
    int32_t id = 0, type = 0, lv = 0;
    int64_t count = 0;
    MSGPACK_DEFINE_ARRAY(id, type, lv, count)
};
// The nil_t member holds position 2 of the array so that the members after it line up. msgpack-cxx
// throws a type_error when it converts anything but nil into nil_t, so the snapshot must have nil
// there.
struct Bag {
    int64_t capacity = 0;
    std::map<int32_t, int64_t> storage;
    nil_t gap;
    int64_t storedEarn = 0;
    float revenue = 0;
    int64_t calTime = 0;
    MSGPACK_DEFINE_ARRAY(capacity, storage, gap, storedEarn, revenue, calTime)
};
struct SlotDetail {
    int32_t occupant = 0;
    MSGPACK_DEFINE_ARRAY(occupant)
};
struct Slot {
    int32_t unlock = 0;
    std::vector<SlotDetail> info;
    MSGPACK_DEFINE_ARRAY(unlock, info)
};
struct CraftSlot {
    int32_t recipeId = 0;
    int64_t count = 0, endTs = 0;
    int32_t state = 0;
    MSGPACK_DEFINE_ARRAY(recipeId, count, endTs, state)
};
// The gap is the first position here, so maxSlot is read from index 1 and the queue from index 2.
struct Craft {
    nil_t gap;
    int32_t maxSlot = 0;
    std::vector<CraftSlot> queue;
    int32_t maxWorker = 0;
    MSGPACK_DEFINE_ARRAY(gap, maxSlot, queue, maxWorker)
};
struct Tile {
    int32_t id = 0, state = 0;
    std::map<int32_t, int64_t> invested;
    MSGPACK_DEFINE_ARRAY(id, state, invested)
};
struct Region {
    std::map<int32_t, int32_t> res;
    MSGPACK_DEFINE_ARRAY(res)
};
// The keyed collections are std::map, so the baseline also allocates a node per entry, and packing
// writes the keys in ascending order.
struct Land {
    std::map<int32_t, Tile> tiles;
    std::map<int32_t, Element> elements;
    std::map<int32_t, Bag> bags;
    std::map<int32_t, Slot> slots;
    std::map<int32_t, int32_t> animalIn;
    int32_t incr = 0;
    std::map<int32_t, Item> items;
    std::map<int32_t, int32_t> res;
    std::map<int32_t, Region> regions;
    nil_t gap;
    int64_t maxCap = 0;
    std::map<int32_t, Craft> craft;
    int32_t pg = 0;
    MSGPACK_DEFINE_ARRAY(tiles, elements, bags, slots, animalIn, incr, items, res, regions, gap, maxCap, craft, pg)
};
struct Meta {
    int32_t id = 0;
    nil_t gap;
    int32_t landType = 0;
    MSGPACK_DEFINE_ARRAY(id, gap, landType)
};
struct LandPool {
    std::map<int32_t, Land> detail;
    std::map<int32_t, Meta> meta;
    int32_t current = 0;
    std::map<int32_t, int32_t> currentId;
    MSGPACK_DEFINE_ARRAY(detail, meta, current, currentId)
};
// Six nil positions come before items, which is therefore read from index 6.
struct Base {
    nil_t a, b, c, d, e, f;
    std::map<int32_t, Item> items;
    MSGPACK_DEFINE_ARRAY(a, b, c, d, e, f, items)
};
struct Animal {
    int32_t id = 0, modelId = 0, star = 0, career = 0;
    std::map<int32_t, float> attr;
    std::map<int32_t, int64_t> stat, next;
    int32_t power = 0;
    MSGPACK_DEFINE_ARRAY(id, modelId, star, career, attr, stat, next, power)
};
struct AnimalBundle {
    int32_t unique = 0;
    std::map<int32_t, Animal> animals;
    int32_t draws = 0;
    std::map<int32_t, int32_t> models;
    nil_t a, b;
    std::map<int32_t, int32_t> views;
    MSGPACK_DEFINE_ARRAY(unique, animals, draws, models, a, b, views)
};
// The snapshot's three large sections; the map form skips the other keys.
struct Root {
    // In the map form the member names are themselves the keys. After a rename the key would no
    // longer match, the section would stay empty without an error, and the baseline would be timed
    // on less work.
    Base base;
    AnimalBundle animal;
    LandPool landPool;
    MSGPACK_DEFINE_MAP(base, animal, landPool)
};
}  // namespace plain

namespace {

using namespace Core::Model;
using Bytes = std::vector<uint8_t>;

// The resolver is allocated once and never deleted, so it stays valid for as long as the static
// options may refer to it. Callers pass the address of the result, which is the same on each call.
const engine::MessagePackSerializerOptions& Options() {
    static const auto* resolver = new engine::CompositeResolver(
        {&MessagePack::Resolvers::GeneratedResolver::Instance, &engine::StandardResolver::Instance()});
    static const engine::MessagePackSerializerOptions options(*resolver);
    return options;
}

// Builds the same data on each call, and each caller gets its own root. The change-item benchmarks
// need that because they write into theirs. The counts here are tied to kRecords, and the land and
// element keys to the paths in Changes, so they have to change together.
Base::UserData MakeSnapshot() {
    Base::UserData root;
    for (int32_t l = 0; l < 20; ++l) {
        auto land = std::make_shared<WorldV2::Land::LandDetailData>();
        for (int32_t e = 0; e < 500; ++e) {
            auto element = std::make_shared<WorldV2::Element::ElementData>();
            element->id = e;
            element->attrId = 300 + e % 7;
            // Lays the elements out on a grid 40 wide: e = 85 gives {5, 0, 2}.
            element->pos = {e % 40, 0, e / 40};
            element->levelStage->lv.SetValue(e % 9);
            element->levelStage->investedResMap.Add(1, e);
            land->elementMap.Add(e, element);
            // One element in five gets a bag, 100 per land. Multiples of 10 are also multiples of
            // 5, so the 50 elements with a slot and a crafting queue have a bag as well.
            if (e % 5 == 0) {
                auto bag = std::make_shared<WorldV2::Element::ElementBagData>();
                bag->capacity.SetValue(1000);
                bag->storageMap.Add(2, e);
                bag->revenue.SetValue(1.5f);
                land->elementBagMap.Add(e, bag);
            }
            if (e % 10 == 0) {
                auto slot = std::make_shared<WorldV2::Element::ElementSlotData>();
                slot->slotInfoMap.Add(std::make_shared<WorldV2::Element::ElementSlotDetailData>());
                land->elementSlotMap.Add(e, slot);
                auto craft = std::make_shared<WorldV2::Element::ElementCraftingData>();
                craft->slotQueue.Add(std::make_shared<WorldV2::Element::ElementCraftingSlotData>());
                land->craftingQueueMap.Add(e, craft);
            }
        }
        // Lands get the keys 1000 to 1019, the same range that Changes puts into its paths.
        root.landPool->detailMap.Add(1000 + l, land);
        auto meta = std::make_shared<WorldV2::Land::LandMetaData>();
        meta->id = 1000 + l;
        meta->landType = 1;
        root.landPool->metaMap.Add(1000 + l, meta);
    }
    for (int32_t i = 0; i < 2000; ++i) {
        auto item = std::make_shared<Component::Item::Item>();
        item->id = i;
        item->type = 3;
        item->count = i * 7;
        // The key joins the item's index and its type 3, so item 12 is stored under 1203 and no
        // two items collide.
        root.baseData->items.Add(i * 100 + 3, item);
    }
    for (int32_t a = 0; a < 300; ++a) {
        auto animal = std::make_shared<Animal::AnimalData>();
        animal->id = a;
        animal->attrMap.Add(1, 2.5f);
        animal->careerStatMap.Add(1, a);
        root.animal->animalMap.Add(a, animal);
    }
    return root;
}

// Serialized once, on first use, and then shared read-only, so the decode, skip and baseline
// benchmarks work on identical bytes. Callers fetch it before they read the allocation count,
// which keeps the building out of the figures.
const Bytes& Snapshot() {
    static const Bytes bytes = engine::MessagePackSerializer::Serialize(MakeSnapshot(), &Options());
    return bytes;
}
const Bytes& LandSection() {
    // The temporary snapshot lives until the end of this full expression, so the land section
    // taken from it is still valid while it is serialized.
    static const Bytes bytes = engine::MessagePackSerializer::Serialize(*MakeSnapshot().landPool, &Options());
    return bytes;
}
// Per land: 1 for the land, 500 x 2 for elements and their level stages, 100 bags, and 50 x 4 for
// slots, slot details, crafting queues and their entries, 1,301 in all. Twenty lands make 26,020,
// and the items and animals bring it to 28,320.
constexpr double kRecords = 20 * (1 + 500 * 2 + 100 + 50 * 4) + 2000 + 300;

void BM_SnapshotDecode(benchmark::State& state) {
    const Bytes& bytes = Snapshot();
    const long before = bench::Allocations();
    // The decoded root is a temporary, so destroying it is part of the measured time, as it is for
    // the plain structs in the baseline.
    for (auto _ : state) benchmark::DoNotOptimize(engine::MessagePackSerializer::Deserialize<Base::UserData>(bytes, &Options()));
    bench::SetAllocationCounter(state, "allocs/record", before, kRecords);
}
void BM_MsgpackCxxDecodePlain(benchmark::State& state) {
    const Bytes& bytes = Snapshot();
    for (auto _ : state) {
        // Two stages are timed: unpack builds a tree of generic objects owned by the handle, then
        // convert copies the values into the structs. The handle must stay alive until convert is
        // done.
        const auto h = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        plain::Root root;
        h.get().convert(root);
        benchmark::DoNotOptimize(root);
    }
}
void BM_SnapshotEncode(benchmark::State& state) {
    const Base::UserData root = MakeSnapshot();
    for (auto _ : state) benchmark::DoNotOptimize(engine::MessagePackSerializer::Serialize(root, &Options()));
}
void BM_MsgpackCxxEncodePlain(benchmark::State& state) {
    const Bytes& bytes = Snapshot();
    const auto h = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    plain::Root root;
    // The structs are filled from the snapshot's own bytes, so both encoders start from the same
    // values. This happens outside the loop, which times packing alone.
    h.get().convert(root);
    for (auto _ : state) {
        // A new buffer for each pass, so the cost of growing it is counted each time.
        msgpack::sbuffer out;
        msgpack::pack(out, root);
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_LandMergeIntoSameData(benchmark::State& state) {
    const Bytes& bytes = LandSection();
    // Filled from the same bytes that the loop merges, so even the first pass finds its land and
    // element keys already present. The object is kept between passes, unlike in
    // BM_LandPlainDecode, which builds a new one each time.
    auto live = engine::MessagePackSerializer::Deserialize<WorldV2::Land::LandPoolDataBundle>(bytes, &Options());
    const long before = bench::Allocations();
    for (auto _ : state) engine::MessagePackSerializer::DeserializeInto(bytes, live, &Options());
    bench::SetAllocationCounter(state, "allocs/element", before, 20 * 500);
}
void BM_LandPlainDecode(benchmark::State& state) {
    const Bytes& bytes = LandSection();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::MessagePackSerializer::Deserialize<WorldV2::Land::LandPoolDataBundle>(bytes, &Options()));
}
void BM_SnapshotSkipOnly(benchmark::State& state) {
    const Bytes& bytes = Snapshot();
    const long before = bench::Allocations();
    for (auto _ : state) {
        // Skip moves the reader past the document, so each pass needs a new reader at the start of
        // the bytes.
        engine::MessagePackReader r(bytes);
        r.Skip();
        // Using the consumed length keeps the compiler from dropping the skip as work without a
        // result.
        benchmark::DoNotOptimize(r.Consumed());
    }
    bench::SetAllocationCounter(state, "allocs/pass", before);
}

const std::string& AttrDocument() {
    static const std::string text = [] {
        nlohmann::ordered_json doc;
        // The lookup creates the key with a null value, which turns into an object on the first
        // write by string key. ordered_json stores its members in a vector, so adding another key
        // to doc while this reference is in use could invalidate it.
        auto& map = doc["elementAttrMap"];
        for (int i = 0; i < 2000; ++i) {
            nlohmann::ordered_json t;
            t["attrId"] = i;
            t["eleType"] = i % 8;
            t["modelId"] = "crop_entity_field_" + std::to_string(i);
            t["capability"] = 33;
            // In nlohmann's list syntax, a list whose elements are all pairs starting with a
            // string becomes an object, and other lists become arrays. The extra braces around the
            // pool entry therefore make randomPool an array with one object in it.
            t["product"] = {{"productMinCnt", 1}, {"productMaxCnt", 3},
                            {"randomPool", {{{"item", {{"Id", 5}, {"Type", 3}, {"Count", 2}}}, {"weight", 10}}}}};
            t["level"] = {{"levelV2", {{{"lv", 1}, {"duration", 10}, {"requiredItems", {{"1203", 5}}}}}}};
            // Two plain strings, so this becomes an array. Nested in a list of pairs, the same
            // braces would be read as a key and its value.
            t["tags"] = {"landmark", "crop"};
            // ordered_json searches its keys one by one, so 2,000 inserts cost about two million
            // comparisons. The static text pays for that once, outside the timed loops.
            map[std::to_string(i)] = t;
        }
        return doc.dump();
    }();
    return text;
}
void BM_BindElementAttrConfig(benchmark::State& state) {
    // Fetched before the loop so that building the document is not timed. Binding starts from the
    // text, so its time includes parsing, and the parse-only benchmark shows how much of it that
    // is.
    const std::string& text = AttrDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(protocol::LoadDocument<WorldV2::LandConfig::MapAttrCfgBundle>("element_attr_config", text));
}
void BM_NlohmannParseOnly(benchmark::State& state) {
    const std::string& text = AttrDocument();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
}

// 10,000 change items on seven-segment paths: landPool.detailMap.<land>.elementMap.<id>.levelStage.lv
struct Change {
    std::string path;
    // The new value as MessagePack bytes, for the path-driven benchmark. The integers below name
    // the same target and value for the typed one.
    Bytes value;
    int32_t land, element, lv;
};
const std::vector<Change>& Changes() {
    static const std::vector<Change> changes = [] {
        std::vector<Change> out;
        for (int32_t i = 0; i < 10000; ++i) {
            // For i = 123 this gives land 1003, element 361 and value 23. The combination repeats
            // every 500 items, so 10,000 items reach 500 different elements, 20 times each, with
            // the same value each time. The keys all exist in the snapshot. Values stay below 100
            // and so fit MessagePack's one-byte integer form, which ends at 127; larger ones would
            // need a prefix byte.
            const int32_t land = 1000 + i % 20, element = (i * 7) % 500, lv = i % 100;
            out.push_back({"landPool.detailMap." + std::to_string(land) + ".elementMap." + std::to_string(element) +
                               ".levelStage.lv",
                           Bytes{static_cast<uint8_t>(lv)}, land, element, lv});
        }
        return out;
    }();
    return changes;
}
void BM_ChangeItemsGenerated(benchmark::State& state) {
    // Done before the first ExecuteSync and outside the timed loop, so set-up is not charged to
    // the change items.
    DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    Base::UserData root = MakeSnapshot();
    const auto& changes = Changes();
    const long before = bench::Allocations();
    for (auto _ : state) {
        // Events are switched off for the pass and on again after it, here and in the typed
        // benchmark, so both compare the writes without notification cost.
        Vantor::Observables::Runtime::PropertyObserver::SuppressEvent(true);
        for (const auto& c : changes)
            Vantor::DataSync::Observables::DataSyncObservableExecutor::ExecuteSync(root, c.path, c.value, false);
        Vantor::Observables::Runtime::PropertyObserver::SuppressEvent(false);
    }
    bench::SetAllocationCounter(state, "allocs/item", before, 10000);
    // The rate flag multiplies the 70,000 segments by the iterations and divides by the time;
    // kInvert turns that into seconds per segment. A pass of 7 ms gives 100 ns, which the console
    // shows with an n suffix.
    state.counters["ns/segment"] = benchmark::Counter(7.0 * 10000, benchmark::Counter::kIsIterationInvariantRate |
                                                                       benchmark::Counter::kInvert);
}
// Reaches the same fields through typed members, with no path to split and no bytes to decode, so
// the ratio to the generated version shows what those steps cost.
void BM_ChangeItemsTyped(benchmark::State& state) {
    Base::UserData root = MakeSnapshot();
    const auto& changes = Changes();
    for (auto _ : state) {
        Vantor::Observables::Runtime::PropertyObserver::SuppressEvent(true);
        for (const auto& c : changes)
            root.landPool->detailMap.Item(c.land)->elementMap.Item(c.element)->levelStage->lv.SetValue(c.lv);
        Vantor::Observables::Runtime::PropertyObserver::SuppressEvent(false);
    }
}

}  // namespace

BENCHMARK(BM_ChangeItemsGenerated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeItemsTyped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MsgpackCxxDecodePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MsgpackCxxEncodePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandMergeIntoSameData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LandPlainDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotSkipOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BindElementAttrConfig)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParseOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Declared here, outside the call, because it collects the results that the lambda reads back
    // by benchmark name.
    bench::RatioReporter reporter(36, 6);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        r.PrintRatio("10k change items vs typed", "BM_ChangeItemsGenerated", "BM_ChangeItemsTyped", 10.0);
        r.PrintRatio("snapshot decode vs msgpack-cxx plain", "BM_SnapshotDecode", "BM_MsgpackCxxDecodePlain", 2.0);
        r.PrintRatio("snapshot encode vs msgpack-cxx plain", "BM_SnapshotEncode", "BM_MsgpackCxxEncodePlain", 1.5);
        r.PrintRatio("land merge vs plain decode", "BM_LandMergeIntoSameData", "BM_LandPlainDecode", 1.5);
        // BM_SnapshotDecode serves twice: measured against msgpack-cxx above, and here as the base
        // for the skip-only pass, which walks the same bytes without building objects.
        r.PrintRatio("skip-only pass vs decode", "BM_SnapshotSkipOnly", "BM_SnapshotDecode", 0);
        r.PrintRatio("bind element_attr_config vs parse", "BM_BindElementAttrConfig", "BM_NlohmannParseOnly", 3.0);
    });
}
