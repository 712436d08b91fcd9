// Bytes -> the sandbox's "gameplay.bird.settle" and bird crop updates: never a throw; a refused
// settle grants nothing; the coins never fall and grow by at most 99999 per entry; a crop update
// never takes more units than were left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Log.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/BirdScenario.h"
#include "sandbox/game/HomelandScenario.h"

namespace {
int64_t Coins(const sandbox::BirdScenario::UserData& u) {
    const auto* r = u.baseData->items.Find(101);
    return r && *r ? (*r)->count : 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static sandbox::BirdScenario* birds = [] {
        engine::Log::SetConsole(false);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        return new sandbox::BirdScenario();
    }();
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    sandbox::BirdScenario::UserData user;
    if (data[0] & 1) {
        request::ElementOperateReq req;
        if (!req.ParseFromString(bytes)) return 0;
        std::map<int32_t, int64_t> before;
        for (const auto& [id, info] : req.operatemap()) before[id] = birds->UnitsLeft(id);
        response::ElementOperateResp resp;
        std::set<int32_t> items;
        birds->CropUpdate(user, req, resp, items);
        for (const auto& [id, left] : before)
            if (birds->UnitsLeft(id) > left || birds->UnitsLeft(id) < 0) std::abort();
        return 0;
    }
    static uint64_t op = 0;
    const int64_t coins = Coins(user);
    auto out = birds->Settle(user, "fuzz-" + std::to_string(++op), bytes);
    if (out.size() != 1) std::abort();
    const int64_t after = Coins(user);
    if (out[0].errcode() != sandbox::BirdScenario::kOk && after != coins) std::abort();
    if (after < coins || after - coins > 99999LL * sandbox::BirdScenario::kMaxEntries) std::abort();
    return 0;
}
