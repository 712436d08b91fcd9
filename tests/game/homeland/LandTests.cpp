/*
 * Checks how pushed land messages become lookup tables, how a land id resolves to its
 * configuration, what is reported back, and how a builder turns a land into a LandDetail. Messages
 * go in through a PushRouter, LandRegistry answers from the tables they fill, and the reports are
 * read from RequestSender's queue. The state behind these classes is shared by the whole process,
 * so the fixture resets it before and after each test. Config files come from a map in the fixture
 * and downloads are only recorded, so a test plays a finished download by adding an entry to that
 * map.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigManager.h"
#include "data/configurator/ConfigStore.h"
#include "engine/core/Log.h"
#include "game/homeland/LandDetailBuilder.h"
#include "game/homeland/LandRegistry.h"
#include "game/app/PushRouter.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/homeland/HomelandFixture.h"
#include "model/LandConfig.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

namespace homeland_test {
namespace {

using namespace ::Core::Model::WorldV2;

// Land 1001: tiles 1, 2; elements 5 and 6 (attribute 50, a crop), 8 (attribute 99, unknown).
constexpr const char* kHomeLand = R"({
  "tileMap": {"1": {"id": 1, "attrId": 10}, "2": {"id": 2, "attrId": 11}},
  "elementMap": {"5": {"id": 5, "attrId": 50, "groupId": 3}, "6": {"id": 6, "attrId": 50}, "8": {"id": 8, "attrId": 99}},
  "groupMap": {"3": {"id": 3, "randomMin": 10}},
  "envId": 4, "themeId": 6, "scaleFactor": 0.75, "operationRuleId": 42
})";
// Themes differ from the 6 of land_home, so the theme of a resolved land tells which source it
// came from.
constexpr const char* kSegment = R"([{"levelId": 1, "themeId": 1}, {"levelId": 3, "themeId": 33}])";

// Supplies the files, attribute tables and push messages the tests share. The base fixture is set
// up first and torn down last, so the resets here run while it is in place.
class LandTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        GameData::Reset();
        LandRegistry::Reset();
        RequestSender::Instance().Reset();
        ConfigLoader::ClearCache();
        ConfigStore::Clear();
        ConfigManager::Reset();
        assets = {{"land_home", kHomeLand}};
        // Answers from assets at the time of the call, so an entry added during a test is found by
        // the next read. A file is matched by its bare key or with FilePrefix in front; any other
        // name gives nullopt.
        ConfigLoader::AssetFileLoader = [this](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            for (const auto& [key, text] : assets)
                if (name == key || name == std::string(ConfigLoader::FilePrefix) + key)
                    return std::vector<uint8_t>(text.begin(), text.end());
            return std::nullopt;
        };
        // Records the address and drops the callback, so a download never completes by itself.
        ConfigManager::OnHttpRequestContent = [this](const std::string& url, std::function<void(std::vector<uint8_t>)>) {
            requests.push_back(url);
        };
        // Only element attribute 50 and tile attribute 10 exist. Element 8 (attribute 99) and tile
        // 2 (attribute 11) therefore have no entry, which the tests use for the case of a missing
        // attribute.
        ConfigTables::MapAttr = std::make_shared<LandConfig::MapAttrCfgBundle>();
        auto crop = std::make_shared<ElementConfig::ElementAttrInfo>();
        crop->attrId = 50;
        crop->productStage = std::make_shared<ElementConfig::ProductStageInfo>();
        auto s2 = std::make_shared<ElementConfig::ProductStageDetailCfg>();
        s2->stageId = 2;
        // Stage 2 is the one marked as giving products; the crop test puts its elements in this
        // stage.
        s2->isProductFlag = true;
        crop->productStage->productStages.Set(2, s2);
        ConfigTables::MapAttr->elementAttrMap.Set(50, crop);
        auto tileAttr = std::make_shared<LandTile::TileAttrInfo>();
        ConfigTables::MapAttr->tileAttrMap.Set(10, tileAttr);
    }
    void TearDown() override {
        // The loader captures this fixture, so it must be cleared before the fixture is destroyed.
        ConfigLoader::AssetFileLoader = nullptr;
        ConfigLoader::ClearCache();
        ConfigStore::Clear();
        ConfigManager::Reset();
        LandRegistry::Reset();
        RequestSender::Instance().Reset();
        GameData::Reset();
        HomelandFixture::TearDown();
    }
    static ws_proto::GeneralMsgData Push(const std::string& event, const std::string& data) {
        ws_proto::GeneralMsgData m;
        m.set_event(event);
        m.set_data(data);
        return m;
    }
    // Land 1001 is listed both by name and in the segment, 2002 in the segment only. That makes it
    // visible which of the two is asked first.
    static std::string LandConfigBytes() {
        response::LandConfigResp resp;
        auto* named = resp.add_landlist();
        named->set_landid(1001);
        named->set_dataid("land_home");
        auto* seg = resp.add_segmentlist();
        seg->set_module("seg_a");
        seg->set_url("https://cdn.example/seg_a");
        seg->set_configversion(3);
        (*seg->mutable_landmap())[1001] = 1;
        (*seg->mutable_landmap())[2002] = 3;
        return resp.SerializeAsString();
    }
    // Copies the queue in sending order without emptying it, so the sizes tests check cover
    // everything sent since SetUp.
    std::vector<std::pair<std::string, std::string>> Sent() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : RequestSender::Instance().queue())
            out.emplace_back(r.sendmsgreq().event(), r.sendmsgreq().data());
        return out;
    }
    // Starts a sync with an empty version list and ticks frames until it is done. The limit is ten
    // seconds of real time, so a stuck sync fails instead of hanging. A failed ASSERT here leaves
    // only this helper, not the test that called it.
    void SyncDone() {
        auto task = ConfigManager::HandleConfigVersions(std::make_shared<ConfigVersions>());
        // The versions file is read on the thread pool: frames run until its answer is back.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ConfigManager::IsAllSyncDone() && std::chrono::steady_clock::now() < deadline) {
            player_->Tick(0.02f);
            std::this_thread::yield();
        }
        ASSERT_TRUE(ConfigManager::IsAllSyncDone());
    }

    std::map<std::string, std::string> assets;
    std::vector<std::string> requests;
    PushRouter router;
};

TEST_F(LandTest, ALandConfigReplacesTheTablesOnlyWhenItDecodes) {
    router.Dispatch(Push("game.land.config", LandConfigBytes()));
    EXPECT_EQ(LandRegistry::LandNames.Count(), 1);
    // One entry per land in the segment's map, 1001 and 2002, not one per segment.
    EXPECT_EQ(LandRegistry::LandSegments.Count(), 2);
    engine::LogCapture log;
    // Each byte has its continuation bit set, so the first protobuf tag never ends and parsing
    // must fail. The log capture starts just before, so the warning belongs to this push.
    router.Dispatch(Push("game.land.config", std::string("\xff\xff\xff", 3)));
    EXPECT_EQ(LandRegistry::LandNames.Count(), 1);  // kept
    EXPECT_EQ(LandRegistry::LandSegments.Count(), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "game.land.config"));
}

TEST_F(LandTest, ANameResolvesBeforeASegmentAndASegmentIsRequestedOnceAfterTheFirstSync) {
    router.Dispatch(Push("game.land.config", LandConfigBytes()));
    std::shared_ptr<LandConfig::LandInfo> info;
    ASSERT_TRUE(LandRegistry::TryGetLandInfo(1001, info));
    EXPECT_EQ(info->themeId, 6);  // by name, not segment mapping 1
    // Known only through the segment, whose file is not there yet.
    EXPECT_FALSE(LandRegistry::TryGetLandInfo(2002, info));
    EXPECT_TRUE(requests.empty());  // before the first full sync
    SyncDone();
    EXPECT_FALSE(LandRegistry::TryGetLandInfo(2002, info));
    EXPECT_FALSE(LandRegistry::TryGetLandInfo(2002, info));
    // Two failed lookups after the sync leave a single request, so a miss can be repeated without
    // asking for the download again.
    EXPECT_EQ(requests, (std::vector<std::string>{"https://cdn.example/seg_a"}));
    assets["seg_a"] = kSegment;  // downloaded
    // Once the file exists the next lookup reads it, with no further push or callback. Land 2002
    // maps to level 3, which has theme 33.
    ASSERT_TRUE(LandRegistry::TryGetLandInfo(2002, info));
    EXPECT_EQ(info->themeId, 33);
    EXPECT_FALSE(LandRegistry::TryGetLandInfo(404, info));
    EXPECT_EQ(LandRegistry::LandTypeOf(404), 0);
}

TEST_F(LandTest, CurrentLandFallsBackToTheFirstMatchingLandAndEnteringReportsIt) {
    auto pool = GameData::User().landPool;
    for (auto [id, type] : std::vector<std::pair<int32_t, int32_t>>{{30, 1}, {40, 2}, {50, 2}}) {
        auto meta = std::make_shared<Land::LandMetaData>();
        meta->id = id;
        meta->landType = type;
        pool->metaMap.SetItem(id, meta);
    }
    // Lands 40 and 50 both have type 2 and the first is taken. No land has type 3, which gives 0.
    EXPECT_EQ(LandRegistry::CurrentLandId(2), 40);
    EXPECT_EQ(LandRegistry::CurrentLandId(3), 0);
    EXPECT_EQ(LandRegistry::LandTypeOf(50), 2);
    LandRegistry::ReportEnterMainScene(2, 1001);
    // Land 1001 is not in the pool, so this answer can only come from the report just made, which
    // outranks the fallback to 40.
    EXPECT_EQ(LandRegistry::CurrentLandId(2), 1001);
    LandRegistry::ReportLeaveMainScene();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, "report.enter.main.scene");
    // Protobuf by hand: 08 02 is field 1 with value 2, the type; 10 E9 07 is field 2 with value
    // 1001, since 0x69 is 105 and 7 x 128 is 896. The length is given because the literal is raw
    // bytes.
    EXPECT_EQ(sent[0].second, std::string("\x08\x02\x10\xE9\x07", 5));
    EXPECT_EQ(sent[1].first, "report.leave.main.scene");
    EXPECT_TRUE(sent[1].second.empty());
}

TEST_F(LandTest, TheCropReportCountsHarvestableProducersInTheAskedOrder) {
    router.Dispatch(Push("game.land.config", LandConfigBytes()));
    auto local = std::make_shared<Land::LandDetailLocalData>();
    // Puts an element in product stage 2 with two products, of which the given number are taken: 1
    // leaves one to harvest, 2 leaves none.
    auto stage = [](int32_t taken) {
        auto d = std::make_shared<Element::ProductStageData>();
        d->stage.SetValueWithoutEvent(2);
        auto info = std::make_shared<Element::ProductInfoData>();
        info->allProductCnt.SetValueWithoutEvent(2);
        info->productCnt.SetValueWithoutEvent(taken);
        d->productInfoMap.SetItem(0, info);
        return d;
    };
    local->eleProduct->productMap.SetItem(5, stage(1));  // harvestable
    local->eleProduct->productMap.SetItem(6, stage(2));  // all taken
    local->eleProduct->productMap.SetItem(8, stage(0));  // no attributes
    local->eleProduct->productMap.SetItem(9, stage(0));  // not on the land
    GameData::User().landPoolLocal->detailMap.SetItem(1001, local);
    response::QueryLandCrop query;
    // Land 77 has no local data and is asked for first. It must still appear, with a count of 0
    // and ahead of 1001, so the reply keeps the order of the question.
    query.add_landids(77);
    query.add_landids(1001);
    router.Dispatch(Push("game.query.land.crop", query.SerializeAsString()));
    // An empty list of lands still sends a report, with no entries in it.
    LandRegistry::ReportLandCrop({});
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, "report.land.crop");
    request::ReportLandCrop report;
    ASSERT_TRUE(report.ParseFromString(sent[0].second));
    ASSERT_EQ(report.landcroplist_size(), 2);
    EXPECT_EQ(report.landcroplist(0).landid(), 77);
    EXPECT_EQ(report.landcroplist(0).nowproductcnt(), 0);
    EXPECT_EQ(report.landcroplist(1).landid(), 1001);
    // Of the four elements only 5 counts: 6 has nothing left, 8 has no attributes to say its stage
    // gives products, and 9 is not on the land.
    EXPECT_EQ(report.landcroplist(1).nowproductcnt(), 1);
    ASSERT_TRUE(report.ParseFromString(sent[1].second));
    EXPECT_EQ(report.landcroplist_size(), 0);
}

TEST_F(LandTest, TheBuilderFillsDataAndProfilesKeepingTheFirstProfileOfAnId) {
    router.Dispatch(Push("game.land.config", LandConfigBytes()));
    auto data = std::make_shared<Land::LandDetailData>();
    GameData::User().landPool->detailMap.SetItem(1001, data);
    // Puts a profile for element 6 into the detail as it is created, before the builder fills in
    // the land's own. Get(6) below must return this same object, which shows that the fill keeps a
    // profile already there.
    struct Seeded : HomelandLandDetailBuilder {
        using HomelandLandDetailBuilder::HomelandLandDetailBuilder;
        std::shared_ptr<LandDetail> CreateLandDetail() override {
            auto d = HomelandLandDetailBuilder::CreateLandDetail();
            d->ElementProfiles.Set(6, first);
            return d;
        }
        std::shared_ptr<ElementConfig::ElementInfoProfile> first = std::make_shared<ElementConfig::ElementInfoProfile>();
    } builder(LandLoadArgs{2, 1001, nullptr});
    auto d = builder.BuildLandDetail();
    EXPECT_EQ(d->LandId, 1001);
    EXPECT_EQ(d->LandType, 2);
    EXPECT_FALSE(d->ShowResourceClusters);
    EXPECT_EQ(d->Data, data);
    EXPECT_EQ(d->Buffs, GameData::User().buff);
    // Elements 5, 6 and 8. The seeded 6 is one of them, not an extra entry.
    EXPECT_EQ(d->ElementProfiles.Count(), 3);
    EXPECT_EQ(d->ElementProfiles.Get(6), builder.first);
    ASSERT_TRUE(d->ElementProfiles.Get(5)->attr);
    EXPECT_EQ(d->ElementProfiles.Get(5)->attr->attrId, 50);
    EXPECT_FALSE(d->ElementProfiles.Get(8)->attr);  // no attribute entry: a profile without one
    EXPECT_TRUE(d->TileProfiles.Get(1)->attr);
    EXPECT_FALSE(d->TileProfiles.Get(2)->attr);
    EXPECT_FLOAT_EQ(d->ScaleFactor, 0.75f);
    EXPECT_EQ(d->ThemeId, 6);
    EXPECT_EQ(d->ElementGroups.Count(), 1);
    ASSERT_TRUE(d->Environment);
    ASSERT_TRUE(d->OperationRule);
    // Group 3 comes from element 5, the only element with a groupId.
    EXPECT_TRUE(d->ElementsByGroup.ContainsKey(3));

    // Land 555 is in no table. The build still returns a detail, with no elements and a scale of
    // 0.5 instead of the 0.75 from land_home. This is the plain builder, which shows resource
    // clusters where the homeland one does not.
    LandDetailBuilder unknown(LandLoadArgs{1, 555, nullptr});
    auto none = unknown.BuildLandDetail();
    EXPECT_EQ(none->ElementProfiles.Count(), 0);
    EXPECT_FLOAT_EQ(none->ScaleFactor, 0.5f);
    EXPECT_TRUE(none->ShowResourceClusters);
}

}  // namespace
}  // namespace homeland_test
