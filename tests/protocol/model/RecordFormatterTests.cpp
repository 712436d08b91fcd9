// Stored forms of the player records: golden bytes, layouts, merge decoding and the root map.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/observables/ObservableFormatters.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "model/AnimalFormatters.h"
#include "model/EffectFormatters.h"
#include "model/ElementFormatters.h"
#include "model/ItemFormatters.h"
#include "model/LandFormatters.h"
#include "model/OperationsFormatters.h"
#include "model/SocialFormatters.h"
#include "model/UserDataFormatters.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "tests/protocol/model/RecordTestSupport.h"

namespace {

using namespace recordtest;
using Core::Model::Animal::AnimalData;
using Core::Model::Animal::AnimalDataBundle;
using Core::Model::Arena::ArenaDataBundle;
using Core::Model::Arena::ArenaMatchAthlete;
using Core::Model::Arena::ArenaMatchPlayer;
using Core::Model::Arena::ArenaPeriodData;
using Core::Model::Base::BaseData;
using Core::Model::Base::UserData;
using Core::Model::Component::Item::Item;
using Core::Model::Component::Item::ProgressReward;
using Core::Model::DrawCard::CounterPreReward;
using Core::Model::DrawCard::CounterRewardData;
using Core::Model::WorldV2::Effect::BuffDataBundle;
using Core::Model::Exposure::ExposureData;
using Core::Model::Social::SocialDataBundle;
using Core::Model::WorldOperations::OperationsLandData;
using Core::Model::WorldV2::Element::ElementBagData;
using Core::Model::WorldV2::Element::ElementCraftingData;
using Core::Model::WorldV2::Element::ElementData;
using Core::Model::WorldV2::Land::LandDetailData;
using Core::Model::WorldV2::Land::LandMetaData;
using Core::Model::WorldV2::Land::LandPoolDataBundle;
using MessagePack::Resolvers::GeneratedResolverGetFormatterHelper;

// Pins the exact MessagePack bytes of fresh or barely filled records. A changed member order,
// element count or default shows up here even where encoding and decoding still agree with each
// other.
TEST(RecordFormatters, FreshRecordsGoldenBytes) {
    Item item;
    item.id = 12;
    item.type = 3;
    item.count = 5;
    LandMetaData meta;
    meta.id = 1001;
    meta.landType = 2;
    // These members start as empty strings, which would be written as 0xA0. Resetting them makes
    // them absent, and absent strings are written as nil, 0xC0.
    ArenaMatchPlayer nullStrings;
    nullStrings.userId.reset();
    nullStrings.profile.reset();
    nullStrings.name.reset();

    struct Case {
        const char* name;
        Bytes actual;
        Bytes expected;
    };
    // The first byte is an array header, 0x90 plus the number of elements. Item reads as 0x94,
    // then id 12, type 3, lv 0 and count 5. In LandMetaData, 0xCD 0x03 0xE9 is the 16-bit form of
    // 1001, followed by nil and landType 2.
    const Case cases[] = {
        {"BaseData", Encode(BaseData()), {0x97, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x80}},
        {"Item", Encode(item), {0x94, 0x0C, 0x03, 0x00, 0x05}},
        {"ElementData", Encode(ElementData()), {0x96, 0x00, 0x00, 0x93, 0x00, 0x00, 0x80, 0x90, 0x00, 0x00}},
        {"ElementBagData", Encode(ElementBagData()),
         {0x96, 0x00, 0x80, 0xC0, 0x00, 0xCA, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"ArenaDataBundle", Encode(ArenaDataBundle()), {0x98, 0x80, 0x00, 0x00, 0xC0, 0x80, 0x90, 0xC0, 0x00}},
        {"SocialDataBundle", Encode(SocialDataBundle()), {0x91, 0x96, 0xC0, 0x00, 0x80, 0xC0, 0x00, 0x00}},
        {"ExposureData", Encode(ExposureData()), {0x96, 0xC0, 0x00, 0x00, 0x00, 0xC0, 0xA0}},
        {"ArenaMatchPlayer", Encode(nullStrings), {0x98, 0xC0, 0xC0, 0xC0, 0x90, 0xC0, 0xC0, 0x00, 0x00}},
        {"LandMetaData", Encode(meta), {0x93, 0xCD, 0x03, 0xE9, 0xC0, 0x02}},
    };
    // Compared as hex text so that a failure prints readable bytes.
    for (const auto& c : cases) EXPECT_EQ(Hex(c.actual), Hex(c.expected)) << c.name;
}

TEST(RecordFormatters, IntegersInShortestForm) {
    // Each value lies in a different size class: 5 and -1 fit in one byte, 200 needs the unsigned
    // 8-bit form, -100 the signed 8-bit form and -200 the signed 16-bit form.
    const std::pair<int32_t, Bytes> cases[] = {
        {200, {0xCC, 0xC8}}, {-100, {0xD0, 0x9C}}, {-200, {0xD1, 0xFF, 0x38}}, {5, {0x05}}, {-1, {0xFF}}};
    for (const auto& [value, tail] : cases) {
        Item item;
        item.id = value;
        Bytes expected{0x94};
        expected.insert(expected.end(), tail.begin(), tail.end());
        // The three zeros are type, lv and count, which stay at their defaults.
        expected.insert(expected.end(), {0x00, 0x00, 0x00});
        EXPECT_EQ(Hex(Encode(item)), Hex(expected)) << value;
    }
}

TEST(RecordFormatters, FreshUserDataIsSixteenKeysInOrder) {
    const Bytes bytes = Encode(UserData());
    // A one-byte map header reaches only 15 entries, so sixteen need 0xDE with a 16-bit count,
    // 0x00 0x10. Then come the key "base" as 0xA4 and four letters, and the start of its value, an
    // array of seven.
    const Bytes head{0xDE, 0x00, 0x10, 0xA4, 0x62, 0x61, 0x73, 0x65, 0x97, 0xC0};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Hex(Bytes(bytes.begin(), bytes.begin() + head.size())), Hex(head));

    const std::vector<std::string> keys = MapKeys(bytes);
    // The stored keys differ from the member names in places: baseData is stored as "base" and
    // exposureData as "exposureContent". Both the spelling and the order belong to the stored
    // form.
    const std::vector<std::string> expected{"base",          "buff",      "effect",     "outputData",
                                            "moduleGuide",   "home",      "advertise",  "animal",
                                            "prosperityData", "exposureContent", "guildData", "socialData",
                                            "arena",         "landPool",  "rewardCounter", "operationsLand"};
    EXPECT_EQ(keys, expected);

    using F = MessagePack::Formatters::Core::Model::Base::UserDataFormatter;
    // A key span holds the string header as well as the letters: "exposureContent" has 15 letters
    // and gives 16 bytes, "operationsLand" has 14 and gives 15.
    const auto span = F::GetSpan_baseData();
    EXPECT_EQ(Hex(Bytes(span.begin(), span.end())), "A4 62 61 73 65");
    EXPECT_EQ(F::GetSpan_exposureData().size(), 16u);
    EXPECT_EQ(F::GetSpan_operationsLand().size(), 15u);
}

TEST(RecordFormatters, FreshRecordsHaveTheirDefaults) {
    UserData root;
    const void* sections[] = {root.baseData.get(),   root.buff.get(),         root.effect.get(),
                              root.outputData.get(), root.moduleGuide.get(),  root.home.get(),
                              root.advertise.get(),  root.animal.get(),       root.prosperityData.get(),
                              root.exposureData.get(), root.guildData.get(),  root.socialData.get(),
                              root.arena.get(),      root.landPool.get(),     root.rewardCounter.get(),
                              root.operationsLand.get()};
    for (const void* s : sections) EXPECT_NE(s, nullptr);

    ExposureData exposure;
    // Absent and empty are different states for an optional string: exposureId starts absent, ext
    // starts present but empty.
    EXPECT_FALSE(exposure.exposureId.has_value());
    EXPECT_EQ(exposure.ext, std::optional<std::string>(""));

    ArenaMatchPlayer player;
    EXPECT_EQ(player.userId, std::optional<std::string>(""));
    EXPECT_TRUE(player.athleteInfoList.empty());

    // Members the stored form needs are always present, at 0.
    EXPECT_EQ(AnimalDataBundle().uniqueIncId.Value(), 0);
    EXPECT_EQ(AnimalData().power.Value(), 0);
    EXPECT_EQ(Core::Model::Social::SocialGiftSendData().remainingCnt.Value(), 0);

    ElementData element;
    // The nested record is constructed together with its owner, so its members can be reached
    // without a null check on a fresh element.
    ASSERT_NE(element.levelStage, nullptr);
    EXPECT_EQ(element.levelStage->lv.Value(), 0);
    EXPECT_TRUE(element.pos.empty());
    EXPECT_EQ(Core::Model::Social::SocialClanDataBundle().guildId, std::optional<std::string>(""));
}

// Arrays shorter than the layout leave the rest alone; longer ones skip whole values.
TEST(RecordFormatters, ShortLongAndEmptyArrays) {
    // Three elements fill id, type and lv; count is the fourth and keeps the value of a new Item.
    const auto shortItem = Decode<Item>({0x93, 0x0C, 0x03, 0x02});
    EXPECT_EQ(shortItem.id, 12);
    EXPECT_EQ(shortItem.lv, 2);
    EXPECT_EQ(shortItem.count, 0);

    Item existing;
    existing.count = 77;
    DecodeInto(Bytes{0x93, 0x0C, 0x03, 0x02}, existing);
    // Decoding into an existing record must not reset members that the shorter array does not
    // reach, so 77 stays.
    EXPECT_EQ(existing.count, 77);

    // Item with two extra elements: a nested array holding a map, and a string.
    const auto longItem = Decode<Item>({0x96, 0x01, 0x02, 0x03, 0x04, 0x92, 0x81, 0x01, 0x91, 0x02, 0x03, 0xA1, 0x78});
    // The header promises six elements. The fifth, [{1: [2]}, 3], has to be skipped with all its
    // nested parts, or the reader would lose its place before the string.
    EXPECT_EQ(longItem.count, 4);

    const auto empty = Decode<ElementData>({0x90});
    // An empty array touches no member, so the nested record made by the constructor is still
    // there.
    ASSERT_NE(empty.levelStage, nullptr);
    EXPECT_EQ(empty.id, 0);

    // A LandMetaData of two elements fills id only; element 1 is skipped whatever it holds.
    const auto meta = Decode<LandMetaData>({0x92, 0x05, 0x93, 0x01, 0x02, 0x03});
    EXPECT_EQ(meta.id, 5);
    EXPECT_EQ(meta.landType, 0);

    // An ElementCraftingData with anything at element 0.
    const auto crafting = Decode<ElementCraftingData>({0x94, 0x82, 0x01, 0x02, 0x03, 0x04, 0x07, 0x90, 0x03});
    // The four elements are the map {1: 2, 3: 4}, then 7, an empty array and 3. Only if the map is
    // skipped as a whole does 7 land in maxSlotCnt and 3 in maxWorkerCnt.
    EXPECT_EQ(crafting.maxSlotCnt.Value(), 7);
    EXPECT_EQ(crafting.maxWorkerCnt.Value(), 3);
}

TEST(RecordFormatters, NilRecordsAndCollections) {
    // A nil nested record gives a null member, also when merging over a present one.
    const auto plain = Decode<ElementData>({0x93, 0x01, 0x02, 0xC0});
    EXPECT_EQ(plain.levelStage, nullptr);
    ElementData merged;
    // The element begins with a constructed levelStage, so a null afterwards proves that nil
    // overwrites and is not treated as "no change".
    DecodeInto(Bytes{0x93, 0x01, 0x02, 0xC0}, merged);
    EXPECT_EQ(merged.levelStage, nullptr);

    // A nil observable dictionary empties the one present, which stays the same object.
    LandDetailData land;
    land.resMap.Add(1, 2);
    // The address is kept because code that watches the dictionary holds on to that object; a
    // merge may change its content but not replace it.
    const auto* resMap = &land.resMap;
    DecodeInto(Bytes{0x98, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00, 0xC0, 0xC0}, land);
    EXPECT_EQ(&land.resMap, resMap);
    EXPECT_EQ(land.resMap.Count(), 0);
    EXPECT_EQ(Decode<LandDetailData>({0x98, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00, 0xC0, 0xC0}).resMap.Count(), 0);
}

TEST(RecordFormatters, ClientMembersNeverTravel) {
    LandDetailData land;
    // tempItems belongs to the client and is not among the 13 stored elements, so it is neither
    // sent nor changed by what arrives.
    land.tempItems.Add(1203, 9);
    const Bytes bytes = Encode(land);
    EXPECT_EQ(bytes[0], 0x9D);  // 13 elements
    LandDetailData other;
    other.tempItems.Add(5, 6);
    DecodeInto(bytes, other);
    // The receiver keeps its own entry with key 5, and key 1203 from the sender does not arrive.
    EXPECT_EQ(other.tempItems.Count(), 1);
    EXPECT_EQ(Decode<LandDetailData>(bytes).tempItems.Count(), 0);

    OperationsLandData ops;
    ops.offTime = 99;
    ops.startTime = 5;
    // The bytes of a fresh record carry startTime as 0, which replaces the 5. They have no place
    // for offTime, so 99 stays.
    DecodeInto(Encode(OperationsLandData()), ops);
    EXPECT_EQ(ops.offTime, 99);
    EXPECT_EQ(ops.startTime, 0);

    BuffDataBundle buff;
    buff.roleFactor->factorDetail.Add(1, std::make_shared<Core::Model::WorldV2::EffectFactor::RoleAttrFactorDetail>());
    auto storage = buff.storageCapacity;
    // Seven nil elements: a stored member such as sale becomes null, while roleFactor is not part
    // of the layout and keeps its entry.
    DecodeInto(Bytes{0x97, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0}, buff);
    EXPECT_EQ(buff.roleFactor->factorDetail.Count(), 1);
    EXPECT_EQ(buff.storageCapacity, storage);  // seven elements: index 7 untouched
    EXPECT_EQ(buff.sale, nullptr);
}

TEST(RecordFormatters, MergeKeepsObservablesAndReplacesPlainCollections) {
    AnimalData animal;
    animal.attrMap.Add(1, 1.5f);
    animal.power.SetValue(3);
    const auto* attrMap = &animal.attrMap;
    const auto* power = &animal.power;
    AnimalData source;
    source.id = 8;
    source.attrMap.Add(2, 2.5f);
    source.power.SetValue(40);
    // Merging follows the kind of member. Observable maps and properties stay the same objects and
    // take over the new content; plain values are simply overwritten.
    DecodeInto(Encode(source), animal);
    EXPECT_EQ(&animal.attrMap, attrMap);
    EXPECT_EQ(&animal.power, power);
    EXPECT_EQ(animal.power.Value(), 40);
    EXPECT_EQ(animal.id, 8);
    // The content is replaced, not united: key 1 of the receiver is gone and only key 2 from the
    // source is left.
    EXPECT_EQ(animal.attrMap.Count(), 1);

    ArenaMatchPlayer player;
    player.athleteInfoList.push_back(std::make_shared<ArenaMatchAthlete>());
    // Holding the old athlete keeps it alive, so a new one cannot be given the same address and
    // the inequality below is meaningful.
    const auto oldAthlete = player.athleteInfoList[0];
    ArenaMatchPlayer next;
    next.athleteInfoList.push_back(std::make_shared<ArenaMatchAthlete>());
    next.athleteInfoList[0]->power = 12;
    DecodeInto(Encode(next), player);
    ASSERT_EQ(player.athleteInfoList.size(), 1u);
    // A plain vector is built anew, so its elements are new objects even where the index is the
    // same.
    EXPECT_NE(player.athleteInfoList[0], oldAthlete);
    EXPECT_EQ(player.athleteInfoList[0]->power, 12);

    ProgressReward step;
    step.reward.push_back(std::make_shared<Item>());
    const auto oldReward = step.reward[0];
    // Source and target are the same record here. The bytes are complete before decoding starts,
    // and the reward is still replaced by a new object.
    DecodeInto(Encode(step), step);
    EXPECT_NE(step.reward[0], oldReward);

    CounterRewardData counter;
    counter.preRewards.Add(std::make_shared<CounterPreReward>());
    const auto pre = counter.preRewards[0];
    CounterRewardData sourceCounter;
    sourceCounter.preRewards.Add(std::make_shared<CounterPreReward>());
    sourceCounter.preRewards[0]->rewards.push_back(std::make_shared<Item>());
    DecodeInto(Encode(sourceCounter), counter);
    // In an observable list the element at an index already present is decoded in place: the
    // pointer stays and the new rewards appear inside it.
    EXPECT_EQ(counter.preRewards[0], pre);
    EXPECT_EQ(counter.preRewards[0]->rewards.size(), 1u);

    ArenaPeriodData period;
    period.settlementRwds.Add(std::make_shared<Item>());
    const auto rwd = period.settlementRwds[0];
    ArenaPeriodData sourcePeriod;
    sourcePeriod.settlementRwds.Add(std::make_shared<Item>());
    sourcePeriod.settlementRwds[0]->count = 4;
    DecodeInto(Encode(sourcePeriod), period);
    EXPECT_EQ(period.settlementRwds[0], rwd);
    // Read through the pointer taken before the merge, which shows that holders of the old element
    // see the new count.
    EXPECT_EQ(rwd->count, 4);
}

TEST(RecordFormatters, ElementMapMergeKeepsRepeatedKeysDropsMissing) {
    LandDetailData land;
    auto kept = std::make_shared<ElementData>();
    land.elementMap.Add(5, kept);
    land.elementMap.Add(6, std::make_shared<ElementData>());
    LandDetailData source;
    auto incoming = std::make_shared<ElementData>();
    incoming->id = 5;
    incoming->levelStage->lv.SetValue(3);
    source.elementMap.Add(5, incoming);
    DecodeInto(Encode(source), land);
    // The source has key 5 only, so key 6 is removed. The map follows the incoming set of keys
    // even though it reuses elements.
    ASSERT_EQ(land.elementMap.Count(), 1);
    // The element under the repeated key is the object that was there before, with the incoming
    // level 3 written into it; the source object is not adopted.
    EXPECT_EQ(land.elementMap.Item(5), kept);
    EXPECT_EQ(kept->levelStage->lv.Value(), 3);
}

TEST(RecordFormatters, UserDataKeysInAnyOrderUnknownMissingRepeated) {
    // {"landPool": [{}, {1001: [1001, nil, 2]}, 2, {}], "zzz": [1, 2], "base": nil, "landPool" again}
    Bytes bytes{0x84};
    // Writes a short string key: 0xA0 combined with the length, then the letters. This form holds
    // up to 31 bytes, enough for the keys used here.
    auto key = [&](const std::string& k) {
        bytes.push_back(static_cast<uint8_t>(0xA0 | k.size()));
        bytes.insert(bytes.end(), k.begin(), k.end());
    };
    key("landPool");
    // The value is an array of four: an empty map, then a map from 1001 to [1001, nil, 2], then 2
    // for currentLandType, then another empty map.
    bytes.insert(bytes.end(), {0x94, 0x80, 0x81, 0xCD, 0x03, 0xE9, 0x93, 0xCD, 0x03, 0xE9, 0xC0, 0x02, 0x02, 0x80});
    key("zzz");
    // The unknown key carries the nested value [1, [2, 3]]; the reader must skip all of it to find
    // the next key.
    bytes.insert(bytes.end(), {0x92, 0x01, 0x92, 0x02, 0x03});
    key("base");
    bytes.push_back(0xC0);
    key("landPoo");  // same length as no key, shorter than "landPool"
    // The value of the truncated key is a plain integer. If the key were matched by its prefix,
    // this 1 would be read as a land pool.
    bytes.push_back(0x01);
    const auto root = Decode<UserData>(bytes);
    ASSERT_NE(root.landPool, nullptr);
    EXPECT_EQ(root.landPool->currentLandType, 2);
    ASSERT_EQ(root.landPool->metaMap.Count(), 1);
    EXPECT_EQ(root.landPool->metaMap.Item(1001)->landType, 2);
    // An explicit nil is taken as null, unlike a key that is not there at all.
    EXPECT_EQ(root.baseData, nullptr);
    EXPECT_NE(root.arena, nullptr);  // missing: constructed

    // A repeated key: the later value stays.
    Bytes twice{0x82};
    // Both rounds write the key with [{}, {}, lv], so currentLandType is first 1 and then 2.
    for (int lv : {1, 2}) {
        twice.insert(twice.end(), {0xA8, 'l', 'a', 'n', 'd', 'P', 'o', 'o', 'l', 0x93, 0x80, 0x80});
        twice.push_back(static_cast<uint8_t>(lv));
    }
    EXPECT_EQ(Decode<UserData>(twice).landPool->currentLandType, 2);
    // A map without keys is valid input and still gives a root with its sections constructed.
    EXPECT_NE(Decode<UserData>({0x80}).operationsLand, nullptr);
}

TEST(RecordFormatters, BadInputFailsWithAnError) {
    EXPECT_THROW(Decode<Item>({0x94, 0x0C, 0x03}), std::exception);        // truncated
    EXPECT_THROW(Decode<Item>({0x94, 0xC0, 0x03, 0x00, 0x05}), std::exception);  // nil for an int
    EXPECT_THROW(Decode<Item>({0x94, 0xA1, 0x78, 0x00, 0x00, 0x05}), std::exception);
    EXPECT_THROW(Decode<UserData>({0x91, 0x01}), std::exception);     // not a map
    // The header announces 4294967295 elements with nothing behind it. The count must lead to an
    // error, not to an attempt to read or reserve that many.
    EXPECT_THROW(Decode<ElementData>({0xDD, 0xFF, 0xFF, 0xFF, 0xFF}), std::exception);  // huge header
    // Nesting deeper than the options allow.
    Bytes deep;
    // 600 arrays of one element each, wrapped around a single 0, so the bytes are complete and
    // well formed.
    for (int i = 0; i < 600; ++i) deep.insert(deep.end(), {0x91});
    deep.push_back(0x00);
    EXPECT_THROW(Decode<Item>(deep), std::exception);
}

TEST(RecordFormatters, RoundTripKeepsEveryStoredMember) {
    UserData root;
    auto land = std::make_shared<LandDetailData>();
    auto element = std::make_shared<ElementData>();
    element->id = 5;
    element->pos = {3, 4};
    // Values are chosen to strain the stored form: shifts by 40 and 33 bits need 64-bit integers,
    // and further down come a negative float or integer entry, a string key and nested shared
    // records.
    element->levelStage->investedResMap.Add(7, 1LL << 40);
    land->elementMap.Add(5, element);
    land->maxCapacity.SetValue(1LL << 33);
    land->items.Add(1203, std::make_shared<Item>());
    root.landPool->detailMap.Add(1001, land);
    root.landPool->currentLandId.Add(2, 1001);
    auto animal = std::make_shared<AnimalData>();
    animal->careerStatMap.Add(1, -5);
    root.animal->animalMap.Add(9, animal);
    root.exposureData->newExposureContentMap.Add("x", std::make_shared<ExposureData>());
    root.arena->layoutMap.Add(1, std::make_shared<Core::Model::Arena::ArenaLayoutData>());
    root.arena->layoutMap.Item(1)->layoutAnimalId.Add(9);
    root.guildData->guildId = "clan";
    root.rewardCounter->claimCounterMap.Add(7, std::make_shared<CounterRewardData>());
    root.rewardCounter->claimCounterMap.Item(7)->pendingPg.SetValue(11);

    const Bytes bytes = Encode(root);
    const auto back = Decode<UserData>(bytes);
    // Encoding the decoded root again and comparing bytes covers the whole stored tree without
    // naming each member. It relies on the maps keeping their order through the trip.
    EXPECT_EQ(Hex(Encode(back)), Hex(bytes));
    // The byte comparison alone would also pass if a member were dropped before the first
    // encoding, so a deep value and a string are checked directly.
    EXPECT_EQ(back.landPool->detailMap.Item(1001)->elementMap.Item(5)->levelStage->investedResMap.Item(7), 1LL << 40);
    EXPECT_EQ(back.guildData->guildId, std::optional<std::string>("clan"));
}

TEST(GeneratedResolver, TableNumbersAndMisses) {
    using Vantor::Observables::Runtime::ObservableDictionary;
    using Vantor::Observables::Runtime::ObservableProperty;
    // The table has 103 entries with indexes 0 to 102, so TileData at 102 is the last. Adding or
    // moving a type shifts these numbers.
    EXPECT_EQ(GeneratedResolverGetFormatterHelper::Count(), 103);
    EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(typeid(ObservableDictionary<int32_t, float>)), 0);
    EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(typeid(ObservableProperty<int64_t>)), 35);
    EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(typeid(std::vector<int32_t>)), 44);
    EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(typeid(Core::Model::Advertise::AdvertiseData)), 45);
    EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(typeid(UserData)), 57);
    EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(typeid(Core::Model::WorldV2::LandTile::TileData)), 102);
    // The lookup goes by exact type: Item held by a shared pointer is not in the table, nor is a
    // bare int32_t. A miss gives -1 here and a null formatter below.
    EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(typeid(std::shared_ptr<Item>)), -1);
    EXPECT_EQ(GeneratedResolverGetFormatterHelper::IndexOf(typeid(int32_t)), -1);
    EXPECT_EQ(GeneratedResolverGetFormatterHelper::GetFormatter(typeid(std::string)), nullptr);
    const auto* f = MessagePack::Resolvers::GeneratedResolver::Instance.GetFormatter<LandPoolDataBundle>();
    ASSERT_NE(f, nullptr);
    // Asking twice returns the same object, so a formatter is not made anew for each call.
    EXPECT_EQ(f, MessagePack::Resolvers::GeneratedResolver::Instance.GetFormatter<LandPoolDataBundle>());
    EXPECT_TRUE(f->CanDeserializeInto());
    // The flag tells whether a formatter can fill an existing object: it is set for the land pool
    // bundle and not for the root record.
    EXPECT_FALSE(MessagePack::Resolvers::GeneratedResolver::Instance.GetFormatter<UserData>()->CanDeserializeInto());
}

}  // namespace
