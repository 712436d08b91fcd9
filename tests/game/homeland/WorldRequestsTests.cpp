// One-way world reports as the server receives them (route and bytes), the bird operations, and
// the role and career lookups.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandFixture.h"
#include "engine/l10n/Localization.h"
#include "data/configurator/ConfigLoader.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/app/GameData.h"
#include "game/birds/BirdOperations.h"
#include "game/homeland/LocalOutputEvent.h"
#include "game/survival/ElementEventRequests.h"
#include "game/survival/RoleQuery.h"
#include "game/app/RequestSender.h"
#include "model/Element.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "model/ElementConfig.h"
#include "model/LandConfig.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "proto/game/request.pb.h"
#include "protocol/model/ItemKey.h"

namespace homeland_test {
namespace {

// The loop variable is unsigned because plain char may be signed: a byte of 0x80 or more would
// then shift to a negative index. Byte 0xe9 gives index 14 and then 9, so "e9".
std::string Hex(const std::string& s) {
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

// The sender is one shared instance whose queue outlives a test, so it is emptied before and after
// each one.
class WorldRequestsTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        // Comes after the base set-up, so that anything queued while the world is built is dropped
        // as well and a test sees its own requests only.
        RequestSender::Instance().Reset();
    }
    void TearDown() override {
        RequestSender::Instance().Reset();
        HomelandFixture::TearDown();
    }
    // Reads the queue without consuming it, in queue order: the route first, then the serialized
    // payload as hex.
    std::vector<std::pair<std::string, std::string>> Sent() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : RequestSender::Instance().queue()) out.emplace_back(r.sendmsgreq().event(), Hex(r.sendmsgreq().data()));
        return out;
    }
};

TEST_F(WorldRequestsTest, EventReportsCarryTheirFieldsOnTheirRoutes) {
    ElementEventRequests::SendEquipCrash(5, 9);
    ElementEventRequests::SendEquipCrashNpc(300, 9);
    ElementEventRequests::SendDecorateInteract(106, 42);
    ElementEventRequests::SendBirdTerrify(1);
    using P = std::pair<std::string, std::string>;
    // The payloads are protobuf wire bytes. In the first, 08 09 is field 1 with 9, 12 01 05 is
    // field 2 holding one packed byte, and 18 e9 07 is field 3 as a varint: 0x69 + 7 * 128 = 1001.
    // The two adjacent literals join into one string. In the second, ac 02 is 44 + 2 * 128 = 300.
    // Comparing whole vectors also fixes the number and the order of the messages.
    EXPECT_EQ(Sent(), (std::vector<P>{
                          {"element.use.equip.crash", "0809120105" "18e907"},  // equip 9, [5], land 1001
                          {"element.use.equip.crash.npc", "08091202ac02"},     // no land
                          {"element.decorate.interact", "086a102a"},
                          {"element.bird.terrify", "0801"},
                      }));
}

TEST_F(WorldRequestsTest, PhotoSettlementsGoOnePerGroupOrOneInAll) {
    // Gives elements 51 to 53 products with resource ids 951 to 953, the ids that the grouped
    // settlement is expected to report.
    for (int32_t id : {51, 52, 53}) {
        auto stage = std::make_shared<ProductStageData>();
        auto info = std::make_shared<::Core::Model::WorldV2::Element::ProductInfoData>();
        info->resId = 900 + id;
        stage->productInfoMap.SetItem(1, info);
        detail_->LocalData->eleProduct->productMap.SetItem(id, stage);
    }
    // A running photo extra of this land's type: every point one roll, each roll two of item 1205.
    const auto previousLoader = ConfigLoader::AssetFileLoader;
    // Answers for one config only and hands other names to the loader it replaces. That loader is
    // captured by value, because this assignment overwrites the static it came from.
    ConfigLoader::AssetFileLoader = [previousLoader](const std::string& name) -> std::optional<std::vector<uint8_t>> {
        // Id 12 with Type 5 makes the item key 12 * 100 + 5 = 1205, which the checks below look
        // for.
        static const std::string json = R"({"dynamicOutputMap": {"4": {"outputId": 4, "trigger": "game_bird_photo",
            "requiredCount": 1, "rate": 1, "items": [{"Id": 12, "Type": 5, "Count": 2}]}}})";
        if (name.find("dynamic_output_config") != std::string::npos) return std::vector<uint8_t>(json.begin(), json.end());
        return previousLoader ? previousLoader(name) : std::nullopt;
    };
    // Both the cache and the config in GameData are dropped, since a config read through the
    // earlier loader could otherwise still answer.
    ConfigLoader::ClearCache();
    GameData::SetConfig(nullptr);
    auto output = std::make_shared<::Core::Model::Dynamic::DynamicOutputData>();
    output->startTs = 0;
    output->endTs = -1;
    output->landType = detail_->LandType;
    // The key 4 matches the outputId in the JSON above.
    GameData::User().outputData->outputData[4] = output;

    auto* busObject = engine::GameObject::Create("Bus");
    auto* bus = busObject->AddComponent<EngineEventBus>();
    busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
    std::vector<int64_t> published;
    // An event without item 1205 is recorded as 0, so a surplus event lengthens the list instead
    // of passing unnoticed.
    bus->Bus()->Subscribe<LocalOutputEvent>(EventHandler<LocalOutputEvent>([&published](const LocalOutputEvent& e) {
        published.push_back(e.outputMap && e.outputMap->contains(1205) ? e.outputMap->at(1205) : 0);
    }));

    // The first value finds the product set up above, the second is the group, and the third is
    // the id that the plain settlement sends. Entries 51 and 53 share group 1.
    const std::vector<BirdOperations::PhotoEntry> birds{{51, 1, 7001, 1.5f}, {52, 2, 7002, 1.0f}, {53, 1, 7003, 0.5f}};
    BirdOperations::SettlePhotoByGroup(birds);
    BirdOperations::SettlePhotoPlain(birds);
    // Clean-up runs before the first check, because a failing ASSERT returns from the test at once
    // and would leave the replaced loader and the extra output to later tests. The bus also has to
    // go while the vector its handler writes to still exists.
    engine::DestroyImmediate(busObject);
    GameData::User().outputData->outputData.Clear();
    ConfigLoader::AssetFileLoader = previousLoader;
    ConfigLoader::ClearCache();
    GameData::SetConfig(nullptr);

    const auto& q = RequestSender::Instance().queue();
    // Groups 1 and 2 give one message each, and the plain settlement adds a third.
    ASSERT_EQ(q.size(), 3u);
    std::vector<std::vector<int32_t>> ids;
    std::vector<int64_t> extras;
    for (const auto& r : q) {
        EXPECT_EQ(r.sendmsgreq().event(), "gameplay.bird.settle");
        request::GameplayBirdSettle s;
        ASSERT_TRUE(s.ParseFromString(r.sendmsgreq().data()));
        // Looks before reading, because at() on a protobuf map fails hard on a key that is not
        // there.
        extras.push_back(s.outputmap().contains(1205) ? s.outputmap().at(1205) : 0);
        std::vector<int32_t> v;
        for (const auto& b : s.settlelist()) v.push_back(b.birdid());
        ids.push_back(v);
    }
    // The grouped messages carry resource ids (951 and 953, then 952), the plain one the ids from
    // the entries themselves.
    EXPECT_EQ(ids, (std::vector<std::vector<int32_t>>{{951, 953}, {952}, {7001, 7002, 7003}}));
    // One point per bird in a group; the plain settlement carries and publishes nothing.
    EXPECT_EQ(extras, (std::vector<int64_t>{4, 2, 0}));
    EXPECT_EQ(published, (std::vector<int64_t>{4, 2}));
}

TEST_F(WorldRequestsTest, CareerAndRoleLookups) {
    // The label number is one above the career number, while the icon names use the career number
    // unchanged.
    EXPECT_EQ(RoleQuery::GetCareerLabel(0), engine::Localization::Get("label_ui_profession_1"));
    EXPECT_EQ(RoleQuery::GetCareerIcon(0), "Icon_Careers_0");
    EXPECT_EQ(RoleQuery::GetCareerIconOutline(4), "Icon_Careers_4_outline");
    EXPECT_FALSE(RoleQuery::IsPlayerRole(kPlayer));  // no tables installed
    ConfigTables::Roles = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
    // An empty config is enough here: the lookup asks whether the role has an entry, not what the
    // entry says.
    ConfigTables::Roles->playerRoleCfg.Set(kPlayer, std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfg>());
    EXPECT_TRUE(RoleQuery::IsPlayerRole(kPlayer));
    EXPECT_FALSE(RoleQuery::IsPlayerRole(107));
    EXPECT_EQ(RoleQuery::GetNpcAssetName(12), "model_quest_npc");

    // A storage on a tile without a region entry has no crops; with one, the crops it stores.
    auto store = AddProfile(60, 3, 9);
    // The storage stands on tile 9, which has no region yet. Its first item is found without one,
    // but its crops are not.
    store->attr->storage = std::make_shared<::Core::Model::WorldV2::ElementConfig::StorageInfo>();
    store->attr->storage->storageItems.Add(701);
    EXPECT_EQ(RoleQuery::GetFirstStorageItem(60), 701);
    EXPECT_TRUE(RoleQuery::GetCropsForStorage(60).empty());
    AddTileProfile(9, 4);
    // Both crops stand on the storage's tile, but only 61 yields the stored item 701; 62 yields
    // 801 and has to be left out.
    for (auto [id, key] : {std::pair{61, 701}, {62, 801}}) {
        auto crop = AddProfile(id, 2, 9);
        crop->attr->product = std::make_shared<::Core::Model::WorldV2::ElementConfig::ProductInfo>();
        auto w = std::make_shared<::Core::Model::WorldV2::ElementConfig::ItemWeight>();
        w->item = protocol::ItemFromKey(key, 1);
        crop->attr->product->randomPool.push_back(w);
        // Lists the crop under region 4, which tile 9 was given above, and under type 2, which the
        // crop was added with. The test fills this index itself.
        detail_->ElementsByRegionAndType[4][2].push_back(id);
    }
    EXPECT_EQ(RoleQuery::GetCropsForStorage(60), std::vector<int32_t>{61});
}

}  // namespace
}  // namespace homeland_test
