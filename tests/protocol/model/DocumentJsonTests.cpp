// Configuration documents bound through the generated descriptors.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Exceptions.h"
#include "model/Component.h"
#include "model/Item.h"
#include "protocol/model/json/DocumentJson.h"

namespace {

using Json = nlohmann::ordered_json;
using namespace Core::Model::ClientSettings;
using namespace Core::Model::ModuleGuide;
using Core::Model::Component::Unlock::UnlockCfg;

// Reads a file under RECORD_FIXTURE_DIR whole; name includes the extension. A file that cannot be
// opened gives an empty text.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(RECORD_FIXTURE_DIR) + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DocumentJson, NetworkDefaultsAndKeyCase) {
    // These values come from construction alone, with no document involved. They are what a field
    // keeps when its key is absent.
    const NetworkConfig fresh;
    EXPECT_EQ(fresh.reLoginTime, 600);
    EXPECT_EQ(fresh.messageSendQueueMaxSize, 50);
    EXPECT_EQ(fresh.messageSendTimeout, 3000);
    EXPECT_EQ(fresh.messageSendMaxRetry, 3);
    EXPECT_EQ(fresh.launchCheckTimeout, 10000);

    const auto settings = protocol::LoadDocument<ClientSettingConfig>("client_settings_config", Fixture("client_settings_config.json"));
    ASSERT_NE(settings, nullptr);
    // 600 is also the default, so this line shows only that the value is right. The 4000 and 5
    // below differ from the defaults 3000 and 3 and so prove that the document was read.
    EXPECT_EQ(settings->networkCfg->reLoginTime, 600);
    EXPECT_EQ(settings->networkCfg->messageSendTimeout, 4000);  // "MessageSendTimeout": case ignored
    EXPECT_EQ(settings->networkCfg->messageSendMaxRetry, 5);

    // An empty object is a valid document: it gives a record whose networkCfg exists and holds the
    // defaults, not a null result.
    const auto empty = protocol::LoadDocument<ClientSettingConfig>("client_settings_config", "{}");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->networkCfg->launchCheckTimeout, 10000);
}

TEST(DocumentJson, AbsentListsStayEmptyOrAbsent) {
    const auto guides = protocol::LoadDocument<ModuleGuideCfgBundle>("module_guide_config", Fixture("module_guide_config.json"));
    ASSERT_NE(guides, nullptr);
    const auto& guide = guides->guideCfg.At(1);
    ASSERT_TRUE(guide->unlockCondition.has_value());
    ASSERT_EQ(guide->unlockCondition->size(), 1u);
    EXPECT_EQ((*guide->unlockCondition)[0]->Key, std::optional<std::string>("player_lv"));
    EXPECT_EQ((*guide->unlockCondition)[0]->Value, 3);
    EXPECT_FALSE((*guide->unlockCondition)[0]->CheckId);
    EXPECT_FALSE(guides->moduleUnlockCfg.At(7)->unlockCondition.has_value());  // none unless given
    ASSERT_TRUE(guides->phoneConfig.has_value());
    EXPECT_EQ((*guides->phoneConfig)[0]->icon, "app_icon");

    UnlockCfg unlock;
    // Unlike unlockCondition above, condList is not optional, so leaving it out gives an empty
    // list that can be used without a test.
    protocol::ReadDocument(Json::parse(R"({"requiredItems": {"5": 2}})"), unlock);
    EXPECT_TRUE(unlock.condList.empty());
    EXPECT_EQ(unlock.requiredItems.At(5), 2);
}

TEST(DocumentJson, ListsAddDictionariesFillInPlace) {
    UnlockCfg unlock;
    const auto doc = Json::parse(R"({"unlockRewards": [{"id": 1, "count": 2}], "requiredItems": {"5": 2}})");
    protocol::ReadDocument(doc, unlock);
    // The second read goes into the same record. The list grows from one entry to two and the
    // first keeps its count of 2, while the dictionary gains key 6 beside key 5. "ID" also has to
    // find the field id.
    protocol::ReadDocument(Json::parse(R"({"unlockRewards": [{"ID": 3}], "requiredItems": {"6": 4}})"), unlock);
    ASSERT_EQ(unlock.unlockRewards.size(), 2u);
    EXPECT_EQ(unlock.unlockRewards[0]->count, 2);
    EXPECT_EQ(unlock.unlockRewards[1]->id, 3);
    EXPECT_EQ(unlock.requiredItems.Count(), 2);

    const Json written = protocol::WriteDocument(unlock);
    // Json is the ordered kind, which keeps keys as they were inserted. The plain nlohmann::json
    // sorts them by name and could not show the order of declaration.
    EXPECT_EQ(written.begin().key(), "condList");  // declaration order
    EXPECT_EQ(written["unlockRewards"][0]["count"], 2);
}

TEST(DocumentJson, MalformedOrWrongKindsGiveNothing) {
    // In turn: text that breaks off, an array as the root, a number where a record belongs, a text
    // where an integer belongs, and 4294967296, which is 2 to the power of 32 and fits no 32-bit
    // integer. LoadDocument answers these with null, where ReadDocument throws.
    const char* bad[] = {"{", "[1, 2]", R"({"networkCfg": 5})", R"({"networkCfg": {"reLoginTime": "x"}})",
                         R"({"networkCfg": {"reLoginTime": 4294967296}})"};
    for (const char* text : bad) EXPECT_EQ(protocol::LoadDocument<ClientSettingConfig>("client_settings_config", text), nullptr) << text;
    // Deep nesting under keys the records do not have is never walked.
    std::string deep;
    // Only the outermost networkCfg names a field. The one inside it is a key that NetworkConfig
    // does not have, so the 4999 levels below are skipped, and the 5000 closing braces added next
    // keep the text valid.
    for (int i = 0; i < 5000; ++i) deep += R"({"networkCfg":)";
    deep += "1" + std::string(5000, '}');
    const auto loaded = protocol::LoadDocument<ClientSettingConfig>("client_settings_config", deep);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->networkCfg->reLoginTime, 600);
}

TEST(DocumentJson, RefusedValuesNameWhereTheySit) {
    const struct {
        const char* doc;
        // The path in a message uses '$' for the root, [1] for a place in a list and .6 for a
        // dictionary key. It points at the value that failed, so entry 0 of unlockRewards, which
        // is fine, is not named.
        const char* error;
    } cases[] = {
        {"[1]", "JSON value at '$' is not an object."},
        {R"({"unlockRewards": [{"id": 1}, {"count": "x"}]})", "JSON value at 'unlockRewards[1].count' is not an integer."},
        {R"({"requiredItems": {"5": 2, "6": true}})", "JSON value at 'requiredItems.6' is not an integer."},
        {R"({"unlockRewards": {"id": 1}})", "JSON value at 'unlockRewards' is not an array."},
    };
    for (const auto& c : cases) {
        // A new record for each case, since lists add to what a record already holds and a failed
        // read may leave part of a document behind.
        UnlockCfg unlock;
        try {
            protocol::ReadDocument(Json::parse(c.doc), unlock);
            // Reached only when nothing was thrown. Without it, a document that is wrongly
            // accepted would pass unnoticed.
            ADD_FAILURE() << c.doc << " was read";
        } catch (const engine::FormatException& e) {
            // The whole message is compared, so its wording is part of what the test fixes. An
            // exception of another type is not caught here and fails the test as a whole.
            EXPECT_EQ(std::string(e.what()), c.error) << c.doc;
        }
    }
}

TEST(DocumentJson, TestCsvModelKey) {
    Core::Model::TestCsv row;
    row.Id = 42;
    EXPECT_EQ(row.GetModelKey(), 42);
}

}  // namespace
