// Bytes -> ElementOperateReq -> Submit on a small fixture land (recording sender): applied as far
// as the rules allow, never a throw, no held count below 0, every batch sent decodes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "foundation/kit/TimeKit.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/items/ItemStorageSet.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemStorageOps.h"
#include "game/app/ServerClock.h"
#include "model/ElementConfig.h"
#include "model/Item.h"
#include "model/RoleBird.h"
#include "proto/general_proto_msg.pb.h"

namespace {

using namespace homeland_model;
using namespace ::Core::Model::WorldV2::ElementConfig;
// Used both as the key in the role table and as the id of the player's element profile, so the two
// must agree. It lies outside 1 to 6, the ids of the land's ordinary elements.
constexpr int32_t kPlayer = 106;

// Process-wide setup happens once in the constructor, while Reset rebuilds the land, the bag and
// the logic state for each input. The clock and player are not rebuilt, so whatever state they
// hold carries over between inputs. The clock is declared before the player because the player is
// initialised from it.
struct Fixture {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Player player{clock};
    std::shared_ptr<::Core::Model::Base::BaseData> base;
    HomelandLogic logic;
    std::unique_ptr<ElementOperateDispatcher> dispatcher;

    Fixture() {
        engine::Log::SetConsole(false);
        TimeKit::SetupServerTimeGetter(&ServerClock::Now);
        ServerClock::Sync(1'800'000'000);
        ConfigTables::Roles = std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>();
        ConfigTables::Roles->playerRoleCfg.Set(kPlayer, std::make_shared<::Core::Model::WorldV2::RoleConfig::RoleCfg>());
        // Stands in for the network: each request handed over is only parsed, and a payload that
        // is no valid batch aborts the run.
        dispatcher = std::make_unique<ElementOperateDispatcher>([](ws_proto::Req r) {
            request::ElementOperateBatchReq batch;
            if (!batch.ParseFromString(r.sendmsgreq().data())) std::abort();
        });
    }
    // Teardown runs first, with the dispatcher detached before the logic it points to is released.
    // The land is then filled before Init and InitElement, and the dispatcher is attached last,
    // once all six elements are set up.
    void Reset() {
        dispatcher->Detach();
        logic.Release();
        HomelandContext::Reset();
        base = std::make_shared<::Core::Model::Base::BaseData>();
        // The storage set and this fixture share one record, so the count check at the end of a
        // run reads the same bag.
        ItemStorageSet::Player().Base = base;
        auto& d = *HomelandContext::LandDetail;
        d.LandId = 1001;
        auto player = std::make_shared<ElementInfoProfile>();
        player->basic->id = kPlayer;
        player->attr->eleType = static_cast<int32_t>(public_::ElementTypePlayer);
        d.ElementProfiles.Set(kPlayer, player);
        for (int32_t id = 1; id <= 6; ++id) {
            auto p = std::make_shared<ElementInfoProfile>();
            p->basic->id = id;
            p->attr->eleType = 3;
            p->attr->init = std::make_shared<ElementInitInfo>();
            p->attr->init->initStage = 1;
            p->attr->product = std::make_shared<ProductInfo>();
            p->attr->product->productMinCnt = 1;
            p->attr->product->productMaxCnt = 4;
            auto w = std::make_shared<ItemWeight>();
            public_::Item corn;
            corn.set_id(7);
            corn.set_type(1);
            corn.set_count(1);
            w->item = corn;
            w->weight = 1;
            // Both pool entries point to the same object, giving two equal weights of 1 for the
            // same item.
            p->attr->product->randomPool = {w, w};
            p->attr->productStage = std::make_shared<ProductStageInfo>();
            // The stages form a loop: stage 1 has duration 0 and leads to 2, stage 2 has duration
            // 5 and leads back to 1. Equal minimum and maximum leave no spread in either duration.
            for (int s = 1; s <= 2; ++s) {
                auto cfg = std::make_shared<ProductStageDetailCfg>();
                cfg->stageId = s;
                cfg->durationMin = cfg->durationMax = s == 1 ? 0 : 5;
                cfg->isProductFlag = true;
                cfg->nextStage = s == 1 ? 2 : 1;
                p->attr->productStage->productStages.Set(s, cfg);
            }
            p->attr->level = std::make_shared<LevelInfo>();
            for (int lv = 1; lv <= 2; ++lv) {
                auto cfg = std::make_shared<ElementLevelCfg>();
                cfg->lv = lv;
                cfg->duration = 3;
                cfg->requiredItems.Set(201, 5);
                p->attr->level->levelV2.push_back(cfg);
            }
            d.ElementProfiles.Set(id, p);
            auto e = std::make_shared<ElementData>();
            e->id = id;
            e->levelStage->lv.SetValueWithoutEvent(1);
            d.Data->elementMap.SetItem(id, e);
        }
        // Each level entry lists 5 of item 201, so 20 covers four of them, fewer than the six
        // elements would need together.
        ItemStorageOps::Add(*base, 201, 20);
        logic.Init();
        for (int32_t id = 1; id <= 6; ++id) logic.InitElement(id);
        dispatcher->Attach(&logic);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: at exit its Player would end the game's stores after they are gone.
    static Fixture& f = *new Fixture;
    f.Reset();
    request::ElementOperateBatchReq batch;
    // An unparsable input ends here with the dispatcher still attached; the next Reset detaches
    // it.
    if (!batch.ParseFromArray(data, static_cast<int>(size))) return 0;
    int n = 0;
    for (const auto& req : batch.batchlist()) {
        // Requests 1 to 64 are submitted and the 65th ends the loop, which bounds the work per
        // input.
        if (++n > 64) break;
        std::vector<int32_t> order;
        // The ids come from the entry values, not the map keys, so they can repeat or name
        // elements the land lacks.
        for (const auto& [id, info] : req.operatemap()) order.push_back(info.eleid());
        f.dispatcher->Submit(req, order);
        f.player.Tick(1.0f);
    }
    // Flushing before the count check means its effects on the bag are checked too.
    f.dispatcher->Flush();
    for (const auto& [key, item] : f.base->items)
        if (item && item->count < 0) std::abort();
    return 0;
}
