/*
 * Checks how a dotted path such as "home.rooms.7.claimState" plus a MessagePack value changes a
 * tree of reflected records. The synctest records give small trees with plain and observable
 * members; the fixture installs their formatters and replays batches item by item. Some tests go
 * through DataSyncObservableExecutor, which writes and announces, others call DataSyncer directly
 * and look at the parents it recorded. Several switch DataSyncer between its lean and its general
 * walk and demand equal results. The walk choice, event suppression and default serializer options
 * are shared state, so tests that change them put them back at their end.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/datasync/DataSyncObservableExecutor.h"
#include "data/datasync/DataSyncStartup.h"
#include "data/datasync/DataSyncer.h"
#include "data/datasync/PointerCache.h"
#include "data/observables/ObservableDictionary.h"
#include "data/observables/ObservableFormatters.h"
#include "data/observables/ObservableList.h"
#include "data/observables/ObservableProperty.h"
#include "engine/core/Log.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Element.h"
#include "model/Land.h"
#include "model/UserData.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "../observables/ObservableTestSupport.h"

using namespace Vantor::Observables::Runtime;
using namespace Vantor::DataSync::Runtime;
using namespace Vantor::DataSync::Observables;
using Bytes = std::vector<uint8_t>;

namespace synctest {

// Reached in two ways: by member names when a path goes through a room, and as a two-element array
// when a path ends at the room itself.
struct RoomData {
    ObservableDictionary<int32_t, int32_t> furnitureState;
    ObservableProperty<int32_t> claimState;
};
ENGINE_REFLECT(RoomData, ENGINE_FIELD(furnitureState), ENGINE_FIELD(claimState))

struct HomeBundle : engine::IMessagePackSerializationCallbackReceiver {
    // The field is a property with a mark, so a change below it can announce the dictionary as a
    // whole.
    ObservableDictionary<int32_t, std::shared_ptr<RoomData>> rooms;
    ObservableList<int32_t> slots;
    // This list and the map below are ordinary containers without listeners, so the walk has to
    // write them through their container views.
    std::vector<int32_t> plainList;
    engine::Dictionary<std::string, int32_t> plainMap;
    // Counts the read callback, which lets a test see whether a record made by the walk went
    // through the same last step as a deserialized one.
    int32_t afterRead = 0;
    void OnAfterDeserialize() override { ++afterRead; }
};
inline void EngineReflect(engine::RecordBuilder<HomeBundle>& b) {
    using Self_ = HomeBundle;
    b.Name("HomeBundle")
        .Implements<engine::IMessagePackSerializationCallbackReceiver>()
        .Members({ENGINE_PROP(rooms).Attr(DataSyncObsFieldAttribute(true, false)), ENGINE_FIELD(slots),
                  ENGINE_FIELD(plainList), ENGINE_FIELD(plainMap)});
}

struct BaseData {
    // The members cover signed, unsigned, narrow, wide, floating, flag and text kinds, because the
    // last write of a path depends on the member's kind.
    ObservableProperty<int32_t> lv;
    ObservableProperty<int64_t> gold;
    ObservableProperty<float> speed;
    ObservableProperty<bool> vip;
    // Not an observable: a path ending here assigns the int directly and there is no listener to
    // tell.
    int32_t plainLevel = 0;
    ObservableProperty<std::string> title;
    ObservableProperty<double> rate;
    ObservableProperty<uint32_t> stock;
    ObservableProperty<int8_t> tier;
};
// The text key "g" gives gold a second spelling, so "base.g" and "base.gold" reach the same
// member.
ENGINE_REFLECT(BaseData, ENGINE_PROP(lv), ENGINE_PROP(gold).Key("g"), ENGINE_FIELD(speed), ENGINE_FIELD(vip),
               ENGINE_FIELD(plainLevel), ENGINE_FIELD(title), ENGINE_FIELD(rate), ENGINE_FIELD(stock), ENGINE_FIELD(tier))

struct Element {
    ObservableProperty<int32_t> lv;
};
ENGINE_REFLECT(Element, ENGINE_FIELD(lv))

struct Item2 {
    ObservableProperty<int32_t> v;
};
ENGINE_REFLECT(Item2, ENGINE_FIELD(v))

struct Zone {
    ObservableDictionary<int32_t, std::shared_ptr<Item2>> groups;
    // Lies beside groups and not below it, so a change to w passes no blocking mark on its way up
    // to zones.
    ObservableProperty<int32_t> w;
    // Takes a path through it past 64 bytes.
    Item2 reachedThroughAMemberWhoseNameIsLongEnoughToGoBeyondTheFirstBlock;
};
inline void EngineReflect(engine::RecordBuilder<Zone>& b) {
    using Self_ = Zone;
    // The second true on groups is the blocking flag: a change to "zones.1.groups.2.v" announces
    // groups and stops there, while "zones.1.w" goes on to announce zones.
    b.Name("Zone")
        .Attr(DataSyncObsClassAttribute(true, false))
        .Members({ENGINE_FIELD(groups).Attr(DataSyncObsFieldAttribute(true, true)), ENGINE_FIELD(w),
                  ENGINE_FIELD(reachedThroughAMemberWhoseNameIsLongEnoughToGoBeyondTheFirstBlock)});
}

struct UserData {
    // Exists from the start, so paths under "base" need no record to be created.
    std::shared_ptr<BaseData> baseData = std::make_shared<BaseData>();
    std::shared_ptr<HomeBundle> home;  // none until a change reaches it
    ObservableList<std::shared_ptr<Element>> elements;
    ObservableDictionary<int32_t, std::shared_ptr<Zone>> zones;
    ObservableDictionary<std::string, float> factors;
};
ENGINE_REFLECT(UserData, ENGINE_PROP(baseData).Key("base"), ENGINE_PROP(home),
               ENGINE_FIELD(elements).Attr(DataSyncObsFieldAttribute(true, false)),
               ENGINE_FIELD(zones).Attr(DataSyncObsFieldAttribute(true, false)), ENGINE_FIELD(factors))

// Array-form formatter of RoomData for whole-record values: [furnitureState, claimState].
class RoomDataFormatter final : public engine::IObjectIntoFormatter<RoomData> {
public:
    void Serialize(engine::MessagePackWriter& w, const RoomData& r, const engine::MessagePackSerializerOptions& o) const override {
        // The two writes below must keep the order that DeserializeInto expects: element 0 is
        // furnitureState, element 1 is claimState.
        w.WriteArrayHeader(2);
        engine::MessagePackSerializer::Serialize(w, r.furnitureState, o);
        engine::MessagePackSerializer::Serialize(w, r.claimState, o);
    }
    RoomData Deserialize(engine::MessagePackReader& r, const engine::MessagePackSerializerOptions& o) const override {
        RoomData d;
        // Shares the in-place reader, so a fresh room and an existing room accept the same bytes.
        DeserializeInto(r, o, d);
        return d;
    }
    // Fills the room it is given and does not build a new one, which keeps its identity and
    // listeners. Elements are stored as they are read: if element 1 fails, element 0 is already in
    // the room.
    void DeserializeInto(engine::MessagePackReader& r, const engine::MessagePackSerializerOptions& o, RoomData& d) const override {
        // Counts this record as one nesting level for as long as its elements are being read.
        engine::MessagePackReader::DepthScope depth(r);
        const int32_t n = r.ReadArrayHeader();
        // The header decides the length. With n = 1 claimState keeps its value; with n = 3 the
        // third element is skipped, so the reader still ends right behind the record.
        for (int32_t i = 0; i < n; ++i) {
            if (i == 0)
                engine::MessagePackSerializer::DeserializeInto(r, o, d.furnitureState);
            else if (i == 1)
                engine::MessagePackSerializer::DeserializeInto(r, o, d.claimState);
            else
                r.Skip();
        }
    }
};

// Hands out addresses of its own members, so it has to outlive every use of those formatters. For
// other types it returns null, which leaves them to another resolver.
class TestRecordResolver final : public engine::IFormatterResolver {
public:
    const engine::IMessagePackFormatterBase* GetFormatter(std::type_index type) const override {
        if (type == std::type_index(typeid(RoomData))) return &room;
        // The dictionary of rooms gets its own formatter for a value that replaces "home.rooms" as
        // a whole; a single room is served by the line above.
        if (type == std::type_index(typeid(ObservableDictionary<int32_t, std::shared_ptr<RoomData>>))) return &rooms;
        return nullptr;
    }
    using engine::IFormatterResolver::GetFormatter;

private:
    RoomDataFormatter room;
    Extensions::MsgPack::ObservableDictFormatter<int32_t, std::shared_ptr<RoomData>> rooms;
};

}  // namespace synctest

namespace {

using namespace synctest;

// Encodes with the default options in force at the moment of the call, not with fixed ones.
template <class T>
Bytes Pack(const T& v) {
    return engine::MessagePackSerializer::Serialize(v);
}

// Common ground for the path tests: one root record, a counter per listener and a capture of the
// log.
class DataSyncTest : public obstest::WorldTest {
protected:
    // Runs once before the first test of the suite. Whole-room values in the tests are written in
    // array form, so the resolver given to the first Initialize has to stay in force after the
    // second.
    static void SetUpTestSuite() {
        // Both resolvers are static because the composite is given their addresses and is used by
        // the tests long after this function has returned.
        static TestRecordResolver records;
        static engine::CompositeResolver game({&MessagePack::Resolvers::GeneratedResolver::Instance, &records});
        DataSync::Startup::DataSyncStartup::Initialize(game);
        DataSync::Startup::DataSyncStartup::Initialize(engine::StandardResolver::Instance());  // later calls: nothing
    }

    // What the game's general-message handler does with a batch.
    void Apply(const protocol::UserDataSync& batch) {
        // Holds announcements back until the whole batch is written. Three good writes to base.lv
        // in one batch then give one call of its listener, with the tree complete.
        PropertyObserver::SuppressEvent(true);
        for (const auto& item : batch.data_change_list()) {
            // The try sits inside the loop: a failing item is logged, the next one is still
            // applied, and the release below is still reached.
            try {
                // The span made from v looks into the message's own string without copying it, so
                // the batch has to stay alive during the call.
                const auto& v = item.value();
                DataSyncObservableExecutor::ExecuteSync(root, item.pattern(),
                                                        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(v.data()), v.size()),
                                                        item.is_delete());
            } catch (const std::exception& e) {
                engine::Log::Exception(e);
            }
        }
        // The release is what makes the held announcements go out, so the counters are meaningful
        // from here on.
        PropertyObserver::SuppressEvent(false);
    }
    // The bytes go into the message unchecked, which lets a test send truncated or empty values as
    // easily as good ones.
    static void Add(protocol::UserDataSync& batch, const std::string& pattern, const Bytes& value, bool isDelete = false) {
        auto* item = batch.add_data_change_list();
        item->set_pattern(pattern);
        item->set_value(std::string(value.begin(), value.end()));
        item->set_is_delete(isDelete);
    }

    // gtest builds a new fixture object for each test, so the tree, the counters and the log all
    // begin fresh.
    UserData root;
    std::map<std::string, int> announced;
    engine::LogCapture log;
};

TEST_F(DataSyncTest, BatchOnASmallRecordGraph) {
    // Takes position 0. The later "elements.9.lv" is therefore appended at position 1, and
    // "elements.0.lv" means this element.
    root.elements.push_back(std::make_shared<Element>());
    auto zone = std::make_shared<Zone>();
    // Zone 1 is put in beforehand so that a listener can be attached to its groups before the
    // batch runs.
    root.zones.Add(1, zone);
    root.baseData->lv.Register([&](int32_t) { ++announced["lv"]; });
    root.baseData->gold.Register([&](int64_t) { ++announced["gold"]; });
    root.elements.Register(ObservableList<std::shared_ptr<Element>>::SimpleListener([&] { ++announced["elements"]; }));
    root.zones.Register(ObservableDictionary<int32_t, std::shared_ptr<Zone>>::SimpleListener([&] { ++announced["zones"]; }));
    zone->groups.Register(ObservableDictionary<int32_t, std::shared_ptr<Item2>>::SimpleListener([&] { ++announced["groups"]; }));
    root.factors.Register(ObservableDictionary<std::string, float>::SimpleListener([&] { ++announced["factors"]; }));

    protocol::UserDataSync batch;
    batch.set_timestamp(1700000000);
    Add(batch, "base.lv", Pack(int32_t{3}));           // member by serializer text key
    Add(batch, "baseData.lv", Pack(int32_t{4}));       // and by name
    // 1 << 40 has no bits in its low 32, so a write cut to 32 bits would leave 0 and be noticed.
    Add(batch, "base.g", Pack(int64_t{1} << 40));      // a property's text key
    Add(batch, "base.speed", Pack(1.5f));
    Add(batch, "base.vip", Pack(true));
    Add(batch, "base.plainLevel", Pack(int32_t{9}));
    Add(batch, "home.rooms.7.claimState", Pack(int32_t{2}));  // home and room 7 created on the way
    Add(batch, "home.rooms.7.furnitureState.3", Pack(int32_t{1}));
    // The list is empty when this arrives, so 8 lands at position 0 and the 5 in the path is not
    // kept.
    Add(batch, "home.slots.5", Pack(int32_t{8}));      // past the end: appended
    Add(batch, "elements.9.lv", Pack(int32_t{6}));     // a new element appended (not at 9)
    Add(batch, "elements.0.lv", Pack(int32_t{5}));
    Add(batch, "zones.1.groups.2.v", Pack(int32_t{1}));  // groups blocks: zones not told by this one
    Add(batch, "factors.tag", Pack(0.5f));
    Add(batch, "elements.x.lv", Pack(int32_t{1}));     // bad: not a position
    Add(batch, "home.nope", Pack(int32_t{1}));         // bad: unknown member
    Add(batch, "base.lv", Bytes{0xA1, 0x61});          // bad: text for an int
    Add(batch, "base.gold.extra", Pack(int32_t{1}));   // bad: nothing below a number
    Add(batch, "home.rooms.abc.claimState", Pack(int32_t{1}));  // bad: key is not a number
    Add(batch, "base.g", Bytes{0xCD, 0x01});           // bad: truncated
    Add(batch, "base.lv", Bytes{});                    // empty value: nothing
    // The last good value wins: base.lv goes 3, 4, 7, and the failed and the empty item in between
    // change nothing.
    Add(batch, "base.lv", Pack(int32_t{7}));

    // The temporary copy is gone once this statement ends, so the checks below read what is stored
    // in the tree itself.
    Apply(protocol::UserDataSync(batch));

    EXPECT_EQ(root.baseData->lv.Value(), 7);
    EXPECT_EQ(root.baseData->gold.Value(), int64_t{1} << 40);
    EXPECT_EQ(root.baseData->speed.Value(), 1.5f);
    EXPECT_TRUE(root.baseData->vip.Value());
    EXPECT_EQ(root.baseData->plainLevel, 9);
    ASSERT_NE(root.home, nullptr);
    // Five items walk through home, but the first one creates it and the others find it there, so
    // the callback has run once.
    EXPECT_EQ(root.home->afterRead, 1) << "a created record is in the state of one just read";
    ASSERT_TRUE(root.home->rooms.ContainsKey(7));
    EXPECT_EQ(root.home->rooms.Item(7)->claimState.Value(), 2);
    EXPECT_EQ(root.home->rooms.Item(7)->furnitureState.Item(3), 1);
    EXPECT_EQ(root.home->slots.AsVector(), std::vector<int32_t>{8});
    // One element from the setup and one appended; "elements.x.lv" fails at its position and adds
    // none.
    ASSERT_EQ(root.elements.Count(), 2);
    EXPECT_EQ(root.elements[0]->lv.Value(), 5);
    EXPECT_EQ(root.elements[1]->lv.Value(), 6);
    EXPECT_EQ(zone->groups.Item(2)->v.Value(), 1);
    EXPECT_EQ(root.factors.Item("tag"), 0.5f);

    // Each touched observable once, at the release; marked parents by their marks.
    EXPECT_EQ(announced["lv"], 1);
    EXPECT_EQ(announced["gold"], 1);
    EXPECT_EQ(announced["elements"], 1) << "announced through its field mark";
    EXPECT_EQ(announced["groups"], 1);
    // Reading the counter inserts a zero for a name that was never counted, so this also holds
    // when the listener was not called.
    EXPECT_EQ(announced["zones"], 0) << "the groups mark blocks the walk";
    EXPECT_EQ(announced["factors"], 1);

    // Every bad item logged, naming its path.
    for (const char* path : {"elements.x.lv", "home.nope", "base.gold.extra", "home.rooms.abc.claimState"})
        EXPECT_TRUE(log.Contains(path)) << path;
    // Both levels are added up because items fail in two ways: an unknown member is logged as an
    // error, a thrown failure is logged by Apply as an exception. Six items are marked bad above;
    // the empty value is no failure and is not counted.
    EXPECT_EQ(log.Count(engine::LogLevel::Exception) + log.Count(engine::LogLevel::Error), 6u);
    EXPECT_TRUE(log.Contains("FormatException"));
    EXPECT_FALSE(PropertyObserver::IsSuppressed());
}

TEST_F(DataSyncTest, ParentsFollowTheirMarks) {
    auto zone = std::make_shared<Zone>();
    root.zones.Add(1, zone);
    root.zones.Register(ObservableDictionary<int32_t, std::shared_ptr<Zone>>::SimpleListener([&] { ++announced["zones"]; }));
    // A listener on the member itself tells its own announcement apart from the one that reaches
    // the dictionary.
    zone->w.Register([&](int32_t) { ++announced["w"]; });

    const Bytes one = Pack(int32_t{1});
    // Calling DataSyncer directly writes the value and returns the recorded parents; announcing
    // those parents is left to the caller.
    const auto& parents = DataSyncer::ExecuteSync(root, "zones.1.w", one, false);
    // Three segments give two pairs: root and the zones dictionary. The zone that directly holds w
    // is not among them.
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_EQ(parents[0].obj.value, &root);
    // No member leads to the root, so its pair has no member; the pair of zones carries the member
    // whose mark decides its announcement.
    EXPECT_EQ(parents[0].memberInfo, nullptr);
    EXPECT_EQ(parents[1].obj.value, &root.zones);
    EXPECT_EQ(parents[1].memberInfo->Name(), "zones");
    // Walks the recorded parents by their marks. zones is marked as notified and w lies under no
    // blocking mark, so the dictionary's listener is called once.
    DataSyncObservableExecutor::CallDatasyncLinkObjects(parents);
    EXPECT_EQ(announced["w"], 1);
    EXPECT_EQ(announced["zones"], 1);

    // One segment: no parents, nothing but the member itself.
    EXPECT_TRUE(DataSyncer::ExecuteSync(root, "factors", Pack(ObservableDictionary<std::string, float>()), false).empty());
}

TEST_F(DataSyncTest, UnknownMiddleSegmentStopsTheItemKeepingCreatedRecords) {
    // home is created first because the path needs it, then "nope" is not found on it. The call
    // returns the parents so far and does not throw.
    const auto& parents = DataSyncer::ExecuteSync(root, "home.nope.lv", Pack(int32_t{1}), false);
    ASSERT_NE(root.home, nullptr) << "records created before the unknown segment stay";
    ASSERT_EQ(parents.size(), 1u);  // the pairs recorded before that segment
    EXPECT_EQ(parents[0].obj.value, &root);
    // An unknown member is reported as false together with an error in the log, whereas malformed
    // bytes throw.
    EXPECT_FALSE(DataSyncer::SetPropertyValue(ObjectRef::Of(root), "home.nope.lv", Pack(int32_t{1}), false));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "home.nope.lv"));
}

TEST_F(DataSyncTest, DictionaryAndListSettersAndDeletes) {
    root.home = std::make_shared<HomeBundle>();
    auto& rooms = root.home->rooms;
    std::vector<std::string> seen;
    // The text shows for each call whether an old and a new room were passed, which tells an added
    // entry from one filled again.
    rooms.Register(ObservableDictionary<int32_t, std::shared_ptr<RoomData>>::DetailListener(
        [&](auto&, const int32_t& k, const std::shared_ptr<RoomData>& o, const std::shared_ptr<RoomData>& n) {
            seen.push_back("set" + std::to_string(k) + (o ? "old" : "") + (n ? "new" : ""));
        }));
    RoomData stored;
    // Sets the value without an event, since this room only serves as a source of bytes.
    stored.claimState.SetValueWithoutEvent(4);
    DataSyncObservableExecutor::ExecuteSync(root, "home.rooms.5", Pack(stored), false);
    ASSERT_TRUE(rooms.ContainsKey(5));
    // Holds a second pointer to the stored room, so that the next write can be checked for
    // identity as well as for content.
    auto kept = rooms.Item(5);
    EXPECT_EQ(kept->claimState.Value(), 4);
    stored.claimState.SetValueWithoutEvent(6);
    DataSyncObservableExecutor::ExecuteSync(root, "home.rooms.5", Pack(stored), false);
    // The write goes into the room that is already there, so pointers held elsewhere see the new
    // value 6.
    EXPECT_EQ(rooms.Item(5), kept) << "an existing record is filled in place";
    EXPECT_EQ(kept->claimState.Value(), 6);
    // 0xC0 is MessagePack nil. One byte is enough to make the value non-empty, and a delete takes
    // no content from it.
    DataSyncObservableExecutor::ExecuteSync(root, "home.rooms.5", Bytes{0xC0}, true);
    EXPECT_FALSE(rooms.ContainsKey(5));
    // The second write reports an old and a new room although both are the same object. The delete
    // adds no entry to this listener's record.
    EXPECT_EQ((std::vector<std::string>{"set5new", "set5oldnew"}), seen);

    // Deleting needs a value: empty bytes do nothing.
    rooms.Add(6, std::make_shared<RoomData>());
    // An empty value ends the item before the delete flag matters, so room 6 stays.
    DataSyncObservableExecutor::ExecuteSync(root, "home.rooms.6", Bytes{}, true);
    EXPECT_TRUE(rooms.ContainsKey(6));

    // Observable list: delete by position; plain containers through their own views.
    root.home->slots.AsVector() = {1, 2, 3};
    // Position 1 holds 2; removing it moves 3 down, which leaves {1, 3}.
    DataSyncObservableExecutor::ExecuteSync(root, "home.slots.1", Bytes{0xC0}, true);
    EXPECT_EQ(root.home->slots.AsVector(), (std::vector<int32_t>{1, 3}));
    // Position 4 lies past the end of an empty list, so 7 is appended at 0. The next item names
    // position 0 and replaces it, which leaves {8}.
    DataSyncObservableExecutor::ExecuteSync(root, "home.plainList.4", Pack(int32_t{7}), false);
    DataSyncObservableExecutor::ExecuteSync(root, "home.plainList.0", Pack(int32_t{8}), false);
    EXPECT_EQ(root.home->plainList, (std::vector<int32_t>{8}));
    DataSyncObservableExecutor::ExecuteSync(root, "home.plainMap.a", Pack(int32_t{1}), false);
    EXPECT_EQ(root.home->plainMap.At("a"), 1);
    // The same delete on an ordinary map: the key is removed without any observable being
    // involved.
    DataSyncObservableExecutor::ExecuteSync(root, "home.plainMap.a", Bytes{0xC0}, true);
    EXPECT_FALSE(root.home->plainMap.ContainsKey("a"));

    // A negative position fails.
    EXPECT_THROW(DataSyncObservableExecutor::ExecuteSync(root, "home.slots.-1", Pack(int32_t{1}), false),
                 DataSyncException);
}

TEST_F(DataSyncTest, WholeObservablesAreReadInPlaceKeepingListeners) {
    int calls = 0;
    root.factors.Register(ObservableDictionary<std::string, float>::SimpleListener([&] { ++calls; }));
    ObservableDictionary<std::string, float> stored;
    stored.Add("a", 1.0f);
    auto* before = &root.factors;
    // The path ends at the dictionary itself, so the packed map is read into the existing object
    // and the listener registered above stays attached.
    DataSyncObservableExecutor::ExecuteSync(root, "factors", Pack(stored), false);
    EXPECT_EQ(&root.factors, before);
    EXPECT_EQ(root.factors.Item("a"), 1.0f);
    EXPECT_EQ(calls, 2);  // the clear, then the one assignment

    // A failed read leaves the dictionary as it was.
    EXPECT_THROW(DataSyncObservableExecutor::ExecuteSync(root, "factors", Bytes{0x82, 0xA1, 0x62, 0xCA}, false),
                 DataSyncException);
    // The refused bytes announce two entries, give the key "b" and stop after the float's type
    // byte. Neither may "b" appear nor "a" be cleared.
    EXPECT_EQ(root.factors.Count(), 1);
}

TEST_F(DataSyncTest, DepthBeyondTheGuardFailsThatItemOnly) {
    // 600 nested arrays where an int list is expected.
    Bytes deep(600, 0x91);
    deep.push_back(0x01);
    root.home = std::make_shared<HomeBundle>();
    // Written as try and catch because the exception's path is checked as well as its type.
    try {
        DataSyncObservableExecutor::ExecuteSync(root, "home.slots", deep, false);
        FAIL() << "no error";
    } catch (const DataSyncException& e) {
        EXPECT_EQ(e.Path(), "home.slots");
    }
    // The failure must leave nothing behind in the list.
    EXPECT_EQ(root.home->slots.Count(), 0);
}

// A value that is not exactly one well-formed value is refused before the walk: no record is
// created on the way and nothing is read in; a well-formed value of the wrong type still stops
// where it is read.
TEST_F(DataSyncTest, MalformedValuesAreRefusedUntouched) {
    const std::string error = "not one well-formed MessagePack value";
    // One refused item: where it is sent, its bytes and a part of the message it has to produce.
    struct Case {
        const char* path;
        Bytes value;
        const char* message;
    };
    // 0xCD promises two bytes for its number, so {CD, 01} is cut short. 0xDD with 7F FF FF FF
    // claims 2147483647 elements and brings none. {CD, 01, 00, 07} is a complete 256 with one byte
    // left over, and {91, 01, C0, C0} a complete array with two.
    const Case cases[] = {
        {"home.rooms.7.claimState", {0xCD, 0x01}, "not one well-formed"},             // truncated int
        {"home.rooms.7", {0x92, 0x81, 0x03, 0x01, 0xCD, 0x01}, "not one well-formed"},  // record cut inside
        {"home.rooms.7", {0x92, 0x81, 0x03}, "not one well-formed"},                  // map cut before a value
        {"home.rooms.7", {0xDD, 0x7F, 0xFF, 0xFF, 0xFF}, "not one well-formed"},      // huge header
        {"home.rooms.7", {0xC1}, "not one well-formed"},                              // never used code
        {"base.lv", {0x03, 0x04}, "followed by 1 more bytes"},                        // two values
        {"base.lv", {0xCD, 0x01, 0x00, 0x07}, "followed by 1 more bytes"},
        {"home.slots", {0x91, 0x01, 0xC0, 0xC0}, "followed by 2 more bytes"},
    };
    // 9 is neither the default nor a value in the table, so both a write and a reset of lv would
    // show.
    root.baseData->lv.SetValueWithoutEvent(9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            DataSyncObservableExecutor::ExecuteSync(root, c.path, c.value, false);
            // Records the failure and carries on, so the remaining cases are still tried.
            ADD_FAILURE() << "no error";
        } catch (const DataSyncException& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Holds for the paths under home as well: the bytes are refused before the walk could
        // create the record.
        EXPECT_EQ(root.home, nullptr) << "nothing created on the way";
        EXPECT_EQ(root.baseData->lv.Value(), 9);
    }

    // Inside an existing record: a cut value leaves it as it was.
    root.home = std::make_shared<HomeBundle>();
    // Kept outside the tree so that both the room's contents and its place in the dictionary can
    // be checked afterwards.
    auto room = std::make_shared<RoomData>();
    root.home->rooms.Add(5, room);
    EXPECT_THROW(DataSyncObservableExecutor::ExecuteSync(root, "home.rooms.5", Bytes{0x92, 0x81, 0x03, 0x01, 0xCD, 0x01}, false),
                 DataSyncException);
    // The pair 3 to 1 is complete in the bytes and comes before the cut. It still must not be in
    // the room, because the whole value is checked first.
    EXPECT_EQ(room->furnitureState.Count(), 0) << "no half merge";
    EXPECT_EQ(root.home->rooms.Item(5), room);

    // Well formed, wrong type inside: stops where the mismatch is read.
    EXPECT_THROW(DataSyncObservableExecutor::ExecuteSync(root, "home.rooms.5", Bytes{0x92, 0x81, 0x03, 0x01, 0xA1, 0x78}, false),
                 DataSyncException);
    // Here the bytes are complete: furnitureState {3: 1} followed by the text "x". The first
    // element is already stored when claimState meets the text, so entry 3 stays.
    EXPECT_EQ(room->furnitureState.Item(3), 1);
    EXPECT_EQ(room->claimState.Value(), 0);
    // A number array is replaced only once all of it has been read.
    root.home->plainList = {7, 8};
    EXPECT_THROW(DataSyncObservableExecutor::ExecuteSync(root, "home.plainList", Bytes{0x93, 0x01, 0x02, 0xA1, 0x78}, false),
                 DataSyncException);
    EXPECT_EQ(root.home->plainList, (std::vector<int32_t>{7, 8}));
    DataSyncObservableExecutor::ExecuteSync(root, "home.plainList", Bytes{0x93, 0x01, 0x02, 0x03}, false);
    EXPECT_EQ(root.home->plainList, (std::vector<int32_t>{1, 2, 3}));

    // In a batch the refused item is logged with its path and the next one applies.
    protocol::UserDataSync batch;
    // lv still holds 9 from above. The cut value leaves it alone and the second item brings it to
    // 4.
    Add(batch, "base.lv", Bytes{0xCD, 0x01});
    Add(batch, "base.lv", Pack(int32_t{4}));
    Apply(batch);
    EXPECT_TRUE(log.Contains(error));
    EXPECT_TRUE(log.Contains("base.lv"));
    EXPECT_EQ(root.baseData->lv.Value(), 4);

    // A delete does not read its value.
    root.home->rooms.Add(6, std::make_shared<RoomData>());
    // 0xCD alone would be refused as a value to set, but for a delete it only has to be non-empty.
    DataSyncObservableExecutor::ExecuteSync(root, "home.rooms.6", Bytes{0xCD}, true);
    EXPECT_FALSE(root.home->rooms.ContainsKey(6));
}

TEST_F(DataSyncTest, MemberLookupAndGetPropertyValue) {
    const auto& t = engine::TypeOf<UserData>();
    EXPECT_EQ(DataSyncer::GetMemberInfo(t, "base")->Name(), "baseData");
    // Both spellings give the same descriptor, so callers may compare members by address.
    EXPECT_EQ(DataSyncer::GetMemberInfo(t, "base"), DataSyncer::GetMemberInfo(t, "baseData"));
    EXPECT_EQ(DataSyncer::GetMemberInfo(t, "Base"), nullptr);  // case-sensitive
    // Asked twice on purpose: the first call looks the text up, the second has to give the same
    // null from the cache.
    EXPECT_EQ(DataSyncer::GetMemberInfo(t, "Base"), nullptr);  // the miss is cached too

    root.baseData->lv.SetValueWithoutEvent(12);
    // A path to an observable gives a reference to the observable itself, not to the number inside
    // it.
    ObjectRef lv = DataSyncer::GetPropertyValue(ObjectRef::Of(root), "base.lv");
    ASSERT_NE(lv.As<ObservableProperty<int32_t>>(), nullptr);
    EXPECT_EQ(lv.As<ObservableProperty<int32_t>>()->Value(), 12);
    // Zone 4 does not exist, and a read answers with none.
    EXPECT_TRUE(DataSyncer::GetPropertyValue(ObjectRef::Of(root), "zones.4").IsNone());
    EXPECT_TRUE(DataSyncer::GetPropertyValue(ObjectRef::Of(root), "home.rooms").IsNone());  // home is none
    EXPECT_TRUE(DataSyncer::GetPropertyValue(ObjectRef(), "base").IsNone());

    // A member's value is a copy of it: the value, none of the listeners.
    const engine::MemberDescriptor* lvMember = DataSyncer::GetMemberInfo(engine::TypeOf<BaseData>(), "lv");
    const engine::MemberDescriptor* levelMember = DataSyncer::GetMemberInfo(engine::TypeOf<BaseData>(), "plainLevel");
    root.baseData->plainLevel = 7;
    root.baseData->lv.Register([](int32_t) {});
    // The box holds the whole observable and not its number, as the type check below shows.
    engine::Box lvCopy = DataSyncer::GetValue(ObjectRef::Of(*root.baseData), lvMember);
    ASSERT_EQ(lvCopy.Type(), &engine::TypeOf<ObservableProperty<int32_t>>());
    const auto* copied = static_cast<const ObservableProperty<int32_t>*>(lvCopy.Get());
    EXPECT_EQ(copied->Value(), 12);
    // A listener was registered on the original just before, so an empty list here shows that
    // listeners do not travel with the copy.
    EXPECT_TRUE(copied->OnValueChanged().Empty());
    engine::Box level = DataSyncer::GetValue(ObjectRef::Of(*root.baseData), levelMember);
    ASSERT_EQ(level.Type(), &engine::TypeOf<int32_t>());
    EXPECT_EQ(*static_cast<const int32_t*>(level.Get()), 7);
    // A missing object and a missing member both give an empty box, which tests as false.
    EXPECT_FALSE(DataSyncer::GetValue(ObjectRef(), lvMember));
    EXPECT_FALSE(DataSyncer::GetValue(ObjectRef::Of(*root.baseData), nullptr));
    // The type is that of the member as declared: the observable for lv, the bare int for
    // plainLevel.
    EXPECT_EQ(DataSyncer::GetValueType(lvMember), &engine::TypeOf<ObservableProperty<int32_t>>());
    EXPECT_EQ(DataSyncer::GetValueType(levelMember), &engine::TypeOf<int32_t>());
    EXPECT_EQ(DataSyncer::GetValueType(nullptr), nullptr);

    auto [k, v] = DataSyncer::GetDictionaryKeyValueType(ObjectRef::Of(root.factors));
    // The registry's names for std::string and float, which differ from their C++ spelling.
    EXPECT_EQ(k->Name(), "String");
    EXPECT_EQ(v->Name(), "Single");
    try {
        // A record is not a dictionary, and this is reported by an exception and not by empty
        // types.
        DataSyncer::GetDictionaryKeyValueType(ObjectRef::Of(root));
        FAIL();
    } catch (const engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "The provided object is not a generic Dictionary.");
    }
    // With no object to start from the call returns false, although the path and the value are
    // fine.
    EXPECT_FALSE(DataSyncer::SetPropertyValue(ObjectRef(), "base.lv", Pack(int32_t{1}), false));
}

}  // namespace

namespace synctest {

struct Animal {
    // The virtual destructor makes the type polymorphic, so the real type can be found through a
    // pointer to the base.
    virtual ~Animal() = default;
    ObservableProperty<int32_t> age;
};
ENGINE_REFLECT(Animal, ENGINE_FIELD(age))
struct Dog : Animal {
    ObservableProperty<int32_t> bark;
};
// Names the base as well, so that a walk over a Dog also finds age.
ENGINE_REFLECT_DERIVED(Dog, Animal, ENGINE_FIELD(bark))
struct Kennel {
    // Declared as the base; what a path may name below it depends on the object stored here at
    // that moment.
    std::shared_ptr<Animal> pet;
};
ENGINE_REFLECT(Kennel, ENGINE_FIELD(pet))

}  // namespace synctest

namespace {

// A record is walked as its real type, also when the derived descriptor is built after earlier
// walks through the base.
TEST_F(DataSyncTest, RecordsAreWalkedAsTheirRealType) {
    Kennel kennel;
    kennel.pet = std::make_shared<Animal>();
    // This walk and the failing one below go through a plain Animal before Dog is registered, so
    // whatever a walk remembers about the base is in place by then.
    DataSyncer::ExecuteSync(kennel, "pet.age", Pack(int32_t{3}), false);
    EXPECT_EQ(kennel.pet->age.Value(), 3);
    // A plain Animal has no bark, so the same path that succeeds further down has to fail here.
    EXPECT_FALSE(DataSyncer::SetPropertyValue(ObjectRef::Of(kennel), "pet.bark", Pack(int32_t{1}), false));

    auto dog = std::make_shared<Dog>();
    // Registered late on purpose: the walks after this line must find the derived descriptor
    // despite the earlier ones.
    engine::TypeRegistry::Register<Dog>();
    kennel.pet = dog;
    DataSyncer::ExecuteSync(kennel, "pet.bark", Pack(int32_t{7}), false);
    // An inherited member reached through the derived type: age is written into the same Dog as
    // bark.
    DataSyncer::ExecuteSync(kennel, "pet.age", Pack(int32_t{4}), false);
    EXPECT_EQ(dog->bark.Value(), 7);
    EXPECT_EQ(dog->age.Value(), 4);
}

}  // namespace

namespace {

// The tree's values as text, to compare two trees.
std::string Dump(const UserData& u) {
    std::string s;
    // std::to_string prints a float or double with six decimals, so smaller differences do not
    // show. Flags and 8-bit numbers come out as plain integers.
    const auto num = [&](auto v) { s += std::to_string(v) + ","; };
    if (u.baseData) {
        num(u.baseData->lv.Value());
        num(u.baseData->gold.Value());
        num(u.baseData->speed.Value());
        num(u.baseData->vip.Value());
        num(u.baseData->plainLevel);
        s += u.baseData->title.Value() + ",";
        num(u.baseData->rate.Value());
        num(u.baseData->stock.Value());
        num(u.baseData->tier.Value());
    }
    s += "|home:";
    // An absent home adds nothing while an empty one still adds "/", so the two give different
    // texts.
    if (u.home) {
        // Entries are written in the dictionary's own order, so two trees with equal entries in a
        // different order also count as different.
        for (const auto& [k, room] : u.home->rooms) {
            s += std::to_string(k) + "=";
            // A key with a null room is kept apart from a missing key by writing "none".
            if (!room) {
                s += "none;";
                continue;
            }
            num(room->claimState.Value());
            for (const auto& [f, v] : room->furnitureState) s += std::to_string(f) + ":" + std::to_string(v) + ",";
            s += ";";
        }
        for (int32_t v : u.home->slots.AsVector()) num(v);
        s += "/";
        for (int32_t v : u.home->plainList) num(v);
        for (const auto& [k, v] : u.home->plainMap) s += k + ":" + std::to_string(v) + ",";
    }
    s += "|elements:";
    // The cast to void gives both branches of the conditional the same type.
    for (const auto& e : u.elements.AsVector()) e ? num(e->lv.Value()) : void(s += "none,");
    s += "|zones:";
    for (const auto& [k, zone] : u.zones) {
        s += std::to_string(k) + "=";
        if (!zone) {
            s += "none;";
            continue;
        }
        num(zone->w.Value());
        num(zone->reachedThroughAMemberWhoseNameIsLongEnoughToGoBeyondTheFirstBlock.v.Value());
        for (const auto& [g, item] : zone->groups) s += std::to_string(g) + ":" + (item ? std::to_string(item->v.Value()) : "none") + ",";
        s += ";";
    }
    s += "|factors:";
    for (const auto& [k, v] : u.factors) s += k + ":" + std::to_string(v) + ",";
    return s;
}

// Random items over a small tree (members by name and text key, unknown ones, keys and positions
// present, missing, malformed and negative, values of the right and wrong types, deletes): the
// lean pass leaves the same values, parents and errors as the general walk alone.
TEST_F(DataSyncTest, FastWalkMatchesTheGeneralWalk) {
    // Mixes keys that are numbers, also with leading zeros and with eight or nine digits, with
    // texts that are almost numbers, such as "9:" and "12a4".
    const std::vector<std::string> keys = {"1",  "2",    "3",  "01", "12345678", "123456789", "x",    "-1",  " 2", "",
                                           "4321", "04321", "0999", "12a4", "9:",      "/",         "1\xB5", "999", "07", "431;"};
    const std::vector<std::string> positions = {"0", "1", "2", "7", "-1", "a"};
    // A capital K is replaced by a random key and a capital P by a random position, so a member
    // name containing either letter cannot be used in a shape. Misspelt names such as "claimStatf"
    // differ from a real one in a single letter.
    const std::vector<std::string> shapes = {
        "base.lv", "baseData.lv", "base.g", "baseData.gold", "base.speed", "base.vip", "base.plainLevel", "base.nope",
        "base.title", "base.rate", "base.stock", "base.tier",
        "base", "home.rooms.K.claimState", "home.rooms.K.furnitureState.K", "home.rooms.K", "home.slots.P",
        "home.plainList.P", "home.plainMap.K", "home.nope.lv", "elements.P.lv", "elements.P", "elements.P.nope",
        "zones.K.w", "zones.K.groups.K.v", "zones.K.reachedThroughAMemberWhoseNameIsLongEnoughToGoBeyondTheFirstBlock.v",
        "zones.K.reachedThroughAMemberWhoseNameIsLongEnoughToGoBeyondTheFirstBlock.nope",
        "zones.K.reachedThroughAMemberWhoseNameIsLungEnoughToGoBeyondTheFirstBlock.v", "home.rooms.K.claimStatf", "zones.K.groups.K", "zones.K", "factors.K", "factors", "nope.x", "zones.K.w.x"};
    // Every width of the number families, values at and past the limits of the members' kinds.
    const std::vector<Bytes> values = {Pack(int32_t{5}), Pack(int32_t{-70000}), Pack(int64_t{1} << 40), Pack(1.5f),
                                       Pack(true), Pack(std::string("s")), Bytes{0xC0}, Bytes{0x90}, Bytes{0x80},
                                       Bytes{0xFF}, Bytes{0xCC, 0xC8}, Bytes{0xD0, 0x80}, Bytes{0xD1, 0xFF, 0x38},
                                       Bytes{0xCD, 0xFF, 0xFF}, Bytes{0xCE, 0xFF, 0xFF, 0xFF, 0xFF},
                                       Bytes{0xCF, 0x80, 0, 0, 0, 0, 0, 0, 0}, Bytes{0xD3, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF},
                                       Pack(2.25), Bytes{0xC2}, Bytes{0xD9, 0x02, 'a', 'b'}, Bytes{0xC4, 0x01, 0x00},
                                       Pack(std::string(40, 't'))};
    // A fixed seed makes each run draw the same sequence, so a failing item can be reproduced.
    std::mt19937_64 rng(23);
    // Each K or P is drawn on its own, so "zones.K.groups.K.v" can get two different keys.
    const auto path = [&] {
        std::string out;
        for (char c : shapes[rng() % shapes.size()]) {
            if (c == 'K') out += keys[rng() % keys.size()];
            else if (c == 'P') out += positions[rng() % positions.size()];
            else out += c;
        }
        return out;
    };
    // Keeps announcements out of the comparison; the values are written all the same.
    PropertyObserver::SuppressEvent(true);
    for (int round = 0; round < 40; ++round) {
        // Both trees get the same start and the same items; which walk changes them is the
        // difference under test.
        UserData fast, general;
        for (UserData* u : {&fast, &general}) {  // some places present, some missing
            // The remainders vary what is present. Round 0 has no home, one element and zone 1;
            // round 1 has home, a null element, a null zone 2 and zone 4321.
            if (round % 2) u->home = std::make_shared<HomeBundle>();
            u->elements.push_back(std::make_shared<Element>());
            if (round % 3) u->elements.push_back(nullptr);
            u->zones.Add(1, std::make_shared<Zone>());
            if (round % 4) u->zones.Add(2, nullptr);
            if (round % 5) u->zones.Add(4321, std::make_shared<Zone>());
        }
        // The trees are kept for all items of a round, so later paths meet records that earlier
        // ones created, filled or deleted.
        for (int i = 0; i < 60; ++i) {
            const std::string p = path();
            const Bytes& v = values[rng() % values.size()];
            // About one item in eight is a delete.
            const bool isDelete = rng() % 8 == 0;
            SCOPED_TRACE(p);
            std::string errors[2];
            // Compares parents by type and member, because the object addresses differ between the
            // two trees. Index 0 is the lean walk, index 1 the general one.
            std::vector<std::pair<const engine::TypeDescriptor*, const engine::MemberDescriptor*>> parents[2];
            for (int which = 0; which < 2; ++which) {
                DataSyncer::UseFastWalk(which == 0);
                try {
                    for (const ParentObject& o : DataSyncer::ExecuteSync(which == 0 ? fast : general, p, v, isDelete))
                        parents[which].emplace_back(o.obj.type, o.memberInfo);
                } catch (const std::exception& e) {
                    errors[which] = e.what();
                    // After a throw there is no return value, so the pairs recorded up to the
                    // failure are taken from the stored list.
                    for (const ParentObject& o : DataSyncer::ParentObjects()) parents[which].emplace_back(o.obj.type, o.memberInfo);
                }
            }
            DataSyncer::UseFastWalk(true);
            // The error text has to match too: an item that fails on both walks for different
            // reasons counts as a difference.
            ASSERT_EQ(errors[0], errors[1]);
            ASSERT_EQ(parents[0], parents[1]);
            ASSERT_EQ(Dump(fast), Dump(general));
        }
    }
    PropertyObserver::SuppressEvent(false);
}

// A number key in a path reaches the entry of that number, whatever its width; a text that is
// not a number (a byte just outside the digits, a second dot-free character) fails the item on
// both walks and reaches no entry.
TEST_F(DataSyncTest, NumberKeysReachTheirEntry) {
    struct Case {
        const char* key;
        int32_t reached;  // the zone whose w became 9; -1: the item failed
    };
    // The same number may be written in several widths: "7", "07" and "0007" all mean zone 7. The
    // texts expecting -1 contain a byte that is not a digit, among them '/' and ':', the
    // neighbours of '0' and '9'.
    const Case cases[] = {
        {"7", 7},       {"07", 7},      {"0007", 7},    {"4321", 4321}, {"04321", 4321},
        {"1000", 1000}, {"999", 999},   {"99999", 99999}, {"12345678", 12345678}, {"0", 0},
        {"431;", -1},   {"43:1", -1},   {"7/", -1},     {"/7", -1},     {"1\xB5", -1},
        {"9:", -1},     {"a", -1},      {"12a4", -1},   {":", -1},
    };
    PropertyObserver::SuppressEvent(true);
    for (const Case& c : cases) {
        for (const bool lean : {true, false}) {
            SCOPED_TRACE(std::string(c.key) + (lean ? " lean" : " general"));
            DataSyncer::UseFastWalk(lean);
            UserData u;
            // Entries are present for some of the keys; 99999 and 12345678 have none, so their
            // zones must be created on the way.
            for (const int32_t k : {0, 7, 999, 1000, 4321}) u.zones.Add(k, std::make_shared<Zone>());
            int32_t reached = -1;
            try {
                // A failing key throws, and the empty handler lets the loop below judge the
                // outcome by the tree alone.
                DataSyncer::ExecuteSync(u, std::string("zones.") + c.key + ".w", Pack(int32_t{9}), false);
            } catch (const DataSyncException&) {
            }
            // Searches the whole dictionary and not just the expected key, so a write that landed
            // in a wrong zone is found.
            for (const auto& [k, zone] : u.zones)
                if (zone && zone->w.Value() == 9) reached = k;
            EXPECT_EQ(reached, c.reached);
        }
    }
    DataSyncer::UseFastWalk(true);
    PropertyObserver::SuppressEvent(false);
}

}  // namespace

namespace {

// Reads a number and keeps ten times it: a game's own formatter for a scalar the walk writes.
class TenfoldInt32Formatter final : public engine::IMessagePackFormatter<int32_t> {
public:
    // Writes the number unchanged, so packed values are the same with or without this formatter
    // and the factor shows up in the read alone.
    void Serialize(engine::MessagePackWriter& w, const int32_t& v, const engine::MessagePackSerializerOptions&) const override {
        w.Write(v);
    }
    int32_t Deserialize(engine::MessagePackReader& r, const engine::MessagePackSerializerOptions&) const override {
        return r.ReadInt32() * 10;
    }
};
class TenfoldResolver final : public engine::IFormatterResolver {
public:
    // Answers for int32_t and nothing else, which is why base.lv changes under this resolver while
    // the 64-bit base.g stays at 7.
    const engine::IMessagePackFormatterBase* GetFormatter(std::type_index type) const override {
        return type == std::type_index(typeid(int32_t)) ? &tenfold : nullptr;
    }
    using engine::IFormatterResolver::GetFormatter;

private:
    TenfoldInt32Formatter tenfold;
};

// The last member's write follows the default options as they are at each item: a resolver that
// brings its own formatter for the member's scalar, a depth limit that refuses any value, and
// the options before them again (the lean pass and the general walk alike).
TEST_F(DataSyncTest, LastMemberWriteFollowsTheCurrentOptions) {
    // A copy and not a reference, since the defaults are replaced below and have to be restored at
    // the end.
    const engine::MessagePackSerializerOptions before = engine::MessagePackSerializer::DefaultOptions();
    static TenfoldResolver tenfold;
    // The order matters: tenfold is asked first and takes int32_t, and the other types fall
    // through to the resolver that was in force before.
    static engine::CompositeResolver withTenfold({&tenfold, &before.Resolver()});
    struct Case {
        const char* name;
        engine::MessagePackSerializerOptions options;
        int32_t lv;        // after "base.lv" <- 7
        int64_t gold;      // after "base.g" <- 7
        bool fails;
    };
    // The last row repeats the first, so a writer chosen under the earlier options and kept would
    // show up as 70 or as a failure.
    const Case cases[] = {
        {"standard", before, 7, 7, false},
        {"own int32 formatter", before.WithResolver(withTenfold), 70, 7, false},
        {"depth limit 0", before.WithMaximumObjectGraphDepth(0), 0, 0, true},
        {"standard again", before, 7, 7, false},
    };
    PropertyObserver::SuppressEvent(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before both walks of the case, so each of them meets the change of options on its
        // next item.
        engine::MessagePackSerializer::SetDefaultOptions(c.options);
        for (const bool lean : {true, false}) {
            DataSyncer::UseFastWalk(lean);
            UserData u;
            for (const char* path : {"base.lv", "base.g"}) {
                bool failed = false;
                try {
                    DataSyncer::ExecuteSync(u, path, Pack(int32_t{7}), false);
                } catch (const DataSyncException&) {
                    failed = true;
                }
                EXPECT_EQ(failed, c.fails) << path;
            }
            // A refused item leaves the member at its default, hence the expected 0 under the
            // depth limit.
            EXPECT_EQ(u.baseData->lv.Value(), c.lv);
            EXPECT_EQ(u.baseData->gold.Value(), c.gold);
        }
    }
    DataSyncer::UseFastWalk(true);
    // The defaults are shared by the whole process, so later tests depend on this.
    engine::MessagePackSerializer::SetDefaultOptions(before);
    PropertyObserver::SuppressEvent(false);
}

// The lean pass writes a one-byte positive number straight into an integer observable; on both
// sides of that byte, in 32 and 64 bits, it gives what the general walk's read gives (a value or
// the same failure). Flags and floats take the reader either way.
TEST_F(DataSyncTest, LastMemberNumbersMatchTheGeneralRead) {
    struct Case {
        const char* path;
        Bytes value;
        bool fails;
        int64_t expected;  // the member's value after the write
    };
    // 0x00 to 0x7F are numbers in a single byte, so 127 is the last of them and {CC, 80}, which is
    // 128, the first that needs two. 0xFF is -1 and 0xE0 is -32, also in one byte but negative. A
    // number is refused for the flag vip yet accepted for the float speed.
    const Case cases[] = {
        {"base.lv", {0x00}, false, 0},         {"base.lv", {0x7F}, false, 127},
        {"base.lv", {0xCC, 0x80}, false, 128}, {"base.lv", {0xFF}, false, -1},
        {"base.lv", {0xD0, 0x80}, false, -128}, {"base.g", {0x7F}, false, 127},
        {"base.g", {0xE0}, false, -32},        {"base.g", {0xCD, 0x01, 0x00}, false, 256},
        {"base.vip", {0x01}, true, 0},         {"base.speed", {0x05}, false, 5},
    };
    // Takes a string_view so that the comparisons look at the characters and not at pointer
    // addresses. The cast of speed loses nothing for the 5 used here.
    const auto read = [](const UserData& u, std::string_view path) -> int64_t {
        const auto& b = *u.baseData;
        if (path == "base.lv") return b.lv.Value();
        if (path == "base.g") return b.gold.Value();
        if (path == "base.vip") return b.vip.Value();
        return static_cast<int64_t>(b.speed.Value());
    };
    PropertyObserver::SuppressEvent(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " <- " + std::to_string(c.value[0]));
        for (const bool lean : {true, false}) {
            DataSyncer::UseFastWalk(lean);
            UserData u;
            bool failed = false;
            try {
                DataSyncer::ExecuteSync(u, c.path, c.value, false);
            } catch (const DataSyncException&) {
                failed = true;
            }
            EXPECT_EQ(failed, c.fails) << (lean ? "lean" : "general");
            // Checked after a failure as well: vip must still be false, read here as 0.
            EXPECT_EQ(read(u, c.path), c.expected) << (lean ? "lean" : "general");
        }
    }
    DataSyncer::UseFastWalk(true);
    PropertyObserver::SuppressEvent(false);
}

}  // namespace

namespace {

// Every text that reaches a member of the generated records (names, serializer text keys; the
// first member a text reaches keeps it, properties before fields) finds that member, and texts
// one byte off (changed at the start, the middle or the end, one longer, one shorter) find none.
TEST(DataSyncMembers, EveryTextOfTheGeneratedRecordsFindsItsMember) {
    const engine::TypeDescriptor* types[] = {&engine::TypeOf<Core::Model::Base::UserData>(),
                                             &engine::TypeOf<Core::Model::WorldV2::Land::LandDetailData>(),
                                             &engine::TypeOf<Core::Model::WorldV2::Element::ElementData>(),
                                             &engine::TypeOf<Core::Model::WorldV2::Element::LevelStage>()};
    size_t texts = 0;
    for (const engine::TypeDescriptor* t : types) {
        SCOPED_TRACE(t->Name());
        // Built from the descriptors by a plain rule, to be compared with what the lookup finds.
        std::map<std::string, const engine::MemberDescriptor*> expected;
        // Properties are entered in the first pass and fields in the second. emplace does not
        // overwrite, so a text that belongs to both stays with the property.
        for (const bool properties : {true, false})
            for (const auto& m : t->Members()) {
                // Static members are left out, since a path starts from an object.
                if (m.IsStatic() || m.IsProperty() != properties) continue;
                expected.emplace(m.Name(), &m);
                if (m.StringKey()) expected.emplace(*m.StringKey(), &m);
            }
        for (const auto& [text, member] : expected) {
            ++texts;
            EXPECT_EQ(DataSyncer::GetMemberInfo(*t, text), member) << text;
            // One byte longer and one byte shorter; the texts changed in place are added below.
            std::vector<std::string> near = {text + "x", text.substr(0, text.size() - 1)};
            // For a text of one letter the three positions coincide and the same change is simply
            // tried three times.
            for (const size_t at : {size_t{0}, text.size() / 2, text.size() - 1}) {
                std::string changed = text;
                // Flips one bit, which for a letter changes its case: "lv" becomes "Lv" at
                // position 0.
                changed[at] ^= 0x20;
                near.push_back(changed);
            }
            for (const std::string& n : near) {
                // A changed text may happen to be another member's real name or key, and then
                // finding a member is right.
                if (expected.count(n)) continue;
                EXPECT_EQ(DataSyncer::GetMemberInfo(*t, n), nullptr) << n;
            }
        }
    }
    // Makes sure the loops had enough to check, as they would pass silently over records without
    // members.
    EXPECT_GT(texts, 40u);
}

// Keys that share cache slots and outgrow the table: each value is made once and stays its key's,
// null values included.
TEST(DataSyncPointerCache, EveryKeyKeepsItsValueThroughGrowth) {
    Vantor::DataSync::detail::PointerCache<int, const int*, 4> cache;
    // Sized once and never grown, because the addresses of its elements serve as the keys.
    std::vector<int> keys(300);
    std::map<const int*, int> made;
    // Counts its calls per key and returns null for indexes divisible by 3, so null results are
    // mixed with real ones.
    const auto make = [&](const int* k) -> const int* {
        ++made[k];
        return (k - keys.data()) % 3 == 0 ? nullptr : k;
    };
    // The first round fills and grows the cache. The second asks for the same 300 keys again and
    // must be answered without calling make.
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < keys.size(); ++i) {
            const int* k = &keys[i];
            EXPECT_EQ(cache.Get(k, make), i % 3 == 0 ? nullptr : k) << i;
        }
    ASSERT_EQ(made.size(), keys.size());
    // If a stored null were taken for a missing entry, keys 0, 3, 6 and so on would be made twice
    // and show 2 here.
    for (const auto& [k, n] : made) EXPECT_EQ(n, 1) << (k - keys.data());
}

}  // namespace
