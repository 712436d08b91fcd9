// The hand-written behaviour beside the generated records.
#include <string>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "model/Activity.h"
#include "model/Element.h"
#include "model/Resource.h"
#include "model/UserData.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/platform/SecretsFolder.h"
#include "platform/account/LoginHelper.h"
#include "tests/protocol/model/RecordTestSupport.h"
#include "protocol/model/arena/ArenaBattleReportDataUtil.h"
#include "protocol/model/json/DocumentJson.h"
#include "protocol/model/mail/MailDataBundleExt.h"
#include "protocol/model/shop/GoodsViewModel.h"
#include "protocol/model/worldv2/element/ElementTag.h"
#include "protocol/model/worldv2/observer/WorldObserver.h"

namespace {

using Json = nlohmann::ordered_json;

// Checks that the lookup maps of a configuration bundle are rebuilt from its own lists once the
// document has been read, so a map that the document carries under the same name has no effect.
TEST(ActivityDocuments, DerivedMapsAfterReading) {
    const auto bundle = protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>("common_activity_config", R"({
        "activityList": [
          {"baseConfig": {"actId": "a1", "rwdSource": ""}},
          {"baseConfig": {"actId": "a2"}},
          {"baseConfig": {"actId": "a1", "rwdSource": "src"}}],
        "activityIdMap": {"zz": {"baseConfig": {"actId": "zz"}}}})");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->activityIdMap.Count(), 2);  // the document's own map is not read
    // Id a1 occurs at indexes 0 and 2 of the list. Entries are taken in list order and a duplicate
    // key replaces the earlier one, so a1 leads to index 2.
    EXPECT_EQ(bundle->activityIdMap.At("a1"), (*bundle->activityList)[2]);
    // The two keys are the empty string, from indexes 0 and 1, and "src" from index 2. An absent
    // rwdSource counts as an empty one, so a2 is indexed too.
    EXPECT_EQ(bundle->activitySourceMap.Count(), 2);
    EXPECT_EQ(bundle->activitySourceMap.At(""), (*bundle->activityList)[1]);  // two empty sources: the later

    const auto detail = protocol::LoadDocument<Core::Model::Activity::ActivityDetailCfgBundle>(
        "activity_detail_config", R"({"scoringResource": {"a1": 7, "a2": 7, "a3": 8},
                                      "taskDescMap": {"a1": {"3": {"taskType": 2, "icon": "i", "desc": 9}}},
                                      "reverseScoringResource": {"1": "x"}})");
    ASSERT_NE(detail, nullptr);
    // The reverse map is scoringResource turned round: a1 and a2 share 7 and a3 has 8, which
    // leaves the two keys 7 and 8. Keeping the document's own entry "1" would make it three.
    EXPECT_EQ(detail->reverseScoringResource.Count(), 2);
    EXPECT_EQ(detail->reverseScoringResource.At(7), "a2");
    // JSON object keys are strings, so "3" has to be converted to the integer key 3 while reading.
    EXPECT_EQ(detail->taskDescMap.At("a1").At(3)->desc, 9);

    EXPECT_EQ(Core::Model::Activity::LocalPayTaskData().DisplayedLv, -1);
}

TEST(ResourceDocuments, ConversionKeyAndTriggerMap) {
    const auto res = protocol::LoadDocument<Core::Model::WorldV2::Resource::ResCfgBundle>(
        "basic_resource_cfg", R"({"productConvert": {"1": {"itemId": 1}},
                                  "hugeCropTranCfg": {"2": {"itemId": 2, "tranItem": {"Id": 3, "Count": 4}}},
                                  "idleCfg": {"warehouseIdleRateUnits": 6}})");
    ASSERT_NE(res, nullptr);
    // productConvert is filled from hugeCropTranCfg. Key 2 comes from there and the document's own
    // key 1 is dropped, hence one entry.
    EXPECT_EQ(res->productConvert.Count(), 1);
    EXPECT_EQ(res->productConvert.At(2)->tranItem.count(), 4);
    EXPECT_EQ(res->idleCfg->warehouseIdleRateUnits, 6);

    const auto dyn = protocol::LoadDocument<Core::Model::Dynamic::DynamicCfgBundle>(
        "dynamic_output_config", R"({"dynamicOutputMap": {"5": {"outputId": 50, "trigger": "ele_res_take"},
                                                           "6": {"outputId": 60, "trigger": "ele_res_take"},
                                                           "7": {"trigger": "ele_res_exchange"}},
                                     "dynTriggerMap": {"other": [1]}})");
    ASSERT_NE(dyn, nullptr);
    // Outputs are grouped by their trigger: 5 and 6 under ele_res_take, 7 under ele_res_exchange.
    // The document's own group "other" does not survive, otherwise the count would be 3.
    EXPECT_EQ(dyn->dynTriggerMap.Count(), 2);
    EXPECT_EQ(dyn->dynTriggerMap.At("ele_res_take").Count(), 2);
    EXPECT_TRUE(dyn->dynTriggerMap.At("ele_res_take").Contains(5));  // the key, not outputId
    EXPECT_FALSE(dyn->dynTriggerMap.At("ele_res_take").Contains(50));
}

TEST(MailRecords, TransferAndRewards) {
    response::MailItem item;
    // An id above 32 bits shows that the transfer does not narrow it.
    item.set_mailid(1ull << 40);
    item.set_receiverid("u1");
    item.set_status(1);
    (*item.mutable_contentmap())["en"].set_title("Hello");
    (*item.mutable_contentmap())["en"].add_titlevalue("x");
    Core::Model::Mail::MailData mail;
    // The target starts with a reward that the source lacks. If the transfer appended or skipped
    // empty lists, HasReward would still be true below.
    mail.RewardList.emplace_back();
    Core::Model::Mail::MailDataBundleExt::MailDataTransfer(item, mail);
    EXPECT_EQ(mail.Id, 1ull << 40);
    EXPECT_EQ(mail.ReceiverId, "u1");
    EXPECT_FALSE(mail.HasReward());  // every field overwritten
    EXPECT_EQ(mail.Contents.At("en")->Title, "Hello");
    EXPECT_EQ(mail.Contents.At("en")->TitleValue, std::vector<std::string>{"x"});
    item.add_itemlist()->set_count(2);
    // The same target is used again: one entry in the source's item list is enough to turn
    // HasReward back on.
    Core::Model::Mail::MailDataBundleExt::MailDataTransfer(item, mail);
    EXPECT_TRUE(mail.HasReward());
    EXPECT_STREQ(Core::Model::Mail::MailDataBundleExt::All, "all");
}

// Free means both an empty sku and a price count of 0. A non-empty sku marks a store purchase even
// when the count is 0, and an empty sku with count 5 is neither of the two.
TEST(ShopRecords, FreeAndStoreGoods) {
    const struct {
        const char* sku;
        int64_t count;
        bool free, store;
    } cases[] = {{"", 0, true, false}, {"com.pack", 0, false, true}, {"", 5, false, false}};
    for (const auto& c : cases) {
        response::Goods goods;
        goods.set_sku(c.sku);
        goods.mutable_price()->set_count(c.count);
        goods.add_rewards()->set_id(3);
        Core::Model::ShopGoods::GoodsViewModel model;
        // Set before the conversion because FromGoods must leave OrderIndex alone; it is not taken
        // from the goods record.
        model.OrderIndex = 4;
        Core::Model::ShopGoods::GoodsViewModelExt::FromGoods(goods, model);
        EXPECT_EQ(model.IsFree, c.free) << c.sku << " " << c.count;
        EXPECT_EQ(model.SkuPurchase(), c.store) << c.sku;
        // The single reward has to appear once in Items and once in DisplayItems.
        EXPECT_EQ(model.Items.size(), 1u);
        EXPECT_EQ(model.DisplayItems.size(), 1u);
        EXPECT_EQ(model.OrderIndex, 4);
    }
}

TEST(ArenaReports, ParseAndParseOne) {
    using namespace Core::Model::Arena;
    auto log = [](int64_t ts) {
        response::BattleLogInfo info;
        info.set_ts(ts);
        return info;
    };
    BattleReportData data;
    response::BattleLogInfoList list;
    for (int64_t ts : {1, 2, 3}) *list.add_loglist() = log(ts);
    list.set_limit(3);
    ArenaBattleReportDataUtil::Parse(data, list);
    ASSERT_EQ(data.LogList.size(), 3u);
    // ParseOne puts the new entry at the front and then cuts the list back to the limit: 1, 2, 3
    // with 9 added becomes 9, 1, 2.
    ArenaBattleReportDataUtil::ParseOne(data, log(9));
    ASSERT_EQ(data.LogList.size(), 3u);
    EXPECT_EQ(data.LogList[0].ts(), 9);
    EXPECT_EQ(data.LogList[2].ts(), 2);  // the former third is gone

    // A limit of 0 means no trimming, not an empty list, so the next entry makes the three into
    // four.
    data.Limit = 0;
    ArenaBattleReportDataUtil::ParseOne(data, log(10));
    EXPECT_EQ(data.LogList.size(), 4u);

    // Parse replaces the log list instead of adding to it, so an empty message clears the four
    // entries held so far.
    ArenaBattleReportDataUtil::Parse(data, response::BattleLogInfoList());
    EXPECT_TRUE(data.LogList.empty());
    EXPECT_EQ(data.Limit, 0);
}

// Counts how often the base class calls its two hooks, which makes skipped calls to Init and
// Release visible to the test.
class CountingObserver final : public Core::Model::WorldV2::Observer::WorldObserver {
public:
    int inits = 0, releases = 0;

protected:
    void OnInit() override { ++inits; }
    void OnRelease() override { ++releases; }
};

TEST(WorldObservers, InitOnceReleaseOnlyWhenWatching) {
    CountingObserver o;
    // Releasing an observer that was never initialised must not reach the OnRelease hook.
    o.Release();
    EXPECT_EQ(o.releases, 0);
    int first = 0, second = 0;
    o.Init(5, [&] { ++first; });
    // A second Init while the observer is active is ignored as a whole: the id stays 5, the first
    // callback is kept and OnInit does not run again.
    o.Init(6, [&] { ++second; });
    EXPECT_EQ(o.Id(), 5);
    EXPECT_EQ(o.inits, 1);
    // OnComplete returns the stored callback; the second pair of parentheses runs it.
    o.OnComplete()();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    o.Release();
    EXPECT_FALSE(o.Initialized());
    EXPECT_EQ(o.releases, 1);
    o.Init(7, nullptr);  // released: may be initialised again
    EXPECT_EQ(o.Id(), 7);
}

TEST(UserDataJson, LocalStoreWritesOnlyItsThreeSections) {
    Core::Model::Base::UserData root;
    root.social->nickname.SetValue("Mia");
    // baseData is filled on purpose although it is not among the sections written, so a leak into
    // the document would show up as an extra key.
    root.baseData->items.Add(1203, std::make_shared<Core::Model::Component::Item::Item>());
    const Json json = protocol::WriteDocument(root);
    std::vector<std::string> keys;
    // The JSON type keeps insertion order, so comparing the key list checks the order of the
    // sections as well as their names.
    for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"social", "landPoolLocal", "drawCardInfo"}));
    // An observable property is stored as an object with a Value member, not as a bare string.
    EXPECT_EQ(json["social"]["nickname"], Json::parse(R"({"Value": "Mia"})"));

    Core::Model::Base::UserData back;
    protocol::ReadDocument(json, back);
    EXPECT_EQ(back.social->nickname.Value(), "Mia");
    // Writing the restored record again must give an equal document, which covers the sections not
    // compared one by one.
    EXPECT_EQ(protocol::WriteDocument(back), json);
}

// The root's login is the account service's at each read: never a copy, never stored or written.
TEST(UserDataLogin, ReadsTheAccountServiceEveryTime) {
    namespace fs = std::filesystem;
    using Vantor::Framework::Account::Core::LoginHelper;
    using Vantor::Framework::Account::Core::Defines::LoginUserInfo;
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder; leftovers under the same name are removed first.
    const fs::path dir = fs::temp_directory_path() / ("userdata_login_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // Both folders are pointed into the test directory before LoginHelper is first called.
    engine::Paths::SetPersistentDataPath((dir / "data").string());
    engine::SecretsFolder::SetFolder((dir / "secrets").string());
    LoginHelper::Reset();

    Core::Model::Base::UserData root;
    EXPECT_FALSE(root.loginInfo());
    const auto login = [](int32_t id, const char* token) {
        auto r = std::make_shared<LoginUserInfo>();
        r->userId = id;
        r->token = token;
        return r;
    };
    // The login is saved after root was built, yet root shows it, because loginInfo asks the
    // service at the time of the call.
    LoginHelper::SaveUserInfo(login(41, "secret-token"));
    ASSERT_TRUE(root.loginInfo());
    EXPECT_EQ(root.loginInfo()->userId, 41);

    // Both stored forms, MessagePack bytes and JSON text, are searched for the token, since either
    // could carry it out of the process.
    const auto bytes = recordtest::Encode(root);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("secret-token"), std::string::npos);
    EXPECT_EQ(protocol::WriteDocument(root).dump().find("secret-token"), std::string::npos);

    // Decoding into the existing root must not pin the login seen so far; the next save, with id
    // 42, still has to come through.
    recordtest::DecodeInto(bytes, root);  // a snapshot
    LoginHelper::SaveUserInfo(login(42, "next"));
    ASSERT_TRUE(root.loginInfo());
    EXPECT_EQ(root.loginInfo()->userId, 42);

    // These settings belong to the process, not to the test, so they are put back for the tests
    // that run later. The directory goes last, once the paths no longer lead to it.
    engine::Prefs::ResetShared();
    LoginHelper::Reset();
    engine::ProtectedStore::ResetKey();
    engine::SecretsFolder::SetFolder("");
    engine::Paths::SetPersistentDataPath("");
    fs::remove_all(dir);
}

// Two opposite defaults: the parts of an element profile stay null until something sets them,
// while the root record constructs its members at once.
TEST(FreshRecords, ProfilesStartEmpty) {
    const Core::Model::WorldV2::Element::ElementDataProfile profile;
    EXPECT_EQ(profile.basic, nullptr);
    EXPECT_EQ(profile.productStage, nullptr);
    EXPECT_EQ(profile.elementBag, nullptr);
    EXPECT_EQ(profile.elementSlot, nullptr);
    EXPECT_EQ(profile.crafting, nullptr);
    EXPECT_STREQ(Core::Model::WorldV2::Element::ElementTag::VisibleWhenLocked, "visible_when_locked");
    const Core::Model::Base::UserData root;
    EXPECT_NE(root.worldObserver, nullptr);
    EXPECT_NE(root.resourceRecommend, nullptr);
    EXPECT_NE(root.arenaBattleReport, nullptr);
}

}  // namespace
