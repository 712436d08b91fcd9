// Bytes -> the sandbox's "gameplay.bird.settle" handler: a refusal grants nothing, an accepted
// settle grants what its entries price at (each in [0, 99999]), coins never go below what was held,
// and every answer with data decodes as the settle answer and its data change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Log.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/BirdScenario.h"
#include "sandbox/game/HomelandScenario.h"

namespace {

using sandbox::BirdScenario;

int64_t Coins(const BirdScenario::UserData& u) {
    const auto* r = u.baseData->items.Find(BirdScenario::kCoinKey);
    return r && *r ? (*r)->count : 0;
}

struct Fixture {
    BirdScenario birds;
    sandbox::HomelandScenario homeland;
    Fixture() { engine::Log::SetConsole(false); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = [] {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        return true;
    }();
    (void)started;
    static Fixture f;
    BirdScenario::UserData user;
    f.homeland.Seed(user, {});
    const int64_t before = Coins(user);
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    request::GameplayBirdSettle settle;
    const bool parsed = size <= BirdScenario::kMaxSettleBytes && settle.ParseFromString(bytes);
    const BirdScenario::Priced priced = parsed ? f.birds.Price(settle) : BirdScenario::Priced{BirdScenario::kBadSettle};
    for (int64_t e : priced.entries)
        if (e < 0 || e > BirdScenario::kMaxEntryCoins) std::abort();

    const auto replies = f.birds.Settle(user, std::string(), bytes);
    if (replies.size() != 1) std::abort();
    const auto& reply = replies.front();
    if (reply.errcode() != priced.code) std::abort();
    if (reply.errcode() != BirdScenario::kOk) {
        if (Coins(user) != before || !reply.data().empty()) std::abort();
        return 0;
    }
    if (Coins(user) != before + priced.total) std::abort();
    response::GameplayBirdSettleResp resp;
    protocol::UserDataSync sync;
    if (!resp.ParseFromString(reply.data()) || !sync.ParseFromString(reply.datachange())) std::abort();
    return 0;
}
