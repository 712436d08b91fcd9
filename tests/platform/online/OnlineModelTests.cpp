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

}  // namespace test_online

using namespace test_online;

namespace {

TEST(OnlineModelTest, LaterRowWinsAndLookupsBeforeParseAnswerNone) {
    OnlineModelGetter<Item>::modelDict.reset();  // a type never parsed
    EXPECT_FALSE(OnlineModelGetter<Item>::GetModel(1));
    std::shared_ptr<Item> out;
    EXPECT_FALSE(OnlineModelGetter<Item>::TryGetData(1, out));
    OnlineModelGetter<Item>::Parse("#note\nid,name\n1,first\n2,two\n1,again\n");
    EXPECT_EQ(OnlineModelGetter<Item>::GetModel(1)->name, "again");
    EXPECT_EQ(OnlineModelGetter<Item>::GetModelDict()->Count(), 2);
    auto extra = std::make_shared<Item>();
    extra->id = 9;
    OnlineModelGetter<Item>::SetModel(extra);
    EXPECT_TRUE(OnlineModelGetter<Item>::TryGetData(9, out));
    OnlineModelGetter<Item>::Parse("id,name\n");
    EXPECT_FALSE(OnlineModelGetter<Item>::GetModel(9));
}

using Ext = CombineModelExt<Growth, Basic>;

TEST(OnlineModelTest, GrowthRecordsTakeTheirBasicValuesExceptTheirOwnColumns) {
    Ext::includedField.clear();
    Ext::propertyInfos.clear();
    OnlineModelGetter<Basic>::modelDict.reset();
    Ext::ParseBasic("Id,level,cost,icon,speed\n100,1,50,rock.png,1.5\n");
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
    auto& all = Ext::GetModelDict();
    ASSERT_TRUE(all);
    EXPECT_TRUE(lone->intact);
    EXPECT_EQ(lone->icon, "tree.png");
    EXPECT_EQ(lone->level, 3);
    EXPECT_THROW(Ext::ParseGrowth(""), engine::ArgumentException);
}

TEST(OnlineModelTest, RaggedAndQuotedTablesFailClearlyOrReadTheirCells) {
    OnlineModelGetter<Item>::Parse("id,name\n1,\"a, b\"\n");
    EXPECT_EQ(OnlineModelGetter<Item>::GetModel(1)->name, "a, b");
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
    OnlineConfig::SaveCache(std::vector<uint8_t>(10, 3));
    EXPECT_EQ(OnlineConfig::GetCache(), std::vector<uint8_t>(10, 3));
    OnlineConfig::SetCacheFilePath("");
    std::filesystem::remove_all(dir);
}

}  // namespace
