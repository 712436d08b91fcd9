// Change items on a live root, as the game's message router applies them: under the gate, through
// the generated descriptors and formatters.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/datasync/DataSyncObservableExecutor.h"
#include "data/datasync/DataSyncStartup.h"
#include "data/observables/PropertyObserver.h"
#include "engine/base/Reflection.h"
#include "model/UserDataFormatters.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "tests/protocol/model/RecordTestSupport.h"

namespace {

using namespace recordtest;
using Core::Model::Base::UserData;
using Vantor::DataSync::Observables::DataSyncObsClassAttribute;
using Vantor::DataSync::Observables::DataSyncObsFieldAttribute;
using Vantor::DataSync::Observables::DataSyncObservableExecutor;
using Vantor::Observables::Runtime::PropertyObserver;

// One change: a dotted path starting at a member of the root, and the new value as MessagePack
// bytes.
struct Change {
    std::string path;
    Bytes value;
};

// GoogleTest builds a new fixture for each test, so every test starts from a fresh root and
// changes never carry over.
class RecordSyncTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite, so the generated resolver is registered
    // before any change is executed.
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    // Applies each change; a failed one is counted and the next goes on.
    int Apply(const std::vector<Change>& changes) {
        int failed = 0;
        // Closes the gate for the whole batch. The catch sits inside the loop so that a change
        // failing with a std::exception can neither stop the later ones nor skip the release
        // below.
        PropertyObserver::SuppressEvent(true);
        for (const auto& c : changes) {
            try {
                DataSyncObservableExecutor::ExecuteSync(root, c.path, std::span<const uint8_t>(c.value), false);
            } catch (const std::exception&) {
                ++failed;
            }
        }
        // The release comes before the return, so observers have been told by the time a test
        // reads its counters after Apply.
        PropertyObserver::SuppressEvent(false);
        return failed;
    }
    UserData root;
};

TEST_F(RecordSyncTest, DeepPathCreatesMissingRecordsAndSetsInPlace) {
    // The test adds neither land 1001 nor element 5, so both entries must come from walking the
    // path. The byte 0x03 is the MessagePack integer 3.
    EXPECT_EQ(Apply({{"landPool.detailMap.1001.elementMap.5.levelStage.lv", {0x03}}}), 0);
    const auto land = root.landPool->detailMap.Item(1001);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->elementMap.Item(5)->levelStage->lv.Value(), 3);

    // A bound view of the level is told once, at release, for two changes.
    auto& lv = land->elementMap.Item(5)->levelStage->lv;
    // Keeps the address of the property. Were the record replaced instead of updated, the address
    // would differ and the callback registered on the old property would no longer follow the live
    // one.
    const auto* before = &lv;
    int told = 0;
    lv.Register([&](int32_t) { ++told; });
    EXPECT_EQ(Apply({{"landPool.detailMap.1001.elementMap.5.levelStage.lv", {0x04}},
                     {"landPool.detailMap.1001.elementMap.5.levelStage.lv", {0x05}}}),
              0);
    EXPECT_EQ(&land->elementMap.Item(5)->levelStage->lv, before);
    EXPECT_EQ(lv.Value(), 5);
    EXPECT_EQ(told, 1);
}

TEST_F(RecordSyncTest, RootKeysAndItemEntries) {
    // 0x94 opens an array of four, so the first item reads 12, 3, 0, 5, with id first, type second
    // and count last. 0xCD starts a big-endian 16-bit integer, so 0x01 0x00 is 256. The first and
    // third paths name the same root member in two ways, by its key "base" and by its member name
    // "baseData".
    EXPECT_EQ(Apply({{"base.items.1203", {0x94, 0x0C, 0x03, 0x00, 0x05}},
                     {"exposureContent.exposureNextTsMap.4", {0xCD, 0x01, 0x00}},
                     {"baseData.items.1204", {0x94, 0x0C, 0x04, 0x00, 0x06}}}),
              0);
    const auto item = root.baseData->items.Item(1203);
    EXPECT_EQ(item->id, 12);
    EXPECT_EQ(item->type, 3);
    EXPECT_EQ(item->count, 5);
    EXPECT_EQ(root.baseData->items.Item(1204)->count, 6);
    EXPECT_EQ(root.exposureData->exposureNextTsMap.Item(4), 256);
}

// The listener sits on the map while the changes touch a member of one record inside it. It is
// told because the map's mark catches changes of its children, which the descriptor test below
// checks as catchChild.
TEST_F(RecordSyncTest, CounterChangeAnnouncesTheMarkedMapOnce) {
    int mapTold = 0;
    root.rewardCounter->claimCounterMap.Register(
        Vantor::Observables::Runtime::ObservableDictionary<int32_t, std::shared_ptr<Core::Model::DrawCard::CounterRewardData>>::
            SimpleListener([&] { ++mapTold; }));
    // Both changes go through one gate, so the value ends at 0x0A, which is 10, while the map
    // announces itself once.
    EXPECT_EQ(Apply({{"rewardCounter.claimCounterMap.7.pendingPg", {0x09}},
                     {"rewardCounter.claimCounterMap.7.pendingPg", {0x0A}}}),
              0);
    EXPECT_EQ(root.rewardCounter->claimCounterMap.Item(7)->pendingPg.Value(), 10);
    EXPECT_EQ(mapTold, 1);
}

// The truncated item announces four elements but carries two. Three changes with an expected
// failure count of 1 mean that only one of the two bad ones throws, and the last, valid one must
// still take effect.
TEST_F(RecordSyncTest, BadItemsFailAloneLaterItemsApply) {
    EXPECT_EQ(Apply({{"landPool.noSuchMember.1", {0x01}},
                     {"base.items.1203", {0x94, 0x0C, 0x03}},  // truncated
                     {"landPool.currentLandType", {0x02}}}),
              1);
    EXPECT_EQ(root.landPool->currentLandType, 2);
}

TEST(RecordDescriptors, NamesKeysAndMarks) {
    const auto& user = engine::TypeOf<UserData>();
    EXPECT_EQ(user.Name(), "UserData");
    // The lookup returns a null pointer for an unknown name, so this check has to end the test
    // before the pointer is used below.
    ASSERT_NE(user.FindMember("baseData"), nullptr);
    // The key and the member name are separate: the member baseData is stored under "base". That
    // is why change paths can start with either.
    EXPECT_EQ(user.FindMember("baseData")->StringKey(), std::optional<std::string>("base"));
    EXPECT_EQ(user.FindMemberByKey("exposureContent")->Name(), "exposureData");
    EXPECT_EQ(user.Members().front().Name(), "baseData");

    const auto& bundle = engine::TypeOf<Core::Model::DrawCard::CounterRewardDataBundle>();
    const auto* mark = bundle.FindMember("claimCounterMap")->Attribute<DataSyncObsFieldAttribute>();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->catchChild);
    EXPECT_FALSE(mark->blockParent);
    const auto& counter = engine::TypeOf<Core::Model::DrawCard::CounterRewardData>();
    EXPECT_NE(counter.Attrs().Find<DataSyncObsClassAttribute>(), nullptr);
    EXPECT_NE(counter.FindMember("pendingPg")->Attribute<DataSyncObsFieldAttribute>(), nullptr);
    // Records stored as arrays are keyed by number, and the key is the position in the array.
    // pendingPg has key 2, the index where the layout test finds it.
    EXPECT_EQ(counter.FindMemberByKey(2)->Name(), "pendingPg");

    const auto& item = engine::TypeOf<Core::Model::Component::Item::Item>();
    // The descriptors tell plain fields, properties and read-only members apart, so one member of
    // each sort is checked.
    EXPECT_TRUE(item.FindMember("count")->IsField());
    EXPECT_TRUE(engine::TypeOf<Core::Model::WorldV2::Land::LandDetailData>().FindMember("items")->IsProperty());
    EXPECT_TRUE(engine::TypeOf<Core::Model::WorldV2::Effect::EffectDataBundle>().FindMember("runningEffects")->Has(
        engine::MemberFlags::ReadOnly));
}

}  // namespace
