// Bytes as the client meets "gameplay.bird.settle": as the answer (its data and its data change)
// through the message router onto a fixture record, where a subscriber reads the products; and as
// a settle's entries (bird id as price, coefficient as coverage) through the photo scoring. Nothing
// crashes, the router keeps routing, every entry's coins lie in [0, 99999] and the total never
// falls below an entry's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Log.h"
#include "game/birds/BirdPhotoScoring.h"
#include "game/app/GameMessageRouter.h"
#include "model/RoleBird.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/formatters/GeneratedResolver.h"

namespace {

constexpr int kMaxEntries = 200;

struct Fixture {
    Fixture() {
        engine::Log::SetConsole(false);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        router.Init();
        router.SetTarget(user);
        router.Subscribe("gameplay.bird.settle", [this](const ws_proto::GeneralMsgData& m) {
            response::GameplayBirdSettleResp resp;
            if (!resp.ParseFromString(m.data())) return;
            for (const auto& item : resp.products()) coins += item.count();
            ++answers;
        });
        router.Subscribe("probe", [this](const ws_proto::GeneralMsgData&) { ++probes; });
    }
    std::shared_ptr<Core::Model::Base::UserData> user = std::make_shared<Core::Model::Base::UserData>();
    GameMessageRouter router;
    int64_t coins = 0;
    int answers = 0, probes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    ws_proto::GeneralMsgData answer;
    answer.set_event("gameplay.bird.settle");
    answer.set_data(bytes);
    answer.set_datachange(bytes);
    f.router.OnMessage(answer);
    ws_proto::GeneralMsgData probe;
    probe.set_event("probe");
    const int before = f.probes;
    f.router.OnMessage(probe);
    if (f.probes != before + 1) std::abort();  // a bad answer must not stop later messages

    request::GameplayBirdSettle settle;
    if (!settle.ParseFromString(bytes) || settle.settlelist_size() > kMaxEntries) return 0;
    BirdPhotoSettlement sheet;
    for (const auto& s : settle.settlelist()) {
        BirdPhotoEntry e;
        e.Config = std::make_shared<::Core::Model::WorldV2::BirdConfig::BirdCfg>();
        e.Config->priceCnt = s.birdid();
        e.coefficient = s.coeff();
        sheet.entries.push_back(std::move(e));
    }
    BirdPhotoScoring::Score(sheet);
    for (const auto& e : sheet.entries) {
        if (e.coins < 0 || e.coins > BirdPhotoScoring::kMaxCoins) std::abort();
        if (sheet.totalCoins < e.coins) std::abort();
    }
    return 0;
}
