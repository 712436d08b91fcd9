// Documents read straight from their text against the same documents read through the parsed tree.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/JsonParse.h"
#include "engine/io/Resources.h"
#include "model/Activity.h"
#include "model/Component.h"
#include "model/DrawArena.h"
#include "model/ElementConfig.h"
#include "model/LandConfig.h"
#include "model/Resource.h"
#include "model/RoleBird.h"
#include "model/Shop.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "protocol/model/json/DocumentJson.h"
#include "protocol/model/json/DocumentText.h"

namespace {

namespace M = ::Core::Model;
using M::Component::Unlock::UnlockCfg;
using M::WorldV2::LandConfig::LandInfo;

// What a read gives: the record written back, or the error it threw.
template <class T>
std::string ThroughTree(const std::string& text) {
    // Parses the text into a tree, fills a new record from it and writes the record back as
    // compact JSON. Parse, binding and write errors end in the same catch, so a result is one
    // string that can be compared whole, whatever happened.
    try {
        T value;
        protocol::ReadDocument(engine::ParseOrderedJson(text), value);
        return protocol::WriteDocument(value).dump();
    } catch (const std::exception& e) {
        // A written record begins with a brace, so this prefix cannot be mistaken for one, and the
        // tests use it to tell the two outcomes apart.
        return std::string("error: ") + e.what();
    }
}
template <class T>
std::string FromText(const std::string& text) {
    // Takes the same steps as ThroughTree but fills the record from the text without building a
    // tree. Both write the record back through WriteDocument, so a difference between the two
    // strings comes from the reading.
    try {
        T value;
        // The reader is given the record's address and its type descriptor separately, so the T in
        // TypeOf<T>() must be the type of value.
        protocol::ReadDocumentText(text, &value, engine::TypeOf<T>());
        return protocol::WriteDocument(value).dump();
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

TEST(DocumentText, ShippedTablesReadAsThroughTheTree) {
    using Read = std::function<void(const std::string&)>;
    // Turns a type into a function that runs the comparison for it. The tag is an empty
    // std::type_identity object that only carries the type, because a generic lambda deduces its
    // types from its arguments; no record is made until the function is called with a text.
    auto same = [](auto tag) -> Read {
        using T = typename decltype(tag)::type;
        return [](const std::string& text) {
            const std::string tree = ThroughTree<T>(text);
            // Has to come before the comparison: two reads failing with the same message would
            // otherwise count as equal.
            EXPECT_EQ(tree.rfind("error: ", 0), std::string::npos) << tree;
            EXPECT_EQ(FromText<T>(text), tree);
        };
    };
    // Pairs a table's name with the record type at its root. A wrong type might still load, since
    // unknown keys are skipped, so check the pair when adding a table.
    const struct {
        const char* table;
        Read read;
    } tables[] = {
        {"account_level_config", same(std::type_identity<M::Account::AccountCfgBundle>{})},
        {"activity_detail_config", same(std::type_identity<M::Activity::ActivityDetailCfgBundle>{})},
        {"advertise_config", same(std::type_identity<M::Advertise::AdvertiseCfgBundle>{})},
        {"arena_basic_config", same(std::type_identity<M::Arena::ArenaCfgBundle>{})},
        {"basic_resource_cfg", same(std::type_identity<M::WorldV2::Resource::ResCfgBundle>{})},
        {"bird_config", same(std::type_identity<M::WorldV2::BirdConfig::BirdCfgBundle>{})},
        {"box_config", same(std::type_identity<M::WorldV2::Resource::BoxCfgBundle>{})},
        {"client_settings_config", same(std::type_identity<M::ClientSettings::ClientSettingConfig>{})},
        {"common_activity_config", same(std::type_identity<M::Activity::ActivityCfgBundle>{})},
        {"element_attr_config", same(std::type_identity<M::WorldV2::LandConfig::MapAttrCfgBundle>{})},
        {"element_skin_config", same(std::type_identity<M::WorldV2::ElementConfig::ElementSkinCfgBundle>{})},
        {"gameplay_info_cfg", same(std::type_identity<M::MiniGame::GameplayCfgBundle>{})},
        {"home_room_config", same(std::type_identity<M::Room::RoomCfgBundle>{})},
        {"land_1001", same(std::type_identity<LandInfo>{})},
        {"land_7", same(std::type_identity<LandInfo>{})},
        {"module_guide_config", same(std::type_identity<M::ModuleGuide::ModuleGuideCfgBundle>{})},
        {"props_config", same(std::type_identity<M::WorldV2::Resource::PropCfgBundle>{})},
        {"prosperity_config", same(std::type_identity<M::Prosperity::ProsperityCfgBundle>{})},
        {"role_config", same(std::type_identity<M::WorldV2::RoleConfig::RoleCfgBundle>{})},
        {"sensitive_words", same(std::type_identity<M::Social::SensitiveWordsCfg>{})},
        {"social_config", same(std::type_identity<M::Social::SocialCfgBundle>{})},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        // The resource name is the table name behind a fixed prefix, so land_7 is looked up as
        // localConfig_land_7.
        const auto text = engine::Resources::LoadText(std::string("localConfig_") + t.table);
        // This ASSERT stands in the test body itself, so a missing table ends the whole test and
        // the tables after it are not read.
        ASSERT_TRUE(text.has_value());
        t.read(*text);
    }
}

// A land's points and id lists are read into lists of their own size, not grown one by one.
TEST(DocumentText, NumberListsGetTheirRoomAtOnce) {
    const std::string doc = R"({"tileMap": {"1": {"nearIds": [2, 3, 4, 5, 6], "pos": [], "worldPos": [1.5, 0, -2.25]}}})";
    LandInfo land;
    protocol::ReadDocumentText(doc, &land, engine::TypeOf<LandInfo>());
    const auto* tile = land.tileMap.Find(1);
    // Two tests in one: Find has to return an entry, and the entry has to hold a record.
    ASSERT_TRUE(tile && *tile);
    // 1.5 and -2.25 are exact in binary, so comparing them for equality is sound.
    EXPECT_EQ((*tile)->worldPos, (std::vector<float>{1.5f, 0, -2.25f}));
    EXPECT_EQ((*tile)->worldPos.capacity(), 3u);
    EXPECT_EQ((*tile)->nearIds, (std::vector<int32_t>{2, 3, 4, 5, 6}));
    // Capacity shows how the list was filled. A vector that doubles as it grows goes through 1, 2
    // and 4 to 8 for five ids, so exactly 5 means the room was taken in one step.
    EXPECT_EQ((*tile)->nearIds.capacity(), 5u);
    EXPECT_TRUE((*tile)->pos.empty());
    // Sizing lists ahead must not change what is read, so the same text is also compared through
    // both ways.
    EXPECT_EQ(FromText<LandInfo>(doc), ThroughTree<LandInfo>(doc));
}

TEST(DocumentText, RepeatsEscapesNumbersAndErrorsAsThroughTheTree) {
    // The integer cases sit at the edges of 64 bits. 9223372036854775807 is the largest signed
    // value. One more still parses as an unsigned integer, hence "out of range". One below the
    // smallest signed value, or 2 to the power of 64, fits neither kind and parses as a floating
    // number, hence "not an integer"; so does 1e2, although it equals 100.
    const struct {
        // Within one text a repeated key replaces, while two separate reads into one record add to
        // its lists. In the first case the id 2 follows the opening bracket directly, which shows
        // that the entry with id 1 is gone.
        const char* doc;
        const char* expected;  // a part of what both reads give
    } cases[] = {
        // A repeated key keeps its first place and only the later value.
        {R"({"unlockRewards": [{"id": 1}], "condList": [], "unlockRewards": [{"id": 2}]})", R"("unlockRewards":[{"id":2,)"},
        {R"({"requiredItems": {"5": 2, "6": 1, "5": 3}})", R"("requiredItems":{"5":3,"6":1})"},
        {R"({"unlockRewards": [{"id": 1, "count": 4, "id": 5}]})", R"({"id":5,"type":0,"lv":0,"count":4})"},
        // Escaped keys and texts.
        {R"({"unlock\u0052ewards": [{"id": 7}], "requiredItems": {"\u0039": 1}})", R"("requiredItems":{"9":1})"},
        {R"({"condList": [{"Key": "a\"\\\/\b\f\n\r\t\u00e9\u4e2d\ud83d\ude00"}]})", R"("Key":"a\"\\/\b\f\n\r\té中😀")"},
        // Numbers: the parser's kinds, ranges and errors.
        {R"({"requiredItems": {"5": -0}})", R"({"5":0})"},
        {R"({"requiredItems": {"5": 9223372036854775807}})", R"({"5":9223372036854775807})"},
        {R"({"requiredItems": {"5": 9223372036854775808}})", "error: JSON value at 'requiredItems.5' is out of range."},
        {R"({"requiredItems": {"5": -9223372036854775809}})", "error: JSON value at 'requiredItems.5' is not an integer."},
        {R"({"requiredItems": {"5": 18446744073709551616}})", "error: JSON value at 'requiredItems.5' is not an integer."},
        {R"({"requiredItems": {"5": 1e2}})", "error: JSON value at 'requiredItems.5' is not an integer."},
        {R"({"requiredItems": {"x": 1}})", "error: Input string was not in a correct format."},
        // Nulls, kinds and text that is not JSON.
        {R"({"unlockRewards": null, "condList": [null, {"Key": null}]})", R"("condList":[null,{"Key":)"},
        {R"({"unlockRewards": [{"id": 1}, {"count": "x"}]})", "error: JSON value at 'unlockRewards[1].count' is not an integer."},
        {R"({"condList": {"Key": 1}})", "error: JSON value at 'condList' is not an array."},
        {"[1]", "error: JSON value at '$' is not an object."},
        {R"({"requiredItems": {"5": }})", "error: [json.exception.parse_error.101]"},
        {R"({"requiredItems": {}} x)", "error: [json.exception.parse_error.101]"},
        {R"({"requiredItems": {"5": 1e999}})", "error: [json.exception.out_of_range.406]"},
        {R"({"condList": [{"Key": "\ud83d"}]})", "error: [json.exception.parse_error.101]"},
    };
    for (const auto& c : cases) {
        // The expected part is looked for in the tree's result only, which fixes what the right
        // answer is. The text's result is then compared with the tree's in full, error messages
        // included, so a short expected part does not loosen the second check.
        const std::string tree = ThroughTree<UnlockCfg>(c.doc);
        EXPECT_NE(tree.find(c.expected), std::string::npos) << c.doc << "\n" << tree;
        EXPECT_EQ(FromText<UnlockCfg>(c.doc), tree) << c.doc;
    }
}

TEST(DocumentText, FloatsMessagesAndObservedValuesAsThroughTheTree) {
    const struct {
        const char* doc;
        // 16777217 is 2 to the power of 24 plus 1, the first whole number a float cannot hold, and
        // becomes 16777216. 1e-400 is too small for a double and becomes zero without an error,
        // unlike 1e999, which the parser refuses. A whole number is taken for a float field, but a
        // text holding digits is not.
        const char* expected;
    } lands[] = {
        {R"({"scaleFactor": 0.1})", R"("scaleFactor":0.1)"},
        {R"({"scaleFactor": 3})", R"("scaleFactor":3.0)"},
        {R"({"scaleFactor": 16777217})", R"("scaleFactor":16777216.0)"},
        {R"({"scaleFactor": 1e-400})", R"("scaleFactor":0.0)"},
        {R"({"scaleFactor": "1"})", "is not a number."},
    };
    for (const auto& c : lands) {
        const std::string tree = ThroughTree<LandInfo>(c.doc);
        EXPECT_NE(tree.find(c.expected), std::string::npos) << c.doc << "\n" << tree;
        EXPECT_EQ(FromText<LandInfo>(c.doc), tree) << c.doc;
    }
    // Protocol messages: field names in any case, a repeated key's later value, nulls left out.
    const struct {
        const char* doc;
        // In the first case "ID" and "id" name one field, so the later 4 wins over 9, and the null
        // leaves Type at 0. Messages are written with capitalised names such as "Id", while
        // records keep the spelling of their fields.
        const char* expected;
    } recipes[] = {
        {R"({"recipeInfoMap": {"7": {"outputItem": {"ID": 9, "Count": 2, "id": 4, "type": null}, "costItems": [{"count": 5}]}}})",
         R"("outputItem":{"Id":4,"Type":0,"Lv":0,"Count":2})"},
        {R"({"recipeInfoMap": {"7": {"outputItem": {"id": "9"}}}})", "error: JSON value at 'recipeInfoMap.7.outputItem.id' is not an integer."},
        {R"({"recipeInfoMap": {"7": {"outputItem": [1]}}})", "error: JSON value at 'recipeInfoMap.7.outputItem' is not an object."},
    };
    for (const auto& c : recipes) {
        using M::WorldV2::LandConfig::MapAttrCfgBundle;
        const std::string tree = ThroughTree<MapAttrCfgBundle>(c.doc);
        EXPECT_NE(tree.find(c.expected), std::string::npos) << c.doc << "\n" << tree;
        EXPECT_EQ(FromText<MapAttrCfgBundle>(c.doc), tree) << c.doc;
    }
    // An observed value is {"Value": x}: the key as written first, else the first in any case.
    const struct {
        const char* doc;
        // "Value" wins with "b" although "value" comes first in the text. With only "VALUE" and
        // "value" the first one counts, giving "a". "Value" given twice takes the later "d". With
        // no fitting key the text stays empty and no error is raised.
        const char* expected;
    } users[] = {
        {R"({"social": {"nickname": {"value": "a", "Value": "b"}}})", R"("nickname":{"Value":"b"})"},
        {R"({"social": {"nickname": {"VALUE": "a", "value": "c"}}})", R"("nickname":{"Value":"a"})"},
        {R"({"social": {"nickname": {"Value": "a", "Value": "d"}}})", R"("nickname":{"Value":"d"})"},
        {R"({"social": {"nickname": {"other": 1}}})", R"("nickname":{"Value":"")"},
        {R"({"social": {"nickname": "a"}})", "error: JSON value at 'social.nickname' is not an object."},
    };
    for (const auto& c : users) {
        const std::string tree = ThroughTree<M::Base::UserData>(c.doc);
        EXPECT_NE(tree.find(c.expected), std::string::npos) << c.doc << "\n" << tree;
        EXPECT_EQ(FromText<M::Base::UserData>(c.doc), tree) << c.doc;
    }
}

// Text the parser refuses is refused with its words; edge cases it takes are read alike.
TEST(DocumentText, ParserDecidesWhatIsJson) {
    using namespace std::string_literals;
    // Covers empty input, broken structure, bad numbers and literals, comments, lone surrogates,
    // raw control characters, malformed UTF-8 and numbers beyond a double. The s suffix on the
    // last entry makes its zero byte part of the string; a plain literal would end there and lose
    // the brace after it.
    const std::string refused[] = {
        "", " ", "{", "}", "[1,]", "{,}", R"({"a" 1})", R"({"a":1,})", R"({"a":1 "b":2})", "[1 2]", "01", "1.", ".5", "-",
        "+1", "1e", "1e+", "-01", "[-]", "tru", "nul", "truex", "[true\"a\"]", "NaN", "Infinity", "/* */{}", "{} //",
        R"({"a":"\x"})", R"({"a":"\u12G4"})", R"({"a":"\udc00"})", R"({"a":"\ud800x"})", R"({"a":"\ud800\u0041"})",
        "{\"a\":\"\x01\"}", "{\"a\":\"\xc0\x80\"}", "{\"a\":\"\xed\xa0\x80\"}", "{\"a\":\"\xf5\x80\x80\x80\"}",
        "{\"a\":\"\xe4\xb8\"}", "{\"a\":\"\xf0\x8f\xbf\xbf\"}", "{\"a\":1e999}", "{\"a\":-1e999}",
        "{\"a\":" + std::string(400, '9') + "}", "{\"a\":1}}", "[[1]", "{\"a\":1\0}"s,
    };
    for (const std::string& doc : refused) {
        const std::string tree = ThroughTree<UnlockCfg>(doc);
        // Finding the prefix at position 0 means the refusal came from the JSON parser. An error
        // from binding, such as "JSON value at", would not pass.
        EXPECT_EQ(tree.rfind("error: [json.exception.", 0), 0u) << doc << "\n" << tree;
        // The message has to match to the letter, and parser messages tell where the text went
        // wrong, so the direct reader must stop at the same place as the parser.
        EXPECT_EQ(FromText<UnlockCfg>(doc), tree) << doc;
    }
    // Taken means taken by the parser, not by the record: 1e-400 is valid JSON but no integer, so
    // that entry still ends in a binding error. A zero byte ends the input, which is harmless
    // after a finished object, while the last refused text has it before the closing brace. The
    // 300 nested arrays sit under a key the record does not have and must be passed over.
    const std::string taken[] = {
        "\xEF\xBB\xBF{\"requiredItems\": {\"5\": 1}}", "{\"condList\": [{\"Key\": \"\\u0000a\"}]}",
        "{\"requiredItems\": {\"5\": 1}}\0trailing"s, "{\"condList\": [{\"Key\": \"\xf0\x9f\x98\x80\xe4\xb8\xad\xc3\xa9\x7f\"}]}",
        "{\"requiredItems\": {\"5\": 1e-400, \"6\": 1234567890123456789, \"7\": -123456789012345678}}",
        "{\"x\": " + std::string(300, '[') + std::string(300, ']') + ", \"requiredItems\": {\"5\": 1}}",
        " \t\r\n{ \"requiredItems\" : { \"5\" : -0 } } \n",
    };
    for (const std::string& doc : taken) {
        const std::string tree = ThroughTree<UnlockCfg>(doc);
        // Only equality is asked for here, because a valid text may still give a binding error,
        // and then both ways must give the same one.
        EXPECT_EQ(FromText<UnlockCfg>(doc), tree) << doc;
    }
    // Equal results alone could be two equal errors, so the text with a leading byte order mark is
    // also checked for the value it must give.
    EXPECT_NE(ThroughTree<UnlockCfg>(taken[0]).find(R"("requiredItems":{"5":1})"), std::string::npos);
}

}  // namespace
