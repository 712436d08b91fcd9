// Element and land configuration documents, and the local land state's stored JSON.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "model/ElementConfig.h"
#include "model/LandConfig.h"
#include "protocol/model/json/DocumentJson.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace Core::Model::WorldV2::LandConfig;
using namespace Core::Model::WorldV2::ElementConfig;

// Returns the whole text of one file under RECORD_FIXTURE_DIR, with the extension given as part of
// the name. The stream's state is not looked at, so a file that cannot be opened gives an empty
// text, and the failure then shows in the load or parse of that text.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(RECORD_FIXTURE_DIR) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The ASSERT lines stand before the dereferences that need them: a failed ASSERT leaves the test
// at once, while a failed EXPECT lets it run on into the next line.
TEST(ConfigDocuments, ElementAttrConfig) {
    const auto bundle = protocol::LoadDocument<MapAttrCfgBundle>("element_attr_config", Fixture("element_attr_config.json"));
    ASSERT_NE(bundle, nullptr);
    const auto& attr = bundle->elementAttrMap.At(301);
    EXPECT_EQ(attr->modelId, std::optional<std::string>("crop_entity_field"));
    ASSERT_NE(attr->product, nullptr);
    ASSERT_TRUE(attr->product->randomPool[0]->item.has_value());
    EXPECT_EQ(attr->product->randomPool[0]->item->count(), 2);  // protocol item by "Count"
    // At(1) looks a stage up by its key, whereas [0] on randomPool and levelV2 takes the first
    // place in the document's order.
    EXPECT_EQ(attr->productStage->productStages.At(1)->requiredOperate, public_::ElementOperateCropUpdate);
    EXPECT_TRUE(attr->productStage->productStages.At(1)->isProductFlag);
    EXPECT_EQ(attr->level->maxLevel, -1);
    EXPECT_EQ(attr->level->levelV2[0]->condList[0]->Value, 2);  // inherited from UnlockCfg
    EXPECT_EQ(attr->level->levelV2[0]->requiredItems.At(1203), 5);
    EXPECT_EQ(attr->tags.Count(), 2);  // a set drops repeats
    EXPECT_EQ(attr->storage, nullptr);  // absent capability
    EXPECT_EQ(bundle->recipeInfoMap.At(7)->outputItem.id(), 9);  // "id" matched ignoring case
    EXPECT_EQ(bundle->recipeInfoMap.At(7)->costItems[0].count(), 2);
    EXPECT_EQ(bundle->shapeMap.At(1)->shapeList[0].size(), 2u);
    EXPECT_EQ(bundle->operationRuleMap.At(1)->filterItem.Count(), 2);

    // A colour given with alpha alone keeps its default hex value; other colours keep defaults.
    const auto& env = bundle->envPool.At(2);
    EXPECT_EQ(env->lightColor->hexValue, "#FFF8F2");
    EXPECT_EQ(env->lightColor->alpha, 0.5f);
    // The f suffix is needed: 0.7 has no exact binary form, so a float read from the document
    // equals 0.7f but not the double 0.7.
    EXPECT_EQ(env->waterDeepColor->intensity, 0.7f);
    EXPECT_EQ(env->waterSurfaceFoam->alpha, 0.6f);
    EXPECT_EQ(env->audioList[0]->soundGroup, std::optional<std::string>("wind"));
}

TEST(ConfigDocuments, LandInfoDefaultsAndUnlock) {
    const auto land = protocol::LoadDocument<LandInfo>("land_1001", Fixture("land_1001.json"));
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->scaleFactor, 0.5f);
    const auto& tile = land->tileMap.At(1);
    EXPECT_EQ(tile->worldPos, (std::vector<float>{2, 0, 4}));
    // WorldPos() has to give back coordinates that are not yet scaled: the third is 4, and 4 times
    // the scale of 0.5 is 2.
    EXPECT_EQ(tile->WorldPos()[2] * land->scaleFactor, 2.0f);
    ASSERT_NE(tile->unlockCfg, nullptr);
    EXPECT_TRUE(tile->unlockCfg->condList.empty());
    const auto& element = land->elementMap.At(5);
    ASSERT_NE(element->unlock, nullptr);  // absent "unlock": no requirement
    EXPECT_TRUE(element->unlock->ids.empty() && element->unlock->eleIds.empty());
    EXPECT_EQ(ElementGroupInfo::ToGroupType(element->groupId), public_::GroupTypeStage);
    EXPECT_EQ(land->version, 3);

    // Fixed arrays are replaced, not added to.
    protocol::ReadDocument(Json::parse(R"({"tileMap": {"1": {"pos": [7]}}})"), *land);
    // This second read goes into the record the first load filled. Only such a repeated read can
    // tell replacing from adding, and it also shows that naming one field of a tile leaves its
    // other fields as they were.
    EXPECT_EQ(land->tileMap.At(1)->pos, std::vector<int32_t>{7});
    EXPECT_EQ(land->tileMap.At(1)->nearIds, std::vector<int32_t>{2});  // same tile filled in place
}

// Values read one after another into a list or a dictionary are each their own: numbers and
// texts in order, a set's repeat dropped, every key its own entry.
TEST(ConfigDocuments, ListElementsAndKeysAreEachTheirOwn) {
    LandInfo land;
    protocol::ReadDocument(
        Json::parse(R"({"tileMap": {"7": {"nearIds": [3, 4, 5], "pos": [1, 2]}, "8": {"nearIds": []}, "9": {"pos": [9]}}})"), land);
    ASSERT_EQ(land.tileMap.Count(), 3);
    EXPECT_EQ(land.tileMap.At(7)->nearIds, (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(land.tileMap.At(7)->pos, (std::vector<int32_t>{1, 2}));
    // Tile 8 is read right after tile 7, so 3, 4 and 5 showing up here would mean a list carried
    // over from one key to the next.
    EXPECT_TRUE(land.tileMap.At(8)->nearIds.empty());
    EXPECT_EQ(land.tileMap.At(9)->pos, std::vector<int32_t>{9});
    Core::Model::WorldV2::LandTile::TileAttrInfo attr;
    // Four texts with one repeat leave three. The long text matters because std::string usually
    // keeps short texts inside the object and longer ones on the heap, so both forms pass through
    // the set; the empty text counts as a member too.
    protocol::ReadDocument(Json::parse(R"({"tags": ["grass", "a tag longer than a short text's room", "grass", ""]})"), attr);
    EXPECT_EQ(attr.tags.Count(), 3);
    for (const char* tag : {"grass", "a tag longer than a short text's room", ""}) EXPECT_TRUE(attr.tags.Contains(std::string(tag))) << tag;
    // A record element starts from its defaults, not from the one read before it.
    ElementAttrInfo element;
    protocol::ReadDocument(Json::parse(R"({"interactCondList": [{"Key": "a", "Value": 2, "CheckId": 1}, {"Key": "b"}]})"), element);
    ASSERT_EQ(element.interactCondList.size(), 2u);
    EXPECT_EQ(element.interactCondList[1]->Key, std::optional<std::string>("b"));
    // The first record sets Value to 2 and CheckId to 1, and the second gives only its Key. A
    // record reused between elements would show 2 and 1 here instead of zeros.
    EXPECT_EQ(element.interactCondList[1]->Value, 0);
    EXPECT_EQ(element.interactCondList[1]->CheckId, 0);
}

TEST(ConfigDocuments, SegmentModuleByLevelId) {
    const Json doc = Json::parse(Fixture("segment_module.json"));
    // The root of this document is an array, so its entries are read one at a time. The vector
    // gets its full size first, which gives entry i a default record of its own to be filled at
    // the same index.
    std::vector<SegmentLandInfo> segments(doc.size());
    for (size_t i = 0; i < doc.size(); ++i) protocol::ReadDocument(doc[i], segments[i]);
    EXPECT_EQ(segments[0].mappingId, 4);
    EXPECT_EQ(segments[0].scaleFactor, 1.0f);
    // A key that belongs to no field is passed over without an error, so the field stays at its
    // default of 0.
    EXPECT_EQ(segments[1].mappingId, 0);  // "mappingId" is not its key
    EXPECT_EQ(segments[1].envId, 2);
    EXPECT_EQ(segments[2].mappingId, 6);  // key case ignored
    // Writing has to use the same key as reading, or a written segment would lose its mappingId
    // when read again.
    EXPECT_EQ(protocol::WriteDocument(segments[0]).count("levelId"), 1u);
}

TEST(ConfigDocuments, SkinsStayNullWhenLeftOut) {
    ElementSkinCfgBundle skins;
    protocol::ReadDocument(Json::parse(R"({"skinCfg": {"3": {"skinId": 3}, "4": {"skinId": 4, "costs": [{"id": 1}]}},
                                         "elementSkinInfoCfg": {"5": {"id": 5}}})"),
                           skins);
    // These fields are optional, so a key that was left out can be told from one given as an empty
    // list. Test has_value() before dereferencing, as is done for skin 4 below.
    EXPECT_FALSE(skins.skinCfg.At(3)->costs.has_value());
    EXPECT_FALSE(skins.skinCfg.At(3)->buffCfg.has_value());
    ASSERT_TRUE(skins.skinCfg.At(4)->costs.has_value());
    EXPECT_EQ((*skins.skinCfg.At(4)->costs)[0]->id, 1);
    EXPECT_FALSE(skins.elementSkinInfoCfg.At(5)->skinList.has_value());
}

TEST(ConfigDocuments, GroupTypes) {
    // The sign of the id carries over to the type: -101 gives -1, not 1. The types are compared as
    // plain integers, and the id is printed on failure to show which pair broke.
    const std::pair<int32_t, int32_t> cases[] = {{1201, 1}, {1202, 2}, {100, 0}, {-101, -1}};
    for (const auto& [id, type] : cases) EXPECT_EQ(static_cast<int32_t>(ElementGroupInfo::ToGroupType(id)), type) << id;
}

TEST(ConfigDocuments, LocalLandStateRoundTrip) {
    Core::Model::WorldV2::Land::LandPoolLocalDataBundle local;
    auto detail = std::make_shared<Core::Model::WorldV2::Land::LandDetailLocalData>();
    auto farm = std::make_shared<Core::Model::WorldV2::Other::FarmGroupSaveData>();
    farm->stage.SetValue(2);
    farm->cellDataList.Add(1);
    // The same value is added twice on purpose: this list keeps repeats, so it must be written as
    // [1, 1] and count 2 after reading back.
    farm->cellDataList.Add(1);
    detail->farmGroupDataDic.Add(9, farm);
    local.detailMap.Add(1001, detail);
    const Json json = protocol::WriteDocument(local);
    // Integer keys become texts in JSON, so 1001 is looked up as "1001". The tree is const, and
    // operator[] on a const tree does not add a missing key, so every key on this path must exist.
    // An observed value such as stage is written as an object with "Value", not as a bare number.
    EXPECT_EQ(json["detailMap"]["1001"]["farmGroupDataDic"]["9"]["stage"], Json::parse(R"({"Value": 2})"));
    EXPECT_EQ(json["detailMap"]["1001"]["farmGroupDataDic"]["9"]["cellDataList"], Json::parse("[1, 1]"));

    Core::Model::WorldV2::Land::LandPoolLocalDataBundle back;
    protocol::ReadDocument(json, back);
    const auto& farmBack = back.detailMap.Item(1001)->farmGroupDataDic.Item(9);
    EXPECT_EQ(farmBack->stage.Value(), 2);
    EXPECT_EQ(farmBack->cellDataList.Count(), 2);
    // Comparing the two written trees as a whole also covers the written fields that are not
    // checked by name above.
    EXPECT_EQ(protocol::WriteDocument(back), json);
}

}  // namespace
