/*
 * Tests tables of models parsed from comma-separated text, the merging of growth records with
 * basic records, and the cache file. Each model type has one static dictionary, filled by Parse or
 * SetModel. CombineModelExt joins two of them: a lookup or a whole pass copies the basic values
 * into a growth record, leaves out the columns named in includedField, and marks the record
 * intact. As this state outlives a test, the merge tests clear it before they add records.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/File.h"
#include "platform/online/OnlineModel.h"

using namespace OnlineModels;
using namespace OnlineModels::Combine;

namespace test_online {

struct Item : OnlineModel {
    int32_t id = 0;
    std::string name;
    // The key under which the dictionary files the record, so two rows with the same id compete
    // for one place.
    int32_t GetModelKey() const override { return id; }
};
ENGINE_REFLECT(Item, ENGINE_FIELD(id), ENGINE_FIELD(name))

struct Basic : CombineModel {
    int32_t level = 0;
    int32_t cost = 0;
    std::string icon;
    float speed = 0;
};
ENGINE_REFLECT(Basic, ONLINE_MODEL_ID, ENGINE_FIELD(level), ENGINE_FIELD(cost), ENGINE_FIELD(icon), ENGINE_FIELD(speed))

struct Growth : CombineModel {
    int32_t level = 0;
    int32_t cost = 0;
    std::string icon;
    float speed = 0;
};
ENGINE_REFLECT(Growth, ONLINE_MODEL_ID, ENGINE_FIELD(level), ENGINE_FIELD(cost), ENGINE_FIELD(icon), ENGINE_FIELD(speed))

// Every kind of member a merge copies: numbers of each width, text, a list, one value reached
// only through accessors, and a growth column (`level`).
struct WideBasic : CombineModel {
    int32_t level = 0;
    std::string icon;
    bool flag = false;
    int16_t small = 0;
    float speed = 0;
    double ratio = 0;
    int64_t big = 0;
    std::vector<int32_t> steps;
    int32_t hidden = 0;
};
ENGINE_REFLECT(WideBasic, ONLINE_MODEL_ID, ENGINE_FIELD(level), ENGINE_FIELD(icon), ENGINE_FIELD(flag),
               ENGINE_FIELD(small), ENGINE_FIELD(speed), ENGINE_FIELD(ratio), ENGINE_FIELD(big), ENGINE_FIELD(steps),
               ENGINE_PROPERTY(power, [](const Self_& m) { return m.hidden; }, [](Self_& m, int32_t v) { m.hidden = v; }))

// The same names in another order, so that no member sits where the basic record has it.
struct WideGrowth : CombineModel {
    std::vector<int32_t> steps;
    int64_t big = 0;
    double ratio = 0;
    float speed = 0;
    int16_t small = 0;
    bool flag = false;
    std::string icon;
    int32_t level = 0;
    int32_t hidden = 0;
};
// The list names the members in the basic record's order although the layout differs, so a merge
// that copied by position in memory would fill the wrong members.
ENGINE_REFLECT(WideGrowth, ONLINE_MODEL_ID, ENGINE_FIELD(level), ENGINE_FIELD(icon), ENGINE_FIELD(flag),
               ENGINE_FIELD(small), ENGINE_FIELD(speed), ENGINE_FIELD(ratio), ENGINE_FIELD(big), ENGINE_FIELD(steps),
               ENGINE_PROPERTY(power, [](const Self_& m) { return m.hidden; }, [](Self_& m, int32_t v) { m.hidden = v; }))

// `icon` and `cost` by the basic record's names, with other types.
struct MismatchedGrowth : CombineModel {
    int32_t level = 0;
    int32_t icon = 0;
    std::string cost;
    float speed = 0;
};
ENGINE_REFLECT(MismatchedGrowth, ONLINE_MODEL_ID, ENGINE_FIELD(level), ENGINE_FIELD(icon), ENGINE_FIELD(cost),
               ENGINE_FIELD(speed))

}  // namespace test_online

using namespace test_online;

namespace {

TEST(OnlineModelTest, LaterRowWinsAndLookupsBeforeParseAnswerNone) {
    // The dictionary is static, and other tests parse Item too, so it is emptied to stand for a
    // type never parsed.
    OnlineModelGetter<Item>::modelDict.reset();  // a type never parsed
    EXPECT_FALSE(OnlineModelGetter<Item>::GetModel(1));
    std::shared_ptr<Item> out;
    EXPECT_FALSE(OnlineModelGetter<Item>::TryGetData(1, out));
    // The note line is skipped and the next one is the header. Three rows give two entries, since
    // the last row takes the place of the first under key 1.
    OnlineModelGetter<Item>::Parse("#note\nid,name\n1,first\n2,two\n1,again\n");
    EXPECT_EQ(OnlineModelGetter<Item>::GetModel(1)->name, "again");
    EXPECT_EQ(OnlineModelGetter<Item>::GetModelDict()->Count(), 2);
    auto extra = std::make_shared<Item>();
    extra->id = 9;
    OnlineModelGetter<Item>::SetModel(extra);
    EXPECT_TRUE(OnlineModelGetter<Item>::TryGetData(9, out));
    // Parse replaces the whole table: a header without rows leaves it empty, so the record added
    // by hand is gone as well.
    OnlineModelGetter<Item>::Parse("id,name\n");
    EXPECT_FALSE(OnlineModelGetter<Item>::GetModel(9));
}

using Ext = CombineModelExt<Growth, Basic>;

TEST(OnlineModelTest, GrowthRecordsTakeTheirBasicValuesExceptTheirOwnColumns) {
    Ext::includedField.clear();
    Ext::propertyInfos.clear();
    OnlineModelGetter<Basic>::modelDict.reset();
    Ext::ParseBasic("Id,level,cost,icon,speed\n100,1,50,rock.png,1.5\n");
    // Spaces around the header names are trimmed. Because cost is a column here, record 100 keeps
    // its 900 over the basic 50, while icon and speed, which have no column, come from the basic
    // record.
    Ext::ParseGrowth(" Id, level ,cost\n100,7,900\n200,3,30\n");
    EXPECT_EQ(Ext::includedField, (std::set<std::string>{"Id", "level", "cost"}));
    auto g = Ext::GetModel(100);
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->intact);
    EXPECT_EQ(g->level, 7);
    EXPECT_EQ(g->cost, 900);
    EXPECT_EQ(g->icon, "rock.png");
    EXPECT_EQ(g->speed, 1.5f);

    // No basic record yet: unmerged, retried later.
    auto lone = Ext::GetModel(200);
    EXPECT_FALSE(lone->intact);
    EXPECT_TRUE(lone->icon.empty());
    auto b = std::make_shared<Basic>();
    b->Id = 200;
    b->icon = "tree.png";
    OnlineModelGetter<Basic>::SetModel(b);
    // The pass completes the same object that `lone` points to. Its level stays 3 although the new
    // basic record has 0, because level is a growth column.
    auto& all = Ext::GetModelDict();
    ASSERT_TRUE(all);
    EXPECT_TRUE(lone->intact);
    EXPECT_EQ(lone->icon, "tree.png");
    EXPECT_EQ(lone->level, 3);
    EXPECT_THROW(Ext::ParseGrowth(""), engine::ArgumentException);
}

using WideExt = CombineModelExt<WideGrowth, WideBasic>;

// Builds values that depend on the id, so that a mix-up between records shows. For id 3: level
// 1003, small -303, speed 3.5, steps 3, 4, 5 and hidden 21. The value of big does not fit in 32
// bits, so a narrowed copy would be noticed.
std::shared_ptr<WideBasic> MakeWideBasic(int32_t id) {
    auto b = std::make_shared<WideBasic>();
    b->Id = id;
    b->level = 1000 + id;
    b->icon = "basic_icon_" + std::to_string(id) + "_long_enough_to_leave_the_string";
    b->flag = id % 2 == 1;
    b->small = static_cast<int16_t>(-300 - id);
    b->speed = 0.5f + float(id);
    b->ratio = 1.0 / (3.0 + id);
    b->big = (int64_t{1} << 40) + id;
    b->steps = {id, id + 1, id + 2};
    b->hidden = 7 * id;
    return b;
}

// Sets only the growth columns; the other members keep their defaults, so a correct value in them
// must come from the merge.
std::shared_ptr<WideGrowth> MakeWideGrowth(int32_t id) {
    auto g = std::make_shared<WideGrowth>();
    g->Id = id;
    g->level = id;
    return g;
}

// The level is passed separately because it must stay the growth record's own, never the basic
// record's 1000 + id.
void ExpectMergedFrom(const WideGrowth& g, const WideBasic& b, int32_t ownLevel) {
    EXPECT_TRUE(g.intact);
    EXPECT_EQ(g.level, ownLevel);
    EXPECT_EQ(g.icon, b.icon);
    EXPECT_EQ(g.flag, b.flag);
    EXPECT_EQ(g.small, b.small);
    EXPECT_EQ(g.speed, b.speed);
    EXPECT_EQ(g.ratio, b.ratio);
    EXPECT_EQ(g.big, b.big);
    EXPECT_EQ(g.steps, b.steps);
    EXPECT_EQ(g.hidden, b.hidden);
}

// Sets the growth columns directly, as these tests add their records without parsing a table. The
// pair's static data and both dictionaries go together, so no value from an earlier test can reach
// a merge.
void ResetWide(std::set<std::string> growthColumns) {
    WideExt::includedField = std::move(growthColumns);
    WideExt::propertyInfos.clear();
    OnlineModelGetter<WideBasic>::modelDict.reset();
    OnlineModelGetter<WideGrowth>::modelDict.reset();
}

TEST(OnlineModelTest, MergesCopyEveryKindOfMemberByOneLookupOrAWholePass) {
    ResetWide({"Id", "level"});
    for (int32_t id = 1; id <= 6; ++id) {
        OnlineModelGetter<WideBasic>::SetModel(MakeWideBasic(id));
        OnlineModelGetter<WideGrowth>::SetModel(MakeWideGrowth(id));
    }
    // Record 3 is merged alone first; the pass then meets it already intact beside five unmerged
    // records, and all six must come out right.
    auto one = WideExt::GetModel(3);
    ExpectMergedFrom(*one, *OnlineModelGetter<WideBasic>::GetModel(3), 3);
    ASSERT_TRUE(WideExt::GetModelDict());
    for (int32_t id = 1; id <= 6; ++id)
        ExpectMergedFrom(*OnlineModelGetter<WideGrowth>::GetModel(id), *OnlineModelGetter<WideBasic>::GetModel(id), id);
}

TEST(OnlineModelTest, EachBasicRecordHandsOnTheValuesOfItsFirstMerge) {
    // Basic 1 builds its values before `icon` became a growth column, basic 2 after; one pass then
    // merges growth records from both in turn.
    ResetWide({"Id", "level"});
    auto first = MakeWideBasic(1), second = MakeWideBasic(2);
    OnlineModelGetter<WideBasic>::SetModel(first);
    OnlineModelGetter<WideBasic>::SetModel(second);
    // Maps a growth record to its basic record: odd ids to 1, even ids to 2. The whole pass takes
    // a function of the record, the single lookup below one of the id.
    const auto basicOf = [](const WideGrowth& g) { return g.Id % 2 ? 1 : 2; };
    OnlineModelGetter<WideGrowth>::SetModel(MakeWideGrowth(11));
    // This first merge fixes what basic 1 hands on, while icon is not yet a growth column.
    WideExt::GetModel(11, [](int32_t id) { return id % 2 ? 1 : 2; });
    // Copied after the merge and before the edits, so it holds the values that records 13, 15 and
    // 17 must still receive.
    const WideBasic firstAtMerge = *first;
    first->icon = "changed after its first merge";
    first->speed = -1;
    first->steps.clear();

    // Affects only basic 2, which is first merged in the pass below; basic 1 goes on handing out
    // its icon.
    WideExt::includedField.insert("icon");
    for (int32_t id = 12; id <= 17; ++id) OnlineModelGetter<WideGrowth>::SetModel(MakeWideGrowth(id));
    WideExt::GetModelDict(basicOf);
    for (int32_t id = 11; id <= 17; ++id) {
        SCOPED_TRACE(id);
        const auto g = OnlineModelGetter<WideGrowth>::GetModel(id);
        if (id % 2) {
            ExpectMergedFrom(*g, firstAtMerge, id);
        } else {
            // Record 12, for example, keeps level 12 and an empty icon, and takes speed 2.5 and
            // steps 2, 3, 4 from basic 2.
            WideBasic expected = *second;
            expected.icon.clear();  // a growth column when basic 2 read its values
            ExpectMergedFrom(*g, expected, id);
        }
    }
}

TEST(OnlineModelTest, AMemberOfTheSameNameAndAnotherTypeKeepsItsOwnValue) {
    using MismatchedExt = CombineModelExt<MismatchedGrowth, Basic>;
    // The single lookup and the whole pass are both tried, each from fresh records, since either
    // must skip members whose types differ.
    for (const bool wholePass : {false, true}) {
        SCOPED_TRACE(wholePass);
        MismatchedExt::includedField = {"Id", "level"};
        MismatchedExt::propertyInfos.clear();
        OnlineModelGetter<Basic>::modelDict.reset();
        OnlineModelGetter<MismatchedGrowth>::modelDict.reset();
        auto b = std::make_shared<Basic>();
        b->Id = 5;
        b->cost = 40;
        b->icon = "a_basic_icon_name_long_enough_to_leave_the_string_buffer";
        b->speed = 2.5f;
        OnlineModelGetter<Basic>::SetModel(b);
        auto g = std::make_shared<MismatchedGrowth>();
        g->Id = 5;
        g->level = 3;
        g->icon = 9;
        g->cost = "own";
        // The dictionary shares this object, so the merge can be checked through `g` itself.
        OnlineModelGetter<MismatchedGrowth>::SetModel(g);
        if (wholePass)
            ASSERT_TRUE(MismatchedExt::GetModelDict());
        else
            ASSERT_TRUE(MismatchedExt::GetModel(5));
        // Skipped members do not hold the record back: it counts as merged and is not left for a
        // retry.
        EXPECT_TRUE(g->intact);
        EXPECT_EQ(g->level, 3);
        EXPECT_EQ(g->speed, 2.5f);  // the same type: handed on
        EXPECT_EQ(g->icon, 9);
        EXPECT_EQ(g->cost, "own");
    }
}

TEST(OnlineModelTest, RaggedAndQuotedTablesFailClearlyOrReadTheirCells) {
    // Quotes keep the comma and the space inside one cell; without them the row would have three
    // cells under two headers.
    OnlineModelGetter<Item>::Parse("id,name\n1,\"a, b\"\n");
    EXPECT_EQ(OnlineModelGetter<Item>::GetModel(1)->name, "a, b");
    // Text in a number column throws instead of reading as 0, and so does a quote that is never
    // closed.
    EXPECT_ANY_THROW(OnlineModelGetter<Item>::Parse("id,name\nx,1\n"));
    EXPECT_ANY_THROW(OnlineModelGetter<Item>::Parse("id,name\n1,\"open\n"));
}

TEST(OnlineModelTest, SaveCacheReplacesTheWholeFile) {
    auto dir = std::filesystem::temp_directory_path() / ("online_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    OnlineConfig::SetCacheFilePath("");
    EXPECT_THROW(OnlineConfig::SaveCache({1}), engine::ArgumentException);
    EXPECT_THROW(OnlineConfig::GetCache(), engine::ArgumentException);
    OnlineConfig::SetCacheFilePath((dir / "cache.bin").string());
    OnlineConfig::SaveCache(std::vector<uint8_t>(20, 7));
    // Shorter than the first save on purpose: if the old file were only written over from the
    // start, ten bytes of value 7 would remain at its end.
    OnlineConfig::SaveCache(std::vector<uint8_t>(10, 3));
    EXPECT_EQ(OnlineConfig::GetCache(), std::vector<uint8_t>(10, 3));
    OnlineConfig::SetCacheFilePath("");
    std::filesystem::remove_all(dir);
}

}  // namespace
