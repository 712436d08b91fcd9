// Rewarded adverts: when one may be watched (the sandbox's grants: tests/game/pushes).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "data/datasync/DataSyncStartup.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/AdvertService.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "model/Animal.h"
#include "model/Component.h"
#include "model/Shop.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/formatters/GeneratedResolver.h"

namespace {

using Core::Model::Advertise::AdvertiseData;
// All three types are configured, but they differ in player data: SetUp gives kProp an open record
// and kClosed a closed one, while kUnseen gets none.
constexpr int32_t kProp = 5, kClosed = 6, kUnseen = 7;
constexpr const char* kConfig =
    R"({"advertiseMap":{"5":{"adViewType":5,"dailyCnt":3,"rewards":[{"id":1,"type":1,"count":20}]},)"
    R"("6":{"adViewType":6,"dailyCnt":3},"7":{"adViewType":7,"dailyCnt":3}}})";

class AdvertServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    }
    // Player data, the loader's cache, the sender and the router are shared by the whole process,
    // so they are reset before the fixture's own records go in; a reset placed later would wipe
    // those records.
    void SetUp() override {
        GameData::Reset();
        ConfigLoader::ClearCache();
        ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            // Any other table reads as absent, so the answers rest on kConfig alone.
            if (name.find("advertise_config") == std::string::npos) return std::nullopt;
            const std::string text = kConfig;
            return std::vector<uint8_t>(text.begin(), text.end());
        };
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        Data(kProp, true, 0);
        Data(kClosed, false, 0);
    }
    void TearDown() override {
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        ConfigLoader::AssetFileLoader = nullptr;
        ConfigLoader::ClearCache();
        GameData::Reset();
    }
    // Stores a new record under the type, taking the place of an earlier one. That lets the table
    // below reuse kProp with counts 0, 2 and 3.
    static std::shared_ptr<AdvertiseData> Data(int32_t type, bool open, int32_t cnt) {
        auto d = std::make_shared<AdvertiseData>();
        d->openState.SetValue(open);
        d->cnt.SetValue(cnt);
        GameData::User().advertise->advertiseInfo.SetItem(type, d);
        return d;
    }
};

// The configured daily count is 3 and the comparison is strict: 2 watched still allows another, 3
// does not. An advert also needs both a configuration entry and a player record.
TEST_F(AdvertServiceTest, AnAdvertMayBeWatchedWhileOpenAndBelowTheDailyCount) {
    struct Case {
        const char* name;
        int32_t type;
        bool open;
        int32_t cnt;
        bool can;
    } cases[] = {
        {"open, none watched", kProp, true, 0, true},
        {"open, one left", kProp, true, 2, true},
        {"the daily count reached", kProp, true, 3, false},
        {"closed", kClosed, false, 0, false},
        {"configured but no player data", kUnseen, true, 0, false},
        {"player data but not configured", 99, true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The kUnseen case must stay without a record, so its open and cnt values go unused. Type
        // 99 does get one, which leaves the missing configuration as its sole reason to be
        // refused.
        if (c.type != kUnseen) Data(c.type, c.open, c.cnt);
        EXPECT_EQ(AdvertService::CanWatch(c.type), c.can);
    }
}

}  // namespace
