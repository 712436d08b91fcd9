/*
 * Checks how a resource key or item becomes an icon name, model name, localized text, rarity and
 * tag answer, and how element icons are picked by level. The fixture puts a small resource bundle
 * into ConfigTables::Res, texts into the current language and its own existence check into
 * ElementDisplayKeys. These are shared static state, so each test reads what SetUp placed there,
 * and TearDown drops the bundle and puts the previous check back.
 */
#include "game/items/ItemAssets.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/l10n/Localization.h"
#include "game/app/ConfigTables.h"
#include "model/Resource.h"
#include "proto/public/public.pb.h"

namespace {

using ::Core::Model::WorldV2::Resource::AssetsModel;

class ItemAssetKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
        auto coin = std::make_shared<AssetsModel>();
        coin->icon = "icon_coin";
        coin->modelPrefab = "coin_3d";
        coin->nameKey = "name_coin";
        coin->descKey = "desc_coin";
        coin->rarity = 2;
        coin->tags.Add(std::string("currency"));
        res->assetsModel[101] = coin;
        // This key has a record with empty fields, while 999 has no record at all. The two cases
        // are separate, yet both must end at the same fallback names.
        res->assetsModel[201] = std::make_shared<AssetsModel>();  // a record without icon or model
        ConfigTables::Res = res;
        const auto lang = engine::Localization::CurrentLanguage();
        engine::Localization::SetText(lang, "name_coin", "Coin");
        engine::Localization::SetText(lang, "desc_coin", "Shiny");
        engine::Localization::SetText(lang, "label_ui_rarity_2", "Rare");
        engine::Localization::SetText(lang, "up_bonus_mill", "+10%");
        previousExists = ElementDisplayKeys::AssetExists;
        // The hook is static but captures this fixture, so leaving it in place after the test
        // would let later lookups call into a destroyed object. An asset exists here exactly when
        // its name is in the set, which starts empty for each test.
        ElementDisplayKeys::AssetExists = [this](std::string_view name) { return assets.count(std::string(name)) > 0; };
    }
    void TearDown() override {
        ConfigTables::Res.reset();
        ElementDisplayKeys::AssetExists = previousExists;
    }
    std::set<std::string> assets;
    std::function<bool(std::string_view)> previousExists;
};

TEST_F(ItemAssetKeysTest, KeysNamesAndTheirFallbacks) {
    struct Case {
        int32_t key;
        IconStyle style;
        const char *icon, *model, *name;
        int32_t rarity;
    };
    // A style adds its suffix to the record's icon, and normal adds none: icon_coin with large
    // gives icon_coin_large. The fallback takes no suffix, so 201 with outline is plain
    // icon_quest. The style plays no part in the model name.
    for (const Case& c : {Case{101, IconStyle::normal, "icon_coin", "coin_3d", "Coin", 2},
                          Case{101, IconStyle::large, "icon_coin_large", "coin_3d", "Coin", 2},
                          Case{101, IconStyle::thin_outline, "icon_coin_thin_outline", "coin_3d", "Coin", 2},
                          Case{201, IconStyle::outline, "icon_quest", "model_quest", "", 0},  // empty icon
                          Case{999, IconStyle::normal, "icon_quest", "model_quest", "", 0}}) {  // no record
        EXPECT_EQ(ItemAssets::IconKey(c.key, c.style), c.icon) << c.key;
        EXPECT_EQ(ItemAssets::ModelKey(c.key), c.model) << c.key;
        EXPECT_EQ(ItemAssets::Name(c.key), c.name) << c.key;
        EXPECT_EQ(ItemAssets::Rarity(c.key), c.rarity) << c.key;
    }
    public_::Item coin;
    // Id 1 and type 1 make key 101 (1 * 100 + 1), so the item overloads reach the coin record.
    coin.set_id(1);
    coin.set_type(1);
    EXPECT_EQ(ItemAssets::IconKey(coin, IconStyle::group), "icon_coin_group");
    EXPECT_EQ(ItemAssets::IconKey(1, 1, IconStyle::normal), "icon_coin");
    EXPECT_EQ(ItemAssets::Name(&coin), "Coin");
    EXPECT_EQ(ItemAssets::Name(nullptr), "");
    EXPECT_EQ(ItemAssets::Description(101), "Shiny");
    EXPECT_EQ(ItemAssets::Description(999), "");
    EXPECT_EQ(ItemAssets::RarityLabel(2), "Rare");
    EXPECT_TRUE(ItemAssets::HasTag(101, "currency"));
    EXPECT_FALSE(ItemAssets::HasTag(101, "fish"));
    EXPECT_FALSE(ItemAssets::HasTag(999, "currency"));
}

TEST_F(ItemAssetKeysTest, ElementIconsFallBackByLevelThenName) {
    // The name is tried from exact to general: icon_mill_lv3, then icon_mill, then an empty string
    // when neither asset exists.
    EXPECT_EQ(ElementDisplayKeys::LevelIconName("mill", 3), "");
    assets.insert("icon_mill");
    EXPECT_EQ(ElementDisplayKeys::IconName("mill"), "icon_mill");
    EXPECT_EQ(ElementDisplayKeys::LevelIconName("mill", 3), "icon_mill");
    assets.insert("icon_mill_lv3");
    EXPECT_EQ(ElementDisplayKeys::LevelIconName("mill", 3), "icon_mill_lv3");
    std::string text;
    EXPECT_TRUE(ElementDisplayKeys::TryUpgradeBonusText("mill", text));
    EXPECT_EQ(text, "+10%");
    EXPECT_FALSE(ElementDisplayKeys::TryUpgradeBonusText("pond", text));
}

}  // namespace
